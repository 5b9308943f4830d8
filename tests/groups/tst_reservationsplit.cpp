/*
 * Qt Test cases that split a saved replica reservation with clReservationSplitter in each
 * clSplitParts mode, and that build parts with clSplitParts::build without saving. init opens a
 * fresh house from clResFixture for every test function and installs a clTestUser. That user
 * records each rights check, and its refusedChecks list makes a chosen check fail, so a test can
 * see whether saves were tried or force one to fail. bookFourPersons saves the shared four-person
 * reservation. After a split, partsOf reads the shortened source first and then each new part, and
 * the checks sum persons, nights, prices, extras and payments over that list.
 */
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clReservationSplitter.h"
#include "clResFixture.h"
#include "clSplitParts.h"
#include "clTestDB.h"
#include "clTestUser.h"

#include <QSet>
#include <QtTest>

namespace {

// Makes an integer in yyyyMMdd form for a day of one fixed month, which the tests parse with that
// pattern. day(0) ends in 00, so the QDate parsed from it is invalid, and that is what the rows of
// modes not splitting by a date pass.
int day(int dayOfMonth)
{
    return 20250100 + dayOfMonth;
}

// Reads the guest of one person entry as text. A record keeps its persons as fields suffixed by
// the entry index, so entry 2's guest is under id_gast2.
QString guestKey(const clDict &part, int entry)
{
    return part.value("id_gast" + QString::number(entry)).toString();
}

} // namespace

// Splitting a saved reservation (offline, into the replica) by a date, by
// persons, by rooms and into single nights: the parts' persons, nights,
// prices, extras and payments add up to the reservation, and a failed save
// leaves the reservation as it was.
class tst_reservationsplit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void partsAddUp_data();
    void partsAddUp();
    void refusals_data();
    void refusals();
    void failedSaveKeepsTheReservation_data();
    void failedSaveKeepsTheReservation();
    void extrasShares_data();
    void extrasShares();
    void personOnTwoBedsStaysOnePerson();
    void reservationOfAGroupStaysInIt();
    void paidWholeLeavesNoPartOwing_data();
    void paidWholeLeavesNoPartOwing();

private:
    // Borrowed from m_test, so it is valid only between init and cleanup.
    clDB *db() const { return m_test->db(); }
    int bookFourPersons();
    QList<clDict> partsOf(int resNr, const QList<int> &newNumbers);

    std::unique_ptr<clTestDB> m_test;
    std::unique_ptr<clTestUser> m_user;
    std::unique_ptr<clAnswerScript> m_answers;
};

void tst_reservationsplit::init()
{
    // A new house for each test function, so reservations booked by one test never reach the
    // counts of another.
    m_test = clResFixture::openHouse();
    QVERIFY(m_test->isOpen());
    m_user.reset(new clTestUser);
    m_answers.reset(new clAnswerScript);
}

void tst_reservationsplit::cleanup()
{
    // Released in the reverse order of init, so the database is the last to close.
    m_answers.reset();
    m_user.reset();
    m_test.reset();
}

