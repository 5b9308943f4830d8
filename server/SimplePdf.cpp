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

// The table pages are A4 landscape in 8 pt; a Helvetica character is about
// half its size wide on average.
const int tableMargin = 36;
const int tableFontSize = 8;
const double charWidth = tableFontSize * 0.5;
const int tableLineStep = 10;
const int columnGap = 6;
const int widestColumnChars = 40;
} // namespace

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

// A cell longer than its column wraps at the column's width, or is cut there
// when the list asks for single lines.
QVector<QStringList> SimplePdf::cellLines(const QStringList &cells, const QVector<int> &chars,
                                          bool singleLine)
{
    QVector<QStringList> lines;
    for (int column = 0; column < chars.size(); ++column) {
        const QString cell = column < cells.size() ? cells.at(column) : QString();
        const int width = chars.at(column);
        QStringList parts;
        for (int start = 0; start < cell.size() && !(singleLine && start > 0); start += width)
            parts << cell.mid(start, width);
        lines << parts;
    }
    return lines;
}

QByteArray SimplePdf::fromTable(const DailyListTable &table)
{
    const int width = pageHeight;
    const int height = pageWidth;
    const int columns = table.header.size();
    QVector<int> chars(columns);
    for (int column = 0; column < columns; ++column) {
        int widest = table.header.at(column).size();
        for (const QStringList &row : table.rows)
            widest = qMax(widest, column < row.size() ? row.at(column).size() : 0);
        chars[column] = qBound(1, widest, widestColumnChars);
    }
    // Columns shrink alike when the page is too narrow for all of them.
    int total = 0;
    for (int c : qAsConst(chars))
        total += c;
    const double room = (width - 2 * tableMargin - columnGap * qMax(0, columns - 1)) / charWidth;
    if (total > room) {
        for (int &c : chars)
            c = qMax(1, int(c * room / total));
    }
    QVector<double> x;
    double next = tableMargin;
    for (int c : qAsConst(chars)) {
        x << next;
        next += c * charWidth + columnGap;
    }

    QVector<QByteArray> pages;
    QByteArray page;
    double y = 0;
    const auto startPage = [&] {
        if (!page.isEmpty())
            pages << page;
        page = "/F2 13 Tf\n" + textAt(tableMargin, height - tableMargin, table.title);
        page += "/F2 " + QByteArray::number(tableFontSize) + " Tf\n";
        y = height - tableMargin - 24;
        for (int column = 0; column < columns; ++column)
            page += textAt(x.at(column), y, table.header.at(column).left(chars.at(column)));
        page += QByteArray::number(tableMargin) + ' ' + QByteArray::number(y - 3, 'f', 1) + " m "
                + QByteArray::number(width - tableMargin) + ' ' + QByteArray::number(y - 3, 'f', 1)
                + " l S\n/F1 " + QByteArray::number(tableFontSize) + " Tf\n";
        y -= tableLineStep + 2;
    };
    startPage();
    for (const QStringList &row : table.rows) {
        const QVector<QStringList> lines = cellLines(row, chars, table.singleLine);
        int rowLines = 1;
        for (const QStringList &cell : lines)
            rowLines = qMax(rowLines, int(cell.size()));
        if (y - rowLines * tableLineStep < tableMargin)
            startPage();
        for (int column = 0; column < columns; ++column) {
            for (int line = 0; line < lines.at(column).size(); ++line)
                page += textAt(x.at(column), y - line * tableLineStep, lines.at(column).at(line));
        }
        y -= rowLines * tableLineStep;
    }
    pages << page;
    return document(pages, width, height);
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
