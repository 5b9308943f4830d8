#pragma once

#include <QStyledItemDelegate>

// Paints the person rows of the reservation editor on the background that
// the model gives for each row.
class ReservationPersonenViewItemDelegate : public QStyledItemDelegate
{
public:
    ReservationPersonenViewItemDelegate() = default;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
