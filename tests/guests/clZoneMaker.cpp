/*
 * Builds machine-readable zones for five document layouts from random or given data, each with its
 * check digits worked out. Each zone comes with the guest record a reader should make of it and
 * the positions of the number, sex and expiry in the joined text. randomData draws the fields from
 * the seeded generator and the country list given at construction, and make lays them out. damaged
 * then alters one made zone in one way and picks a line-break style for the result. Some damages
 * first rebuild the zone with changed data through make, so that its check digits still hold.
 */
#include "clZoneMaker.h"

#include <QHash>

namespace {

const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString digits = QStringLiteral("0123456789");
// A, K, U and 0 weigh what a filler weighs in a check digit: they come
// often, so that a damage the digits cannot see is made often.
const QString numberCharacters = letters + digits + QStringLiteral("AKU000");
const QChar filler = QLatin1Char('<');

// Weights 7, 3 and 1 repeat. Digits count as themselves, letters A to Z as 10 to 35, and anything
// else, the filler included, as 0; the result is the weighted sum modulo 10. For AB1: 7×10 + 3×11
// + 1×1 = 104, so 4.
int checkDigit(const QString &text)
{
    static const int weights[] = {7, 3, 1};
    int sum = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A, K and U count 10, 20 and 30, so each of their weighted terms is a multiple of 10 and
        // leaves the digit unchanged, just as a filler does.
        const int value = c.isDigit() ? c.digitValue() : c.isLetter() ? c.unicode() - 'A' + 10 : 0;
        sum += weights[i % 3] * value;
    }
    return sum % 10;
}

QString withCheck(const QString &text)
{
    return text + QString::number(checkDigit(text));
}

// A data line of a two-line zone with its last digit, which covers the
// number, the birth date and the rest from the expiry date on, each with
// its check digit.
QString withComposite(const QString &dataLine)
{
    // Skips the nationality at characters 10 to 12 and the sex at 20. It covers the number with
    // its check, the birth date with its check from 13, and everything from 21 on.
    return dataLine + QString::number(checkDigit(dataLine.left(10) + dataLine.mid(13, 7) + dataLine.mid(21)));
}

QString padded(const QString &text, int width)
{
    // leftJustified does not cut, so a text longer than the width comes back whole.
    return text.leftJustified(width, filler);
}

QString nameField(const clZoneData &data, int width)
{
    // Surnames joined by one filler, then two fillers, then the given names joined by one filler,
    // all filled out to the width.
    return padded(data.surnames.join(filler) + QString(2, filler) + data.givenNames.join(filler), width);
}

QString written(const QStringList &words)
{
    // The first letter is kept and the rest lowered, with words joined by spaces: ABC and DE give
    // Abc De.
    QStringList result;
    for (const QString &word : words)
        result << word.left(1) + word.mid(1).toLower();
    return result.join(QLatin1Char(' '));
}

int countryId(const QList<QPair<QString, int>> &countries, const QString &code)
{
    // The zone writes the old German state as D<<, while the list holds DEU; an unknown code gives
    // 0.
    const QString iso = code == QLatin1String("D<<") ? QStringLiteral("DEU") : code;
    for (const auto &country : countries) {
        if (country.first == iso)
            return country.second;
    }
    return 0;
}

// The number's first nine characters in their field, the rest with its
// check digit in the optional data (ICAO 9303 for TD1 and TD2).
QPair<QString, QString> numberFields(const QString &number, int optionalWidth)
{
    // A number of up to nine characters is padded and given its check digit, and the optional data
    // is all fillers. A longer number puts its first nine in the field, a filler where the check
    // digit would be, and the rest at the head of the optional data with a check digit over the
    // whole number.
    if (number.size() <= 9)
        return {withCheck(padded(number, 9)), padded(QString(), optionalWidth)};
    return {number.left(9) + filler, padded(number.mid(9) + QString::number(checkDigit(number)), optionalWidth)};
}

