#include "XlsxDocument.h"

#include "DailyListTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QVector>

#include <xlsxwriter.h>

namespace server {

namespace {
const double widestColumn = 40;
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

    worksheet_write_string(sheet, 0, 0, table.title.toUtf8().constData(), bold);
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
            worksheet_write_string(sheet, lxw_row_t(headerRow + 1 + row), lxw_col_t(column),
                                   cells.at(column).toUtf8().constData(), cell);
            widths[column] = qMax(widths.at(column), cells.at(column).size());
        }
    }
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
