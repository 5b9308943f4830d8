/*
 * Turns a daily list table into the bytes of an .xlsx workbook. The table is written with
 * libxlsxwriter into a temporary file, which is then read back. fromTable lays out a title row, a
 * hostel row, a bold header row, one sheet row per table row and a totals row, then sizes the
 * columns and freezes everything above the data. writeCell decides for each cell whether its text
 * goes in as an amount, a whole number, a date, a moment or plain text, using the table's column
 * tests and patterns. The formats it uses are created once per workbook and shared by all cells.
 * If the folder, the workbook, the close or the read-back fails, the result is an empty array.
 */
#include "XlsxDocument.h"

#include "DailyListTable.h"
#include "MoneyText.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QVector>

#include <xlsxwriter.h>

namespace server {

namespace {
// Upper limit, in characters, for a column's width: a column whose longest cell has 60 characters
// still gets 40.
const double widestColumn = 40;

// Number format with exactly the table's decimals: 2 gives "0.00" and 0 gives "0" with no point,
// so each amount shows as many decimals as the list does.
QByteArray moneyFormat(int decimals)
{
    return decimals > 0 ? "0." + QByteArray(decimals, '0') : QByteArray("0");
}

// The four formats writeCell chooses from. Data rows pass the plain set, while the totals row
// passes a set of bold formats with a bold amount format.
struct CellFormats
{
    lxw_format *text;
    lxw_format *amount;
    lxw_format *date;
    lxw_format *moment;
};

// A date pattern of the list ("dd/MM/yyyy HH:mm") as a spreadsheet's number
// format: its own letters, and a slash that stays a slash whatever the
// reader's date separator.
QByteArray numberFormatOf(QString pattern)
{
    // The order matters only for the letters: "dd/MM/yyyy HH:mm" becomes "dd/mm/yyyy hh:mm", then
    // "dd\/mm\/yyyy hh:mm". The backslash makes each slash a literal character, and the
    // spreadsheet tells month from minute by the letters next to them.
    pattern.replace(QLatin1String("MM"), QLatin1String("mm"))
        .replace(QLatin1String("HH"), QLatin1String("hh"))
        .replace(QLatin1String("/"), QLatin1String("\\/"));
    return pattern.toUtf8();
}

// The seconds go in as a whole number, so milliseconds of the moment are dropped.
lxw_datetime spreadsheetMoment(const QDateTime &moment)
{
    return lxw_datetime{moment.date().year(), moment.date().month(), moment.date().day(),
                        moment.time().hour(), moment.time().minute(), double(moment.time().second())};
}

// Amounts, reservation numbers, nights and persons go in as numbers, dates
// and moments as dates, so that the spreadsheet can sum, sort, compute and
// look them up; any other text as it is.
void writeCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t column, const DailyListTable &table,
               const QString &text, const CellFormats &formats)
{
    qint64 units = 0;
    // An amount column's text that parses at the table's decimals is passed through integer units
    // and back before it becomes a double. A text that does not parse, such as an empty cell,
    // falls through to the later cases.
    if (table.isAmountColumn(int(column)) && MoneyText::toUnits(text, table.decimals, units)) {
        worksheet_write_number(sheet, row, column,
                               MoneyText::fromUnits(units, table.decimals).toDouble(), formats.amount);
        return;
    }
    // Only texts that toLongLong reads in full count as whole numbers: "2.5" or "" fail and move
    // on to the date checks.
    bool whole = false;
    const qint64 count = text.toLongLong(&whole);
    if (table.isCountColumn(int(column)) && whole) {
        worksheet_write_number(sheet, row, column, double(count), formats.text);
        return;
    }
    // Each parse runs only for its own kind of column. If a column is both kinds and both parses
    // succeed, the date wins and gets the date format.
    const QDate date = table.isDateColumn(int(column)) ? QDate::fromString(text, table.datePattern) : QDate();
    const QDateTime moment =
        table.isMomentColumn(int(column)) ? QDateTime::fromString(text, table.momentPattern) : QDateTime();
    if (date.isValid() || moment.isValid()) {
        // A date becomes midnight of its day, so dates and moments share one conversion and differ
        // only in format.
        lxw_datetime value = spreadsheetMoment(date.isValid() ? QDateTime(date, QTime(0, 0)) : moment);
        worksheet_write_datetime(sheet, row, column, &value, date.isValid() ? formats.date : formats.moment);
        return;
    }
    // Anything left, including unparsed amounts, counts and dates, goes in unchanged as text.
    worksheet_write_string(sheet, row, column, text.toUtf8().constData(), formats.text);
}

// Each call adds a new format to the workbook; fromTable calls it twice, once for the date pattern
// and once for the moment pattern.
lxw_format *dateFormatOf(lxw_workbook *book, const QString &pattern)
{
    lxw_format *format = workbook_add_format(book);
    format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    format_set_num_format(format, numberFormatOf(pattern).constData());
    return format;
}
} // namespace

