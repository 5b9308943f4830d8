/*
 * Tests the pricing in clDB and clNightPrices against a small house database that init opens
 * afresh before every test function, so settings a test writes into thostelsetting never reach the
 * next one. Table-driven pairs, a _data slot filling columns and the test slot fetching them,
 * check a single bed-night price, the rounded mean over a stay, how a person's per-night list is
 * rebuilt when a stay changes length, and the parsing and slicing of those lists. Other tests move
 * a person into part of a stay, join stays, sum totals and count room occupancy. Records are
 * clDict maps whose keys end in the person's index, such as preis0 and pricePerNight0.
 */
#include "clDB.h"
#include "clDecimalString.h"
#include "clNightPrices.h"
#include "clResFixture.h"
#include "clTestDB.h"
#include "moCommon.h"

#include <QtTest>

namespace {

// One person on bed 101 from the fixture's day firstDay, at a price and its
// prices by night.
clDict pricedStay(int firstDay, int nights, const QString &price, const QString &list)
{
    // Builds a stay with one person at index 0. The price goes into preis0 and the nightly list
    // into pricePerNight0 as given, so an empty list string is stored as an empty string rather
    // than left out.
    clDict record = clResFixture::newRecord(0, firstDay, nights);
    clResFixture::addPerson(record, 0, 101, 10);
    record.insert("preis0", price);
    record.insert("pricePerNight0", list);
    return record;
}

} // namespace

// The price chain of one bed-night, means over a stay, per-night lists and
// the room occupancy that selects a whole-room price.
class tst_prices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bedNightPrice_data();
    void bedNightPrice();
    void defaultAgeCategoryOnlyWithoutAnyPrice();
    void stayPrice_data();
    void stayPrice();
    void personPricesOnChangedStay_data();
    void personPricesOnChangedStay();
    void personPricesWithoutNightsLeaveTheList();
    void parsePriceList_data();
    void parsePriceList();
    void slicePriceList_data();
    void slicePriceList();
    void personTakesThePricesOfItsNights_data();
    void personTakesThePricesOfItsNights();
    void joinedStayKeepsEachNightsPrice_data();
    void joinedStayKeepsEachNightsPrice();
    void totals();
    void roomOccupancy_data();
    void roomOccupancy();
    void setPersonBed();

private:
    clDB *db() const { return m_test->db(); }
    // Replaced in init and released in cleanup, so each test function works on its own database.
    std::unique_ptr<clTestDB> m_test;
};

void tst_prices::init()
{
    m_test = clResFixture::openHouse(clResFixture::HouseOnly);
    QVERIFY(m_test->isOpen());
}

void tst_prices::cleanup()
{
    m_test.reset();
}

void tst_prices::bedNightPrice_data()
{
    QTest::addColumn<int>("bed");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("ageCategory");
    QTest::addColumn<int>("occupancy");
    QTest::addColumn<QString>("price");

    const QDate jan5(2025, 1, 5);
    // The rows separate two kinds of miss: an empty string when the day or the bed is not in the
    // tables, but "0" when both exist and no price fits. Bed 201 with an occupancy picks a
    // whole-room price, while bed 101 ignores the occupancy and keeps its bed price.
    QTest::newRow("exact bed price") << 101 << jan5 << 1 << 0 << "30.00";
    QTest::newRow("second price group") << 101 << QDate(2025, 1, 20) << 1 << 0 << "31.00";
    QTest::newRow("no default below 1") << 101 << jan5 << 0 << 0 << "30.00";
    QTest::newRow("child") << 101 << jan5 << 2 << 0 << "15.00";
    QTest::newRow("occupancy falls back to bed price") << 101 << jan5 << 1 << 3 << "30.00";
    QTest::newRow("whole room with two") << 201 << jan5 << 1 << 2 << "40.00";
    QTest::newRow("highest occupancy of the day") << 201 << jan5 << 1 << 3 << "25.00";
    QTest::newRow("no price at all") << 201 << jan5 << 2 << 0 << "0";
    QTest::newRow("day missing") << 101 << QDate(2025, 3, 1) << 1 << 0 << "";
    QTest::newRow("bed missing") << 999 << jan5 << 1 << 0 << "";
}

void tst_prices::bedNightPrice()
{
    QFETCH(int, bed);
    QFETCH(QDate, date);
    QFETCH(int, ageCategory);
    QFETCH(int, occupancy);
    QFETCH(QString, price);
    QCOMPARE(db()->GetBedNightPrice(bed, date, ageCategory, occupancy), price);
}