// Four persons from the 14th for 4 nights (the bed prices change on the
// 16th): two in the dorm room 10, two in the private room 20; person 0 has
// agreed prices per night; two extras and two payments.
int tst_reservationsplit::bookFourPersons()
{
    clDict record = clResFixture::newRecord(0, 14, 4);
    // Pairs of bed and room: beds 101 and 102 in room 10, and 201 and 202 in room 20, which is why
    // a split by rooms gives two parts of two persons.
    const QList<QPair<int, int>> beds = {{101, 10}, {102, 10}, {201, 20}, {202, 20}};
    for (int i = 0; i < beds.size(); ++i) {
        // The last argument becomes the entry's guest, 600 to 603, which partsAddUp tracks through
        // id_gast.
        clResFixture::addPerson(record, i, beds[i].first, beds[i].second, 600 + i);
        record.insert("person_id" + QString::number(i), 0);
    }
    // One agreed price per night for entry 0, in the order of the four nights; partsAddUp expects
    // them to follow guest 600 in full.
    record.insert("pricePerNight0", "[20.00,21.00,22.00,23.00]");
    // Extra 1 is taken seven times and extra 2 four times, and the parts' quantities of each must
    // add back to these.
    record.insert("zusatzleistung_id0", 1);
    record.insert("z_anzahl0", 7);
    record.insert("zusatzleistung_id1", 2);
    record.insert("z_anzahl1", 4);
    // Two payments, of 50.00 and 25.00, which a split leaves on the reservation only.
    record.insert("p_art0", 1);
    record.insert("p_datum0", 1700000000);
    record.insert("p_betrag0", "50.00");
    record.insert("p_text0", "deposit");
    record.insert("p_art1", 2);
    record.insert("p_datum1", 1700000100);
    record.insert("p_betrag1", "25.00");
    record.insert("p_text1", "card");
    // Prices come first, since netto is the sum of the person prices this call fills in.
    db()->CalcReservationPrices(record, 0);
    record.insert("netto", clDB::SumPersonPrices(record));
    // Returns the saved reservation's number; the tests require it to be below -1 before
    // splitting.
    return db()->UpdateReservation(record, 0);
}

QList<clDict> tst_reservationsplit::partsOf(int resNr, const QList<int> &newNumbers)
{
    // The source comes first, since it keeps its own number; callers rely on index 0 being the
    // source when they check where payments stay.
    QList<clDict> parts = {db()->GetReservation(resNr)};
    for (int number : newNumbers)
        parts << db()->GetReservation(number);
    return parts;
}

void tst_reservationsplit::partsAddUp_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("date");
    QTest::addColumn<QList<int>>("nights");
    QTest::addColumn<QList<int>>("persons");
    QTest::addColumn<bool>("samePrice");

    // The rows give the expected nights and persons per part, source first. Splitting the four
    // nights on the 16th leaves the 14th and 15th with the reservation and gives the 16th and 17th
    // to the new part.
    QTest::newRow("by a date") << int(clSplitParts::ByArrival) << 16 << QList<int>{2, 2}
                               << QList<int>{4, 4} << true;
    QTest::newRow("by a date after the first night")
        << int(clSplitParts::ByArrival) << 15 << QList<int>{1, 3} << QList<int>{4, 4} << true;
    // Alone in the private room a person pays another room price.
    QTest::newRow("by persons") << int(clSplitParts::ByPersons) << 0 << QList<int>{4, 4, 4, 4}
                                << QList<int>{1, 1, 1, 1} << false;
    // Rooms 10 and 20 hold two persons each, so there are two parts of two persons for all four
    // nights.
    QTest::newRow("by rooms") << int(clSplitParts::ByRooms) << 0 << QList<int>{4, 4}
                              << QList<int>{2, 2} << true;
    // Four parts of one night each, every part with all four persons.
    QTest::newRow("into single nights") << int(clSplitParts::ByNights) << 0
                                        << QList<int>{1, 1, 1, 1} << QList<int>{4, 4, 4, 4}
                                        << true;
}

