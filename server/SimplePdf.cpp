#include "SimplePdf.h"

#include "DailyListTable.h"

namespace server {

namespace {
const int pageWidth = 595;
const int pageHeight = 842;
const int leftMargin = 56;
const int topLine = 780;
const int lineStep = 16;
const int maxLines = 44;

// The table pages are A4 landscape in 8 pt.
const double tableMargin = 36;
const double tableFontSize = 8;
const double tableLineStep = 10;
const double cellPadding = 4;
const double widestColumn = 190;

// Advance widths of Helvetica and Helvetica-Bold for the printable ASCII
// characters, in thousandths of the font size (the fonts' published metrics).
const short helvetica[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};
const short helveticaBold[95] = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611, 975, 722, 722, 722, 722, 667,
    611, 778, 722, 278, 556, 722, 611, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667,
    667, 611, 333, 278, 333, 584, 556, 333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556,
    278, 889, 611, 611, 611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584};

// Accented letters are as wide as their base letter; anything else unknown
// counts as a digit.
int charWidth(QChar c, bool bold)
{
    QChar base = c;
    if (c.unicode() > 126 && !c.decomposition().isEmpty())
        base = c.decomposition().at(0);
    const ushort code = base.unicode();
    if (code < 32 || code > 126)
        return 556;
    return (bold ? helveticaBold : helvetica)[code - 32];
}

// The longest start of the text that fits the width, broken after a blank
// where one is.
int fittingLength(const QString &text, double width)
{
    double used = 0;
    int length = 0;
    int lastBlank = -1;
    while (length < text.size()) {
        used += charWidth(text.at(length), false) * tableFontSize / 1000.0;
        if (used > width)
            break;
        if (text.at(length) == QLatin1Char(' '))
            lastBlank = length;
        ++length;
    }
    if (length == text.size() || length == 0)
        return qMax(1, length);
    return lastBlank > 0 ? lastBlank + 1 : length;
}

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 1);
}

QByteArray line(double x1, double y1, double x2, double y2)
{
    return number(x1) + ' ' + number(y1) + " m " + number(x2) + ' ' + number(y2) + " l S\n";
}
} // namespace

double SimplePdf::textWidth(const QString &text, bool bold)
{
    double width = 0;
    for (const QChar c : text)
        width += charWidth(c, bold);
    return width * tableFontSize / 1000.0;
}

QByteArray SimplePdf::escaped(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort code = c.unicode();
        const char byte = code < 0x20 || code > 0xff ? '?' : char(code);
        if (byte == '(' || byte == ')' || byte == '\\')
            out += '\\';
        out += byte;
    }
    return out;
}

QByteArray SimplePdf::textAt(double x, double y, const QString &text)
{
    return "BT " + QByteArray::number(x, 'f', 1) + ' ' + QByteArray::number(y, 'f', 1) + " Td ("
           + escaped(text) + ") Tj ET\n";
}

QByteArray SimplePdf::fromLines(const QString &title, const QStringList &lines)
{
    QByteArray content = "BT\n/F2 16 Tf\n" + QByteArray::number(leftMargin) + ' '
                         + QByteArray::number(topLine) + " Td\n(" + escaped(title) + ") Tj\n/F1 11 Tf\n";
    for (int i = 0; i < lines.size() && i < maxLines; ++i)
        content += "0 -" + QByteArray::number(lineStep) + " Td\n(" + escaped(lines.at(i)) + ") Tj\n";
    content += "ET\n";
    return document({content}, pageWidth, pageHeight);
}

// A cell wider than its column wraps at the column's width, or is cut there
// when the list asks for single lines.
QStringList SimplePdf::cellLines(const QString &cell, double width, bool singleLine)
{
    QStringList lines;
    QString rest = cell;
    while (!rest.isEmpty()) {
        const int length = fittingLength(rest, width);
        lines << rest.left(length).trimmed();
        rest = rest.mid(length);
        if (singleLine)
            break;
    }
    return lines.isEmpty() ? QStringList{QString()} : lines;
}

// Each column as wide as its widest cell (up to a limit); when the page is
// too narrow, the columns wider than their share give up room alike.
QVector<double> SimplePdf::columnWidths(const DailyListTable &table, double room)
{
    const int columns = table.header.size();
    const QStringList totals = table.totals();
    QVector<double> widths(columns);
    for (int column = 0; column < columns; ++column) {
        double widest = textWidth(table.header.at(column), true);
        for (const QStringList &row : table.rows)
            widest = qMax(widest, column < row.size() ? textWidth(row.at(column), false) : 0.0);
        if (column < totals.size())
            widest = qMax(widest, textWidth(totals.at(column), true));
        widths[column] = qMin(widest, widestColumn) + 2 * cellPadding;
    }
    double total = 0;
    for (double width : qAsConst(widths))
        total += width;
    if (total > room) {
        const double share = room / columns;
        double wide = 0;
        for (double width : qAsConst(widths))
            wide += width > share ? width - share : 0;
        const double cut = qMin(1.0, (total - room) / qMax(1.0, wide));
        for (double &width : widths) {
            if (width > share)
                width -= (width - share) * cut;
        }
    }
    return widths;
}

