/*
 * Checks the reading of machine-readable zones by clPassReader and clMrzZone. It covers check
 * digits, whole zones in each layout, damaged keystrokes, name repair, two-digit years, document
 * numbers and expiry plausibility. initTestCase builds one database with a small country table for
 * every test function. parseMrz turns an issuing state or nationality into a country id through
 * that table. Beside hand-written zones, clZoneMaker generates clean and damaged zones from seeds.
 * Their expected fields are compared through wrongFields, so one failure names every field read
 * wrongly.
 */
#include "clDB.h"
#include "clMrzZone.h"
#include "clPassReader.h"
#include "clTestDB.h"
#include "clTestSeeds.h"
#include "clZoneMaker.h"

#include <QtTest>

namespace {

// Zones of our own, with their check digits worked out by hand: a passport
// of a woman born on 29 February 2000 with a document number padded by
// fillers, an Austrian card of a man born on the last day of 1999 with three
// given names, and a German card whose state is "D" and two fillers.
const QStringList passport = {QStringLiteral("P<NLDVAN<DER<BERG<<JOHANNA<MARIA<<<<<<<<<<<<"),
                              QStringLiteral("XR4711<<<9NLD0002299F3101159<<<<<<<<<<<<<<<2")};
const QStringList card = {QStringLiteral("IDAUTK7Q30915<9<<<<<<<<<<<<<<<"),
                          QStringLiteral("9912315M2906302AUT<<<<<<<<<<<0"),
                          QStringLiteral("HUBER<<LUKAS<JOHANN<PETER<<<<<")};
const QStringList germanCard = {QStringLiteral("I<D<<SCHMIDT<<KLARA<<<<<<<<<<<<<<<<<"),
                                QStringLiteral("L01X00T471D<<8507044F3007044<<<<<<<4")};

// Each line, the last included, ends in a line feed, and the lengths in the traces count these.
// Two 44-character passport lines give len=90, three 30-character card lines give len=93, and two
// 36-character lines give len=74.
QString zone(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The countries of the test's country table, as the zones name them.
const QList<QPair<QString, int>> countries = {{"DEU", 1}, {"AUT", 2}, {"CHE", 3}, {"FRA", 4}, {"NLD", 7}};

// The keys of record that differ from expected, each with both values.
QStringList wrongFields(const clDict &record, const clDict &expected)
{
    // Values are compared as strings, so an integer 7 and the text "7" count as equal. Keys
    // present only in record are not looked at.
    QStringList wrong;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QString read = record.value(it.key()).toString();
        if (read != it.value().toString())
            wrong << QStringLiteral("%1 %2 for %3").arg(it.key(), read, it.value().toString());
    }
    return wrong;
}

// Turns the digit at position into the next one, with 9 wrapping to 0, so its field no longer
// matches its check digit. The position must hold a decimal digit; Q_ASSERT checks this only in
// debug builds.
QString withDigitChanged(QString text, int position)
{
    const int digit = text.at(position).digitValue();
    Q_ASSERT(digit >= 0);
    text[position] = QChar('0' + (digit + 1) % 10);
    return text;
}

} // namespace

class tst_MrzParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void checkDigit_data();
    void checkDigit();
    void readsZones_data();
    void readsZones();
    void changedDigitIsNotRead_data();
    void changedDigitIsNotRead();
    void damagedZones_data();
    void damagedZones();
    void namesIntact_data();
    void namesIntact();
    void birthDate_data();
    void birthDate();
    void namesKeptFromTheRegister_data();
    void namesKeptFromTheRegister();
    void documentNumbers_data();
    void documentNumbers();
    void namesWithoutSeparator();
    void unknownCountryAndShortBirthDate();
    void madeZonesAreRead_data();
    void madeZonesAreRead();
    void damagedKeystrokes_data();
    void damagedKeystrokes();
    void expiryPlausible_data();
    void expiryPlausible();