void tst_prices::defaultAgeCategoryOnlyWithoutAnyPrice()
{
    const QDate jan5(2025, 1, 5);
    // Without the setting, category 3 gets "0"; the same call after inserting the setting takes
    // the default category's price.
    QCOMPARE(db()->GetBedNightPrice(101, jan5, 3, 0), QString("0"));
    m_test->insert("thostelsetting", {{"key", "UseDefaultAgeCatPrice"}, {"value", "1"}});
    // Category 3 has no price that day: the default category's bed price.
    QCOMPARE(db()->GetBedNightPrice(101, jan5, 3, 0), QString("30.00"));
    // Category 2 has a price that day (in the dorm), so the private room
    // does not fall back.
    QCOMPARE(db()->GetBedNightPrice(201, jan5, 2, 0), QString("0"));
}

void tst_prices::stayPrice_data()
{
    QTest::addColumn<int>("bed");
    QTest::addColumn<QDate>("arrival");
    QTest::addColumn<int>("nights");
    QTest::addColumn<int>("ageCategory");
    QTest::addColumn<QString>("price");

    // Bed 101 from day 14 costs 30.00, 30.00 and 31.00 (see totals), so 91.00 / 3 = 30.333 rounds
    // to 30.33. Zero nights gives 0.00, not an empty string, and age category 0 gives 0.00 on the
    // shared bed 101 but a price on bed 301.
    QTest::newRow("mean rounded") << 101 << QDate(2025, 1, 14) << 3 << 1 << "30.33";
    QTest::newRow("no nights") << 101 << QDate(2025, 1, 14) << 0 << 1 << "0.00";
    QTest::newRow("no person in a shared room") << 101 << QDate(2025, 1, 14) << 2 << 0 << "0.00";
    QTest::newRow("no person in a room for empty beds") << 301 << QDate(2025, 1, 5) << 2 << 0 << "30.00";
}

void tst_prices::stayPrice()
{
    QFETCH(int, bed);
    QFETCH(QDate, arrival);
    QFETCH(int, nights);
    QFETCH(int, ageCategory);
    QFETCH(QString, price);
    QCOMPARE(db()->GetStayPrice(bed, arrival, nights, ageCategory, 0), price);
}

void tst_prices::personPricesOnChangedStay_data()
{
    QTest::addColumn<QString>("meanSetting");
    QTest::addColumn<QString>("oldList");
    QTest::addColumn<int>("nights");
    QTest::addColumn<QString>("newList");
    QTest::addColumn<QString>("mean");

    // Each row starts from three nights priced 28.00 in preis0 and changes the stay from
    // 2025-01-01, where the tables give 30.00. Without a list the old nights take 28.00: (3 x 28 +
    // 2 x 30) / 5 = 28.80. With the mean setting the added nights take the stored 28.00: (81 + 56)
    // / 5 = 27.40. Without it they take the table price: (81 + 60) / 5 = 28.20.
    QTest::newRow("lengthened without list")
        << "" << "" << 5 << "[28.00,28.00,28.00,30.00,30.00]" << "28.80";
    QTest::newRow("lengthened, list, mean prices")
        << "1" << "[27.00,27.00,27.00]" << 5 << "[27.00,27.00,27.00,28.00,28.00]" << "27.40";
    QTest::newRow("lengthened, list, list prices")
        << "" << "[27.00,27.00,27.00]" << 5 << "[27.00,27.00,27.00,30.00,30.00]" << "28.20";
    // Shortening to three nights keeps the fourth and fifth entries in the list, the empty one
    // written as 0.00, but the mean counts only the first three nights: 27.00. An empty entry
    // inside the stay takes the table price: (27 + 30 + 27) / 3 = 28.00.
    QTest::newRow("shortened keeps the cut nights")
        << "" << "[27.00,27.00,27.00,26.00,]" << 3 << "[27.00,27.00,27.00,26.00,0.00]" << "27.00";
    QTest::newRow("empty entry takes the list price")
        << "" << "[27.00,,27.00]" << 3 << "[27.00,30.00,27.00]" << "28.00";
}

