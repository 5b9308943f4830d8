#include "PrintedPdf.h"

#include "DailyListTable.h"
#include "PdfCanvas.h"

#include <QTextBoundaryFinder>
#include <QVector>

#include <pango/pango.h>

#include <algorithm>
#include <functional>
#include <numeric>

namespace server {

namespace {
// The letter is A4 portrait.
const double letterWidth = 595;
const double letterHeight = 842;
const double leftMargin = 56;
const double topLine = 62;
const double lineStep = 16;
const int maxLines = 44;
const double titleFontSize = 16;
const double titleLineStep = 20;
const double letterFontSize = 11;

// The table pages are A4 landscape in 8 pt.
const double tableWidth = 842;
const double tableHeight = 595;
const double tableMargin = 36;
const double tableTitleSize = 13;
const double tableHostelSize = 9;
const double tableFontSize = 8;
const double tableLineStep = 10;
const double firstBaseline = 9;
const double cellPadding = 4;

using Measure = std::function<int(const QString &)>;

int unitsOfPoints(double points)
{
    return int(points * PANGO_SCALE);
}

double pointsOf(int units)
{
    return double(units) / PANGO_SCALE;
}

// Line ends and runs of blanks print as one blank.
QStringList wordsOf(const QString &text)
{
    const QString printed = text.simplified();
    return printed.isEmpty() ? QStringList() : printed.split(QLatin1Char(' '));
}

// The longest start of the text that fits the width, at least one character
// as a reader sees it (a letter with its accents stays whole).
int fittingLength(const QString &text, int width, const Measure &measure)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    int length = characters.toNextBoundary();
    for (int end = characters.toNextBoundary(); end > 0 && measure(text.left(end)) <= width;
         end = characters.toNextBoundary())
        length = end;
    return qMax(1, length);
}

// As many whole words on each line as fit the width; only a word wider than
// the width is broken between its characters. Each line is measured whole,
// as it is drawn, so a text fits a width exactly when its width is not
// larger: a column sized to its widest text holds that text on one line.
QStringList wrapped(const QString &text, int width, const Measure &measure)
{
    QStringList lines;
    QString line;
    for (QString word : wordsOf(text)) {
        if (!line.isEmpty()) {
            const QString longer = line + QLatin1Char(' ') + word;
            if (measure(longer) <= width) {
                line = longer;
                continue;
            }
            lines << line;
        }
        while (word.size() > 1 && measure(word) > width) {
            const int length = fittingLength(word, width, measure);
            lines << word.left(length);
            word = word.mid(length);
        }
        line = word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines.isEmpty() ? QStringList{QString()} : lines;
}

Measure tableMeasure(const PdfCanvas &canvas, bool bold)
{
    return [&canvas, bold](const QString &text) { return canvas.units(text, tableFontSize, bold); };
}

// What a column asks of the page: the width of its widest text on one line
// and of its widest word, which it never gets less of while the page has it.
struct ColumnNeed
{
    int whole = 0;
    int word = 0;

    void take(const QString &text, const Measure &measure)
    {
        whole = qMax(whole, measure(text.simplified()));
        for (const QString &part : wordsOf(text))
            word = qMax(word, measure(part));
    }
};

QVector<ColumnNeed> columnNeeds(const DailyListTable &table, const PdfCanvas &canvas)
{
    const Measure plain = tableMeasure(canvas, false);
    const Measure bold = tableMeasure(canvas, true);
    const QStringList totals = table.totals();
    QVector<ColumnNeed> needs(table.header.size());
    for (int column = 0; column < needs.size(); ++column) {
        needs[column].take(table.header.at(column), bold);
        for (const QStringList &row : table.rows)
            needs[column].take(column < row.size() ? row.at(column) : QString(), plain);
        needs[column].take(column < totals.size() ? totals.at(column) : QString(), bold);
    }
    return needs;
}

qint64 sumOf(const QVector<int> &widths)
{
    return std::accumulate(widths.cbegin(), widths.cend(), qint64(0));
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
    int low = 0;
    int high = *std::max_element(upper.cbegin(), upper.cend());
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (sumOf(widthsAt(middle)) <= room)
            low = middle;
        else
            high = middle - 1;
    }
    QVector<int> widths = widthsAt(low);
    qint64 left = room - sumOf(widths);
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
// The widths hold for every page of the list.
QVector<int> columnWidths(const DailyListTable &table, const PdfCanvas &canvas, int room)
{
    const QVector<ColumnNeed> needs = columnNeeds(table, canvas);
    if (needs.isEmpty())
        return {};
    QVector<int> whole;
    QVector<int> word;
    for (const ColumnNeed &need : needs) {
        whole << need.whole;
        word << need.word;
    }
    const qint64 wholeSum = sumOf(whole);
    if (sumOf(word) > room)
        return levelled(QVector<int>(needs.size()), whole, room);
    if (wholeSum > room)
        return levelled(word, whole, room);
    QVector<int> widths;
    for (int width : qAsConst(whole))
        widths << int(width + (room - wholeSum) * width / qMax<qint64>(1, wholeSum));
    return widths;
}

// A cell wider than its column wraps at the column's width, or is cut there
// when the list asks for single lines.
QStringList cellLines(const QString &cell, int width, bool singleLine, const Measure &measure)
{
    const QStringList lines = wrapped(cell, width, measure);
    if (!singleLine || lines.size() == 1)
        return lines;
    const QString printed = cell.simplified();
    return {printed.left(fittingLength(printed, width, measure))};
}

// A daily list laid out on landscape pages: every page starts with the
// title, the hostel and the header row, rows follow as long as they fit,
// and the columns are ruled from the header to the page's last row.
class TablePages
{
public:
    TablePages(PdfCanvas &canvas, const DailyListTable &table)
        : m_canvas(canvas)
        , m_table(table)
    {
        const int columns = table.header.size();
        m_widths = columnWidths(
            table, canvas, unitsOfPoints(tableWidth - 2 * tableMargin - columns * 2 * cellPadding));
        m_right = tableMargin;
        for (int width : qAsConst(m_widths)) {
            m_x << m_right;
            m_right += pointsOf(width) + 2 * cellPadding;
        }
        m_header = split(table.header, false, true);
    }

    void print()
    {
        startPage();
        for (const QStringList &row : m_table.rows)
            addRow(split(row, m_table.singleLine, false), false);
        const QStringList totals = m_table.totals();
        if (!totals.isEmpty())
            addRow(split(totals, m_table.singleLine, true), true);
        closeColumns();
    }

private:
    QVector<QStringList> split(const QStringList &cells, bool singleLine, bool bold) const
    {
        QVector<QStringList> lines;
        for (int column = 0; column < m_widths.size(); ++column)
            lines << cellLines(column < cells.size() ? cells.at(column) : QString(), m_widths.at(column),
                               singleLine, tableMeasure(m_canvas, bold));
        return lines;
    }

    static double heightOf(const QVector<QStringList> &lines)
    {
        int most = 1;
        for (const QStringList &cell : lines)
            most = qMax(most, int(cell.size()));
        return most * tableLineStep + 3;
    }

    void startPage()
    {
        if (m_pageStarted) {
            closeColumns();
            m_canvas.nextPage();
        }
        m_pageStarted = true;
        m_canvas.text(tableMargin, tableMargin, m_table.title, tableTitleSize, true);
        m_canvas.text(tableMargin, tableMargin + 14, m_table.hostel, tableHostelSize, false);
        m_tableTop = tableMargin + 24;
        const double height = heightOf(m_header);
        m_canvas.fill(tableMargin, m_tableTop, m_right - tableMargin, height, 0.9);
        rowText(m_tableTop, m_header, true);
        m_y = m_tableTop + height;
        m_canvas.line(tableMargin, m_y, m_right, m_y, 0);
    }

    void addRow(const QVector<QStringList> &lines, bool bold)
    {
        const double height = heightOf(lines);
        if (m_y + height > tableHeight - tableMargin)
            startPage();
        rowText(m_y, lines, bold);
        m_y += height;
        m_canvas.line(tableMargin, m_y, m_right, m_y, 0.8);
    }

    void rowText(double top, const QVector<QStringList> &cells, bool bold)
    {
        for (int column = 0; column < cells.size(); ++column) {
            for (int line = 0; line < cells.at(column).size(); ++line) {
                const QString &part = cells.at(column).at(line);
                if (part.isEmpty())
                    continue;
                double left = m_x.at(column) + cellPadding;
                if (m_table.isAmountColumn(column))
                    left += pointsOf(m_widths.at(column) - m_canvas.units(part, tableFontSize, bold));
                m_canvas.text(left, top + firstBaseline + line * tableLineStep, part, tableFontSize, bold);
            }
        }
    }

    void closeColumns()
    {
        for (int column = 1; column < m_x.size(); ++column)
            m_canvas.line(m_x.at(column), m_tableTop, m_x.at(column), m_y, 0.6);
    }

    PdfCanvas &m_canvas;
    const DailyListTable &m_table;
    QVector<int> m_widths;
    QVector<double> m_x;
    double m_right = 0;
    QVector<QStringList> m_header;
    bool m_pageStarted = false;
    double m_tableTop = 0;
    double m_y = 0;
};
} // namespace

double PrintedPdf::textWidth(const QString &text, bool bold)
{
    const PdfCanvas canvas(tableWidth, tableHeight);
    return pointsOf(canvas.units(text, tableFontSize, bold));
}

// A line too long for the page goes on over the next lines; what the page
// cannot hold is left out.
PrintedPdf PrintedPdf::fromLines(const QString &title, const QStringList &lines)
{
    PdfCanvas canvas(letterWidth, letterHeight);
    const int room = unitsOfPoints(letterWidth - 2 * leftMargin);
    const auto measure = [&canvas](double size, bool bold) {
        return [&canvas, size, bold](const QString &text) { return canvas.units(text, size, bold); };
    };
    double y = topLine;
    for (const QString &part : wrapped(title, room, measure(titleFontSize, true))) {
        canvas.text(leftMargin, y, part, titleFontSize, true);
        y += titleLineStep;
    }
    int printed = 0;
    for (const QString &text : lines) {
        for (const QString &part : wrapped(text, room, measure(letterFontSize, false))) {
            if (printed++ == maxLines)
                return {canvas.finish(), canvas.missingGlyphs()};
            y += lineStep;
            canvas.text(leftMargin, y, part, letterFontSize, false);
        }
    }
    return {canvas.finish(), canvas.missingGlyphs()};
}

PrintedPdf PrintedPdf::fromTable(const DailyListTable &table)
{
    PdfCanvas canvas(tableWidth, tableHeight);
    TablePages(canvas, table).print();
    return {canvas.finish(), canvas.missingGlyphs()};
}

} // namespace server