void tst_reservationsplit::partsAddUp()
{
    QFETCH(int, mode);
    QFETCH(int, date);
    QFETCH(QList<int>, nights);
    QFETCH(QList<int>, persons);
    QFETCH(bool, samePrice);

    const int resNr = bookFourPersons();
    // The number must be below -1 for a reservation saved offline into the replica.
    QVERIFY(resNr < -1);
    const clDict source = db()->GetReservation(resNr);
    // persons groups the entries of one person; there are four here, with one entry each.
    QCOMPARE(clSplitParts::persons(source).size(), 4);

    clReservationSplitter splitter(*db());
    QCOMPARE(splitter.split(resNr, clSplitParts::Mode(mode),
                            QDate::fromString(QString::number(day(date)), "yyyyMMdd")),
             clReservationSplitter::Done);
    const QList<clDict> parts = partsOf(resNr, splitter.newNumbers());

    QList<int> partNights;
    QList<int> partPersons;
    QSet<int> personNumbers;
    QMap<QString, int> guestNights;
    QStringList pricesOfGuest600;
    QString netto = "0.00";
    QString nightPrices = "0.00";
    QMap<int, int> extras;
    for (const clDict &part : parts) {
        QVERIFY(part.contains("res_nr"));
        // Every part, the shortened source included, names the source's reservation_id as its
        // parent, so the parts form one group.
        QCOMPARE(part.value("id_parent").toInt(), source.value("reservation_id").toInt());
        partNights << part.value("dauer").toInt();
        const QList<QList<int>> people = clSplitParts::persons(part);
        partPersons << people.size();
        for (const QList<int> &entries : people) {
            // A person's number is read from its first entry; the same number in two parts would
            // mean one person had been split in two.
            const int number = part.value("person_id" + QString::number(entries.first())).toInt();
            QVERIFY2(!personNumbers.contains(number), "a person number shared by two parts");
            personNumbers.insert(number);
            // Nights are summed per guest over the parts, and each guest must reach the full 4
            // however the stay is cut.
            guestNights[guestKey(part, entries.first())] += part.value("dauer").toInt();
            // Every night price of every person in every part is summed as a decimal string, so no
            // binary rounding creeps in before the comparison with the source's sum.
            for (const QString &price : clDB::ParsePriceList(
                     part.value("pricePerNight" + QString::number(entries.first())).toString()))
                nightPrices = clDecimalString::add(nightPrices, price);
            // Guest 600's lists are joined in part order, so the expected list also shows that the
            // nights kept their order. A split on the 16th gives [20.00, 21.00] to the source and
            // [22.00, 23.00] to the new part.
            if (guestKey(part, entries.first()) == "600")
                pricesOfGuest600 += clDB::ParsePriceList(
                    part.value("pricePerNight" + QString::number(entries.first())).toString());
        }
        // No entry of any part may be left in conflict.
        for (int i = 0; part.contains("person_id" + QString::number(i)); ++i)
            QCOMPARE(part.value("konflikt" + QString::number(i)).toInt(), 0);
        netto = clDecimalString::add(netto, part.value("netto").toString());
        // Extra quantities are summed per extra id across all parts.
        for (int j = 0; part.contains("zusatzleistung_id" + QString::number(j)); ++j)
            extras[part.value("zusatzleistung_id" + QString::number(j)).toInt()] +=
                part.value("z_anzahl" + QString::number(j)).toInt();
    }
    QCOMPARE(partNights, nights);
    QCOMPARE(partPersons, persons);
    // Every guest keeps every night, and person 0's agreed prices go with it.
    QCOMPARE(guestNights, (QMap<QString, int>{{"600", 4}, {"601", 4}, {"602", 4}, {"603", 4}}));
    QCOMPARE(pricesOfGuest600, (QStringList{"20.00", "21.00", "22.00", "23.00"}));
    // Every night of every person keeps its price; the prices per night are
    // averages to the cent, so a part's total may differ by a cent per person.
    if (samePrice) {
        // The source's night prices are summed over every pricePerNight field, whatever its entry
        // index.
        QString sourcePrices = "0.00";
        for (const QString &key : source.keys())
            if (key.startsWith("pricePerNight"))
                for (const QString &price : clDB::ParsePriceList(source.value(key).toString()))
                    sourcePrices = clDecimalString::add(sourcePrices, price);
        // A zero sum would let the equality below hold trivially.
        QVERIFY(!clDecimalString::isZero(nightPrices));
        QCOMPARE(nightPrices, sourcePrices);
        // Tolerance of half a cent per person per part: with 4 persons and 2 parts that is 0.04.
        QVERIFY2(qAbs(netto.toDouble() - source.value("netto").toDouble()) < 0.005 * 4 * parts.size(),
                 qPrintable(netto));
    }
    QCOMPARE(extras.value(1), 7);
    QCOMPARE(extras.value(2), 4);
    // The payments stay with the reservation, once.
    QCOMPARE(parts.first().value("zahlung_id0"), source.value("zahlung_id0"));
    QCOMPARE(parts.first().value("zahlung_id1"), source.value("zahlung_id1"));
    QVERIFY(!parts.first().contains("p_art2"));
    for (int c = 1; c < parts.size(); ++c)
        QVERIFY(!parts.at(c).contains("p_art0"));
    // Exactly the two booked payments exist among the tzahlung rows not tied to reservation id 1,
    // so the split copied none.
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tzahlung WHERE id_reservation<>1").toInt(), 2);
    // Every bed night of the reservation is still taken, once.
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tbelegung JOIN tperson ON id_person=person_id"
                              " JOIN tdatum ON id_datum=datum_id WHERE datum>=? AND datum<?",
                              {day(14), day(18)})
                 .toInt(),
             16);
}

