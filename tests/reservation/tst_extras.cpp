/*
 * Qt Test case for the editor's extras table model and for the default quantity of an extra.
 * ZusatzleistungenModel is loaded from a record's numbered extras keys under
 * QAbstractItemModelTester, which checks the model's consistency as it is used.
 * SetZusatzStandardModel::defaultQuantity is called on a record built by stay(). The extra's type
 * and base quantity come from the record, and the rules come from the tzusatzleistung row inserted
 * in each test. Each test opens a fresh house-only database and drops it in cleanup.
 */
#include "SetZusatzStandardModel.h"
#include "ZusatzleistungenModel.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clResFixture.h"
#include "clTestDB.h"
#include "moCommon.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

// The extras table of the editor and the default quantities of extras.
class tst_extras : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsAndTotal();
    void tickAndQuantityAreReported();
    void defaultQuantity_data();
    void defaultQuantity();
    void priceSumOfTheStaysIsExact_data();
    void priceSumOfTheStaysIsExact();

private:
    static clDict stay(int nights);

    std::unique_ptr<clTestDB> m_test;
};

void tst_extras::init()
{
    m_test = clResFixture::openHouse(clResFixture::HouseOnly);
    QVERIFY(m_test->isOpen());
}

void tst_extras::cleanup()
{
    m_test.reset();
}

// Two persons in room 10 (age groups 1 and 2, 30.00 and 15.00) and an empty
// bed of age group 1 at 10.00 in room 30, with one extra (id 1) to price.
clDict tst_extras::stay(int nights)
{
    return {{"dauer", nights}, {"id_agent", 4},
            {"id_alterskat0", 1}, {"id_zimmer0", 10}, {"geschlecht0", 0}, {"preis0", "30.00"},
            {"id_alterskat1", 2}, {"id_zimmer1", 10}, {"geschlecht1", 1}, {"preis1", "15.00"},
            {"id_alterskat2", 1}, {"id_zimmer2", 30}, {"geschlecht2", 3}, {"preis2", "10.00"},
            {"zusatzleistung_id0", 1}};
}