void tst_prices::personPricesOnChangedStay()
{
    QFETCH(QString, meanSetting);
    QFETCH(QString, oldList);
    QFETCH(int, nights);
    QFETCH(QString, newList);
    QFETCH(QString, mean);

    // An empty value counts as the setting being off, as the rows without "1" show.
    m_test->insert("thostelsetting", {{"key", "UseMeanPricesOnDurationExtension"}, {"value", meanSetting}});
    clDict record = clResFixture::newRecord(0, 1, 3);
    clResFixture::addPerson(record, 0, 101, 10);
    record.insert("preis0", "28.00");
    if (!oldList.isEmpty())
        record.insert("pricePerNight0", oldList);
    // The call returns the mean as text and rewrites pricePerNight0 in the record it is given,
    // which the next line checks.
    QCOMPARE(db()->CalcPersonPrices(record, 0, 101, QDate(2025, 1, 1), nights, 1, 0, 3), mean);
    QCOMPARE(record.value("pricePerNight0").toString(), newList);
}

void tst_prices::personPricesWithoutNightsLeaveTheList()
{
    clDict record = clResFixture::newRecord(0, 1, 3);
    clResFixture::addPerson(record, 0, 101, 10);
    record.insert("pricePerNight0", "[1.00]");
    // Neither call yields a price, and neither may touch the stored list.
    QCOMPARE(db()->CalcPersonPrices(record, 0, 101, QDate(2025, 1, 1), 0, 1, 0, 0), QString("0.00"));
    QCOMPARE(db()->CalcPersonPrices(record, 0, 101, QDate(2025, 1, 1), 2, 0, 0, 0), QString("0.00"));
    QCOMPARE(record.value("pricePerNight0").toString(), QString("[1.00]"));
}

void tst_prices::parsePriceList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");

    // Blank text, bare brackets, and braces with quoted entries all parse. An entry of only spaces
    // is kept as an empty string, so the entries after it stay at their night positions.
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("blank") << "  " << QStringList();
    QTest::newRow("brackets only") << "[]" << QStringList();
    QTest::newRow("empty entry kept") << "[20.00, ,22.00]" << QStringList{"20.00", "", "22.00"};
    QTest::newRow("json quotes") << "{\"20.00\",\"21.00\"}" << QStringList{"20.00", "21.00"};
}

void tst_prices::parsePriceList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    QCOMPARE(clDB::ParsePriceList(text), entries);
}

void tst_prices::slicePriceList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("slice");

    // A night without an agreed price stays without one, at its place.
    QTest::newRow("keeps empty entries at their nights") << "[20.00,,22.00,23.00]" << 1 << 2 << "[,22.00]";
    // Start is a night offset into the list. Here -1 puts one empty entry before the first price,
    // a start past the end gives an empty list, and a count running past the end pads with empty
    // entries up to count.
    QTest::newRow("nights before the list") << "[20.00,21.00]" << -1 << 2 << "[,20.00]";
    QTest::newRow("beyond the end") << "[20.00,21.00]" << 5 << 2 << "[]";
    QTest::newRow("fewer than asked") << "[20.00,21.00]" << 1 << 3 << "[21.00,,]";
}

void tst_prices::slicePriceList()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(QString, slice);
    QCOMPARE(clNightPrices::text(clNightPrices::slice(clDB::ParsePriceList(text), start, count)), slice);
}

void tst_prices::personTakesThePricesOfItsNights_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("nights");
    QTest::addColumn<QString>("part");

    // The part covers nights 3 and 4 of the four-night stay. A list is used only while its mean
    // rounds to the stored price: [1,2,3,4] has the mean 2.50. Where it does not, as with 13.70
    // over that list, each night takes the price itself. The same holds for nights the list does
    // not reach: [1.00,2.00] leaves nights 3 and 4 at 1.50.
    QTest::newRow("nightly prices") << "2.50" << "[1.00,2.00,3.00,4.00]" << "[3.00,4.00]";
    // A price is stored as the mean of its nightly prices rounded to money:
    // the nights stay apart, down or up.
    QTest::newRow("mean rounded down") << "10.00" << "[10.00,10.00,10.01,10.00]" << "[10.01,10.00]";
    QTest::newRow("mean rounded up") << "10.01" << "[10.01,10.01,10.00,10.01]" << "[10.00,10.01]";
    // Nights a shorter stay cut off stay at the end of the list.
    QTest::newRow("nights cut off after the stay") << "2.50" << "[1.00,2.00,3.00,4.00,9.00]" << "[3.00,4.00]";
    QTest::newRow("list shorter than the stay") << "1.50" << "[1.00,2.00]" << "[1.50,1.50]";
    // A price typed for the whole stay is each night's, also over nightly
    // prices it replaced: the part must not fall back to the tables.
    QTest::newRow("price for the whole stay") << "13.70" << "" << "[13.70,13.70]";
    QTest::newRow("price typed over nightly prices") << "13.70" << "[1.00,2.00,3.00,4.00]"
                                                     << "[13.70,13.70]";
    // No price and no list leave the part with an empty list.
    QTest::newRow("no agreed price") << "" << "" << "[]";
}

