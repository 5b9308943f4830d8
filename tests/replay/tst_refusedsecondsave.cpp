#include "clDB.h"
#include "clOfflineConflict.h"
#include "clReplayStation.h"

#include "FaultInjector.h"

#include <QtTest>

#include <memory>

// Offline, a reservation is made with a deposit; the server stores it but
// its answer is lost. Still offline, a second guest joins, and the server
// refuses that save. The desk's conflict list names the reservation the
// server holds and tells that the change was refused, never that the
// reservation was not saved and should be booked again (booked again, the
// guest and her deposit would stand twice).
class tst_refusedsecondsave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusedChangeNamesTheStoredReservation();

private:
    std::unique_ptr<clReplayStation> m_station;
};

void tst_refusedsecondsave::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
}

void tst_refusedsecondsave::cleanupTestCase()
{
    m_station.reset();
}

void tst_refusedsecondsave::refusedChangeNamesTheStoredReservation()
{
    clDB *db = m_station->db();
    QVERIFY(m_station->prepareTest());
    m_station->goOffline("internet down");
    clReservationDict record = m_station->withPayment(m_station->newRecord(0, 1, 360, 2), "10.00", "deposit");
    const int made = db->UpdateReservation(record, 0);
    QVERIFY(made < -1);
    m_station->loseAnswer("updatereservation.php");
    QVERIFY(!m_station->reconnect());
    m_station->goOffline("internet down");
    record = db->GetReservation(made);
    db->SetPersonBed(record, 1, m_station->beds().at(1), 0, -1, 1, 0);
    record.insert("preis1", "20.00");
    QCOMPARE(db->UpdateReservation(record, 0), made);
    m_station->faults().refuse("no such rate", 1, "updatereservation.php");
    QVERIFY(m_station->reconnect());

    const QString day = record.value("ankunft").toString();
    const int stored = m_station->serverValue("SELECT res_nr FROM treservation WHERE ankunft=?", {day}).toInt();
    QVERIFY(stored > 0);
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().number, stored);
    // Refused tells a reservation the server did not save.
    QVERIFY2(listed.first().kind != clOfflineConflict::Refused, qPrintable(listed.first().title()));
}

QTEST_MAIN(tst_refusedsecondsave)
#include "tst_refusedsecondsave.moc"