void tst_extras::rowsAndTotal()
{
    ZusatzleistungenModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy loaded(&model, &ZusatzleistungenModel::signalZusatzleistungenLoaded);
    // Suffixes 0 to 2 load, but 4 follows a gap at 3 and is not read, so the model has three rows.
    // Row 2 has no name.
    model.loadExtras({{"zusatzleistung_id0", 1}, {"z_bezeichnung0", "Fruehstueck"}, {"z_anzahl0", "3"},
                      {"z_preis0", "4.5"},
                      {"zusatzleistung_id1", 2}, {"z_bezeichnung1", "Handtuch"}, {"z_anzahl1", -1},
                      {"z_preis1", "2.00"},
                      {"zusatzleistung_id2", 3}, {"z_anzahl2", "0.5"}, {"z_preis2", "0.35"},
                      {"zusatzleistung_id4", 5}});
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.data(model.index(0, 0)).toString(), QString("Fruehstueck"));
    // The price 4.5 is shown as "4.50", and the line total is 3 × 4.50 = 13.50.
    QCOMPARE(model.data(model.index(0, 2)).toString(), QString("4.50"));
    QCOMPARE(model.data(model.index(0, 3)).toString(), QString("13.50"));
    QCOMPARE(model.data(model.index(1, 1)).toString(), QString("-1"));
    // A negative quantity shows as unchecked.
    QCOMPARE(model.data(model.index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(model.data(model.index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // 13.50 + 0.175, exact: the editor rounds for the display.
    QCOMPARE(model.total(), QString("13.675"));
    QVERIFY(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);
    QVERIFY(model.flags(model.index(1, 0)) & Qt::ItemIsUserCheckable);
    // Quantity and tick are editable, but the price column is not.
    QVERIFY(!(model.flags(model.index(1, 2)) & Qt::ItemIsEditable));

    // An empty record leaves no rows and a total of "0.00".
    model.loadExtras(clDict());
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.total(), QString("0.00"));
}

void tst_extras::tickAndQuantityAreReported()
{
    ZusatzleistungenModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.loadExtras({{"zusatzleistung_id0", 1}, {"z_anzahl0", "2"}, {"z_preis0", "5.00"}});
    QSignalSpy changed(&model, &ZusatzleistungenModel::signalZusatzleistungenChanged);
    QVERIFY(model.setData(model.index(0, 1), "0", Qt::EditRole));
    // The signal carries the row and the quantity text, and a zero quantity clears the tick.
    QCOMPARE(changed.last(), QVariantList({0, "0"}));
    QCOMPARE(model.data(model.index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(model.setData(model.index(0, 0), int(Qt::Checked), Qt::CheckStateRole));
    // Ticking the row reports its quantity as "0.00".
    QCOMPARE(changed.last(), QVariantList({0, "0.00"}));
    // setData on the price column succeeds but emits no change, so the count stays at 2.
    QVERIFY(model.setData(model.index(0, 2), "9", Qt::EditRole));
    QCOMPARE(changed.count(), 2);
}

void tst_extras::defaultQuantity_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<int>("nights");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("quantity");

    // Worked examples for stay(): per person counts two persons, so base 2 gives 4. Per person and
    // night gives 1 × 2 × 2 = 4. The price sum per night is (30.00 + 15.00 + 10.00) × 2 = 110.00.
    // For one night it is 55.00.
    QTest::newRow("per night, base 0 counts as 1") << 1 << "0" << "" << 3 << false << "3";
    QTest::newRow("per night, limited") << 1 << "1" << "LimitNightsMax=2" << 5 << false << "2";
    QTest::newRow("too short a stay") << 3 << "1" << "MinNights=7" << 5 << false << "0";
    QTest::newRow("too long a stay") << 1 << "1" << "MaxNights=4\r\nx=1=2" << 5 << false << "0";
    QTest::newRow("per person, empty bed not counted") << 2 << "2" << "" << 1 << false << "4";
    QTest::newRow("per person and night") << 3 << "1" << "" << 2 << false << "4";
    // Age group 03 reads as 2 and is not in the stay's groups 1 and 2, so only the age-group-1
    // person counts, giving 1.
    QTest::newRow("age groups 1 and 03") << 2 << "1" << "ConnectedAgecategories=1,03" << 1 << false << "1";
    QTest::newRow("price sum per night, empty bed priced") << 4 << "1" << "" << 2 << false << "110.00";
    QTest::newRow("price sum of category 1 rooms") << 5 << "1" << "ConnectedRoomtypes=1" << 1 << false
                                                   << "55.00";
    QTest::newRow("price sum of category 2 rooms") << 5 << "1" << "ConnectedRoomtypes=2" << 1 << false
                                                   << "0";
    // Only numbers reach the statement: the item reads as category 0, which
    // has no rooms, so no room filter applies.
    QTest::newRow("rooms of a category list read as numbers")
        << 5 << "1" << "ConnectedRoomtypes=2) OR (1=1" << 1 << false << "55";
    QTest::newRow("agent not listed") << 1 << "1" << "ConnectedAgent=3,5" << 2 << false << "0";
    // The agent list "3,04" matches the stay's agent 4, so the per-night quantity is 2 for two
    // nights.
    QTest::newRow("agent listed") << 1 << "1" << "ConnectedAgent=3,04" << 2 << false << "2";
    QTest::newRow("a space before = is no rule") << 1 << "1" << "MaxNights =1" << 2 << false << "2";
    QTest::newRow("no scaling, base") << 0 << "0.5" << "" << 2 << false << "1";
    QTest::newRow("no scaling, stored") << 0 << "0.5" << "" << 2 << true << "0.5";
}

void tst_extras::defaultQuantity()
{
    QFETCH(int, type);
    QFETCH(QString, base);
    QFETCH(QString, rules);
    QFETCH(int, nights);
    QFETCH(bool, stored);
    QFETCH(QString, quantity);
    // The tzusatzleistung row carries the type and the rules, and the record carries the type and
    // base quantity for extra 0.
    QVERIFY(m_test->insert("tzusatzleistung", {{"zusatzleistung_id", 1}, {"bezeichnung", "Extra"},
                                               {"def_type", type}, {"anz_modifier", rules}}));
    clDict record = stay(nights);
    record.insert("z_def_type0", type);
    record.insert("z_def_anz0", base);
    // "0" names the extras key index. The result is compared as a number, so "55" and "55.00" are
    // equal.
    const QString result = SetZusatzStandardModel::defaultQuantity(record, "0", stored);
    QVERIFY2(!result.isEmpty(), "no quantity");
    QCOMPARE(result.toDouble(), quantity.toDouble());
}

// A person whose two nights cost 30.00 and 30.05 stays for 60.05, not for
// its mean 30.03 twice (60.06); with the others (15.00 and the empty bed's
// 10.00 for two nights) the quantity is 110.05. A price typed over the list
// counts for every night.
void tst_extras::priceSumOfTheStaysIsExact_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::newRow("mean of the nightly prices") << "30.03" << "110.05";
    QTest::newRow("price typed over the list") << "31.00" << "112.00";
}

void tst_extras::priceSumOfTheStaysIsExact()
{
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QVERIFY(m_test->insert("tzusatzleistung", {{"zusatzleistung_id", 1}, {"bezeichnung", "Extra"},
                                               {"def_type", 4}, {"anz_modifier", ""}}));
    clDict record = stay(2);
    record.insert("preis0", price);
    // The person's nightly prices as a list. With the typed 31.00, the sum is 31.00 × 2 + 15.00 ×
    // 2 + 10.00 × 2 = 112.00.
    record.insert("pricePerNight0", "[30.00,30.05]");
    record.insert("z_def_type0", 4);
    record.insert("z_def_anz0", "1");
    const QString result = SetZusatzStandardModel::defaultQuantity(record, "0", false);
    // The result must be an amount whose exact difference from the expected value is zero, so
    // trailing zeros don't matter.
    QVERIFY2(clDecimalString::isAmount(result) && clDecimalString::isZero(clDecimalString::subtract(result, quantity)),
             qPrintable(result));
}

QTEST_MAIN(tst_extras)
#include "tst_extras.moc"
