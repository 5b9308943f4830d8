#include "SimplePdf.h"

#include "DailyListTable.h"

#include <algorithm>
#include <numeric>

namespace server {

namespace {
const int pageWidth = 595;
const int pageHeight = 842;
const int leftMargin = 56;
const int topLine = 780;
const int lineStep = 16;
const int maxLines = 44;
const int titleFontSize = 16;
const int titleLineStep = 20;
const int letterFontSize = 11;

// The table pages are A4 landscape in 8 pt.
const double tableMargin = 36;
const double tableFontSize = 8;
const double tableLineStep = 10;
const double cellPadding = 4;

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

// Text widths are whole thousandths of the font size, summed without
// rounding: a text fits a width exactly when its sum is not larger, so a
// column sized to its widest text holds that text on one line.
int units(const QString &text, bool bold)
{
    int width = 0;
    for (const QChar c : text)
        width += charWidth(c, bold);
    return width;
}

int unitsOfPoints(double points, double fontSize)
{
    return int(points * 1000 / fontSize);
}

double pointsOf(int width, double fontSize)
{
    return width * fontSize / 1000.0;
}

// Line ends and runs of blanks print as one blank.
QStringList wordsOf(const QString &text)
{
    const QString printed = text.simplified();
    return printed.isEmpty() ? QStringList() : printed.split(QLatin1Char(' '));
}

// The longest start of the text that fits the width, at least one character.
int fittingLength(const QString &text, int width, bool bold)
{
    int used = 0;
    int length = 0;
    while (length < text.size()) {
        used += charWidth(text.at(length), bold);
        if (used > width)
            break;
        ++length;
    }
    return qMax(1, length);
}

// As many whole words on each line as fit the width; only a word wider than
// the width is broken between its characters.
QStringList wrapped(const QString &text, int width, bool bold)
{
    const int blank = charWidth(QLatin1Char(' '), bold);
    QStringList lines;
    QString line;
    int used = 0;
    for (QString word : wordsOf(text)) {
        int wordWidth = units(word, bold);
        if (!line.isEmpty() && used + blank + wordWidth <= width) {
            line += QLatin1Char(' ') + word;
            used += blank + wordWidth;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        while (wordWidth > width && word.size() > 1) {
            const int length = fittingLength(word, width, bold);
            lines << word.left(length);
            word = word.mid(length);
            wordWidth = units(word, bold);
        }
        line = word;
        used = wordWidth;
    }
    if (!line.isEmpty())
        lines << line;
    return lines.isEmpty() ? QStringList{QString()} : lines;
}

// What a column asks of the page: the width of its widest text on one line
// and of its widest word, which it never gets less of while the page has it.
struct ColumnNeed
{
    int whole = 0;
    int word = 0;

    void take(const QString &text, bool bold)
    {
        whole = qMax(whole, units(text.simplified(), bold));
        for (const QString &part : wordsOf(text))
            word = qMax(word, units(part, bold));
    }
};

QVector<ColumnNeed> columnNeeds(const DailyListTable &table)
{
    const QStringList totals = table.totals();
    QVector<ColumnNeed> needs(table.header.size());
    for (int column = 0; column < needs.size(); ++column) {
        needs[column].take(table.header.at(column), true);
        for (const QStringList &row : table.rows)
            needs[column].take(column < row.size() ? row.at(column) : QString(), false);
        needs[column].take(column < totals.size() ? totals.at(column) : QString(), true);
    }
    return needs;
}

// Each column between its lower and upper width, all cut at the same
// level, the highest that the room holds; the units that are left over
// widen the cut columns by one each.
QVector<int> levelled(const QVector<int> &lower, const QVector<int> &upper, int room)
{
    const auto widthsAt = [&](int level) {
        QVector<int> widths;
        for (int column = 0; column < lower.size(); ++column)
            widths << qMax(lower.at(column), qMin(upper.at(column), level));
        return widths;
    };
    const auto sum = [](const QVector<int> &widths) { return std::accumulate(widths.cbegin(), widths.cend(), qint64(0)); };
    int low = 0;
    int high = *std::max_element(upper.cbegin(), upper.cend());
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (sum(widthsAt(middle)) <= room)
            low = middle;
        else
            high = middle - 1;
    }
    QVector<int> widths = widthsAt(low);
    qint64 left = room - sum(widths);
    for (int column = 0; column < widths.size() && left > 0; ++column) {
        if (widths.at(column) < upper.at(column)) {
            ++widths[column];
            --left;
        }
    }
    return widths;
}

// The table fills the room. When the room holds every column's widest text,
// each column gets it and a share of the rest in proportion to it.
// Otherwise the columns with the longest texts are cut alike, each never
// below its widest word, so that only text that cannot fit wraps; and when
// not even the words fit, only the longest texts are cut, words and all.
QVector<int> columnWidths(const DailyListTable &table, int room)
{
    const QVector<ColumnNeed> needs = columnNeeds(table);
    QVector<int> whole;
    QVector<int> word;
    for (const ColumnNeed &need : needs) {
        whole << need.whole;
        word << need.word;
    }
    const qint64 wholeSum = std::accumulate(whole.cbegin(), whole.cend(), qint64(0));
    const qint64 wordSum = std::accumulate(word.cbegin(), word.cend(), qint64(0));
    if (needs.isEmpty())
        return {};
    if (wordSum > room)
        return levelled(QVector<int>(needs.size()), whole, room);
    if (wholeSum > room)
        return levelled(word, whole, room);
    QVector<int> widths;
    for (int width : qAsConst(whole))
        widths << int(width + (room - wholeSum) * width / qMax<qint64>(1, wholeSum));
    return widths;
}

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 2);
}

