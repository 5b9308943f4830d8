#include "clPdfReader.h"

#include <QRegularExpression>

#include <algorithm>

namespace {
// A literal string "( ... )" starting at the opening bracket, decoded as
// Latin-1 with the escapes of the format; at ends behind the closing one.
QString literal(const QByteArray &data, int &at)
{
    QByteArray bytes;
    int depth = 0;
    for (++at; at < data.size(); ++at) {
        char c = data.at(at);
        if (c == '\\' && at + 1 < data.size()) {
            c = data.at(++at);
            if (c >= '0' && c <= '7') {
                int code = 0;
                for (int digits = 0; digits < 3 && at < data.size() && data.at(at) >= '0' && data.at(at) <= '7';
                     ++digits)
                    code = code * 8 + (data.at(at++) - '0');
                --at;
                c = char(code);
            } else if (c == 'n') {
                c = '\n';
            }
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && depth-- == 0) {
            ++at;
            break;
        }
        bytes += c;
    }
    return QString::fromLatin1(bytes);
}
} // namespace

clPdfReader::clPdfReader(const QByteArray &pdf)
{
    static const QRegularExpression start(QStringLiteral("(\\d+) 0 obj\\b"));
    QRegularExpressionMatchIterator it = start.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const int begin = match.capturedEnd();
        const int end = pdf.indexOf("endobj", begin);
        m_objects.insert(match.captured(1).toInt(), pdf.mid(begin, end - begin));
    }
    const QByteArray catalog = [this] {
        for (const QByteArray &body : qAsConst(m_objects)) {
            if (body.contains("/Type /Catalog"))
                return body;
        }
        return QByteArray();
    }();
    static const QRegularExpression pagesRef(QStringLiteral("/Pages (\\d+) 0 R"));
    static const QRegularExpression kidsList(QStringLiteral("/Kids \\[([^\\]]*)\\]"));
    static const QRegularExpression ref(QStringLiteral("(\\d+) 0 R"));
    const QByteArray tree = object(pagesRef.match(QString::fromLatin1(catalog)).captured(1).toInt());
    QRegularExpressionMatchIterator kids =
        ref.globalMatch(kidsList.match(QString::fromLatin1(tree)).captured(1));
    while (kids.hasNext())
        readPage(m_pageCount++, object(kids.next().captured(1).toInt()));
}

QByteArray clPdfReader::object(int number) const
{
    return m_objects.value(number);
}

void clPdfReader::readPage(int page, const QByteArray &pageObject)
{
    static const QRegularExpression box(QStringLiteral("/MediaBox \\[\\s*[-0-9.]+ [-0-9.]+ ([-0-9.]+) "));
    static const QRegularExpression font(QStringLiteral("/(F\\w*) (\\d+) 0 R"));
    static const QRegularExpression contents(QStringLiteral("/Contents (\\d+) 0 R"));
    const QString text = QString::fromLatin1(pageObject);
    m_pageWidth = box.match(text).captured(1).toDouble();
    QMap<QByteArray, bool> boldFonts;
    QRegularExpressionMatchIterator fonts = font.globalMatch(text);
    while (fonts.hasNext()) {
        const QRegularExpressionMatch match = fonts.next();
        boldFonts.insert(match.captured(1).toLatin1(), object(match.captured(2).toInt()).contains("Bold"));
    }
    const QByteArray stream = object(contents.match(text).captured(1).toInt());
    const int begin = stream.indexOf("stream\n") + 7;
    readContent(page, stream.mid(begin, stream.lastIndexOf("endstream") - begin), boldFonts);
}

