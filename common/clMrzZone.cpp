#include "clMrzZone.h"

#include <QDate>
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

// Readers end their lines with CR, LF or both; each ends one line.
QString withLineFeeds(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), lineBreak);
    return text;
}

QStringList typedLines(const QString &text)
{
    QStringList lines;
    for (QString part : withLineFeeds(text).split(lineBreak)) {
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

// The typed lines as one zone of the shape; paddedLines receives the
// lines (from 0) that were typed short and filled up with fillers.
QString joinShape(QStringList lines, const ZoneShape &shape, QStringList &log, QList<int> &paddedLines)
{
    QString result;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.size() < shape.width) {
            line = line.leftJustified(shape.width, clMrzZone::filler);
            paddedLines << i;
        }
        result += line + lineBreak;
    }
    if (!paddedLines.isEmpty())
        log << QStringLiteral("pad");
    return result;
}

// A typed text repaired into a zone; an empty zone when no shape fits.
struct CleanZone
{
    QString zone;
    QString log;
    QList<int> paddedLines;
};

CleanZone cleaned(const QString &typed)
{
    CleanZone clean;
    const QStringList lines = typedLines(typed);
    const ZoneShape *shape = fittingShape(lines);
    if (!shape)
        return clean;
    QStringList entries;
    const int dropped = lines.size() - shape->lines;
    if (dropped > 0)
        entries << QStringLiteral("drop%1").arg(dropped);
    clean.zone = joinShape(lines.mid(dropped), *shape, entries, clean.paddedLines);
    clean.log = entries.join(QLatin1Char(','));
    return clean;
}

struct Field
{
    int pos = -1;
    int length = 0;
    bool present() const { return length > 0; }
    bool contains(int position) const { return position >= pos && position < pos + length; }
};