private:
    // Created once in initTestCase and kept for every test function, so the country table stays in
    // place for all of them.
    std::unique_ptr<clTestDB> m_test;
};

void tst_MrzParser::initTestCase()
{
    m_test.reset(new clTestDB);
    QVERIFY(m_test->isOpen());
    // A plain test database, without the replica, gets its own country table. An empty code skips
    // its id, so NLD keeps id 7 as in countries. ITA has no row, which
    // unknownCountryAndShortBirthDate relies on.
    QVERIFY(m_test->db()->ExecSQL("CREATE TABLE tland (land_id INTEGER PRIMARY KEY, iso TEXT)"));
    const QStringList codes = {"DEU", "AUT", "CHE", "FRA", "", "", "NLD"};
    for (int id = 1; id <= codes.size(); ++id) {
        if (!codes.at(id - 1).isEmpty())
            QVERIFY(m_test->insert("tland", {{"land_id", id}, {"iso", codes.at(id - 1)}}));
    }
}

void tst_MrzParser::checkDigit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("check");
    QTest::addColumn<bool>("passes");
    QTest::newRow("digits") << "520727" << QChar('3') << true;
    QTest::newRow("letters and fillers") << "L898902C<" << QChar('3') << true;
    QTest::newRow("wrong digit") << "520727" << QChar('4') << false;
    // A filler in the check position fails, even over a field made only of fillers.
    QTest::newRow("filler as check") << "<<<<<<" << QChar('<') << false;
    // Empty text checks against 0. A lower-case letter adds nothing to the sum, so 'a' also checks
    // against 0.
    QTest::newRow("empty text") << "" << QChar('0') << true;
    QTest::newRow("lower case counts nothing") << "a" << QChar('0') << true;
}

void tst_MrzParser::checkDigit()
{
    QFETCH(QString, text);
    QFETCH(QChar, check);
    QFETCH(bool, passes);
    QCOMPARE(clPassReader::checkDigit(text, check), passes);
}