QByteArray SimplePdf::rowText(const DailyListTable &table, const QVector<double> &x,
                              const QVector<double> &widths, double y, const QVector<QStringList> &cells,
                              bool bold)
{
    QByteArray text;
    for (int column = 0; column < cells.size(); ++column) {
        for (int line = 0; line < cells.at(column).size(); ++line) {
            const QString &part = cells.at(column).at(line);
            if (part.isEmpty())
                continue;
            double left = x.at(column) + cellPadding;
            if (table.isAmountColumn(column))
                left = x.at(column) + widths.at(column) - cellPadding - textWidth(part, bold);
            text += textAt(left, y - line * tableLineStep, part);
        }
    }
    return text;
}

QByteArray SimplePdf::fromTable(const DailyListTable &table)
{
    const double width = pageHeight;
    const double height = pageWidth;
    const int columns = table.header.size();
    const QVector<double> widths = columnWidths(table, width - 2 * tableMargin);
    QVector<double> x;
    double right = tableMargin;
    for (double columnWidth : widths) {
        x << right;
        right += columnWidth;
    }
    const auto split = [&](const QStringList &cells, bool singleLine) {
        QVector<QStringList> lines;
        for (int column = 0; column < columns; ++column)
            lines << cellLines(column < cells.size() ? cells.at(column) : QString(),
                               widths.at(column) - 2 * cellPadding, singleLine);
        return lines;
    };
    const auto height_of = [](const QVector<QStringList> &lines) {
        int most = 1;
        for (const QStringList &cell : lines)
            most = qMax(most, int(cell.size()));
        return most * tableLineStep + 3;
    };
    const QVector<QStringList> headerLines = split(table.header, false);

    QVector<QByteArray> pages;
    QByteArray page;
    double y = 0;
    double tableTop = 0;
    const auto closeColumns = [&] {
        page += "0.6 G\n";
        for (int column = 1; column < columns; ++column)
            page += line(x.at(column), tableTop, x.at(column), y + tableLineStep - 3);
        page += "0 G\n";
    };
    const auto startPage = [&] {
        if (!page.isEmpty()) {
            closeColumns();
            pages << page;
        }
        page = "/F2 13 Tf\n" + textAt(tableMargin, height - tableMargin, table.title);
        page += "/F1 9 Tf\n" + textAt(tableMargin, height - tableMargin - 14, table.hostel);
        page += "/F2 " + QByteArray::number(tableFontSize) + " Tf\n";
        tableTop = height - tableMargin - 24;
        y = tableTop - tableLineStep + 2;
        page += "0.9 g " + number(tableMargin) + ' ' + number(tableTop - height_of(headerLines)) + ' '
                + number(right - tableMargin) + ' ' + number(height_of(headerLines)) + " re f 0 g\n";
        page += rowText(table, x, widths, y, headerLines, true);
        y -= height_of(headerLines);
        page += line(tableMargin, y + tableLineStep - 3, right, y + tableLineStep - 3);
        page += "/F1 " + QByteArray::number(tableFontSize) + " Tf\n";
    };
    const auto addRow = [&](const QVector<QStringList> &lines, bool bold) {
        const double rowHeight = height_of(lines);
        if (y - rowHeight + tableLineStep < tableMargin)
            startPage();
        if (bold)
            page += "/F2 " + QByteArray::number(tableFontSize) + " Tf\n";
        page += rowText(table, x, widths, y, lines, bold);
        y -= rowHeight;
        page += "0.8 G\n" + line(tableMargin, y + tableLineStep - 3, right, y + tableLineStep - 3) + "0 G\n";
    };
    startPage();
    for (const QStringList &row : table.rows)
        addRow(split(row, table.singleLine), false);
    const QStringList totals = table.totals();
    if (!totals.isEmpty())
        addRow(split(totals, true), true);
    closeColumns();
    pages << page;
    return document(pages, int(width), int(height));
}

QByteArray SimplePdf::document(const QVector<QByteArray> &pages, int width, int height)
{
    // Objects: 1 catalog, 2 page tree, 3 and 4 the fonts, then a page and
    // its contents for each page.
    QByteArray kids;
    for (int i = 0; i < pages.size(); ++i)
        kids += QByteArray::number(5 + 2 * i) + " 0 R ";
    QVector<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " + QByteArray::number(pages.size())
            + " >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>",
    };
    for (int i = 0; i < pages.size(); ++i) {
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(width) + ' '
                       + QByteArray::number(height)
                       + "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents "
                       + QByteArray::number(6 + 2 * i) + " 0 R >>";
        objects << "<< /Length " + QByteArray::number(pages.at(i).size()) + " >>\nstream\n"
                       + pages.at(i) + "endstream";
    }
    QByteArray pdf = "%PDF-1.4\n";
    QVector<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const int xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1)
           + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace server
