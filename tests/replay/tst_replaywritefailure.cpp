#include "clDB.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"

#include <QtTest>

// The server fails to write a change this station queued offline (it
// answers "not stored", as for a full disk or a file another process holds):
// that is no answer to the change, which stays queued and goes with the next
// replay once the server can write again. Money taken at the desk is never
// dropped by a server's failure.
class tst_replaywritefailure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void paymentQueuedOfflineSurvivesAFailedWrite_data();
    void paymentQueuedOfflineSurvivesAFailedWrite();

private:
    clDB *db() const { return m_station->db(); }
    int serverPayments(int resNr, const QString &text);

    std::unique_ptr<clReplayStation> m_station;
    QList<int> m_demo;
};

void tst_replaywritefailure::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
    m_demo = m_station->demoReservations(5);
    QCOMPARE(m_demo.size(), 5);
}

void tst_replaywritefailure::cleanupTestCase()
{
    m_station.reset();
}

int tst_replaywritefailure::serverPayments(int resNr, const QString &text)
{
    return m_station
        ->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation ON id_reservation=reservation_id"
                      " WHERE res_nr=? AND text=? AND betrag='15.00'",
                      {resNr, text})
        .toInt();
}

void tst_replaywritefailure::paymentQueuedOfflineSurvivesAFailedWrite_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("cancelledAfter");
    QTest::newRow("payment") << 1 << false;
    QTest::newRow("payment, then the reservation cancelled") << 2 << true;
}

// 15.00 paid offline on a demo reservation (and the reservation cancelled
// after it). The first replay meets a server that cannot write payments; the
// next, after the server can write again, stores the payment once.
void tst_replaywritefailure::paymentQueuedOfflineSurvivesAFailedWrite()
{
    QFETCH(int, which);
    QFETCH(bool, cancelledAfter);
    QVERIFY(m_station->prepareTest());
    m_station->applyServerChanges();
    const int resNr = m_demo.at(which);
    const QString text = QStringLiteral("cash at the desk %1").arg(which);
    m_station->goOffline("test");
    clDict paid = m_station->withPayment(db()->GetReservation(resNr), "15.00", text);
    QCOMPARE(db()->UpdateReservation(paid, 0), resNr);
    if (cancelledAfter)
        QVERIFY(db()->StornoReservation(resNr, "guest called", db()->GetReservation(resNr).value("last_update").toString()));
    QVERIFY(m_station->serverExec("CREATE TRIGGER cannot_write BEFORE INSERT ON tzahlung"
                                  " BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    m_station->reconnect();
    QVERIFY(m_station->serverExec("DROP TRIGGER cannot_write"));
    QCOMPARE(serverPayments(resNr, text), 0);

    if (m_station->remote()->IsOnline(0))
        m_station->goOffline("test");
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(serverPayments(resNr, text), 1);
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tzahlung WHERE text=?", {text}).toInt(), 1);
}

QTEST_MAIN(tst_replaywritefailure)
#include "tst_replaywritefailure.moc"
