#include "XlsxDocument.h"

#include "DailyListTable.h"
#include "MoneyText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QVector>

#include <xlsxwriter.h>

namespace server {

namespace {
const double widestColumn = 40;

QByteArray moneyFormat(int decimals)
{
    return decimals > 0 ? "0." + QByteArray(decimals, '0') : QByteArray("0");
}

// Amounts, reservation numbers, nights and persons go in as numbers, so
// that the spreadsheet can sum, sort and look them up; any other text as it
// is.
void writeCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t column, const DailyListTable &table,
               const QString &text, lxw_format *textFormat, lxw_format *amountFormat)
{
    qint64 units = 0;
    if (table.isAmountColumn(int(column)) && MoneyText::toUnits(text, table.decimals, units)) {
        worksheet_write_number(sheet, row, column,
                               MoneyText::fromUnits(units, table.decimals).toDouble(), amountFormat);
        return;
    }
    bool whole = false;
    const qint64 count = text.toLongLong(&whole);
    if (table.isCountColumn(int(column)) && whole) {
        worksheet_write_number(sheet, row, column, double(count), textFormat);
        return;
    }
    worksheet_write_string(sheet, row, column, text.toUtf8().constData(), textFormat);
}
} // namespace

QByteArray XlsxDocument::fromTable(const DailyListTable &table)
{
    // The library writes only to files; each request gets a folder of its own.
    QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("list.xlsx")));
    lxw_workbook *book = workbook_new(path.constData());
    if (!book)
        return {};
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *cell = workbook_add_format(book);
    format_set_align(cell, LXW_ALIGN_VERTICAL_TOP);
    if (!table.singleLine)
        format_set_text_wrap(cell);
    const QByteArray numberFormat = moneyFormat(table.decimals);
    lxw_format *amount = workbook_add_format(book);
    format_set_align(amount, LXW_ALIGN_VERTICAL_TOP);
    format_set_num_format(amount, numberFormat.constData());
    lxw_format *boldAmount = workbook_add_format(book);
    format_set_bold(boldAmount);
    format_set_num_format(boldAmount, numberFormat.constData());

    worksheet_write_string(sheet, 0, 0, table.title.toUtf8().constData(), bold);
    worksheet_write_string(sheet, 1, 0, table.hostel.toUtf8().constData(), nullptr);
    const lxw_row_t headerRow = 2;
    QVector<int> widths(table.header.size());
    for (int column = 0; column < table.header.size(); ++column) {
        worksheet_write_string(sheet, headerRow, lxw_col_t(column),
                               table.header.at(column).toUtf8().constData(), bold);
        widths[column] = table.header.at(column).size();
    }
    for (int row = 0; row < table.rows.size(); ++row) {
        const QStringList &cells = table.rows.at(row);
        for (int column = 0; column < cells.size() && column < widths.size(); ++column) {
            writeCell(sheet, lxw_row_t(headerRow + 1 + row), lxw_col_t(column), table, cells.at(column),
                      cell, amount);
            widths[column] = qMax(widths.at(column), cells.at(column).size());
        }
    }
    const QStringList totals = table.totals();
    for (int column = 0; column < totals.size(); ++column)
        writeCell(sheet, lxw_row_t(headerRow + 1 + table.rows.size()), lxw_col_t(column), table,
                  totals.at(column), bold, boldAmount);
    for (int column = 0; column < widths.size(); ++column)
        worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column),
                             qMin(widestColumn, widths.at(column) + 2.0), nullptr);
    worksheet_freeze_panes(sheet, headerRow + 1, 0);
    if (workbook_close(book) != LXW_NO_ERROR)
        return {};
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace server