// A person taken into a part of the stay (nights 3 and 4 of 4) keeps the
// agreed prices of the part's nights; a person without agreed prices gets
// none. With agreed prices, both parts priced cost what the stay did.
void tst_prices::personTakesThePricesOfItsNights()
{
    QFETCH(QString, price);
    QFETCH(QString, nights);
    QFETCH(QString, part);
    // The source stays const: takePerson reads its index 0 and writes index 0 of taken, and it
    // copies the bed as well.
    const clDict record = pricedStay(1, 4, price, nights);
    clDict taken = clResFixture::newRecord(0, 3, 2);
    clNightPrices::takePerson(record, 0, taken, 0);
    QCOMPARE(taken.value("pricePerNight0").toString(), part);
    QCOMPARE(taken.value("id_bett0").toInt(), 101);

    // The sum check needs agreed prices, which the row without a price lacks.
    if (price.isEmpty())
        return;
    // Taking the same person into nights 1 and 2 gives the other part. Priced separately, the two
    // sums, added and rounded, must equal the whole stay's sum; for example 1.00 + 2.00 and 3.00 +
    // 4.00 give 10.00.
    clDict before = clResFixture::newRecord(0, 1, 2);
    clNightPrices::takePerson(record, 0, before, 0);
    db()->CalcReservationPrices(before, 0);
    db()->CalcReservationPrices(taken, 0);
    QCOMPARE(clDecimalString::roundDefault(
                 clDecimalString::add(clDB::SumPersonPrices(before), clDB::SumPersonPrices(taken))),
             clDB::SumPersonPrices(record));
}

// Joined stays (days 1-2 and 3-4, the latter with nightly prices) give each
// night of the joined stay the price agreed for it where it was; a night
// neither held stays without a price, for the tables.
void tst_prices::joinedStayKeepsEachNightsPrice_data()
{
    QTest::addColumn<QString>("firstPrice");
    QTest::addColumn<QString>("firstNights");
    QTest::addColumn<QString>("joined");

    QTest::newRow("both with nightly prices") << "11.50" << "[11.00,12.00]" << "[11.00,12.00,31.00,32.00,]";
    QTest::newRow("nightly prices with a rounded mean") << "11.51" << "[11.00,12.01]"
                                                        << "[11.00,12.01,31.00,32.00,]";
    QTest::newRow("one with a price for the whole stay") << "13.70" << "" << "[13.70,13.70,31.00,32.00,]";
    QTest::newRow("one typed over its nightly prices") << "13.70" << "[11.00,12.00]"
                                                       << "[13.70,13.70,31.00,32.00,]";
}

void tst_prices::joinedStayKeepsEachNightsPrice()
{
    QFETCH(QString, firstPrice);
    QFETCH(QString, firstNights);
    QFETCH(QString, joined);
    // Five nights from day 1: the two stays fill nights 1 to 4 and leave night 5 empty, hence the
    // trailing comma in each expected list. The person index is passed as the string "0".
    clDict target = clResFixture::newRecord(0, 1, 5);
    clNightPrices::join(target, {pricedStay(1, 2, firstPrice, firstNights), pricedStay(3, 2, "31.50", "[31.00,32.00]")},
                        "0");
    QCOMPARE(target.value("pricePerNight0").toString(), joined);
}