clDict expectedRecord(const QString &layout, const clZoneData &data,
                      const QList<QPair<QString, int>> &countries)
{
    // The number is stored behind its state, with D<< read as DEU; a missing sex gives an empty
    // text.
    const QString state = data.state == QLatin1String("D<<") ? QStringLiteral("DEU") : data.state;
    return {{QStringLiteral("name"), written(data.surnames)},
            {QStringLiteral("vornamen"), written(data.givenNames)},
            {QStringLiteral("geburtsdatum"), data.birth},
            {QStringLiteral("geschlecht"), data.sex.isNull() ? QString() : QString(data.sex)},
            {QStringLiteral("nationalitaet"), countryId(countries, data.nationality)},
            {QStringLiteral("wohnland"), countryId(countries, data.state)},
            {QStringLiteral("passnummer"), state + QLatin1Char(':') + data.number},
            {QStringLiteral("ablaufdatum"), data.expiry},
            {QStringLiteral("dokumenttyp"), layout}};
}

} // namespace

clZoneMaker::clZoneMaker(quint32 seed, const QList<QPair<QString, int>> &countries, const QDate &today)
    : m_random(seed)
    , m_countries(countries)
    , m_today(today)
{
}

QStringList clZoneMaker::layouts()
{
    return {QStringLiteral("TD3"), QStringLiteral("TD1"), QStringLiteral("TD2"), QStringLiteral("ID-FRA"),
            QStringLiteral("ID-DEU")};
}

QList<clZoneMaker::Damage> clZoneMaker::damages()
{
    return {LowerCase, LookAlike, MissingKey, ExtraKey, FillerInNumber, DamagedSex, DamagedExpiry,
            CarriageReturns, SwappedExpiryDigits, DamagedCode, SwappedCode, FillerInState, DistantExpiry};
}

// Four damages return true; the comments at their cases in damaged say why check digits cannot
// catch them.
bool clZoneMaker::neverRead(Damage damage)
{
    return damage == SwappedExpiryDigits || damage == DamagedCode || damage == SwappedCode
           || damage == FillerInState;
}

QString clZoneMaker::damageName(Damage damage)
{
    static const char *names[] = {"lower case", "look-alike", "missing key", "extra key",
                                  "filler in the number", "damaged sex", "damaged expiry",
                                  "carriage returns", "swapped expiry digits", "damaged code",
                                  "swapped code", "filler in the state", "distant expiry"};
    // Indexes the table by the enum value, so the names must stay in the Damage enum's order, the
    // order damages lists.
    return QLatin1String(names[damage]);
}

clMadeZone clZoneMaker::make(const QString &layout)
{
    // Random data for the layout, laid out with the maker's own countries.
    return make(layout, randomData(layout), m_countries);
}

