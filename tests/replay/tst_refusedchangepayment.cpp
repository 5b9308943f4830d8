#include "clDB.h"
#include "clOfflineConflict.h"
#include "clReplayStation.h"

#include <QDate>
#include <QtTest>

#include <algorithm>
#include <memory>

// Money taken offline is booked when the station is back online, also when
// the server refuses the rest of the change it was saved with: the payment
// is a fact, the refused part is listed with the server's reason.
class tst_refusedchangepayment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void paymentOfRefusedChangeIsBooked_data();
    void paymentOfRefusedChangeIsBooked();

private:
    clDB *db() const { return m_station->db(); }

    std::unique_ptr<clReplayStation> m_station;
};

void tst_refusedchangepayment::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
}

void tst_refusedchangepayment::cleanupTestCase()
{
    m_station.reset();
}

void tst_refusedchangepayment::paymentOfRefusedChangeIsBooked_data()
{
    QTest::addColumn<int>("round");
    QTest::addColumn<bool>("otherRemark");

    QTest::newRow("nobody else changed it") << 1 << false;
    QTest::newRow("another desk changed the remark meanwhile") << 2 << true;
}

// One guest for five nights. Offline, the desk takes 15.00 in cash and
// lengthens the stay by a night the server's calendar no longer holds
// (maybe another desk changed the remark meanwhile). Back online the server
// refuses the longer stay: it is listed with the reason, and the 15.00 is
// booked on the reservation once.
void tst_refusedchangepayment::paymentOfRefusedChangeIsBooked()
{
    QFETCH(int, round);
    QFETCH(bool, otherRemark);
    QVERIFY(m_station->prepareTest());
    db()->ExecSQL("DELETE FROM ltconflict");

    clDict record = m_station->newRecord(0, 1, 10 * round, 5);
    record.insert("bemerkung", "booked online");
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    m_station->applyServerChanges();
    if (otherRemark) {
        clDict theirs = db()->GetReservation(resNr);
        theirs.insert("bemerkung", "changed at desk2");
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    }

    m_station->goOffline("internet down");
    clDict mine = m_station->withPayment(db()->GetReservation(resNr), "15.00", "paid offline");
    const QDate arrival = QDate::fromString(mine.value("ankunft").toString(), "yyyyMMdd");
    mine.insert("dauer", 6);
    mine.insert("abreise", arrival.addDays(6).toString("yyyyMMdd"));
    clDB::MarkPaid(mine);
    QCOMPARE(db()->UpdateReservation(mine, 0), resNr);
    QVERIFY(m_station->dropCalendarNight(arrival.addDays(5)));

    const bool online = m_station->reconnect();
    QVERIFY(m_station->restoreCalendarNight());
    QVERIFY(online);
    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(m_station->serverValue("SELECT dauer FROM treservation WHERE res_nr=?", {resNr}).toInt(), 5);
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QVERIFY(std::any_of(listed.cbegin(), listed.cend(), [&](const clOfflineConflict &entry) {
        return entry.number == resNr && entry.explanation().contains("outside the calendar");
    }));
    QCOMPARE(m_station
                 ->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation ON id_reservation=reservation_id"
                               " WHERE res_nr=? AND text='paid offline' AND CAST(betrag AS REAL)=15",
                               {resNr})
                 .toInt(),
             1);
}

QTEST_MAIN(tst_refusedchangepayment)
#include "tst_refusedchangepayment.moc"