void tst_reservationsplit::refusals_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("date");
    QTest::addColumn<int>("nights");
    QTest::addColumn<int>("outcome");

    // A date on the arrival would leave the reservation with no nights before it, so it is refused
    // like a date outside the stay.
    QTest::newRow("date on the arrival") << int(clSplitParts::ByArrival) << 14 << 4
                                         << int(clReservationSplitter::DateOutsideStay);
    // A part of no nights is refused.
    QTest::newRow("date on the departure") << int(clSplitParts::ByArrival) << 18 << 4
                                           << int(clReservationSplitter::DateOutsideStay);
    QTest::newRow("date after the departure") << int(clSplitParts::ByArrival) << 20 << 4
                                              << int(clReservationSplitter::DateOutsideStay);
    // A stay of one night cannot be cut into nights.
    QTest::newRow("one night into nights") << int(clSplitParts::ByNights) << 0 << 1
                                           << int(clReservationSplitter::SingleNight);
    // With one night, the only night's date is the arrival itself, so a split by date is refused
    // there too.
    QTest::newRow("one night by its date") << int(clSplitParts::ByArrival) << 14 << 1
                                           << int(clReservationSplitter::DateOutsideStay);
}

void tst_reservationsplit::refusals()
{
    QFETCH(int, mode);
    QFETCH(int, date);
    QFETCH(int, nights);
    QFETCH(int, outcome);

    clDict record = clResFixture::newRecord(0, 14, nights);
    clResFixture::addPerson(record, 0, 101, 10);
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr < -1);
    // The number of rights checks before splitting must not grow, so a refusal has to come before
    // any save is tried.
    const int saves = m_user->rightsAsked.size();
    clReservationSplitter splitter(*db());
    QCOMPARE(int(splitter.split(resNr, clSplitParts::Mode(mode),
                                QDate::fromString(QString::number(day(date)), "yyyyMMdd"))),
             outcome);
    QCOMPARE(m_user->rightsAsked.size(), saves);
}

void tst_reservationsplit::failedSaveKeepsTheReservation_data()
{
    QTest::addColumn<int>("refusedSave");
    QTest::addColumn<int>("outcome");

    // Saves: the reservation shortened, then the three new parts.
    QTest::newRow("second new part") << 3 << int(clReservationSplitter::PartNotSaved);
    QTest::newRow("first new part") << 2 << int(clReservationSplitter::PartNotSaved);
    // Refusing check 1 fails the very first save, that of the shortened reservation.
    QTest::newRow("the reservation") << 1 << int(clReservationSplitter::SourceNotSaved);
}