clMadeZone clZoneMaker::make(const QString &layout, const clZoneData &data,
                             const QList<QPair<QString, int>> &countries)
{
    clMadeZone zone;
    zone.layout = layout;
    zone.data = data;
    zone.expected = expectedRecord(layout, data, countries);
    QStringList lines;
    if (layout == QLatin1String("TD3")) {
        const QString number = withCheck(padded(data.number, 9));
        // The personal number field: 14 fillers, then a filler as its check digit.
        const QString personal = padded(QString(), 14) + filler;
        const QString line2 = number + data.nationality + withCheck(data.birth) + data.sex
                              + withCheck(data.expiry) + personal;
        lines << QStringLiteral("P<") + data.state + nameField(data, 39)
              << withComposite(line2);
        zone.numberPos = 45;
        zone.sexPos = 65;
        zone.expiryPos = 66;
    } else if (layout == QLatin1String("TD1")) {
        const auto number = numberFields(data.number, 15);
        const QString line1 = QStringLiteral("I<") + data.state + number.first + number.second;
        const QString line2 = withCheck(data.birth) + data.sex + withCheck(data.expiry) + data.nationality
                              + padded(QString(), 11);
        lines << line1
              << line2 + QString::number(checkDigit(line1.mid(5) + line2.left(7) + line2.mid(8, 7) + line2.mid(18)))
              << nameField(data, 30);
        zone.numberPos = 5;
        zone.sexPos = 38;
        zone.expiryPos = 39;
    } else if (layout == QLatin1String("TD2")) {
        const auto number = numberFields(data.number, 7);
        const QString line2 = number.first + data.nationality + withCheck(data.birth) + data.sex
                              + withCheck(data.expiry) + number.second;
        lines << QStringLiteral("I<") + data.state + nameField(data, 31)
              << withComposite(line2);
        zone.numberPos = 37;
        zone.sexPos = 57;
        zone.expiryPos = 58;
    } else if (layout == QLatin1String("ID-FRA")) {
        const QString line1 = QStringLiteral("IDFRA") + padded(data.surnames.join(QString()), 25) + QStringLiteral("932013");
        const QString line2 = withCheck(data.number) + padded(data.givenNames.join(QString(2, filler)), 14)
                              + withCheck(data.birth) + data.sex;
        // One last check digit over both lines whole.
        lines << line1 << line2 + QString::number(checkDigit(line1 + line2));
        // Fixed values replace those from the data, as this card has no nationality or expiry
        // field.
        zone.expected.insert(QStringLiteral("nationalitaet"), 39);
        zone.expected.insert(QStringLiteral("ablaufdatum"), QStringLiteral("000000"));
        zone.numberPos = 37;
        // The number with its check takes 13, the given names 14 and the birth date 7: 37 + 34 =
        // 71. No expiry position is set for this layout.
        zone.sexPos = 71;
    } else {
        // A filler stands where the sex would be, and D<< takes the nationality's place.
        const QString line2 = withCheck(data.number) + QStringLiteral("D<<") + withCheck(data.birth) + filler
                              + withCheck(data.expiry) + padded(QString(), 7);
        lines << QStringLiteral("IDD<<") + nameField(data, 31)
              << withComposite(line2);
        // The old German card's number is known with its check digit.
        zone.expected.insert(QStringLiteral("passnummer"), QStringLiteral("DEU:") + line2.left(10));
        zone.numberPos = 37;
        // No sex position is set for this layout.
        zone.expiryPos = 58;
    }
    // The number's length as it sits in its field: numbers that run on into TD1 or TD2 optional
    // data count only their first nine, and FillerInNumber stays inside this length.
    zone.numberLength = qMin(data.number.size(), layout == QLatin1String("ID-FRA") ? 12 : 9);
    // Every line, the last included, ends with a newline.
    zone.text = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return zone;
}

QString clZoneMaker::randomText(const QString &pool, int length)
{
    QString text;
    // Each character is drawn uniformly from the pool.
    for (int i = 0; i < length; ++i)
        text += pool.at(m_random.bounded(pool.size()));
    return text;
}

QString clZoneMaker::randomDate()
{
    // Days only run to 28, so every drawn month and day make a real date in any year.
    return QStringLiteral("%1%2%3")
        .arg(m_random.bounded(100), 2, 10, QLatin1Char('0'))
        .arg(m_random.bounded(1, 13), 2, 10, QLatin1Char('0'))
        .arg(m_random.bounded(1, 29), 2, 10, QLatin1Char('0'));
}

clZoneData clZoneMaker::randomData(const QString &layout)
{
    const bool french = layout == QLatin1String("ID-FRA");
    const bool oldGerman = layout == QLatin1String("ID-DEU");
    const auto words = [this](int count, int longest) {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << randomText(letters, m_random.bounded(2, longest + 1));
        return list;
    };
    const auto country = [this] { return m_countries.at(m_random.bounded(m_countries.size())).first; };
    clZoneData data;
    // The bounds keep names inside their fields: two words of six letters on each side take 28
    // characters, under the narrowest width of 30, and the French card's single surname of up to
    // 12 fits its 25.
    data.surnames = words(french ? 1 : m_random.bounded(1, 3), french ? 12 : 6);
    data.givenNames = words(m_random.bounded(1, 3), french ? 5 : 6);
    // Numbers run on in the optional data of TD1 and TD2 cards.
    const int longest = layout == QLatin1String("TD1") ? 13 : layout == QLatin1String("TD2") ? 14 : 9;
    // French numbers always have 12 characters and old German ones 9; the others have 5 to 9, or
    // up to 13 on TD1 and 14 on TD2.
    data.number = randomText(numberCharacters, french ? 12 : oldGerman ? 9 : m_random.bounded(5, longest + 1));
    data.state = french ? QStringLiteral("FRA") : oldGerman ? QStringLiteral("D<<") : country();
    data.nationality = oldGerman ? QStringLiteral("D<<") : country();
    data.birth = randomDate();
    // One of M, F or a filler; the old German card has no sex.
    data.sex = oldGerman ? QChar() : QStringLiteral("MF<").at(m_random.bounded(3));
    data.expiry = french ? QString() : randomDate();
    return data;
}

