#include "clPassReader.h"

#include "clDB.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

namespace {

const QString mappingValueName = QStringLiteral("passreaderMapping");
const QChar filler = QLatin1Char('<');
const QChar lineBreak = QLatin1Char('\n');
const int calibrationLength = 90;
const int calibrationGroupLength = 4;
const int calibrationGroupPositions[] = {40, 45};

struct ZoneLayout
{
    int lines;
    int width;
};

// In the order in which they are tried: passport, card, and the 2 × 36 forms.
const ZoneLayout zoneLayouts[] = {{2, 44}, {3, 30}, {2, 36}};

QStringList typedLines(const QString &text)
{
    QStringList lines;
    for (QString part : text.split(lineBreak)) {
        part.remove(QLatin1Char('\r'));
        part = part.trimmed();
        if (!part.isEmpty())
            lines << part;
    }
    return lines;
}

bool layoutFits(const QStringList &lines, const ZoneLayout &layout)
{
    int longest = 0;
    for (const QString &line : lines) {
        if (line.size() < layout.width - 10)
            return false;
        longest = qMax(longest, line.size());
    }
    return longest == layout.width;
}

QString joinLayout(QStringList lines, const ZoneLayout &layout, QStringList &log)
{
    bool padded = false;
    QString result;
    for (QString &line : lines) {
        if (line.size() < layout.width) {
            line = line.leftJustified(layout.width, filler);
            padded = true;
        }
        result += line + lineBreak;
    }
    if (padded)
        log << QStringLiteral("pad");
    return result;
}

// Pairs of (received, expected), read from the stored text. A trailing
// character without a partner can only come from an edit outside the
// program; it is left out.
QHash<QChar, QChar> readPairs(const QString &mapping, bool inverse)
{
    QHash<QChar, QChar> pairs;
    for (int i = 0; i + 1 < mapping.size(); i += 2) {
        if (inverse)
            pairs.insert(mapping.at(i + 1), mapping.at(i));
        else
            pairs.insert(mapping.at(i), mapping.at(i + 1));
    }
    return pairs;
}

QString translate(const QString &text, const QString &mapping, bool inverse)
{
    if (mapping.isEmpty())
        return text;
    const QHash<QChar, QChar> pairs = readPairs(mapping, inverse);
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == lineBreak)
            result += c;
        else if (pairs.contains(c))
            result += pairs.value(c);
    }
    return result;
}

bool calibrationGroupsMatch(const QString &scanText)
{
    const QString first = scanText.left(calibrationGroupLength);
    for (const int position : calibrationGroupPositions) {
        if (scanText.mid(position, calibrationGroupLength) != first)
            return false;
    }
    return true;
}

QString storedMapping()
{
    clDB *db = clDB::instance();
    return db ? db->GetValue(mappingValueName) : QString();
}

} // namespace

namespace clPassReader {

QString cleanMrzText(const QString &text, QString &log)
{
    log.clear();
    const QStringList lines = typedLines(text);
    for (const ZoneLayout &layout : zoneLayouts) {
        if (lines.size() < layout.lines)
            continue;
        const QStringList zone = lines.mid(lines.size() - layout.lines);
        if (!layoutFits(zone, layout))
            continue;
        QStringList entries;
        const int dropped = lines.size() - layout.lines;
        if (dropped > 0)
            entries << QStringLiteral("drop%1").arg(dropped);
        const QString result = joinLayout(zone, layout, entries);
        log = entries.join(QLatin1Char(','));
        return result;
    }
    return QString();
}

bool isScanText(const QString &text)
{
    if (!text.endsWith(lineBreak))
        return false;
    QString log;
    const QString cleaned = cleanMrzText(text, log);
    if (cleaned.isEmpty() || log.contains(QLatin1String("pad")))
        return false;
    static const QRegularExpression documentStart(QStringLiteral("^[PIAC]"));
    return documentStart.match(cleaned).hasMatch();
}

QString testCardText()
{
    return QStringLiteral("<<<<XXXABCDEFGH<<IJKLMNOPQ<RSTUVWXYZ<<<<<<<<\n"
                          "<<<<9876543210XXX0102037<04050620123456789<1\n");
}

bool mappingFromScan(const QString &scanText, QString &mapping)
{
    if (scanText.size() != calibrationLength || !calibrationGroupsMatch(scanText))
        return false;
    const QString card = testCardText();
    QMap<QChar, QChar> pairs; // ordered by the received character's code unit
    const int length = qMin(scanText.size(), card.size());
    for (int i = 0; i < length; ++i) {
        if (card.at(i) != lineBreak)
            pairs.insert(scanText.at(i), card.at(i));
    }
    mapping.clear();
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        mapping += it.key();
        mapping += it.value();
    }
    return true;
}

int buildMapping(const QString &scanText)
{
    QString mapping;
    if (!mappingFromScan(scanText, mapping))
        return 10;
    if (clDB *db = clDB::instance())
        db->SetValue(mappingValueName, mapping);
    return 0;
}

int calibrate(const QString &scanText)
{
    return buildMapping(scanText);
}

QString mapText(const QString &text, const QString &mapping)
{
    return translate(text, mapping, false);
}

QString inverseMapText(const QString &text, const QString &mapping)
{
    return translate(text, mapping, true);
}

QString applyMapping(const QString &text)
{
    return mapText(text, storedMapping());
}

QString applyInverseMapping(const QString &text)
{
    return inverseMapText(text, storedMapping());
}

} // namespace clPassReader