void tst_reservationsplit::failedSaveKeepsTheReservation()
{
    QFETCH(int, refusedSave);
    QFETCH(int, outcome);

    const int resNr = bookFourPersons();
    const clDict before = db()->GetReservation(resNr);
    // Reservations whose status is not 5, counted before the split and compared with the count
    // after it.
    const int active = db()->QueryValue("SELECT COUNT(*) FROM treservation WHERE status!=5").toInt();
    // Only checks asked during the split are recorded, so the number in refusedChecks picks the
    // split's nth rights check, counting from 1.
    m_user->rightsAsked.clear();
    m_user->refusedChecks = {refusedSave};

    clReservationSplitter splitter(*db());
    QCOMPARE(int(splitter.split(resNr, clSplitParts::ByPersons, QDate())), outcome);
    // A failed split reports no new parts.
    QVERIFY(splitter.newNumbers().isEmpty());
    const clDict after = db()->GetReservation(resNr);
    // The stay, the net price, the last person with its bed, an extra and a payment must all read
    // as they did before.
    for (const char *key : {"dauer", "ankunft", "netto", "person_id3", "id_bett3", "z_anzahl0",
                            "zahlung_id1"})
        QCOMPARE(after.value(key).toString(), before.value(key).toString());
    // The reservation has its stay and persons back, and the parts saved
    // before the failure are cancelled again.
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM treservation WHERE status!=5").toInt(), active);
    // Every person row belongs to a reservation whose status is not 5, so no person is left on a
    // cancelled part.
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tperson").toInt(),
             db()->QueryValue("SELECT COUNT(*) FROM tperson JOIN treservation"
                              " ON id_reservation=reservation_id WHERE status!=5").toInt());
    // There are still 16 bed nights from the 14th on, as before the split.
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tbelegung JOIN tperson ON id_person=person_id"
                              " JOIN tdatum ON id_datum=datum_id WHERE datum>=?", {day(14)})
                 .toInt(),
             16);
}

void tst_reservationsplit::extrasShares_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("date");
    QTest::addColumn<QVariant>("quantity");
    QTest::addColumn<QStringList>("shares");

    // The rows expect each share rounded to the quantity's decimals, with the last part taking
    // what is left: 4 over one night and three nights gives 1 and 3.
    QTest::newRow("date after the first of 4 nights") << int(clSplitParts::ByArrival) << 15 << QVariant(4)
                                                      << QStringList{"1", "3"};
    // 3 over two nights each is 1.5, which rounds to 2, and the last part takes the remaining 1.
    QTest::newRow("date in the middle, odd") << int(clSplitParts::ByArrival) << 16 << QVariant(3)
                                             << QStringList{"2", "1"};
    // 1.5 keeps one decimal, so 0.75 rounds to 0.8 and leaves 0.7.
    QTest::newRow("date in the middle, 1.5") << int(clSplitParts::ByArrival) << 16 << QVariant(1.5)
                                             << QStringList{"0.8", "0.7"};
    // The last night takes what is left, so the nights add up.
    QTest::newRow("nights, 2 over 4") << int(clSplitParts::ByNights) << 0 << QVariant(2)
                                      << QStringList{"1", "1", "0", "0"};
    QTest::newRow("nights, 7 over 4") << int(clSplitParts::ByNights) << 0 << QVariant(7)
                                      << QStringList{"2", "2", "2", "1"};
    // 7.5 over 4 is 1.875, so 1.9 three times and the 1.8 that remains.
    QTest::newRow("nights, 7.5 over 4") << int(clSplitParts::ByNights) << 0 << QVariant(7.5)
                                        << QStringList{"1.9", "1.9", "1.9", "1.8"};
    // 4 over 3 persons is 1.33, so 1, 1 and the remaining 2.
    QTest::newRow("persons, 4 over 3") << int(clSplitParts::ByPersons) << 0 << QVariant(4)
                                       << QStringList{"1", "1", "2"};
    QTest::newRow("persons, 1 over 3") << int(clSplitParts::ByPersons) << 0 << QVariant(1)
                                       << QStringList{"0", "0", "1"};
    // 2.5 over 3 is 0.833, so 0.8, 0.8 and the remaining 0.9.
    QTest::newRow("persons, city tax 2.5") << int(clSplitParts::ByPersons) << 0 << QVariant(2.5)
                                           << QStringList{"0.8", "0.8", "0.9"};
    QTest::newRow("persons, city tax 7.5") << int(clSplitParts::ByPersons) << 0 << QVariant(7.5)
                                           << QStringList{"2.5", "2.5", "2.5"};
    // Typed into the editor and not saved yet: a text with a comma.
    QTest::newRow("persons, typed 1,5") << int(clSplitParts::ByPersons) << 0 << QVariant("1,5")
                                        << QStringList{"0.5", "0.5", "0.5"};
    // Room 10 holds one of the three persons and room 20 two: 7 times one third is 2.33, so 2, and
    // the remaining 5.
    QTest::newRow("rooms, 7 over 1 and 2 persons") << int(clSplitParts::ByRooms) << 0 << QVariant(7)
                                                   << QStringList{"2", "5"};
    QTest::newRow("rooms, 2.5 over 1 and 2 persons") << int(clSplitParts::ByRooms) << 0 << QVariant(2.5)
                                                     << QStringList{"0.8", "1.7"};
}

