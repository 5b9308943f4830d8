#include "clSettingsText.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVariantMap>

#include <limits>

namespace {

const QChar separator(0x00a7);

QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString textItem(const QString &text)
{
    return QStringLiteral("s:%1:\"").arg(text.size()) + text + QLatin1Char('"') + separator;
}

QString mapItem(const QVariantMap &map)
{
    QString item = QStringLiteral("a:%1:{").arg(map.size());
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        item += textItem(it.key()) + clSettingsText::serialize(it.value());
    return item + QLatin1Char('}') + separator;
}

// Deeper nesting is refused: no stored setting comes near it, and each
// level costs stack.
constexpr int maxDepth = 64;

// Reads item after item from a position onwards, so that the text is cut
// once at the end instead of after every item.
class Reader
{
public:
    explicit Reader(const QString &text)
        : m_text(text), m_lastSeparator(text.lastIndexOf(separator))
    {
    }

    QVariant item(int depth);
    int position() const { return m_position; }
    bool refused() const { return m_refused; }

private:
    // A pattern search that is remembered, so that the older form, which
    // searches ahead for its numbers, reads each character only once.
    struct Search
    {
        int from = -1;
        int start = -1;
        QString captured;
    };

    // The separated form is decided by what is left of the text.
    bool separated() const { return m_position <= m_lastSeparator; }
    // A count taken from the text may be anything up to INT_MAX: it is cut
    // to what is left before it is added.
    void skip(int count) { m_position += qBound(0, count, m_text.size() - m_position); }
    // Distance to the next c, -1 when there is none, as the older reader
    // counted it on the rest of the text.
    int distanceTo(QChar c) const
    {
        const int at = m_text.indexOf(c, m_position);
        return at < 0 ? -1 : at - m_position;
    }
    // Up to the given distance; a negative one means the whole rest.
    QStringRef ahead(int distance) const
    {
        return m_text.midRef(m_position, distance < 0 ? -1 : distance);
    }
    QVariant number(bool isSeparated, bool integer);
    QString firstMatch(const QRegularExpression &pattern, Search &search);
    QString text(bool isSeparated);
    QVariantMap map(int depth);

    const QString &m_text;
    const int m_lastSeparator;
    int m_position = 0;
    bool m_refused = false;
    Search m_integerSearch;
    Search m_decimalSearch;
};

QVariant Reader::item(int depth)
{
    if (m_refused || m_position >= m_text.size())
        return QVariant();
    const bool isSeparated = separated();
    const QChar type = m_text.at(m_position);
    skip(2);
    switch (type.unicode()) {
    case 'n':
        skip(isSeparated ? 2 : 1);
        return QVariant();
    case 'i':
        return number(isSeparated, true);
    case 'd':
        return number(isSeparated, false);
    case 's':
        return text(isSeparated);
    case 'b': {
        const bool value = ahead(1) == QLatin1String("1");
        skip(isSeparated ? 2 : 1);
        return value;
    }
    case 'a':
        if (depth >= maxDepth) {
            m_refused = true;
            return QVariant();
        }
        return map(depth + 1);
    default:
        return QVariant();
    }
}

// The separated form ends the number at the next separator; the older form
// takes the first number found and drops as many characters as its own text.
QVariant Reader::number(bool isSeparated, bool integer)
{
    if (isSeparated) {
        const int end = distanceTo(separator);
        const QStringRef digits = ahead(end);
        skip(end + 1);
        if (integer) {
            const qlonglong value = digits.toLongLong();
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
                return int(value);
            return value;
        }
        return digits.toDouble();
    }
    static const QRegularExpression integerPattern(QStringLiteral("([-+]?[0-9]+)"));
    static const QRegularExpression doublePattern(QStringLiteral("([-+]?[0-9]*\\.?[0-9]+)"));
    const QString found = integer ? firstMatch(integerPattern, m_integerSearch)
                                  : firstMatch(doublePattern, m_decimalSearch);
    if (found.isNull())
        return QVariant();
    if (integer) {
        const int value = found.toInt();
        skip(QString::number(value).size());
        return value;
    }
    const double value = found.toDouble();
    skip(numberText(value).size());
    return value;
}

QString Reader::firstMatch(const QRegularExpression &pattern, Search &search)
{
    const bool known = search.from >= 0 && search.from <= m_position
                       && (search.start < 0 || m_position <= search.start);
    if (!known) {
        const QRegularExpressionMatch match = pattern.match(m_text, m_position);
        search.from = m_position;
        search.start = match.hasMatch() ? match.capturedStart(1) : -1;
        search.captured = match.captured(1);
    }
    return search.start < 0 ? QString() : search.captured;
}

QString Reader::text(bool isSeparated)
{
    const int colon = distanceTo(QLatin1Char(':'));
    const int length = qMax(0, ahead(colon).toInt());
    skip(colon + 1);
    if (isSeparated)
        skip(1);
    const QString value = ahead(length).toString();
    skip(length);
    if (isSeparated)
        skip(2);
    return value;
}

QVariantMap Reader::map(int depth)
{
    const int colon = distanceTo(QLatin1Char(':'));
    const int count = ahead(colon).toInt();
    skip(colon + 2);
    QVariantMap map;
    for (int i = 0; i < count && !m_refused; ++i) {
        // An exhausted text would only yield empty keys holding null from
        // here on; one such entry stands for all of them.
        if (m_position >= m_text.size()) {
            map.insert(QString(), QVariant());
            break;
        }
        const QString key = item(depth).toString();
        map.insert(key, item(depth));
    }
    skip(2);
    return map;
}

} // namespace

QString clSettingsText::serialize(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("n:0") + separator;
    switch (value.userType()) {
    case QMetaType::Bool:
        return (value.toBool() ? QStringLiteral("b:1") : QStringLiteral("b:0")) + separator;
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QStringLiteral("i:%1").arg(value.toLongLong()) + separator;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QStringLiteral("i:%1").arg(value.toULongLong()) + separator;
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("d:") + numberText(value.toDouble()) + separator;
    case QMetaType::QString:
        return textItem(value.toString());
    case QMetaType::QVariantMap:
        return mapItem(value.toMap());
    default:
        // The format has no item for other types; readers cannot take it back.
        return QString::number(value.userType()) + separator;
    }
}

QVariant clSettingsText::unserialize(QString &text)
{
    Reader reader(text);
    const QVariant value = reader.item(0);
    if (reader.refused()) {
        text.clear();
        return QVariant();
    }
    text.remove(0, reader.position());
    return value;
}