// The operators the server writes: text objects placed with Td and shown
// with Tj in a font chosen with Tf, and stroked paths of m and l.
void clPdfReader::readContent(int page, const QByteArray &content, const QMap<QByteArray, bool> &boldFonts)
{
    QVector<QByteArray> operands;
    QString pending;
    double lineX = 0;
    double lineY = 0;
    double size = 0;
    bool bold = false;
    QPointF current;
    QVector<QLineF> path;
    for (int at = 0; at < content.size();) {
        const char c = content.at(at);
        if (QChar::fromLatin1(c).isSpace()) {
            ++at;
            continue;
        }
        if (c == '(') {
            pending = literal(content, at);
            continue;
        }
        int end = at + 1;
        while (end < content.size() && !QChar::fromLatin1(content.at(end)).isSpace() && content.at(end) != '('
               && content.at(end) != '/')
            ++end;
        const QByteArray token = content.mid(at, end - at);
        at = end;
        if (c == '/' || c == '-' || c == '.' || (c >= '0' && c <= '9')) {
            operands << token;
            continue;
        }
        const auto number = [&operands](int fromEnd) { return operands.at(operands.size() - fromEnd).toDouble(); };
        if (token == "BT") {
            lineX = lineY = 0;
        } else if (token == "Td" && operands.size() >= 2) {
            lineX += number(2);
            lineY += number(1);
        } else if (token == "Tf" && operands.size() >= 2) {
            size = number(1);
            bold = boldFonts.value(operands.at(operands.size() - 2).mid(1));
        } else if (token == "Tj") {
            m_texts << clPlacedText{page, lineX, lineY, size, bold, pending};
        } else if (token == "m" && operands.size() >= 2) {
            current = QPointF(number(2), number(1));
        } else if (token == "l" && operands.size() >= 2) {
            const QPointF to(number(2), number(1));
            path << QLineF(current, to);
            current = to;
        } else if (token == "S") {
            m_rules[page] << path;
            path.clear();
        }
        operands.clear();
    }
}

QVector<clPlacedText> clPdfReader::textsOf(int page) const
{
    QVector<clPlacedText> onPage;
    for (const clPlacedText &text : m_texts) {
        if (text.page == page)
            onPage << text;
    }
    return onPage;
}

// The page's texts from top to bottom, those of one height joined left to
// right with " | ".
QStringList clPdfReader::textLines(int page) const
{
    QVector<clPlacedText> onPage = textsOf(page);
    std::stable_sort(onPage.begin(), onPage.end(), [](const clPlacedText &a, const clPlacedText &b) {
        return qFuzzyCompare(a.y, b.y) ? a.x < b.x : a.y > b.y;
    });
    QStringList lines;
    double y = -1;
    for (const clPlacedText &text : qAsConst(onPage)) {
        if (!lines.isEmpty() && qFuzzyCompare(text.y, y))
            lines.last() += QStringLiteral(" | ") + text.text;
        else
            lines << text.text;
        y = text.y;
    }
    return lines;
}

QVector<QLineF> clPdfReader::rules(int page) const
{
    return m_rules.value(page);
}

clPdfTable clPdfReader::table(double fontSize) const
{
    clPdfTable table;
    for (int page = 0; page < m_pageCount; ++page) {
        QVector<double> edges;
        QVector<double> rows;
        for (const QLineF &rule : rules(page)) {
            if (qFuzzyCompare(rule.y1(), rule.y2())) {
                rows << rule.y1();
                edges << rule.x1() << rule.x2();
            } else {
                edges << rule.x1();
            }
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        std::sort(rows.begin(), rows.end(), std::greater<double>());
        table.edges = edges;
        QVector<QVector<QVector<clPlacedText>>> bands(rows.size(), QVector<QVector<clPlacedText>>(edges.size() - 1));
        for (const clPlacedText &text : textsOf(page)) {
            const int band =
                int(std::find_if(rows.cbegin(), rows.cend(), [&](double y) { return y < text.y; }) - rows.cbegin());
            if (!qFuzzyCompare(text.size, fontSize) || band == rows.size())
                continue;
            const int column = int(std::upper_bound(edges.cbegin(), edges.cend(), text.x) - edges.cbegin()) - 1;
            bands[band][column] << text;
        }
        table.rows += page == 0 ? bands : bands.mid(1);
    }
    return table;
}

QStringList clPdfTable::cellTexts(int row, int column) const
{
    QStringList texts;
    for (const clPlacedText &text : rows.value(row).value(column))
        texts << text.text;
    return texts;
}

QStringList clPdfTable::rowTexts(int row) const
{
    QStringList cells;
    for (int column = 0; column < rows.value(row).size(); ++column)
        cells << cellTexts(row, column).join(QLatin1Char(' '));
    return cells;
}
