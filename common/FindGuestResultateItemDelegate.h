#pragma once

#include <QStyledItemDelegate>

// Paints the guest search results; the remarks column stays on one line, cut
// with an ellipsis where it is wider than the column.
class FindGuestResultateItemDelegate : public QStyledItemDelegate
{
public:
    static constexpr int remarksColumn = 3;

    FindGuestResultateItemDelegate() = default;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // The remark as one line: line breaks of every kind become blanks or
    // disappear, so that two lines read as one.
    static QString oneLineText(QString text);
    // The option prepared for the remarks column: one line, elided to the
    // width of its text rectangle.
    static QStyleOptionViewItem remarksOption(const QStyleOptionViewItem &option);
};