void tst_prices::totals()
{
    // Two persons in the dorm for three nights around the change of price
    // group: 30.00, 30.00, 31.00 each.
    clDict record = clResFixture::newRecord(0, 14, 3);
    clResFixture::addPerson(record, 0, 101, 10);
    clResFixture::addPerson(record, 1, 102, 10);
    record.insert("person_id0", 1);
    record.insert("person_id1", 2);
    db()->CalcReservationPrices(record, 0);
    // The list comes from the tables, and preis1 holds the rounded mean for person 1.
    QCOMPARE(record.value("pricePerNight0").toString(), QString("[30.00,30.00,31.00]"));
    QCOMPARE(record.value("preis1").toString(), QString("30.33"));
    // The stay costs the sum of its nights, 2 x 91.00, not six times their
    // mean rounded to cents (181.98).
    QCOMPARE(db()->CalcGrossPrice(record), QString("182.00"));
    // preisBrutto0 stays the per-night mean, while the gross total is summed night by night.
    QCOMPARE(record.value("preisBrutto0").toString(), QString("30.33"));
    QCOMPARE(clDB::SumPersonPrices(record), QString("182.00"));

    // A person waiting in conflict is priced by the bed it asked for.
    record.insert("id_bett1", 0);
    record.insert("konflikt1", 102);
    record.insert("pricePerNight1", QString());
    QCOMPARE(db()->CalcGrossPrice(record), QString("182.00"));
    // Without its nightly prices the price counts for every night.
    QCOMPARE(clDB::SumPersonPrices(record), QString("181.99"));
    // With the price counted for each night, person 1 gives 3 x 30.33 = 90.99, and 91.00 + 90.99 =
    // 181.99. Recalculating then fills the list again from the conflict bed.
    db()->CalcReservationPrices(record, 0);
    QCOMPARE(record.value("pricePerNight1").toString(), QString("[30.00,30.00,31.00]"));
}

void tst_prices::roomOccupancy_data()
{
    QTest::addColumn<QList<int>>("beds");
    QTest::addColumn<QList<int>>("genders");
    QTest::addColumn<int>("occupancy");

    // A negative bed in a row marks a conflict entry: the person gets bed 0 and konflikt set to
    // the positive number. Three persons give occupancy 0, while four give 3 or 4 depending on the
    // gender values of the row.
    QTest::newRow("three of four beds") << QList<int>{201, 202, 203} << QList<int>{1, 1, 1} << 0;
    QTest::newRow("four with an empty bed") << QList<int>{201, 202, 203, 204} << QList<int>{1, 1, 1, 3} << 3;
    QTest::newRow("mattress does not count") << QList<int>{201, 202, 203, 204} << QList<int>{0, 1, 1, 0} << 4;
    QTest::newRow("conflict counts its bed's room") << QList<int>{201, 202, 203, -204} << QList<int>{1, 1, 1, 1} << 4;
}

void tst_prices::roomOccupancy()
{
    QFETCH(QList<int>, beds);
    QFETCH(QList<int>, genders);
    QFETCH(int, occupancy);

    clDict record = clResFixture::newRecord(0, 1, 2);
    for (int i = 0; i < beds.size(); ++i) {
        // qMax turns the negative conflict marker into bed 0.
        clResFixture::addPerson(record, i, qMax(0, beds[i]), 20);
        record.insert("geschlecht" + QString::number(i), genders[i]);
        if (beds[i] < 0)
            record.insert("konflikt" + QString::number(i), -beds[i]);
    }
    // CountRoomOccupancy fills the three maps, keyed by room id as text, and PersonRoomOccupancy
    // then reads them for a single person index.
    QMap<QString, int> regularBeds, persons, allEntries;
    db()->CountRoomOccupancy(record, regularBeds, persons, allEntries);
    QCOMPARE(regularBeds.value("20"), 4);
    QCOMPARE(allEntries.value("20"), beds.size());
    QCOMPARE(clDB::PersonRoomOccupancy(record, "0", regularBeds, persons, allEntries), occupancy);
    // An index with no person in the record gives 0.
    QCOMPARE(clDB::PersonRoomOccupancy(record, "9", regularBeds, persons, allEntries), 0);
}

void tst_prices::setPersonBed()
{
    clDict record;
    // Bed 202 sets room 20 and gender 2 for index 0. Bed 999, which the tables lack, leaves both
    // at 0. For bed 301 the age category is stored as -1 and preis1 as 0.
    db()->SetPersonBed(record, 0, 202, 500, -1, 1, 0);
    QCOMPARE(record.value("geschlecht0").toInt(), 2);
    QCOMPARE(record.value("id_zimmer0").toInt(), 20);
    QCOMPARE(record.value("id_alterskat0").toInt(), 1);
    db()->SetPersonBed(record, 1, 301, 0, 3, 1, 0);
    QCOMPARE(record.value("id_alterskat1").toInt(), -1);
    QCOMPARE(record.value("preis1"), QVariant(0));
    db()->SetPersonBed(record, 2, 999, 0, -1, 1, 0);
    QCOMPARE(record.value("geschlecht2").toInt(), 0);
    QCOMPARE(record.value("id_zimmer2").toInt(), 0);
}

QTEST_MAIN(tst_prices)
#include "tst_prices.moc"
