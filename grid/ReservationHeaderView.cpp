#include "ReservationHeaderView.h"

#include <QMouseEvent>
#include <QPainter>

ReservationHeaderView::ReservationHeaderView(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setMouseTracking(true);
}

void ReservationHeaderView::mouseMoveEvent(QMouseEvent *event)
{
    const int section = logicalIndexAt(event->pos().x());
    emit signalHorizHeaderMouseMove(section < 1 ? -1 : section - 1);
    QHeaderView::mouseMoveEvent(event);
}

void ReservationHeaderView::paintSection(QPainter *painter, const QRect &rect,
                                         int logicalIndex) const
{
    const QVariant background
        = model() ? model()->headerData(logicalIndex, orientation(), Qt::BackgroundRole)
                  : QVariant();
    painter->fillRect(rect, background.canConvert<QBrush>() ? background.value<QBrush>()
                                                            : QBrush(Qt::white));
    painter->save();
    painter->setPen(QColor(180, 180, 180));
    painter->drawLine(rect.right(), rect.top(), rect.right(), rect.bottom() + 1);
    QPen line(QColor(120, 120, 120));
    line.setWidthF(1.5);
    line.setCapStyle(Qt::SquareCap);
    line.setJoinStyle(Qt::BevelJoin);
    painter->setPen(line);
    painter->drawLine(rect.left(), rect.bottom(), rect.right() + 1, rect.bottom());

    const QString text
        = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    painter->setPen(Qt::black);
    if (logicalIndex == 0)
        painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    else
        painter->drawText(rect.translated(2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          text);
    painter->restore();
}