void tst_MrzParser::readsZones_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("nationality");
    QTest::addColumn<int>("residence");
    QTest::addColumn<QString>("trace");
    // name, vornamen, geburtsdatum, geschlecht, passnummer, ablaufdatum, dokumenttyp
    QTest::newRow("passport") << zone(passport)
                              << QStringList{"Van Der Berg", "Johanna Maria", "000229", "F",
                                             "NLD:XR4711", "310115", "TD3"}
                              << 7 << 7 << "TD3 P NLD len=90/2 fix=- cs=ok";
    QTest::newRow("card") << zone(card)
                          << QStringList{"Huber", "Lukas Johann Peter", "991231", "M",
                                         "AUT:K7Q30915", "290630", "TD1"}
                          << 2 << 2 << "TD1 ID AUT len=93/3 fix=- cs=ok";
    // The single-letter state D is read as DEU, country id 1.
    QTest::newRow("two-line card") << zone(germanCard)
                                   << QStringList{"Schmidt", "Klara", "850704", "F",
                                                  "DEU:L01X00T47", "300704", "TD2"}
                                   << 1 << 1 << "TD2 I DEU len=74/2 fix=- cs=ok";
    // A card number of twelve characters: the filler in place of its check
    // digit, the rest and its digit in the optional data.
    const QStringList longNumber = {QStringLiteral("IDAUTK7Q30915A<B121<<<<<<<<<<<"),
                                    QStringLiteral("9912315M2906302AUT<<<<<<<<<<<8"), card.at(2)};
    QTest::newRow("card number running on") << zone(longNumber)
                                            << QStringList{"Huber", "Lukas Johann Peter", "991231", "M",
                                                           "AUT:K7Q30915AB12", "290630", "TD1"}
                                            << 2 << 2 << "TD1 ID AUT len=93/3 fix=- cs=ok";
    const QStringList longTwoLine = {germanCard.at(0), QStringLiteral("L01X00T47<D<<8507044F3007044AB129<<2")};
    QTest::newRow("two-line card number running on") << zone(longTwoLine)
                                                     << QStringList{"Schmidt", "Klara", "850704", "F",
                                                                    "DEU:L01X00T47AB12", "300704", "TD2"}
                                                     << 1 << 1 << "TD2 I DEU len=74/2 fix=- cs=ok";
    // A French card as issued until 2021: its last digit covers both lines.
    const QStringList frenchCard = {QStringLiteral("IDFRADOUEL<<<<<<<<<<<<<<<<<<<<932013"),
                                    QStringLiteral("0506932020438CHRISTIANE<<NI2906209F3")};
    // The French card is read as its own layout. Its expiry comes out as 000000, and its
    // nationality and residence differ.
    QTest::newRow("French card") << zone(frenchCard)
                                 << QStringList{"Douel", "Christiane Ni", "290620", "F",
                                                "FRA:050693202043", "000000", "ID-FRA"}
                                 << 39 << 4 << "ID-FRA ID FRA len=74/2 fix=- cs=ok";
    // Carriage returns alone separate lines just as line feeds do; the length is still 90.
    QTest::newRow("passport typed with carriage returns only")
        << passport.join("\r") + "\r"
        << QStringList{"Van Der Berg", "Johanna Maria", "000229", "F", "NLD:XR4711", "310115", "TD3"}
        << 7 << 7 << "TD3 P NLD len=90/2 fix=- cs=ok";
    // A character of two code units counts as one: the fields behind it
    // stay where they are.
    QString astral = zone(passport);
    // Index 6, the first letter after the issuing state, is replaced by one character of two
    // UTF-16 units. The trace still counts 90, so characters are counted rather than code units,
    // and that letter reads as a space in the surname.
    astral.replace(6, 1, QStringLiteral("\U0001F600"));
    QTest::newRow("character outside the BMP") << astral
                                               << QStringList{"V N Der Berg", "Johanna Maria", "000229", "F",
                                                              "NLD:XR4711", "310115", "TD3"}
                                               << 7 << 7 << "TD3 P NLD len=90/2 fix=- cs=ok";
    // The extra line before the zone is dropped (fix=drop1). The length counts all 106 characters:
    // 2 + 10 + 2 + 44 + 2 + 44 + 2.
    QTest::newRow("typed with an extra line and carriage returns")
        << "\r\nREADER 2.1\r\n" + passport.join("\r\n") + "\r\n"
        << QStringList{"Van Der Berg", "Johanna Maria", "000229", "F", "NLD:XR4711", "310115", "TD3"}
        << 7 << 7 << "TD3 P NLD len=106/4 fix=drop1 cs=ok";
}

void tst_MrzParser::readsZones()
{
    QFETCH(QString, text);
    QFETCH(QStringList, texts);
    clPassDataDict data;
    QString trace;
    // Status 0 means the zone was read in full.
    QCOMPARE(clPassReader::parseMrz(text, data, &trace), 0);
    QTEST(trace, "trace");
    const QStringList keys = {"name", "vornamen", "geburtsdatum", "geschlecht",
                              "passnummer", "ablaufdatum", "dokumenttyp"};
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(data.value(keys.at(i)).toString(), texts.at(i));
    QTEST(data.value("nationalitaet").toInt(), "nationality");
    QTEST(data.value("wohnland").toInt(), "residence");
    // Exactly nine keys: the seven compared above plus nationalitaet and wohnland.
    QCOMPARE(data.size(), 9);
}

void tst_MrzParser::changedDigitIsNotRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    const struct
    {
        const char *name;
        QString text;
        int document, birth, expiry, composite;
    } zones[] = {{"passport", zone(passport), 47, 58, 66, 88},
                 {"card", zone(card), 8, 31, 39, 60},
                 {"two-line card", zone(germanCard), 38, 50, 58, 72}};
    for (const auto &z : zones) {
        QTest::addRow("%s document number", z.name) << z.text << z.document;
        QTest::addRow("%s birth date", z.name) << z.text << z.birth;
        QTest::addRow("%s expiry date", z.name) << z.text << z.expiry;
        QTest::addRow("%s composite digit", z.name) << z.text << z.composite;
    }
}

