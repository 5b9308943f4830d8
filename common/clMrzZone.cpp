#include "clMrzZone.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

const QChar lineBreak = QLatin1Char('\n');

struct ZoneShape
{
    int lines;
    int width;
};

// In the order in which they are tried: passport, card, and the 2 × 36 forms.
const ZoneShape zoneShapes[] = {{2, 44}, {3, 30}, {2, 36}};

// A character outside the Basic Multilingual Plane takes two code units;
// held as one, it cannot shift the positions of the fields behind it.
QString inCharacters(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result += QChar::ReplacementCharacter;
            ++i;
        } else {
            result += text.at(i);
        }
    }
    return result;
}

bool isZoneCharacter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == clMrzZone::filler;
}

// Everything but A-Z, 0-9 and the filler becomes a filler, in place.
QString filtered(QString zone)
{
    for (QChar &c : zone) {
        if (!isZoneCharacter(c) && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            c = clMrzZone::filler;
    }
    return zone;
}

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

bool shapeFits(const QStringList &lines, const ZoneShape &shape)
{
    int longest = 0;
    for (const QString &line : lines) {
        if (line.size() < shape.width - 10)
            return false;
        longest = qMax(longest, line.size());
    }
    return longest == shape.width;
}

// The first shape, in the order tried, that the last lines fit.
const ZoneShape *fittingShape(const QStringList &lines)
{
    for (const ZoneShape &shape : zoneShapes) {
        if (lines.size() >= shape.lines && shapeFits(lines.mid(lines.size() - shape.lines), shape))
            return &shape;
    }
    return nullptr;
}

QString joinShape(QStringList lines, const ZoneShape &shape, QStringList &log)
{
    bool padded = false;
    QString result;
    for (QString &line : lines) {
        if (line.size() < shape.width) {
            line = line.leftJustified(shape.width, clMrzZone::filler);
            padded = true;
        }
        result += line + lineBreak;
    }
    if (padded)
        log << QStringLiteral("pad");
    return result;
}

struct Field
{
    int pos = -1;
    int length = 0;
    bool present() const { return length > 0; }
};

// Where a layout keeps its fields in the joined text; -1 or an empty field
// where the layout has none.
struct ZoneLayout
{
    const char *name;
    int nameLine; // the line that holds the names, from 0
    Field names;
    Field givenNames; // only the French card keeps them apart
    Field document;
    int documentCheck;
    Field documentRest; // where a longer number runs on when its check is a filler
    Field nationality; // none: the French card, always French
    Field birth;
    int birthCheck;
    int sex;
    Field expiry; // none: the French card, which carries no expiry date
    int expiryCheck;
    Field optional;
    int optionalCheck;
    int composite;
    Field compositeParts[4];
};

const ZoneLayout td3 = {"TD3", 0, {5, 39}, {}, {45, 9}, 54, {}, {55, 3}, {58, 6}, 64, 65,
                        {66, 6}, 72, {73, 14}, 87, 88, {{45, 10}, {58, 7}, {66, 22}, {}}};
const ZoneLayout td1 = {"TD1", 2, {62, 30}, {}, {5, 9}, 14, {15, 15}, {46, 3}, {31, 6}, 37, 38,
                        {39, 6}, 45, {}, -1, 60, {{5, 25}, {31, 7}, {39, 7}, {49, 11}}};
const ZoneLayout td2 = {"TD2", 0, {5, 31}, {}, {37, 9}, 46, {}, {47, 3}, {50, 6}, 56, 57,
                        {58, 6}, 64, {}, -1, 72, {{37, 10}, {50, 7}, {58, 14}, {}}};
const ZoneLayout frenchCard = {"ID-FRA", 0, {5, 25}, {50, 14}, {37, 12}, -1, {}, {}, {64, 6}, -1, 71,
                               {}, -1, {}, -1, -1, {}};
const ZoneLayout oldGermanCard = {"ID-DEU", 0, {5, 31}, {}, {37, 10}, -1, {}, {47, 3}, {50, 6}, -1, -1,
                                  {58, 6}, -1, {}, -1, -1, {}};

const ZoneLayout *layoutOf(const QString &zone)
{
    if (zone.size() == 90)
        return &td3;
    if (zone.size() == 93)
        return &td1;
    if (zone.size() != 74)
        return nullptr;
    if (zone.startsWith(QLatin1String("IDD")))
        return &oldGermanCard;
    if (zone.startsWith(QLatin1String("IDFRA")))
        return &frenchCard;
    return &td2;
}

QString fieldText(const QString &zone, const Field &field)
{
    return zone.mid(field.pos, field.length);
}

QString withoutFillers(QString text)
{
    return text.remove(clMrzZone::filler);
}

bool fieldChecks(const QString &zone, const Field &field, int check)
{
    return clMrzZone::checkDigit(fieldText(zone, field), zone.at(check));
}

// The document number with its check digit. A TD1 number longer than nine
// characters has a filler for its digit and runs on in the optional data up
// to the next filler, its own check digit last.
struct DocumentNumber
{
    QString text;
    QChar check;
};

DocumentNumber documentNumber(const QString &zone, const ZoneLayout &layout)
{
    DocumentNumber number{fieldText(zone, layout.document),
                          layout.documentCheck >= 0 ? zone.at(layout.documentCheck) : QChar()};
    if (number.check != clMrzZone::filler || !layout.documentRest.present())
        return number;
    const QString rest = fieldText(zone, layout.documentRest).section(clMrzZone::filler, 0, 0);
    if (rest.size() < 2)
        return number;
    number.text += rest.chopped(1);
    number.check = rest.back();
    return number;
}

// Every check digit the zone has; a document number whose digit is a filler
// (and runs on nowhere) counts without one.
bool checkDigitsPass(const QString &zone, const ZoneLayout &layout)
{
    if (!fieldChecks(zone, layout.birth, layout.birthCheck))
        return false;
    const DocumentNumber number = documentNumber(zone, layout);
    if (number.check != clMrzZone::filler && !clMrzZone::checkDigit(number.text, number.check))
        return false;
    if (!fieldChecks(zone, layout.expiry, layout.expiryCheck))
        return false;
    if (layout.optionalCheck >= 0 && zone.at(layout.optionalCheck) != clMrzZone::filler
        && !fieldChecks(zone, layout.optional, layout.optionalCheck))
        return false;
    QString composite;
    for (const Field &part : layout.compositeParts)
        composite += fieldText(zone, part);
    return clMrzZone::checkDigit(composite, zone.at(layout.composite));
}

QString nameWord(const QString &word)
{
    return word.left(1) + word.mid(1).toLower();
}

QString nameWords(const QStringList &words)
{
    QStringList formatted;
    for (const QString &word : words)
        formatted << nameWord(word);
    return formatted.join(QLatin1Char(' '));
}

void splitNames(QStringList surnames, const QStringList &givenNames, clDict &record)
{
    if (givenNames.isEmpty() && !surnames.isEmpty()) {
        record.insert(QStringLiteral("name"), nameWord(surnames.takeLast()));
        record.insert(QStringLiteral("vornamen"), nameWords(surnames));
        return;
    }
    record.insert(QStringLiteral("name"), nameWords(surnames));
    record.insert(QStringLiteral("vornamen"), nameWords(givenNames));
}

void readNames(const QString &zone, const ZoneLayout &layout, clDict &record)
{
    const QString separator = QString(2, clMrzZone::filler);
    if (layout.givenNames.present()) {
        const QString surname = withoutFillers(fieldText(zone, layout.names));
        splitNames(surname.isEmpty() ? QStringList() : QStringList{surname},
                   fieldText(zone, layout.givenNames).split(separator, Qt::SkipEmptyParts),
                   record);
        return;
    }
    const QStringList parts = fieldText(zone, layout.names).split(separator, Qt::SkipEmptyParts);
    const QStringList surnames = parts.value(0).split(clMrzZone::filler, Qt::SkipEmptyParts);
    const QStringList givenNames = parts.value(1).split(clMrzZone::filler, Qt::SkipEmptyParts);
    splitNames(surnames, givenNames, record);
}

QString countryCode(const QString &zone, int pos)
{
    const QString code = withoutFillers(zone.mid(pos, 3));
    return code == QLatin1String("D") ? QStringLiteral("DEU") : code;
}

// The country number of a code; status receives shortStatus for a code
// that is not three letters long, unknownStatus for one not in the table.
int readCountry(const QString &code, const clMrzZone::CountryLookup &countryId, int shortStatus,
                int unknownStatus, int &status)
{
    if (code.size() != 3) {
        status = shortStatus;
        return 0;
    }
    const int id = countryId ? countryId(code) : 0;
    if (id == 0)
        status = unknownStatus;
    return id;
}

QString sixCharacters(const QString &text)
{
    const QString bare = withoutFillers(text);
    return bare.size() == 6 ? bare : QString();
}

void writeEmpty(clDict &record)
{
    for (const char *key : {"name", "vornamen", "geburtsdatum", "geschlecht", "passnummer",
                            "ablaufdatum", "dokumenttyp"})
        record.insert(QLatin1String(key), QString());
    record.insert(QStringLiteral("nationalitaet"), 0);
    record.insert(QStringLiteral("wohnland"), 0);
}

} // namespace

