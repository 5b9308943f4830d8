/*
 * Draws the day header of the reservation grid and reports the day under the mouse. paintEvent
 * reads the business date once, then the base class calls paintSection per section. paintSection
 * fills the background through sectionBackground, draws the borders and draws the text trimmed by
 * fittingText. Sections never get narrower than a date, and that width is recomputed when the font
 * changes.
 */
#include "ReservationHeaderView.h"

#include "ReservationModel.h"
#include "moCommon.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const int TextMargin = 2;
}

ReservationHeaderView::ReservationHeaderView(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // Mouse tracking delivers move events without a pressed button, so the hovered day is reported
    // all the time.
    setMouseTracking(true);
    setMinimumSectionSize(dayMinimumWidth());
}

int ReservationHeaderView::dayMinimumWidth() const
{
    return fontMetrics().horizontalAdvance(QStringLiteral("88.88.")) + 2 * TextMargin + 1;
}

// The days stretch over the grid's width, but never below their date: a
// long stay scrolls instead.
void ReservationHeaderView::changeEvent(QEvent *event)
{
    QHeaderView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        setMinimumSectionSize(dayMinimumWidth());
}

QString ReservationHeaderView::fittingText(const QString &text, const QFontMetrics &metrics,
                                          int width)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The first word is kept even when it is wider than the width, and paintSection's clip cuts it
    // then. Words are added up to the first one that overflows; shorter words after it are not
    // tried.
    QString shown = words.value(0);
    for (int i = 1; i < words.size(); ++i) {
        const QString longer = shown + QLatin1Char(' ') + words.at(i);
        if (metrics.horizontalAdvance(longer) > width)
            break;
        shown = longer;
    }
    return shown;
}

void ReservationHeaderView::mouseMoveEvent(QMouseEvent *event)
{
    const int section = logicalIndexAt(event->pos().x());
    // Section 0 lies over the row headers, and logicalIndexAt gives -1 past the last section; both
    // are reported as -1. Section 3 becomes day 2.
    emit signalHorizHeaderMouseMove(section < 1 ? -1 : section - 1);
    QHeaderView::mouseMoveEvent(event);
}

// All days of one paint are coloured against one business date: reading it
// costs a settings query and the local time, which each day would repeat.
void ReservationHeaderView::paintEvent(QPaintEvent *event)
{
    // This is read before the base paint, which calls paintSection for each visible section.
    m_businessDate = moCommon::instance()->businessDate();
    QHeaderView::paintEvent(event);
}

QBrush ReservationHeaderView::sectionBackground(int logicalIndex) const
{
    // A ReservationModel colours the day against the cached date. Any other model is asked for its
    // BackgroundRole, and the section is white when that holds no brush.
    if (const auto *grid = qobject_cast<const ReservationModel *>(model()))
        return grid->dayColor(logicalIndex, m_businessDate);
    const QVariant background
        = model() ? model()->headerData(logicalIndex, orientation(), Qt::BackgroundRole)
                  : QVariant();
    return background.canConvert<QBrush>() ? background.value<QBrush>() : QBrush(Qt::white);
}

void ReservationHeaderView::paintSection(QPainter *painter, const QRect &rect,
                                         int logicalIndex) const
{
    painter->fillRect(rect, sectionBackground(logicalIndex));
    // save and restore keep this section's pens and clip from carrying over to the next section.
    painter->save();
    painter->setPen(QColor(180, 180, 180));
    painter->drawLine(rect.right(), rect.top(), rect.right(), rect.bottom() + 1);
    QPen line(QColor(120, 120, 120));
    line.setWidthF(1.5);
    line.setCapStyle(Qt::SquareCap);
    line.setJoinStyle(Qt::BevelJoin);
    painter->setPen(line);
    // The bottom line runs one pixel past the right edge so the lines of neighbouring sections
    // join.
    painter->drawLine(rect.left(), rect.bottom(), rect.right() + 1, rect.bottom());

    const QString text
        = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    painter->setPen(Qt::black);
    // A narrow day keeps its text inside its own section; the tool tip
    // has all of it.
    painter->setClipRect(rect);
    // Section 0 shows its whole text centred; day sections show as many words as fit between the
    // margins.
    if (logicalIndex == 0) {
        painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    } else {
        const QRect textRect = rect.adjusted(TextMargin, 0, -TextMargin, 0);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          fittingText(text, painter->fontMetrics(), textRect.width()));
    }
    painter->restore();
}