// A zone whose digits do not check is not taken as the guest's data.
void tst_MrzParser::changedDigitIsNotRead()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    clPassDataDict data;
    QString trace;
    // Status 11, with a trace ending in cs=err, marks a failed check digit.
    QCOMPARE(clPassReader::parseMrz(withDigitChanged(text, position), data, &trace), 11);
    QVERIFY2(trace.endsWith(" cs=err"), qPrintable(trace));
}

void tst_MrzParser::damagedZones_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("trace");
    QStringList truncated = passport;
    truncated[1].chop(1);
    // One character short: the zone is padded to length (fix=pad), after which the final digit no
    // longer checks.
    QTest::newRow("last character missing")
        << zone(truncated) << 11 << "TD3 P NLD len=89/2 fix=pad cs=err";
    QStringList shortFiller = passport;
    shortFiller[0].chop(3);
    // Fillers missing at a line's end are padded back and the zone reads in full, status 0.
    QTest::newRow("fillers missing at a line's end")
        << zone(shortFiller) << 0 << "TD3 P NLD len=87/2 fix=pad cs=ok";
    QStringList overLong = passport;
    overLong[1] += '<';
    // An over-long line is neither padded nor cut. No layout is found: status 2 with an empty
    // trace.
    QTest::newRow("over-long line") << zone(overLong) << 2 << "";
    QStringList cut = card;
    cut.removeLast();
    QTest::newRow("card without its name line") << zone(cut) << 2 << "";
    // Its document code is no passport's: no layout is read.
    QTest::newRow("lower case") << zone(passport).toLower() << 2 << "";
    // Damaged keystrokes whose check digits pass.
    QStringList lowerCaseInNumber = card;
    // Here the checks pass (cs=ok), yet the damaged keystroke is refused with status 12.
    lowerCaseInNumber[0][5] = 'k';
    QTest::newRow("lower case in the number")
        << zone(lowerCaseInNumber) << 12 << "TD1 ID AUT len=93/3 fix=- cs=ok";
    QStringList fillerInNumber = card;
    fillerInNumber[0][5] = '<';
    QTest::newRow("filler inside the number")
        << zone(fillerInNumber) << 12 << "TD1 ID AUT len=93/3 fix=- cs=ok";
    QStringList dataLineShort = card;
    dataLineShort[0].chop(1);
    QTest::newRow("card data line one key short")
        << zone(dataLineShort) << 12 << "TD1 ID AUT len=92/3 fix=pad cs=ok";
    QStringList sex = passport;
    // Index 20 of the second line is the sex field, and 'E' is not accepted there.
    sex[1][20] = 'E';
    QTest::newRow("damaged sex") << zone(sex) << 12 << "TD3 P NLD len=90/2 fix=- cs=ok";
    QStringList expiry = passport;
    expiry[1][23] = '<';
    QTest::newRow("filler for a zero of the expiry")
        << zone(expiry) << 12 << "TD3 P NLD len=90/2 fix=- cs=ok";
    QStringList numberCheckFiller = passport;
    // Index 9 is the document number's check digit. A filler there fails the checks and gives 11,
    // not 12.
    numberCheckFiller[1][9] = '<';
    QTest::newRow("filler for the number's check digit")
        << zone(numberCheckFiller) << 11 << "TD3 P NLD len=90/2 fix=- cs=err";
    QTest::newRow("empty") << QString() << 2 << "";
    // A reader's 1 for the card's I: no layout is guessed from the rest.
    QStringList digitForLetter = germanCard;
    digitForLetter[0][0] = '1';
    QTest::newRow("two-line card code with a digit") << zone(digitForLetter) << 2 << "";
    // A generated old German card with its first character turned into 1.
    QString oldGerman = clZoneMaker(1, countries).make("ID-DEU").text;
    oldGerman[0] = '1';
    QTest::newRow("old German card read as 1DD") << oldGerman << 2 << "";
    // No check digit covers the code and the issuing state: the old German
    // card's "IDD<<" typed "ID<D<" is no two-line card with a state "<D<".
    const QString swappedOldGerman = clZoneMaker::withSwapped(clZoneMaker(1, countries).make("ID-DEU").text, 2);
    QTest::newRow("old German card's code with two keys swapped")
        << swappedOldGerman << 12 << "TD2 ID DEU len=74/2 fix=- cs=ok";
    QStringList stateAfterFiller = passport;
    // "<D<" in place of the state reads as DEU with status 12. "<NL" below reads as the two-letter
    // state NL and gives status 4.
    stateAfterFiller[0].replace(2, 3, "<D<");
    QTest::newRow("issuing state behind a filler") << zone(stateAfterFiller) << 12 << "TD3 P DEU len=90/2 fix=- cs=ok";
    stateAfterFiller[0].replace(2, 3, "<NL");
    QTest::newRow("issuing state behind a filler, short") << zone(stateAfterFiller) << 4 << "TD3 P NL len=90/2 fix=- cs=ok";
    QStringList fillerInState = germanCard;
    fillerInState[0].replace(2, 3, "<D<");
    QTest::newRow("German state behind a filler") << zone(fillerInState) << 12 << "TD2 I DEU len=74/2 fix=- cs=ok";
    QStringList nationality = germanCard;
    nationality[1].replace(10, 3, "<D<");
    QTest::newRow("German nationality behind a filler")
        << zone(nationality) << 12 << "TD2 I DEU len=74/2 fix=- cs=ok";
}

