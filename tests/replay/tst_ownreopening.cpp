/*
 * Tests that a reservation this station cancelled online and then booked again offline is not
 * listed as reopened by another station. One clReplayStation, made in initTestCase and shared by
 * the test, books, cancels and applies server changes. It then goes offline to set the status back
 * to 0 and reconnects. The test checks that the queue is empty, that the server holds status 0 and
 * that no conflict entry is ReopenedThere.
 */
#include "clDB.h"
#include "clOfflineConflict.h"
#include "clReplayStation.h"

#include <QtTest>

#include <memory>

// A reservation this station cancelled and then, offline, booked again is
// open by this station's own doing: once the replay stored it, nothing
// tells the desk that another station opened it again.
class tst_ownreopening : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void reopenedOfflineHereIsNoNews();

private:
    clDB *db() const { return m_station->db(); }

    std::unique_ptr<clReplayStation> m_station;
};

void tst_ownreopening::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
}

void tst_ownreopening::cleanupTestCase()
{
    m_station.reset();
}

void tst_ownreopening::reopenedOfflineHereIsNoNews()
{
    QVERIFY(m_station->prepareTest());
    // Clears earlier conflict entries so the final loop judges only what this replay lists.
    db()->ExecSQL("DELETE FROM ltconflict");
    clDict record = m_station->newRecord(0, 2, 6, 3);
    record.insert("bemerkung", "booked online");
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    m_station->applyServerChanges();
    QVERIFY(db()->StornoReservation(resNr, "guest called", db()->GetReservation(resNr).value("last_update").toString()));
    m_station->applyServerChanges();
    // Baseline: before any offline step, the cancellation alone is not noted as a reopening.
    QVERIFY(!clOfflineConflict::noteReopened(*db()));

    m_station->goOffline("internet down");
    clDict again = db()->GetReservation(resNr);
    again.insert("status", 0);
    again.insert("bemerkung", "guest called back, booked again");
    QCOMPARE(db()->UpdateReservation(again, 0), resNr);
    QVERIFY(m_station->reconnect());
    // An empty queue means the replay delivered the offline booking rather than holding it back.
    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 0);

    m_station->applyServerChanges();
    // The return value is ignored here, since the loop below checks every stored entry.
    clOfflineConflict::noteReopened(*db());
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db()))
        QVERIFY2(entry.kind != clOfflineConflict::ReopenedThere, qPrintable(entry.explanation()));
}

QTEST_MAIN(tst_ownreopening)
#include "tst_ownreopening.moc"
