/*
 * Reads a PDF through the poppler command line tools, each run on a copy of the PDF in a temporary
 * folder. The constructor reads the words and their boxes from pdftotext and groups them into
 * lines and texts per page. Rules and the top of the table come from greyscale page pictures made
 * by pdftoppm, read once on the first call that needs them. table combines both: horizontal rules
 * give the rows, rule ends and vertical rules the column edges, and each text falls into one cell.
 */
#include "clPdfReader.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace {
// Pages are rendered at three pixels a point.
const int scale = 3;
// A rule is longer than any stroke of a letter: across at least 100 points,
// down at least 18.
const int longestAcross = 100 * scale;
// 300 pixels across, 54 down at three pixels a point.
const int longestDown = 18 * scale;

QString unescaped(QString text)
{
    // "&amp;" is replaced last, so "&amp;lt;" ends as "&lt;" and not as "<".
    return text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// Runs of set pixels along one line of the picture, each as its first and
// last pixel.
template <typename Set>
QVector<QPair<int, int>> runs(int length, Set set)
{
    QVector<QPair<int, int>> found;
    // With set pixels 2, 3, 4 and 7 on a line of 9 the runs are (2, 4) and (7, 7).
    for (int at = 0; at < length;) {
        if (!set(at)) {
            ++at;
            continue;
        }
        const int start = at;
        while (at < length && set(at))
            ++at;
        found << qMakePair(start, at - 1);
    }
    return found;
}
} // namespace

clPdfReader::clPdfReader(const QByteArray &pdf)
    : m_pdf(pdf)
{
    // The output name "-" makes pdftotext write its words to standard output.
    readWords(QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"),
                                                                   QStringLiteral("-enc"), QStringLiteral("UTF-8")},
                                    QStringLiteral("-"))));
}

QByteArray clPdfReader::run(const QString &program, const QStringList &options, const QString &outputName,
                            QMap<QString, QByteArray> *outputFiles) const
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("document.pdf")));
    // The PDF is written to document.pdf in the temporary folder; any failure gives an empty
    // result without running the program.
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(m_pdf) != m_pdf.size())
        return {};
    file.close();
    QProcess process;
    process.setWorkingDirectory(folder.path());
    QStringList arguments = options;
    arguments << file.fileName();
    if (!outputName.isEmpty())
        arguments << outputName;
    process.start(program, arguments);
    // A failure or a run over 60 seconds is only warned about; whatever the program wrote is still
    // returned.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qWarning() << program << "failed:" << process.errorString() << process.readAllStandardError();
    if (outputFiles) {
        // Files the program wrote whose names start with the output name are read here, before the
        // temporary folder is removed on return.
        for (const QString &name : QDir(folder.path()).entryList({outputName + QLatin1Char('*')}, QDir::Files))
            outputFiles->insert(name, [&] {
                QFile output(folder.filePath(name));
                return output.open(QIODevice::ReadOnly) ? output.readAll() : QByteArray();
            }());
    }
    return process.readAllStandardOutput();
}

// pdftotext's words with their boxes; the words of one line that stand no
// farther apart than half their height (a blank is about a quarter, the
// padding between two columns of a table one) read as one text.
void clPdfReader::readWords(const QString &bbox)
{
    // Group 1 is a page's width; groups 2 to 5 are a word's xMin, yMin, xMax, yMax and group 6 its
    // text.
    static const QRegularExpression pageOrWord(QStringLiteral(
        "<page width=\"([-0-9.]+)\"|<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
        "yMax=\"([-0-9.]+)\">(.*?)</word>"));
    QVector<QVector<clPlacedText>> pages;
    QRegularExpressionMatchIterator it = pageOrWord.globalMatch(bbox);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (!match.captured(1).isEmpty()) {
            m_pageWidth = match.captured(1).toDouble();
            pages.append(QVector<clPlacedText>());
            continue;
        }
        // Words before the first page have no page and are dropped.
        if (pages.isEmpty())
            continue;
        // The word's box goes in as left, right, top and bottom, on the page counted from 0.
        pages.last() << clPlacedText{pages.size() - 1, match.captured(2).toDouble(), match.captured(4).toDouble(),
                                     match.captured(3).toDouble(), match.captured(5).toDouble(),
                                     unescaped(match.captured(6))};
    }
    // m_pageWidth keeps the width of the last page read.
    m_pageCount = pages.size();
    for (QVector<clPlacedText> words : qAsConst(pages)) {
        std::sort(words.begin(), words.end(),
                  [](const clPlacedText &a, const clPlacedText &b) { return a.top < b.top; });
        // Words of one line overlap in height; fonts of other scripts reach
        // a little higher or lower.
        QVector<QVector<clPlacedText>> lines;
        for (const clPlacedText &word : qAsConst(words)) {
            const double middle = (word.top + word.bottom) / 2;
            // A word starts a new line when its middle lies below the bottom of the line's first
            // word: with a first word from 100 to 110, a word from 102 to 112 (middle 107) joins
            // it and one from 112 to 122 (middle 117) starts the next line.
            if (lines.isEmpty() || middle > lines.last().first().bottom)
                lines.append(QVector<clPlacedText>());
            lines.last() << word;
        }
        for (int line = 0; line < lines.size(); ++line) {
            QVector<clPlacedText> &onLine = lines[line];
            std::sort(onLine.begin(), onLine.end(),
                      [](const clPlacedText &a, const clPlacedText &b) { return a.x < b.x; });
            bool first = true;
            for (clPlacedText word : qAsConst(onLine)) {
                word.line = line;
                // The first word of a line always starts a new text.
                const double gap = first ? -1 : word.x - m_texts.last().right;
                // With a word 10 high the limit is 5: a gap of 2.5 joins it to the text before, a
                // gap of 10 starts a new one.
                if (!first && gap < (word.bottom - word.top) / 2) {
                    m_texts.last().text += QLatin1Char(' ') + word.text;
                    m_texts.last().right = word.right;
                } else {
                    m_texts << word;
                }
                first = false;
            }
        }
    }
}