void tst_MrzParser::damagedZones()
{
    QFETCH(QString, text);
    // data starts with stale values. Whatever the outcome, even a refusal, it must end with
    // exactly nine keys and the stale name gone.
    clPassDataDict data{{"name", "Stale"}, {"wohnland", 5}};
    QString trace;
    QTEST(clPassReader::parseMrz(text, data, &trace), "status");
    QTEST(trace, "trace");
    QCOMPARE(data.size(), 9);
    QVERIFY(data.value("name").toString() != "Stale");
}

void tst_MrzParser::namesIntact_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("intact");
    QStringList dropped = passport;
    dropped[0].remove(14, 1); // VAN<DER<BERG becomes VAN<DER<BRG, the line one short
    QStringList lowerCase = passport;
    // A lower-case letter and an accented capital in the name line each count as damage.
    lowerCase[0][6] = QLatin1Char('a');
    QStringList accented = passport;
    accented[0][6] = QChar(0x00C4);
    QStringList shortSecondLine = passport;
    shortSecondLine[1].chop(1);
    QStringList cardNameShort = card;
    cardNameShort[2].chop(3);
    QTest::newRow("clean passport") << zone(passport) << true;
    QTest::newRow("key dropped in the surname") << zone(dropped) << false;
    QTest::newRow("lower-case letter") << zone(lowerCase) << false;
    QTest::newRow("accented letter") << zone(accented) << false;
    // A short second line leaves the names intact; only the line that holds the names counts.
    QTest::newRow("other line short") << zone(shortSecondLine) << true;
    // On the card the names are on the third line, and a short third line counts as damage.
    QTest::newRow("card name line short") << zone(cardNameShort) << false;
    QTest::newRow("key dropped, carriage returns only") << dropped.join("\r") + "\r" << false;
    QTest::newRow("clean card") << zone(card) << true;
    // Text that holds no zone counts as intact.
    QTest::newRow("no zone") << QStringLiteral("hello\n") << true;
}