int clZoneMaker::randomPosition(const QString &text, const QString &among)
{
    QList<int> positions;
    for (int i = 0; i < text.size(); ++i) {
        // With an empty pool any character but a newline counts, so a removal never joins two
        // lines; the result is -1 when nothing qualifies.
        if (among.isEmpty() ? text.at(i) != QLatin1Char('\n') : among.contains(text.at(i)))
            positions << i;
    }
    return positions.isEmpty() ? -1 : positions.at(m_random.bounded(positions.size()));
}

QString clZoneMaker::damaged(const clMadeZone &zone, Damage damage)
{
    static const QHash<QChar, QChar> lookAlikes = {
        {'A', QChar(0x0410)}, {'B', QChar(0x0412)}, {'C', QChar(0x0421)}, {'E', QChar(0x0415)},
        {'H', QChar(0x041D)}, {'K', QChar(0x039A)}, {'M', QChar(0x041C)}, {'O', QChar(0x041E)},
        {'P', QChar(0x0420)}, {'T', QChar(0x03A4)}, {'X', QChar(0x0425)}, {'I', QChar(0x0406)},
        {'0', QChar(0x041E)}, {'<', QChar(0x2039)}};
    QString text = zone.text;
    int pos = -1;
    switch (damage) {
    case LowerCase:
        // A random upper-case letter is turned to lower case.
        pos = randomPosition(text, letters);
        text[pos] = text.at(pos).toLower();
        break;
    case LookAlike: {
        QString among;
        for (auto it = lookAlikes.cbegin(); it != lookAlikes.cend(); ++it)
            among += it.key();
        // Only characters that have an entry in the table can be replaced.
        pos = randomPosition(text, among);
        text[pos] = lookAlikes.value(text.at(pos));
        break;
    }
    case MissingKey:
        // A random character other than a newline is dropped.
        text.remove(randomPosition(text, QString()), 1);
        break;
    case ExtraKey:
        // One letter, digit or filler is inserted anywhere, a newline's place included.
        text.insert(m_random.bounded(text.size()), randomText(letters + digits + filler, 1));
        break;
    case FillerInNumber: {
        // Inside: before the number's last character. A character that
        // weighs what a filler weighs is taken when there is one.
        const QString inside = text.mid(zone.numberPos, zone.numberLength - 1);
        pos = randomPosition(inside, QStringLiteral("AKU0"));
        if (pos < 0)
            pos = randomPosition(inside, QString());
        // pos counts within inside, hence the offset by numberPos.
        text[zone.numberPos + pos] = filler;
        break;
    }
    case DamagedSex:
        // Layouts without a sex field give an empty text.
        if (zone.sexPos < 0)
            return QString();
        // The pool leaves out F, M and X.
        text[zone.sexPos] = randomText(QStringLiteral("ABCDEGHIJKLNOPQRSTUVWYZ0123456789"), 1).at(0);
        break;
    case DamagedExpiry: {
        if (zone.expiryPos < 0)
            return QString();
        const QString expiry = text.mid(zone.expiryPos, 6);
        // A 0 turned into <, A, K or U leaves the expiry's check digit as it was, since each of
        // those weighs 0 modulo 10.
        pos = randomPosition(expiry, QStringLiteral("0"));
        text[zone.expiryPos + (pos < 0 ? randomPosition(expiry, QString()) : pos)] =
            randomText(QStringLiteral("<AKU"), 1).at(0);
        break;
    }
    case CarriageReturns:
        // Returns at once, so no further line-break style is drawn.
        return withLineBreaks(text, CarriageReturn);
    case SwappedExpiryDigits: {
        if (zone.expiryPos < 0)
            return QString();
        // Digits that differ by 5, swapped, pass every check digit; the
        // month or day they make cannot be ("05" read as "50").
        static const QStringList pairs = {"05", "06", "07", "08", "09", "16", "27"};
        clZoneData data = zone.data;
        // Month or day at random; the month draws only from the first five pairs, since 16 or 27
        // would not be a month even before the swap.
        const bool month = m_random.bounded(2) == 0;
        const QString pair = pairs.at(m_random.bounded(month ? 5 : pairs.size()));
        data.expiry = data.expiry.left(2) + (month ? pair + data.expiry.mid(4) : data.expiry.mid(2, 2) + pair);
        // The zone is rebuilt with the pair in place so that every check digit fits, and then the
        // two digits are swapped: month 05 reads 50, day 27 reads 72.
        text = make(zone.layout, data, m_countries).text;
        text = withSwapped(text, zone.expiryPos + (month ? 2 : 4));
        break;
    }
    case DamagedCode: {
        // No check digit covers the code. The old German card's whole "IDD"
        // and the French card's "ID" name their layouts; elsewhere the
        // first character does.
        const int length = zone.layout == QLatin1String("ID-DEU") ? 3 : zone.layout == QLatin1String("ID-FRA") ? 2 : 1;
        pos = m_random.bounded(length);
        const QString valid = pos > 0 ? QString(text.at(pos)) : zone.layout == QLatin1String("TD3") ? "P" : "ACI";
        QString among = QStringLiteral("0O1IDLB8");
        for (const QChar c : valid)
            among.remove(c);
        text[pos] = among.at(m_random.bounded(among.size()));
        break;
    }
    case SwappedCode:
        text = swappedCode(zone);
        break;
    case FillerInState:
        text = fillerInState(zone);
        break;
    case DistantExpiry:
        text = distantExpiry(zone);
        break;
    }
    // An empty text means the damage does not apply to this layout.
    if (text.isEmpty())
        return text;
    // One of the three line-break styles, chosen at random.
    return withLineBreaks(text, LineBreaks(m_random.bounded(3)));
}