// The texts of one page in their order: by line, then from left to right.
QVector<clPlacedText> clPdfReader::textsOf(int page) const
{
    QVector<clPlacedText> onPage;
    for (const clPlacedText &text : m_texts) {
        if (text.page == page)
            onPage << text;
    }
    return onPage;
}

QStringList clPdfReader::textLines(int page) const
{
    QStringList lines;
    // -1 is no line number, so the first text always opens a new line.
    int line = -1;
    for (const clPlacedText &text : textsOf(page)) {
        if (!lines.isEmpty() && text.line == line)
            lines.last() += QStringLiteral(" | ") + text.text;
        else
            lines << text.text;
        line = text.line;
    }
    return lines;
}

QString clPdfReader::plainText() const
{
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8")},
                                 QStringLiteral("-")));
}

QStringList clPdfReader::fonts() const
{
    QStringList names;
    const QStringList lines = QString::fromUtf8(run(QStringLiteral("pdffonts"), {})).split(QLatin1Char('\n'));
    // The first two lines of pdffonts are its header and the dashes under it.
    for (const QString &line : lines.mid(2)) {
        if (!line.trimmed().isEmpty())
            names << line;
    }
    return names;
}

// pdffonts ends each font's line with "emb sub uni" and the object number.
QStringList clPdfReader::fontsNotEmbedded() const
{
    QStringList missing;
    for (const QString &line : fonts()) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Counting from the end, the fifth field is "emb" and the third "uni"; a line with fewer
        // than six fields or a "no" in either is reported.
        if (fields.size() < 6 || fields.at(fields.size() - 5) != QLatin1String("yes")
            || fields.at(fields.size() - 3) != QLatin1String("yes"))
            missing << line;
    }
    return missing;
}

bool clPdfReader::Picture::dark(int x, int y) const
{
    // Grey values below 220 count as dark.
    return quint8(grey.at(y * width + x)) < 220;
}

// The header's background, a light grey.
bool clPdfReader::Picture::shaded(int x, int y) const
{
    const int value = quint8(grey.at(y * width + x));
    // Greys from 222 to 238 count as the header's shading; the band lies above the dark limit.
    return value >= 222 && value <= 238;
}

// A binary greymap ("P5") as pdftoppm writes it.
clPdfReader::Picture clPdfReader::picture(const QByteArray &pgm)
{
    // The header is "P5", the width, the height, 255 and one blank; the pixels follow it.
    static const QRegularExpression header(QStringLiteral("^P5\\s+(\\d+)\\s+(\\d+)\\s+255\\s"));
    const QRegularExpressionMatch match = header.match(QString::fromLatin1(pgm.left(40)));
    Picture read;
    if (!match.hasMatch())
        return read;
    read.width = match.captured(1).toInt();
    read.height = match.captured(2).toInt();
    read.grey = pgm.mid(match.capturedEnd(), read.width * read.height);
    // Too few pixel bytes give a default Picture.
    if (read.grey.size() != read.width * read.height)
        return Picture();
    return read;
}

// Neighbouring rows of pixels (columns, when not across) whose longest
// accepted run of dark pixels is at least the least length make one rule in
// their middle, as long as their runs reach.
QVector<QLineF> clPdfReader::rulesAlong(const Picture &picture, bool across, int least,
                                        const std::function<bool(const QPair<int, int> &)> &accepted)
{
    const int lines = across ? picture.height : picture.width;
    const int length = across ? picture.width : picture.height;
    QVector<QLineF> rules;
    int first = -1;
    QPair<int, int> span;
    // The pass runs one line past the end, with no runs there, so a rule that reaches the last
    // line is still closed.
    for (int line = 0; line <= lines; ++line) {
        // (0, -1) counts as a run of length 0, so a line without accepted runs never makes a rule.
        QPair<int, int> longest(0, -1);
        if (line < lines) {
            const auto dark = [&](int at) { return across ? picture.dark(at, line) : picture.dark(line, at); };
            for (const auto &run : runs(length, dark)) {
                if (accepted(run) && run.second - run.first > longest.second - longest.first)
                    longest = run;
            }
        }
        const bool rule = longest.second - longest.first + 1 >= least;
        if (rule && first < 0) {
            first = line;
            span = longest;
        } else if (rule) {
            span = qMakePair(qMin(span.first, longest.first), qMax(span.second, longest.second));
        } else if (first >= 0) {
            // Pixels become points by dividing by the scale: rows 300 to 302 with runs from pixel
            // 30 to 329 give a rule at (300 + 303) / 2 / 3 = 100.5 from 10 to 110.
            const double middle = (first + line) / 2.0 / scale;
            const double from = double(span.first) / scale;
            const double to = double(span.second + 1) / scale;
            rules << (across ? QLineF(from, middle, to, middle) : QLineF(middle, from, middle, to));
            first = -1;
        }
    }
    return rules;
}