void tst_MrzParser::namesIntact()
{
    QFETCH(QString, text);
    QTEST(clMrzZone::namesIntact(text), "intact");
}

void tst_MrzParser::birthDate_data()
{
    QTest::addColumn<QString>("zoneDate");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("birth");
    const QDate today(2026, 12, 12);
    // A two-digit year goes to this century unless the date would lie after today. So 26-12-25,
    // later than 12 December 2026, becomes 1926, while 26-12-01 stays in 2026 and 30 becomes 1930.
    QTest::newRow("this century") << "050312" << today << QDate(2005, 3, 12);
    QTest::newRow("last century") << "300312" << today << QDate(1930, 3, 12);
    QTest::newRow("earlier this year") << "261201" << today << QDate(2026, 12, 1);
    QTest::newRow("later this year is a century ago") << "261225" << today << QDate(1926, 12, 25);
    QTest::newRow("leap day") << "000229" << today << QDate(2000, 2, 29);
    // Fillers in the date give an invalid QDate.
    QTest::newRow("unreadable") << "0503<<" << today << QDate();
}

void tst_MrzParser::birthDate()
{
    QFETCH(QString, zoneDate);
    QFETCH(QDate, today);
    QTEST(clPassReader::birthDate(zoneDate, today), "birth");
}

void tst_MrzParser::namesKeptFromTheRegister_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("zoneName");
    QTest::addColumn<QString>("kept");
    // The stored spelling is kept when it differs from the zone only in what a zone cannot write:
    // apostrophes, umlauts written out or without their dots, accents, hyphens, and ß as SS.
    QTest::newRow("apostrophe") << "O'Brien" << "Obrien" << "O'Brien";
    QTest::newRow("umlaut written out") << QString::fromUtf8("Müller") << "Mueller" << QString::fromUtf8("Müller");
    QTest::newRow("umlaut without its dots") << QString::fromUtf8("Müller") << "Muller" << QString::fromUtf8("Müller");
    QTest::newRow("accent and hyphen") << QString::fromUtf8("Jean-Frédéric") << "Jean Frederic"
                                       << QString::fromUtf8("Jean-Frédéric");
    QTest::newRow("sharp s") << QString::fromUtf8("Strauß") << "Strauss" << QString::fromUtf8("Strauß");
    // When only letter case differs, the zone's form wins. A different spelling or an empty stored
    // name also takes the zone's name.
    QTest::newRow("letter case alone takes the zone") << "VAN DER BERG" << "Van Der Berg" << "Van Der Berg";
    QTest::newRow("another name") << "O'Brien" << "Obrian" << "Obrian";
    QTest::newRow("new guest") << "" << "Obrien" << "Obrien";
}

void tst_MrzParser::namesKeptFromTheRegister()
{
    QFETCH(QString, stored);
    QFETCH(QString, zoneName);
    QTEST(clPassReader::keptName(stored, zoneName), "kept");
}

void tst_MrzParser::documentNumbers_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<bool>("same");
    QTest::newRow("as scanned") << "CHE:C17933559" << "CHE:C17933559" << true;
    // A stored number without the state prefix matches the scanned number. A different state,
    // letter case or digit does not, and neither does an empty stored number against a bare
    // "CHE:".
    QTest::newRow("typed without the state") << "C17933559" << "CHE:C17933559" << true;
    QTest::newRow("another state") << "DEU:C17933559" << "CHE:C17933559" << false;
    QTest::newRow("letter case matters") << "c17933559" << "CHE:C17933559" << false;
    QTest::newRow("another number") << "C17933558" << "CHE:C17933559" << false;
    QTest::newRow("empty") << "" << "CHE:" << false;
}

void tst_MrzParser::documentNumbers()
{
    QFETCH(QString, stored);
    QFETCH(QString, scanned);
    QTEST(clPassReader::sameDocumentNumber(stored, scanned), "same");
}