QByteArray line(double x1, double y1, double x2, double y2)
{
    return number(x1) + ' ' + number(y1) + " m " + number(x2) + ' ' + number(y2) + " l S\n";
}
} // namespace

double SimplePdf::textWidth(const QString &text, bool bold)
{
    return pointsOf(units(text, bold), tableFontSize);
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
    return "BT " + number(x) + ' ' + number(y) + " Td (" + escaped(text) + ") Tj ET\n";
}

// A line too long for the page goes on over the next lines.
QByteArray SimplePdf::fromLines(const QString &title, const QStringList &lines)
{
    const double room = pageWidth - 2 * leftMargin;
    QByteArray content = "/F2 " + QByteArray::number(titleFontSize) + " Tf\n";
    double y = topLine;
    for (const QString &part : wrapped(title, unitsOfPoints(room, titleFontSize), true)) {
        content += textAt(leftMargin, y, part);
        y -= titleLineStep;
    }
    content += "/F1 " + QByteArray::number(letterFontSize) + " Tf\n";
    int printed = 0;
    for (const QString &text : lines) {
        for (const QString &part : wrapped(text, unitsOfPoints(room, letterFontSize), false)) {
            if (printed++ == maxLines)
                return document({content}, pageWidth, pageHeight);
            content += textAt(leftMargin, y - lineStep, part);
            y -= lineStep;
        }
    }
    return document({content}, pageWidth, pageHeight);
}

// A cell wider than its column wraps at the column's width, or is cut there
// when the list asks for single lines.
QStringList SimplePdf::cellLines(const QString &cell, int width, bool singleLine, bool bold)
{
    const QStringList lines = wrapped(cell, width, bold);
    if (!singleLine || lines.size() == 1)
        return lines;
    const QString printed = cell.simplified();
    return {printed.left(fittingLength(printed, width, bold))};
}

QByteArray SimplePdf::rowText(const DailyListTable &table, const QVector<double> &x,
                              const QVector<int> &widths, double y, const QVector<QStringList> &cells,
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
                left += pointsOf(widths.at(column) - units(part, bold), tableFontSize);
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
    const QVector<int> widths = columnWidths(
        table, unitsOfPoints(width - 2 * tableMargin - columns * 2 * cellPadding, tableFontSize));
    QVector<double> x;
    double right = tableMargin;
    for (int columnWidth : widths) {
        x << right;
        right += pointsOf(columnWidth, tableFontSize) + 2 * cellPadding;
    }
    const auto split = [&](const QStringList &cells, bool singleLine, bool bold) {
        QVector<QStringList> lines;
        for (int column = 0; column < columns; ++column)
            lines << cellLines(column < cells.size() ? cells.at(column) : QString(), widths.at(column),
                               singleLine, bold);
        return lines;
    };
    const auto height_of = [](const QVector<QStringList> &lines) {
        int most = 1;
        for (const QStringList &cell : lines)
            most = qMax(most, int(cell.size()));
        return most * tableLineStep + 3;
    };
    const QVector<QStringList> headerLines = split(table.header, false, true);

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
        addRow(split(row, table.singleLine, false), false);
    const QStringList totals = table.totals();
    if (!totals.isEmpty())
        addRow(split(totals, table.singleLine, true), true);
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