// Where a layout keeps its fields in the joined text; -1 or an empty field
// where the layout has none.
struct ZoneLayout
{
    const char *name;
    int width; // characters of a line, its line break not counted
    int nameLine; // the line that holds the names, from 0
    Field names;
    Field givenNames; // only the French card keeps them apart
    Field document;
    int documentCheck;
    bool numberWithCheck; // the old German card's number is known with its check digit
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

const ZoneLayout td3 = {"TD3", 44, 0, {5, 39}, {}, {45, 9}, 54, false, {}, {55, 3}, {58, 6}, 64, 65,
                        {66, 6}, 72, {73, 14}, 87, 88, {{45, 10}, {58, 7}, {66, 22}, {}}};
const ZoneLayout td1 = {"TD1", 30, 2, {62, 30}, {}, {5, 9}, 14, false, {15, 15}, {46, 3}, {31, 6}, 37, 38,
                        {39, 6}, 45, {}, -1, 60, {{5, 25}, {31, 7}, {39, 7}, {49, 11}}};
const ZoneLayout td2 = {"TD2", 36, 0, {5, 31}, {}, {37, 9}, 46, false, {65, 7}, {47, 3}, {50, 6}, 56, 57,
                        {58, 6}, 64, {}, -1, 72, {{37, 10}, {50, 7}, {58, 14}, {}}};
// The French card's last digit covers both lines up to itself.
const ZoneLayout frenchCard = {"ID-FRA", 36, 0, {5, 25}, {50, 14}, {37, 12}, 49, false, {}, {}, {64, 6}, 70, 71,
                               {}, -1, {}, -1, 72, {{0, 36}, {37, 35}, {}, {}}};
// The old German card has the form of a two-line card without a sex.
const ZoneLayout oldGermanCard = {"ID-DEU", 36, 0, {5, 31}, {}, {37, 9}, 46, true, {}, {47, 3}, {50, 6}, 56, -1,
                                  {58, 6}, 64, {}, -1, 72, {{37, 10}, {50, 7}, {58, 14}, {}}};

// A document code as ICAO 9303 writes it for the layout: "P" and a letter
// or filler for a passport, "A", "C" or "I" and a letter or filler for a
// card. No check digit covers it.
bool exactCode(const QString &zone, const QString &firsts)
{
    const QChar second = zone.at(1);
    return firsts.contains(zone.at(0)) && isZoneCharacter(second);
}

// The layout only its exact document code names; a damaged code ("I0D",
// "IOD" or "DID" for the old German card's "IDD") names none, and none is
// guessed from the zone's length alone. Germany's other documents of the
// two-line form have a filler after their code's letter ("I<D<<"): another
// letter there is a damaged "IDD".
const ZoneLayout *layoutOf(const QString &zone)
{
    if (zone.size() == 90)
        return exactCode(zone, QStringLiteral("P")) ? &td3 : nullptr;
    if (zone.size() == 93)
        return exactCode(zone, QStringLiteral("ACI")) ? &td1 : nullptr;
    if (zone.size() != 74)
        return nullptr;
    if (zone.startsWith(QLatin1String("IDD<<")))
        return &oldGermanCard;
    if (zone.startsWith(QLatin1String("IDFRA")))
        return &frenchCard;
    if (!exactCode(zone, QStringLiteral("ACI"))
        || (zone.midRef(2, 3) == QLatin1String("D<<") && zone.at(1) != clMrzZone::filler))
        return nullptr;
    return &td2;
}

// A typed text with the zone it is read as: the repaired lines, or the
// text as typed when no shape fits (its length may still name a layout).
struct ReadZone : CleanZone
{
    const ZoneLayout *layout = nullptr;
};

ReadZone readZone(const QString &typed)
{
    ReadZone read;
    static_cast<CleanZone &>(read) = cleaned(typed);
    if (read.zone.isEmpty())
        read.zone = withLineFeeds(typed);
    read.layout = layoutOf(read.zone);
    return read;
}

QString fieldText(const QString &zone, const Field &field)
{
    return zone.mid(field.pos, field.length);
}

QString withoutFillers(QString text)
{
    return text.remove(clMrzZone::filler);
}

QString withoutTrailingFillers(QString text)
{
    while (text.endsWith(clMrzZone::filler))
        text.chop(1);
    return text;
}

bool fieldChecks(const QString &zone, const Field &field, int check)
{
    return clMrzZone::checkDigit(fieldText(zone, field), zone.at(check));
}

// The document number with its check digit. A TD1 or TD2 number longer
// than nine characters has a filler for its digit and runs on in the
// optional data up to the next filler, its own check digit last (ICAO 9303).
struct DocumentNumber
{
    QString text;
    QChar check;
};

DocumentNumber documentNumber(const QString &zone, const ZoneLayout &layout)
{
    DocumentNumber number{fieldText(zone, layout.document), zone.at(layout.documentCheck)};
    if (number.check != clMrzZone::filler || !layout.documentRest.present())
        return number;
    const QString rest = fieldText(zone, layout.documentRest).section(clMrzZone::filler, 0, 0);
    if (rest.size() < 2)
        return number;
    number.text += rest.chopped(1);
    number.check = rest.back();
    return number;
}

// Every check digit the zone has. A filler in place of the document
// number's digit passes only where the number runs on with a digit of its own.
bool checkDigitsPass(const QString &zone, const ZoneLayout &layout)
{
    if (!fieldChecks(zone, layout.birth, layout.birthCheck))
        return false;
    const DocumentNumber number = documentNumber(zone, layout);
    if (!clMrzZone::checkDigit(number.text, number.check))
        return false;
    if (layout.expiryCheck >= 0 && !fieldChecks(zone, layout.expiry, layout.expiryCheck))
        return false;
    if (layout.optionalCheck >= 0 && zone.at(layout.optionalCheck) != clMrzZone::filler
        && !fieldChecks(zone, layout.optional, layout.optionalCheck))
        return false;
    QString composite;
    for (const Field &part : layout.compositeParts)
        composite += fieldText(zone, part);
    return clMrzZone::checkDigit(composite, zone.at(layout.composite));
}

// What a damaged keystroke leaves that the check digits cannot see: a
// filler and A, K, U and 0 weigh the same, and no digit covers the names
// or the sex.
struct Damage
{
    bool names = false; // the names may be wrong; the user can see them
    bool data = false; // a field that would be stored may be wrong
};

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool inNames(int pos, const ZoneLayout &layout)
{
    return layout.names.contains(pos) || layout.givenNames.contains(pos);
}

// Every character where the zone has one of its own: line breaks at the
// lines' ends, A-Z and the filler in the names, A-Z, 0-9 and the filler
// elsewhere.
void findStrangeCharacters(const QString &zone, const ZoneLayout &layout, Damage &damage)
{
    for (int pos = 0; pos < zone.size(); ++pos) {
        const QChar c = zone.at(pos);
        const bool names = inNames(pos, layout);
        const bool fits = pos % (layout.width + 1) == layout.width
                              ? c == lineBreak
                              : isZoneCharacter(c) || (!names && isDigit(c));
        if (!fits)
            (names ? damage.names : damage.data) = true;
    }
}

bool allOf(const QString &text, bool (*test)(QChar))
{
    return std::all_of(text.cbegin(), text.cend(), test);
}

bool isFiller(QChar c)
{
    return c == clMrzZone::filler;
}

bool isDigitOrFiller(QChar c)
{
    return isDigit(c) || isFiller(c);
}

// Fillers stand only behind a document number; one inside it stands for a
// character that the check digit may not see.
bool fillerInside(const QString &number)
{
    return withoutTrailingFillers(number).contains(clMrzZone::filler);
}

// Two digits swapped that differ by 5 pass every 7-3-1 check digit: an
// expiry whose month or day cannot be is damaged, not read.
bool isCalendarDate(const QString &yyMMdd)
{
    return QDate(2000 + yyMMdd.leftRef(2).toInt(), yyMMdd.midRef(2, 2).toInt(), yyMMdd.midRef(4, 2).toInt())
        .isValid();
}

// A country code is letters with fillers behind them ("D<<"); a filler
// before a letter is a key typed out of place ("<D<" for "D<<", "ID<D<" for
// the old German card's "IDD<<"), which no check digit sees.
bool countryCodeDamaged(const QString &code)
{
    return withoutTrailingFillers(code).contains(clMrzZone::filler);
}

bool dataDamaged(const QString &zone, const ZoneLayout &layout)
{
    if (fillerInside(documentNumber(zone, layout).text))
        return true;
    if (countryCodeDamaged(zone.mid(2, 3))
        || (layout.nationality.present() && countryCodeDamaged(fieldText(zone, layout.nationality))))
        return true;
    if (layout.sex >= 0 && !QStringLiteral("FMX<").contains(zone.at(layout.sex)))
        return true;
    // An expiry date is six digits or, on a document that does not expire,
    // six fillers; the birth date's fillers have a status of their own.
    const QString expiry = fieldText(zone, layout.expiry);
    if (layout.expiry.present() && !allOf(expiry, isFiller) && !(allOf(expiry, isDigit) && isCalendarDate(expiry)))
        return true;
    return !allOf(fieldText(zone, layout.birth), isDigitOrFiller);
}

Damage damageOf(const ReadZone &read)
{
    Damage damage;
    findStrangeCharacters(read.zone, *read.layout, damage);
    for (const int line : read.paddedLines)
        (line == read.layout->nameLine ? damage.names : damage.data) = true;
    if (dataDamaged(read.zone, *read.layout))
        damage.data = true;
    return damage;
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
        // Without its trailing fillers: an odd number of them would leave a
        // given name of one filler.
        splitNames(surname.isEmpty() ? QStringList() : QStringList{surname},
                   withoutTrailingFillers(fieldText(zone, layout.givenNames)).split(separator, Qt::SkipEmptyParts),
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
    const CleanZone clean = cleaned(inCharacters(text));
    log = clean.log;
    return clean.zone;
}

bool namesIntact(const QString &text)
{
    const ReadZone read = readZone(inCharacters(text));
    return !read.layout || !damageOf(read).names;
}

int parse(const QString &text, clDict &record, QString *trace, const CountryLookup &countryId)
{
    const QString typed = inCharacters(text);
    const QString typedSize =
        QStringLiteral(" len=%1/%2").arg(typed.size()).arg(withLineFeeds(typed).count(lineBreak));
    const ReadZone read = readZone(typed);
    const ZoneLayout *layout = read.layout;
    if (!layout) {
        writeEmpty(record);
        if (trace)
            trace->clear();
        return 2;
    }
    const QString zone = filtered(read.zone);

    const bool passed = checkDigitsPass(zone, *layout);
    const QString checks = passed ? QStringLiteral("ok") : QStringLiteral("err");
    int pending = passed ? 0 : 11;
    if (pending == 0 && damageOf(read).data)
        pending = 12;

    readNames(zone, *layout, record);
    const QString state = countryCode(zone, 2);
    record.insert(QStringLiteral("wohnland"), readCountry(state, countryId, 4, 5, pending));
    const int frenchNationality = 39;
    record.insert(QStringLiteral("nationalitaet"),
                  layout->nationality.present()
                      ? readCountry(countryCode(zone, layout->nationality.pos), countryId, 8, 9,
                                    pending)
                      : frenchNationality);

    const DocumentNumber document = documentNumber(zone, *layout);
    QString number = withoutFillers(document.text);
    if (layout->numberWithCheck)
        number += document.check;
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
                 + (read.log.isEmpty() ? QStringLiteral("-") : read.log) + QStringLiteral(" cs=") + checks;
    }
    return status;
}

} // namespace clMrzZone