void tst_MrzParser::namesWithoutSeparator()
{
    QStringList lines = germanCard;
    // Only one filler separates the words. The second word becomes the surname and the first the
    // given name.
    lines[0] = QStringLiteral("I<D<<ANNA<SCHMIDT").leftJustified(36, '<');
    clPassDataDict data;
    clPassReader::parseMrz(zone(lines), data);
    QCOMPARE(data.value("name").toString(), QString("Schmidt"));
    QCOMPARE(data.value("vornamen").toString(), QString("Anna"));
}

void tst_MrzParser::unknownCountryAndShortBirthDate()
{
    QStringList lines = passport;
    // ITA has no row in tland: status 5 and wohnland 0, but the number still carries the ITA
    // prefix.
    lines[0].replace(2, 3, "ITA");
    clPassDataDict data;
    QCOMPARE(clPassReader::parseMrz(zone(lines), data), 5);
    QCOMPARE(data.value("wohnland").toInt(), 0);
    QCOMPARE(data.value("passnummer").toString(), QString("ITA:XR4711"));
    // A birth date with fillers for its day wins over every other status.
    lines[1].replace(17, 2, "<<");
    // The same data is reused; status 7 wins although the state is still unknown, and the birth
    // date is left empty.
    QCOMPARE(clPassReader::parseMrz(zone(lines), data), 7);
    QCOMPARE(data.value("geburtsdatum").toString(), QString());
}

void tst_MrzParser::madeZonesAreRead_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("breaks");
    for (const QString &layout : clZoneMaker::layouts()) {
        // Each layout is tried with each of the three line-break styles.
        QTest::addRow("%s, LF", qPrintable(layout)) << layout << int(clZoneMaker::LineFeed);
        QTest::addRow("%s, CR", qPrintable(layout)) << layout << int(clZoneMaker::CarriageReturn);
        QTest::addRow("%s, CR LF", qPrintable(layout)) << layout << int(clZoneMaker::CarriageReturnLineFeed);
    }
}

// Clean zones of every layout, as the reader ends its lines, are read
// whole, long document numbers included.
void tst_MrzParser::madeZonesAreRead()
{
    QFETCH(QString, layout);
    QFETCH(int, breaks);
    // Each seed makes 20 clean zones. Every one must read with status 0, keep its names intact,
    // match all expected fields and be recognised as scan text.
    for (quint32 seed : clTestSeeds::seeds(3)) {
        clZoneMaker maker(seed, countries);
        for (int i = 0; i < 20; ++i) {
            const clMadeZone zone = maker.make(layout);
            const QString text = clZoneMaker::withLineBreaks(zone.text, clZoneMaker::LineBreaks(breaks));
            clPassDataDict data;
            QCOMPARE(clPassReader::parseMrz(text, data), 0);
            QVERIFY2(clMrzZone::namesIntact(text), qPrintable(zone.text));
            QVERIFY2(wrongFields(data, zone.expected).isEmpty(),
                     qPrintable(zone.text + wrongFields(data, zone.expected).join(", ")));
            QVERIFY(clPassReader::isScanText(text));
        }
    }
}

void tst_MrzParser::damagedKeystrokes_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("damage");
    for (const QString &layout : clZoneMaker::layouts()) {
        for (const clZoneMaker::Damage damage : clZoneMaker::damages()) {
            // The old German card has no sex, the French card no expiry and
            // no filler in its code.
            if ((damage == clZoneMaker::DamagedSex && layout == "ID-DEU")
                || ((damage == clZoneMaker::DamagedExpiry || damage == clZoneMaker::SwappedExpiryDigits
                     || damage == clZoneMaker::DistantExpiry || damage == clZoneMaker::SwappedCode)
                    && layout == "ID-FRA"))
                continue;
            QTest::addRow("%s, %s", qPrintable(layout), qPrintable(clZoneMaker::damageName(damage)))
                << layout << int(damage);
        }
    }
}