namespace clMrzZone {

const QChar filler = QLatin1Char('<');

bool checkDigit(const QString &text, QChar check)
{
    if (!check.isDigit())
        return false;
    static const int weights[] = {7, 3, 1};
    int sum = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        int value = 0;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            value = c.unicode() - '0';
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            value = c.unicode() - 'A' + 10;
        sum += weights[i % 3] * value;
    }
    return sum % 10 == check.digitValue();
}

QString cleanText(const QString &text, QString &log)
{
    log.clear();
    const QStringList lines = typedLines(inCharacters(text));
    const ZoneShape *shape = fittingShape(lines);
    if (!shape)
        return QString();
    QStringList entries;
    const int dropped = lines.size() - shape->lines;
    if (dropped > 0)
        entries << QStringLiteral("drop%1").arg(dropped);
    const QString result = joinShape(lines.mid(dropped), *shape, entries);
    log = entries.join(QLatin1Char(','));
    return result;
}

bool namesIntact(const QString &text)
{
    const QStringList lines = typedLines(inCharacters(text));
    const ZoneShape *shape = fittingShape(lines);
    if (!shape)
        return true;
    const QStringList zoneLines = lines.mid(lines.size() - shape->lines);
    QStringList repairs;
    const QString zone = joinShape(zoneLines, *shape, repairs);
    const ZoneLayout *layout = layoutOf(zone);
    if (!layout || zoneLines.at(layout->nameLine).size() < shape->width)
        return !layout;
    const QString names = fieldText(zone, layout->names) + fieldText(zone, layout->givenNames);
    return std::all_of(names.cbegin(), names.cend(), isZoneCharacter);
}