// Three persons, one in room 10 and two in room 20; the parts are built
// without saving. The shares add up to the quantity exactly.
void tst_reservationsplit::extrasShares()
{
    QFETCH(int, mode);
    QFETCH(int, date);
    QFETCH(QVariant, quantity);
    QFETCH(QStringList, shares);

    // A record given reservation_id 1 and person numbers 11 to 13, as if it were saved; build only
    // fills the parts list.
    clDict record = clResFixture::newRecord(100, 14, 4);
    record.insert("reservation_id", 1);
    const QList<QPair<int, int>> beds = {{101, 10}, {201, 20}, {202, 20}};
    for (int i = 0; i < beds.size(); ++i) {
        clResFixture::addPerson(record, i, beds[i].first, beds[i].second);
        record.insert("person_id" + QString::number(i), 11 + i);
    }
    record.insert("zusatzleistung_id0", 2);
    // The quantity is stored as given, number or text, so build has to read either.
    record.insert("z_anzahl0", quantity);
    QList<clDict> parts;
    QCOMPARE(clSplitParts::build(record, clSplitParts::Mode(mode),
                                 QDate::fromString(QString::number(day(date)), "yyyyMMdd"), parts),
             clSplitParts::Accepted);
    QStringList given;
    QString sum = "0";
    for (const clDict &part : parts) {
        given << part.value("z_anzahl0").toString();
        sum = clDecimalString::add(sum, part.value("z_anzahl0").toString());
    }
    QCOMPARE(given, shares);
    // The comma becomes a point before subtracting, and the sum must equal the quantity exactly.
    QVERIFY(clDecimalString::isZero(
        clDecimalString::subtract(sum, quantity.toString().replace(',', '.'))));
}

// A person listed once per bed (a change of bed during the stay) is one
// person of one part, with one new number.
void tst_reservationsplit::personOnTwoBedsStaysOnePerson()
{
    // Reservation 100 of the fixture holds three persons, one of them listed on two beds.
    const clDict record = db()->GetReservation(100);
    QCOMPARE(clSplitParts::persons(record).size(), 3);
    QList<clDict> parts;
    QCOMPARE(clSplitParts::build(record, clSplitParts::ByPersons, QDate(), parts),
             clSplitParts::Accepted);
    QCOMPARE(parts.size(), 3);
    int twoBeds = 0;
    for (const clDict &part : parts) {
        // A part with a second entry holds the person on two beds: both entries carry the same
        // person number, and there is no third entry.
        if (part.contains("person_id1")) {
            ++twoBeds;
            QCOMPARE(part.value("person_id0"), part.value("person_id1"));
            QVERIFY(!part.contains("person_id2"));
        }
    }
    QCOMPARE(twoBeds, 1);
    QList<clDict> none;
    // A record without persons is refused by build with NoPersons.
    QCOMPARE(clSplitParts::build(clResFixture::newRecord(0, 14, 2), clSplitParts::ByRooms, QDate(),
                                 none),
             clSplitParts::NoPersons);
    // The agreed prices of bed 104 belong to the person on it.
    for (const clDict &part : parts)
        QCOMPARE(part.value("pricePerNight0").toString() == "[14.00,15.00,16.00]",
                 part.value("id_bett0").toInt() == 104);
}

