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

// The columns fit their contents; the table's focus frame and grid lines
// cover the last pixels of a cell, so a bed's name ("101 Dorm D") would lose
// its last letter's edge without a little room to spare.
QSize ReservationPersonenViewItemDelegate::sizeHint(const QStyleOptionViewItem &option,
                                                    const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += option.fontMetrics.averageCharWidth();
    return size;
}