// A zone with a damaged keystroke is refused, or the user is asked with
// the names in front of him when only they may be wrong; it is never taken
// with a wrong field unasked. Asked, every other field is right unless the
// names shown are visibly wrong too (a key dropped before them shifts them).
// A zone with an expiry that is no calendar date, or with a damaged document
// code or issuing state, is never read at all. A zone with a distant expiry
// is read whole, and the reader asks about its expiry.
void tst_MrzParser::damagedKeystrokes()
{
    QFETCH(QString, layout);
    QFETCH(int, damage);
    const int zonesPerSeed = 25;
    const bool neverRead = clZoneMaker::neverRead(clZoneMaker::Damage(damage));
    QStringList taken;
    int made = 0;
    for (quint32 seed : clTestSeeds::seeds(3)) {
        // The damage is mixed into the seed, so each damage sees its own zones from the same base
        // seeds.
        clZoneMaker maker(seed * 100 + quint32(damage), countries);
        for (int i = 0; i < zonesPerSeed; ++i) {
            const clMadeZone zone = maker.make(layout);
            const QString text = maker.damaged(zone, clZoneMaker::Damage(damage));
            QVERIFY(!text.isEmpty());
            ++made;
            clPassDataDict data;
            const int status = clPassReader::parseMrz(text, data);
            // For a distant expiry, the zone must read with status 0 and expiryPlausible must then
            // be false, so the reader asks. Anything else is recorded.
            if (damage == clZoneMaker::DistantExpiry) {
                if (status != 0 || clPassReader::expiryPlausible(data.value("ablaufdatum").toString()))
                    taken << QStringLiteral("seed %1: status %2, expiry %3 unasked\n%4")
                                 .arg(seed).arg(status).arg(data.value("ablaufdatum").toString(), text);
                continue;
            }
            // A refused zone is acceptable for every other damage.
            if (status != 0)
                continue;
            // A damage that neverRead marks must never give status 0.
            if (neverRead) {
                taken << QStringLiteral("seed %1: read\n%2").arg(seed).arg(text);
                continue;
            }
            const QStringList wrong = wrongFields(data, zone.expected);
            // namesIntact false means the names are put in front of the user. A wrong field is
            // tolerated only then, and only if a name is itself wrong.
            const bool namesShown = !clMrzZone::namesIntact(text);
            const bool namesWrong = data.value("name") != zone.expected.value("name")
                                    || data.value("vornamen") != zone.expected.value("vornamen");
            if (!wrong.isEmpty() && !(namesShown && namesWrong))
                taken << QStringLiteral("seed %1: %2\n%3").arg(seed).arg(wrong.join(", "), text);
        }
    }
    // All failures are collected first, so the message gives their count out of all zones made,
    // then the first one.
    QVERIFY2(taken.isEmpty(), qPrintable(QStringLiteral("%1 of %2 taken with a wrong field, first:\n%3")
                                             .arg(taken.size()).arg(made).arg(taken.value(0))));
}

void tst_MrzParser::expiryPlausible_data()
{
    QTest::addColumn<QString>("zoneDate");
    QTest::addColumn<bool>("plausible");
    // Counted from 12 December 2026.
    QTest::newRow("ten years ahead") << "361212" << true;
    QTest::newRow("a day later") << "361213" << false;
    QTest::newRow("45 years ahead") << "720101" << false;
    // Past dates, 000000 and empty text all count as plausible: only an expiry too far ahead is
    // flagged.
    QTest::newRow("expired") << "200101" << true;
    QTest::newRow("French card without expiry") << "000000" << true;
    QTest::newRow("unreadable") << "" << true;
}

void tst_MrzParser::expiryPlausible()
{
    QFETCH(QString, zoneDate);
    QTEST(clPassReader::expiryPlausible(zoneDate, QDate(2026, 12, 12)), "plausible");
}

QTEST_MAIN(tst_MrzParser)
#include "tst_mrzparser.moc"