void tst_reservationsplit::reservationOfAGroupStaysInIt()
{
    const int resNr = bookFourPersons();
    // Places the reservation in the group with parent 1 before the split.
    db()->ExecSQL("UPDATE treservation SET id_parent=1 WHERE res_nr=?", {resNr});
    clReservationSplitter splitter(*db());
    // Two rooms give one new part besides the source.
    QCOMPARE(splitter.split(resNr, clSplitParts::ByRooms, QDate()), clReservationSplitter::Done);
    QCOMPARE(splitter.newNumbers().size(), 1);
    // The new part joins the existing group instead of taking the source as its parent, and the
    // source stays in that group too.
    QCOMPARE(db()->QueryValue("SELECT id_parent FROM treservation WHERE res_nr=?",
                              {splitter.newNumbers().first()})
                 .toInt(),
             1);
    QCOMPARE(db()->QueryValue("SELECT id_parent FROM treservation WHERE res_nr=?", {resNr}).toInt(), 1);
}

void tst_reservationsplit::paidWholeLeavesNoPartOwing_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("date");
    QTest::newRow("by a date") << int(clSplitParts::ByArrival) << 16;
    QTest::newRow("by rooms") << int(clSplitParts::ByRooms) << 0;
    QTest::newRow("into single nights") << int(clSplitParts::ByNights) << 0;
}

// The four persons paid in full: the money stays with the reservation, and
// what it then holds beyond its own part goes to the new parts as a credit
// moved (entries without payment type, which add up to nothing), so that no
// part shows money to take (each part's total may differ from its share by
// a cent per person, as its prices per night are averages to the cent).
void tst_reservationsplit::paidWholeLeavesNoPartOwing()
{
    QFETCH(int, mode);
    QFETCH(int, date);
    const int resNr = bookFourPersons();
    QVERIFY(resNr < -1);
    clDict source = db()->GetReservation(resNr);
    // What is still open, rounded to cents, is then booked as a third payment, so the whole
    // reservation is paid.
    const QString rest = clDecimalString::roundDefault(clDB::OpenAmount(source));
    // The rest must be positive, or the payment would pay nothing.
    QVERIFY(!clDecimalString::isNegative(rest) && !clDecimalString::isZero(rest));
    source.insert("p_art2", 1);
    source.insert("p_datum2", 1700000200);
    source.insert("p_betrag2", rest);
    source.insert("p_text2", "rest");
    // Saving an existing record keeps its number.
    QCOMPARE(db()->UpdateReservation(source, 0), resNr);

    clReservationSplitter splitter(*db());
    QCOMPARE(splitter.split(resNr, clSplitParts::Mode(mode),
                            QDate::fromString(QString::number(day(date)), "yyyyMMdd")),
             clReservationSplitter::Done);
    const QList<clDict> parts = partsOf(resNr, splitter.newNumbers());
    QString moved = "0.00";
    int movedEntries = 0;
    int moneyEntries = 0;
    for (int c = 0; c < parts.size(); ++c) {
        const clDict &part = parts.at(c);
        for (int k = 0; part.contains("p_art" + QString::number(k)); ++k) {
            const QString n = QString::number(k);
            // Entries with a payment type are money, and only the source at index 0 may hold them.
            if (part.value("p_art" + n).toInt() != 0) {
                QCOMPARE(c, 0);
                ++moneyEntries;
                continue;
            }
            // Entries of type 0 are moved credit; summed over all the parts they must cancel out
            // to zero.
            moved = clDecimalString::add(moved, part.value("p_betrag" + n).toString());
            ++movedEntries;
        }
        const double due = clDB::OpenAmount(part).toDouble();
        // The same half cent per person per part as in partsAddUp, plus 0.001 of slack for the
        // double arithmetic.
        QVERIFY2(qAbs(due) < 0.005 * 4 * parts.size() + 0.001,
                 qPrintable(QString("part %1 owes %2").arg(c).arg(due)));
    }
    // At least one entry moving credit out of the source and one bringing it into a new part.
    QVERIFY(movedEntries >= 2);
    QVERIFY(clDecimalString::isZero(moved));
    // The three payments: 50.00, 25.00 and the rest.
    QCOMPARE(moneyEntries, 3);
}

QTEST_MAIN(tst_reservationsplit)
#include "tst_reservationsplit.moc"
