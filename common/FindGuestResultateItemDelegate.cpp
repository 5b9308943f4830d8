#include "FindGuestResultateItemDelegate.h"

#include <QApplication>

namespace {

const QChar lineSeparator(0x2028);
const QChar paragraphSeparator(0x2029);

QStyle *styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

void FindGuestResultateItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    QStyleOptionViewItem prepared(option);
    initStyleOption(&prepared, index);
    if (index.column() != remarksColumn) {
        QStyledItemDelegate::paint(painter, prepared, index);
        return;
    }
    const QStyleOptionViewItem remarks = remarksOption(prepared);
    styleOf(remarks)->drawControl(QStyle::CE_ItemViewItem, &remarks, painter, remarks.widget);
}

QString FindGuestResultateItemDelegate::oneLineText(QString text)
{
    // The item text reaches the delegate with "\n" already turned into the
    // line separator; a Windows line end is one break and gives one blank.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QStringLiteral("\r") + lineSeparator, QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.remove(QLatin1Char('\n'));
    text.replace(lineSeparator, QLatin1Char(' '));
    text.remove(paragraphSeparator);
    return text;
}

QStyleOptionViewItem FindGuestResultateItemDelegate::remarksOption(const QStyleOptionViewItem &option)
{
    // The text rectangle is measured for the joined line: measured for the
    // lines as they came, it would be only as wide as the longest of them.
    QStyleOptionViewItem remarks(option);
    remarks.text = oneLineText(option.text);
    const QRect textRect =
        styleOf(remarks)->subElementRect(QStyle::SE_ItemViewItemText, &remarks, remarks.widget);
    remarks.text = QFontMetrics(remarks.font).elidedText(remarks.text, Qt::ElideRight,
                                                         textRect.width());
    return remarks;
}
