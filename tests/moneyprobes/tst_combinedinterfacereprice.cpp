#include "clDB.h"
#include "clInterfacePayment.h"
#include "clReplayStation.h"
#include "clReservationCombine.h"
#include "clStayPricing.h"
#include "sqlText.h"

#include <QtTest>

// Two persons booked through the booking interface for two nights, which
// paid 85.20 for them (21.30 a person and night); a third person on the
// same dates, priced from the tables, combined into that stay. The group's
// "Recalculate all prices" reprices the combined stay as it reprices every
// member: the interface paid for its own two persons only, so the stay
// still costs its 85.20 and the third person's nights from the tables,
// also when her own stay was paid by an interface of its own, whose
// payment stays with it, or when she is the part a split took out of
// another stay an interface paid for two, which keeps that payment.
class tst_combinedinterfacereprice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void joinedPersonKeepsTheTablesAfterRepricing_data();
    void joinedPersonKeepsTheTablesAfterRepricing();

private:
    clDB *db() const { return m_station->db(); }

    std::unique_ptr<clReplayStation> m_station;
};

void tst_combinedinterfacereprice::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
}

void tst_combinedinterfacereprice::cleanupTestCase()
{
    m_station.reset();
}

void tst_combinedinterfacereprice::joinedPersonKeepsTheTablesAfterRepricing_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("otherPaid"); // the other stay booked and paid through an interface
    QTest::addColumn<bool>("paidInItsSplit"); // ... and split: the payment stays with the other part
    QTest::newRow("the other from the tables") << 300 << false << false;
    QTest::newRow("the other paid by its own interface") << 303 << true << false;
#ifdef SPLIT_PART_PROBE
    QTest::newRow("the other split from a stay its interface paid") << 306 << true << true;
#endif
}

void tst_combinedinterfacereprice::joinedPersonKeepsTheTablesAfterRepricing()
{
    QFETCH(int, day);
    QFETCH(bool, otherPaid);
    QFETCH(bool, paidInItsSplit);
    const QDate arrival = m_station->firstDay().addDays(day);
    clDict paid = m_station->newRecord(3, 2, day, 2);
    for (const QString n : {"0", "1"}) {
        paid.insert("preis" + n, "21.30");
        paid.insert("pricePerNight" + n, "[21.30,21.30]");
    }
    clDict tables = m_station->newRecord(5, 1, day, 2);
    db()->CalcReservationPrices(tables, 0);
    double expected = 85.20;
    for (int night = 0; night < 2; ++night) {
        const QString table = m_station->serverTablePrice(tables.value("id_bett0").toInt(), arrival.addDays(night));
        QVERIFY2(!table.isEmpty() && table.toDouble() != 21.30, qPrintable(table));
        expected += table.toDouble();
    }
    const int paidNr = db()->UpdateReservation(paid, 0);
    const int tablesNr = db()->UpdateReservation(tables, 0);
    QVERIFY(paidNr > 0 && tablesNr > 0);
    const QVariant paidId = db()->GetReservation(paidNr).value("reservation_id");
    QVERIFY(m_station->bookedByInterface(paidNr, "{\"zahlungsart\":1,\"dauer\":2,\"netto\":\"85.20\","
                                                 "\"kommProzent\":15,\"kommBetrag\":\"12.78\"}"));
    if (otherPaid)
        QVERIFY(m_station->bookedByInterface(tablesNr, "{\"zahlungsart\":1,\"dauer\":2,\"netto\":\"40.00\","
                                                       "\"kommProzent\":15,\"kommBetrag\":\"6.00\"}"));
    // Her part of a stay of two the interface paid, as the split left it:
    // marked as one of two, the payment with the part she was taken from.
    const QString ofHers = " WHERE id_reservation=(SELECT reservation_id FROM treservation WHERE res_nr=?)";
    for (const QString &sql : {"UPDATE tresfeldwert SET wert='2'" + ofHers + " AND id_resfeldtyp=17",
                               "DELETE FROM tresfeldwert" + ofHers + " AND id_resfeldtyp=4"})
        QVERIFY(!paidInItsSplit || (m_station->serverExec(sql, {tablesNr}) && db()->ExecSQL(sql, {tablesNr})));
    clReservationCombine combine(*db());
    QCOMPARE(combine.combine(db()->GetReservation(paidNr), db()->GetReservation(tablesNr)),
             clReservationCombine::Combined);
    QCOMPARE(combine.keptNumber(), paidNr);
    const QString netSql = "SELECT printf('%.2f', netto) FROM treservation WHERE res_nr=?";
    QCOMPARE(m_station->serverValue(netSql, {paidNr}).toString(), QString::number(expected, 'f', 2));

    clReservationDict record = db()->GetReservation(paidNr);
    QCOMPARE(clStayPricing::reprice(record, clInterfacePayment::storedText(paidId), arrival, 2, 0),
             clStayPricing::Priced);
    QVERIFY(db()->UpdateReservation(record, 0) > 0);
    QCOMPARE(m_station->serverValue(netSql, {paidNr}).toString(), QString::number(expected, 'f', 2));
}

QTEST_MAIN(tst_combinedinterfacereprice)
#include "tst_combinedinterfacereprice.moc"