QByteArray XlsxDocument::fromTable(const DailyListTable &table)
{
    // The library writes only to files; each request gets a folder of its own.
    QTemporaryDir folder;
    // QTemporaryDir removes the folder and the file when it goes out of scope, which is after the
    // bytes have been read below.
    if (!folder.isValid())
        return {};
    // encodeName gives the path in the local file-system encoding that the C library expects.
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("list.xlsx")));
    lxw_workbook *book = workbook_new(path.constData());
    if (!book)
        return {};
    // A null name lets the library choose the sheet's default name.
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *cell = workbook_add_format(book);
    format_set_align(cell, LXW_ALIGN_VERTICAL_TOP);
    // Wrapping is set only when the table does not ask for single lines, so single-line lists keep
    // each cell on one line.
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
    // Rows 0 and 1 hold the title and the hostel, row 2 the header, and data starts at row 3.
    const lxw_row_t headerRow = 2;
    // Widths start at the header's length in characters and grow to the longest cell written
    // below.
    QVector<int> widths(table.header.size());
    for (int column = 0; column < table.header.size(); ++column) {
        worksheet_write_string(sheet, headerRow, lxw_col_t(column),
                               table.header.at(column).toUtf8().constData(), bold);
        widths[column] = table.header.at(column).size();
    }
    const CellFormats rowFormats{cell, amount, dateFormatOf(book, table.datePattern),
                                 dateFormatOf(book, table.momentPattern)};
    for (int row = 0; row < table.rows.size(); ++row) {
        const QStringList &cells = table.rows.at(row);
        // Cells beyond the header's count are skipped, so every written column has a width entry.
        for (int column = 0; column < cells.size() && column < widths.size(); ++column) {
            writeCell(sheet, lxw_row_t(headerRow + 1 + row), lxw_col_t(column), table, cells.at(column),
                      rowFormats);
            widths[column] = qMax(widths.at(column), cells.at(column).size());
        }
    }
    // The totals row follows the last data row directly: with 5 rows, data fills sheet rows 3 to 7
    // and the totals go on row 8.
    const QStringList totals = table.totals();
    for (int column = 0; column < totals.size(); ++column)
        writeCell(sheet, lxw_row_t(headerRow + 1 + table.rows.size()), lxw_col_t(column), table,
                  totals.at(column), {bold, boldAmount, bold, bold});
    // Two characters of padding, then the cap: a longest text of 45 gives min(40, 47) = 40.
    for (int column = 0; column < widths.size(); ++column)
        worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column),
                             qMin(widestColumn, widths.at(column) + 2.0), nullptr);
    // Freezes rows 0 to 2, so the title and the header stay in view while the data scrolls.
    worksheet_freeze_panes(sheet, headerRow + 1, 0);
    // The file exists in full only after workbook_close succeeds, so a failed close returns empty
    // without reading.
    if (workbook_close(book) != LXW_NO_ERROR)
        return {};
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace server