int parse(const QString &text, clDict &record, QString *trace, const CountryLookup &countryId)
{
    const QString typed = inCharacters(text);
    const QString typedSize =
        QStringLiteral(" len=%1/%2").arg(typed.size()).arg(typed.count(lineBreak));
    QString log;
    QString zone = cleanText(typed, log);
    if (zone.isEmpty())
        zone = typed;
    const ZoneLayout *layout = layoutOf(zone);
    if (!layout) {
        writeEmpty(record);
        if (trace)
            trace->clear();
        return 2;
    }
    zone = filtered(zone);

    QString checks = QStringLiteral("-");
    int pending = 0;
    if (layout->birthCheck >= 0) {
        const bool passed = checkDigitsPass(zone, *layout);
        checks = passed ? QStringLiteral("ok") : QStringLiteral("err");
        pending = passed ? 0 : 11;
    }

    readNames(zone, *layout, record);
    const QString state = countryCode(zone, 2);
    record.insert(QStringLiteral("wohnland"), readCountry(state, countryId, 4, 5, pending));
    const int frenchNationality = 39;
    record.insert(QStringLiteral("nationalitaet"),
                  layout->nationality.present()
                      ? readCountry(countryCode(zone, layout->nationality.pos), countryId, 8, 9,
                                    pending)
                      : frenchNationality);

    QString number = withoutFillers(documentNumber(zone, *layout).text);
    static const QRegularExpression prefixed(QStringLiteral("^[A-Z]{3}:"));
    if (state.size() == 3 && !prefixed.match(number).hasMatch())
        number = state + QLatin1Char(':') + number;
    record.insert(QStringLiteral("passnummer"), number);
    record.insert(QStringLiteral("ablaufdatum"), layout->expiry.present()
                                                     ? sixCharacters(fieldText(zone, layout->expiry))
                                                     : QStringLiteral("000000"));
    const QString birth = sixCharacters(fieldText(zone, layout->birth));
    record.insert(QStringLiteral("geburtsdatum"), birth);
    const int status = birth.isEmpty() ? 7 : pending;
    record.insert(QStringLiteral("geschlecht"),
                  layout->sex >= 0 ? QString(zone.at(layout->sex)) : QString());
    const QString documentCode = zone.left(2);
    record.insert(QStringLiteral("dokumenttyp"), QLatin1String(layout->name));

    if (trace) {
        *trace = QLatin1String(layout->name) + QLatin1Char(' ') + withoutFillers(documentCode)
                 + QLatin1Char(' ') + state + typedSize + QStringLiteral(" fix=")
                 + (log.isEmpty() ? QStringLiteral("-") : log) + QStringLiteral(" cs=") + checks;
    }
    return status;
}

} // namespace clMrzZone
