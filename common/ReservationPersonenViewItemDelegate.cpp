#include "ReservationPersonenViewItemDelegate.h"

#include <QPainter>

void ReservationPersonenViewItemDelegate::paint(QPainter *painter,
                                                const QStyleOptionViewItem &option,
                                                const QModelIndex &index) const
{
    // A value that is no brush gives the default brush, which paints nothing.
    const QBrush background = index.data(Qt::BackgroundRole).value<QBrush>();
    painter->fillRect(option.rect, background);
    QStyledItemDelegate::paint(painter, option, index);
}
