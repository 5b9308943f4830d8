#include "clDB.h"
#include "clDecimalString.h"
#include "clInterfacePayment.h"
#include "clReplayStation.h"
#include "clReservationCombine.h"
#include "clSplitParts.h"
#include "clStayPricing.h"
#include "clTestProbes.h"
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
// another stay an interface paid for two, which keeps that payment. Taken
// back into the stay it was split from, the part shares its payment again.
class tst_combinedinterfacereprice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void joinedPersonKeepsTheTablesAfterRepricing_data();
    void joinedPersonKeepsTheTablesAfterRepricing();
    void splitPartSharesOnlyItsOwnPayment_data();
    void splitPartSharesOnlyItsOwnPayment();

private:
    clDB *db() const { return m_station->db(); }
    // The stay repriced for its two nights as the group's "Recalculate all
    // prices" does, saved; its net as the server stored it.
    QString repricedNet(int resNr, const QDate &arrival);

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
    if (clTestProbes::on("SPLIT_PART")) {
        QTest::newRow("the other split from a stay its interface paid") << 306 << true << true;
    }
}

void tst_combinedinterfacereprice::joinedPersonKeepsTheTablesAfterRepricing()
{
    QFETCH(int, day);
    QFETCH(bool, otherPaid);
    QFETCH(bool, paidInItsSplit);
    const QDate arrival = m_station->firstDay().addDays(day);
    const int paidNr = m_station->interfacePaidPair(3, day);
    QVERIFY(paidNr > 0);
    clDict tables = m_station->newRecord(5, 1, day, 2);
    db()->CalcReservationPrices(tables, 0);
    double expected = 85.20;
    for (int night = 0; night < 2; ++night) {
        const QString table = m_station->serverTablePrice(tables.value("id_bett0").toInt(), arrival.addDays(night));
        QVERIFY2(!table.isEmpty() && table.toDouble() != 21.30, qPrintable(table));
        expected += table.toDouble();
    }
    const int tablesNr = db()->UpdateReservation(tables, 0);
    QVERIFY(tablesNr > 0);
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
    QCOMPARE(repricedNet(paidNr, arrival), QString::number(expected, 'f', 2));
}

void tst_combinedinterfacereprice::splitPartSharesOnlyItsOwnPayment_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("takenBack"); // else combined into another stay the interface paid
    QTest::newRow("split taken back") << 310 << true;
    QTest::newRow("split part combined into another paid stay") << 313 << false;
}

// A stay of two the interface paid, split by persons: the part taken back
// shares the payment again; combined into another stay the interface paid
// for two, the person of the part pays the tables there.
void tst_combinedinterfacereprice::splitPartSharesOnlyItsOwnPayment()
{
    QFETCH(int, day);
    QFETCH(bool, takenBack);
    const QDate arrival = m_station->firstDay().addDays(day);
    const int splitNr = m_station->interfacePaidPair(5, day);
    QVERIFY(splitNr > 0);
    QList<clReservationDict> parts;
    QCOMPARE(clSplitParts::build(db()->GetReservation(splitNr), clSplitParts::ByPersons, QDate(), parts),
             clSplitParts::Accepted);
    QCOMPARE(parts.size(), 2);
    QVERIFY(db()->UpdateReservation(parts[0], 0) > 0);
    const int partNr = db()->UpdateReservation(parts[1], 0);
    QVERIFY(partNr > 0);
    const int keptNr = takenBack ? splitNr : m_station->interfacePaidPair(3, day);
    QVERIFY(keptNr > 0);
    QString expected = QStringLiteral("85.20");
    if (!takenBack) {
        const int herBed = db()->GetReservation(partNr).value("id_bett0").toInt();
        for (int night = 0; night < 2; ++night)
            expected = clDecimalString::add(expected, m_station->serverTablePrice(herBed, arrival.addDays(night)));
    }

    clReservationCombine combine(*db());
    QCOMPARE(combine.combine(db()->GetReservation(keptNr), db()->GetReservation(partNr)),
             clReservationCombine::Combined);
    QCOMPARE(combine.keptNumber(), keptNr);
    QCOMPARE(repricedNet(keptNr, arrival), clDecimalString::roundDefault(expected));
}

QString tst_combinedinterfacereprice::repricedNet(int resNr, const QDate &arrival)
{
    clReservationDict record = db()->GetReservation(resNr);
    const QString payment = clInterfacePayment::storedText(record.value("reservation_id"));
    if (clStayPricing::reprice(record, payment, arrival, 2, 0) != clStayPricing::Priced
        || db()->UpdateReservation(record, 0) <= 0)
        return QString();
    return m_station->serverValue("SELECT printf('%.2f', netto) FROM treservation WHERE res_nr=?", {resNr}).toString();
}

QTEST_MAIN(tst_combinedinterfacereprice)
#include "tst_combinedinterfacereprice.moc"