// The top of the header's shading: the table starts there.
double clPdfReader::shadedTop(const Picture &picture)
{
    for (int y = 0; y < picture.height; ++y) {
        int shaded = 0;
        for (int x = 0; x < picture.width; ++x)
            shaded += picture.shaded(x, y) ? 1 : 0;
        // The first row with at least 300 shaded pixels; 0 when there is none.
        if (shaded >= longestAcross)
            return double(y) / scale;
    }
    return 0;
}

void clPdfReader::readPictures() const
{
    if (m_picturesRead)
        return;
    // Set before the run, so a failed run is not tried again.
    m_picturesRead = true;
    QMap<QString, QByteArray> files;
    // 72 times 3 dots an inch gives three pixels a point.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(72 * scale)},
        QStringLiteral("page"), &files);
    // pdftoppm numbers the pages with as many digits as the last one needs.
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        // "page-03.pgm" keeps the digits 03, so it is page 2 counted from 0.
        const int page = QString(file.key()).remove(QRegularExpression(QStringLiteral("\\D"))).toInt() - 1;
        const Picture read = picture(file.value());
        const QVector<QLineF> horizontal =
            rulesAlong(read, true, longestAcross, [](const QPair<int, int> &) { return true; });
        // Vertical rules end on a horizontal one, which tells them from any
        // stroke of a letter.
        const auto endsOnRule = [&horizontal](const QPair<int, int> &run) {
            return std::any_of(horizontal.cbegin(), horizontal.cend(), [&run](const QLineF &rule) {
                // The run's lowest pixel, in points, lies less than 1.5 from the rule's height.
                return qAbs(rule.y1() - double(run.second) / scale) < 1.5;
            });
        };
        m_rules[page] = horizontal + rulesAlong(read, false, longestDown, endsOnRule);
        m_tableTops[page] = shadedTop(read);
    }
}

QVector<QLineF> clPdfReader::rules(int page) const
{
    readPictures();
    return m_rules.value(page);
}

clPdfTable clPdfReader::table() const
{
    readPictures();
    clPdfTable table;
    for (int page = 0; page < m_pageCount; ++page) {
        QVector<double> edges;
        QVector<double> rows;
        for (const QLineF &rule : rules(page)) {
            // A horizontal rule adds a row and both its ends as column edges; a vertical one adds
            // its x.
            if (qFuzzyCompare(rule.y1(), rule.y2())) {
                rows << rule.y1();
                edges << rule.x1() << rule.x2();
            } else {
                edges << rule.x1();
            }
        }
        std::sort(edges.begin(), edges.end());
        // The ends of the rules meet the vertical ones within a pixel.
        edges.erase(std::unique(edges.begin(), edges.end(), [](double a, double b) { return b - a < 1; }),
                    edges.end());
        std::sort(rows.begin(), rows.end());
        table.pageEdges << edges;
        QVector<QVector<QVector<clPlacedText>>> bands(rows.size(), QVector<QVector<clPlacedText>>(edges.size() - 1));
        for (const clPlacedText &text : textsOf(page)) {
            const double middle = (text.top + text.bottom) / 2;
            // The index of the first row rule below the text's middle; band 0 lies above the first
            // rule.
            const int band =
                int(std::find_if(rows.cbegin(), rows.cend(), [&](double y) { return y > middle; }) - rows.cbegin());
            // Texts above the shading's top or below the last rule belong to no band.
            if (middle < m_tableTops.value(page) || band == rows.size())
                continue;
            // The last edge at or left of the text's left side: with edges 10, 60 and 110 a text
            // at 75 lands in column 1.
            const int column = int(std::upper_bound(edges.cbegin(), edges.cend(), text.x) - edges.cbegin()) - 1;
            if (column >= 0 && column < edges.size() - 1)
                bands[band][column] << text;
        }
        // On the pages after the first, the band above the first rule is dropped.
        table.rows += page == 0 ? bands : bands.mid(1);
    }
    return table;
}

QStringList clPdfTable::cellTexts(int row, int column) const
{
    QStringList texts;
    // An absent row or column gives an empty list.
    for (const clPlacedText &text : rows.value(row).value(column))
        texts << text.text;
    return texts;
}

QStringList clPdfTable::rowTexts(int row) const
{
    QStringList cells;
    // The texts of each cell joined with blanks, one string per column.
    for (int column = 0; column < rows.value(row).size(); ++column)
        cells << cellTexts(row, column).join(QLatin1Char(' '));
    return cells;
}