QString clZoneMaker::withLineBreaks(const QString &text, LineBreaks breaks)
{
    QString typed = text;
    // Any other style keeps the newlines.
    if (breaks == CarriageReturn)
        typed.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    else if (breaks == CarriageReturnLineFeed)
        typed.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return typed;
}

// A letter of the document code or the issuing state typed after the
// filler that follows it, or before the one in front of it: "ID<D<" for the
// old German card's "IDD<<", "<P" for a passport's "P<". An empty text when
// the first five characters hold no letter beside a filler (the French card).
QString clZoneMaker::swappedCode(const clMadeZone &zone)
{
    QList<int> pairs;
    // Pairs among the first five characters where exactly one of the two is a filler; for a
    // passport's P< followed by three state letters, those are the pairs at 0 and 1.
    for (int i = 0; i < 4; ++i) {
        if ((zone.text.at(i) == filler) != (zone.text.at(i + 1) == filler))
            pairs << i;
    }
    if (pairs.isEmpty())
        return QString();
    return withSwapped(zone.text, pairs.at(m_random.bounded(pairs.size())));
}

QString clZoneMaker::withSwapped(QString text, int pos)
{
    const QChar first = text.at(pos);
    text[pos] = text.at(pos + 1);
    text[pos + 1] = first;
    return text;
}

// One letter of the issuing state read as a filler: no check digit covers it.
QString clZoneMaker::fillerInState(const clMadeZone &zone)
{
    QString text = zone.text;
    // The state sits at characters 2 to 4, and the letter is picked among them.
    const int pos = 2 + randomPosition(text.mid(2, 3), letters);
    text[pos] = filler;
    return text;
}

// A whole zone, its check digits right, whose expiry lies eleven to sixty
// years ahead: longer than any passport or card is issued for.
QString clZoneMaker::distantExpiry(const clMadeZone &zone)
{
    if (zone.expiryPos < 0)
        return QString();
    clZoneData data = zone.data;
    // Eleven to sixty years plus 1 to 364 days from the given today, written with a two-digit
    // year.
    const QDate expiry = m_today.addYears(m_random.bounded(11, 61)).addDays(m_random.bounded(1, 365));
    data.expiry = expiry.toString(QStringLiteral("yyMMdd"));
    return make(zone.layout, data, m_countries).text;
}
