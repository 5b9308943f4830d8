/*
 * Turns variants into type-tagged text and reads them back. It handles null, bool, integer,
 * double, string and string-keyed maps, and each item ends in the separator character; a map holds
 * its key and value items in turn. unserialize consumes what it reads from the front of the text
 * it is given, so a map's entries are read one after another from that same text. A text without
 * any separator is read in an older form, which has no separators and no quotes around strings.
 */
#include "clSettingsText.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVariantMap>

#include <limits>

namespace {

const QChar separator(0x00a7);

QString numberText(double value)
{
    // Gives the shortest digits that read back as the same double, so 0.1 is written as 0.1.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString textItem(const QString &text)
{
    // The length counts UTF-16 units, as QString::size does: "abc" becomes s:3:"abc" followed by
    // the separator.
    return QStringLiteral("s:%1:\"").arg(text.size()) + text + QLatin1Char('"') + separator;
}

QString mapItem(const QVariantMap &map)
{
    // Entries come in the map's key order, and each key is written as a text item.
    QString item = QStringLiteral("a:%1:{").arg(map.size());
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        item += textItem(it.key()) + clSettingsText::serialize(it.value());
    return item + QLatin1Char('}') + separator;
}

// The separated form ends the number at the next separator; the older form
// takes the first number found and drops as many characters as its own text.
QVariant readNumber(QString &text, bool separated, bool integer)
{
    // Example: for i:42 and its separator, the rest is 42 and the separator. 42 is returned as int
    // and all three characters are dropped; values outside the int range stay qlonglong.
    if (separated) {
        const int end = text.indexOf(separator);
        const QString digits = text.left(end);
        text.remove(0, end + 1);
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
    // The match may begin anywhere in the text. For an older i:42 the rest 42 matches, and two
    // characters, the length of 42 as printed, are dropped.
    const QRegularExpressionMatch match = (integer ? integerPattern : doublePattern).match(text);
    if (!match.hasMatch())
        return QVariant();
    if (integer) {
        const int value = match.captured(1).toInt();
        text.remove(0, QString::number(value).size());
        return value;
    }
    const double value = match.captured(1).toDouble();
    text.remove(0, numberText(value).size());
    return value;
}

QString readText(QString &text, bool separated)
{
    // The number before the colon says how many characters to take, so a string may contain
    // colons, quotes or separators. In the separated form the quotes and the trailing separator
    // around it are dropped as well.
    const int colon = text.indexOf(QLatin1Char(':'));
    const int length = qMax(0, text.left(colon).toInt());
    text.remove(0, colon + 1);
    if (separated)
        text.remove(0, 1);
    const QString value = text.left(length);
    text.remove(0, length);
    if (separated)
        text.remove(0, 2);
    return value;
}

QVariantMap readMap(QString &text)
{
    const int colon = text.indexOf(QLatin1Char(':'));
    const int count = text.left(colon).toInt();
    // Drops the count's colon and the opening brace; the closing brace and its separator are
    // dropped after the entries.
    text.remove(0, colon + 2);
    QVariantMap map;
    for (int i = 0; i < count; ++i) {
        // An exhausted text would only yield empty keys holding null from
        // here on; one such entry stands for all of them.
        if (text.isEmpty()) {
            map.insert(QString(), QVariant());
            break;
        }
        const QString key = clSettingsText::unserialize(text).toString();
        map.insert(key, clSettingsText::unserialize(text));
    }
    text.remove(0, 2);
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
    if (text.isEmpty())
        return QVariant();
    // The whole remaining text is checked, not just the next item.
    const bool separated = text.contains(separator);
    const QChar type = text.at(0);
    // Drops the type letter and its colon.
    text.remove(0, 2);
    switch (type.unicode()) {
    case 'n':
        text.remove(0, separated ? 2 : 1);
        return QVariant();
    case 'i':
        return readNumber(text, separated, true);
    case 'd':
        return readNumber(text, separated, false);
    case 's':
        return readText(text, separated);
    case 'b': {
        const bool value = text.startsWith(QLatin1Char('1'));
        text.remove(0, separated ? 2 : 1);
        return value;
    }
    case 'a':
        return readMap(text);
    default:
        return QVariant();
    }
}
