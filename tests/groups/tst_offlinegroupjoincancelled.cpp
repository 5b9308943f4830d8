/*
 * Replays an offline session in which a reservation the server already knows joins a group whose
 * head was made offline, then cancels the whole group or the member alone. One station, built once
 * and prepared per row, supplies the replica database, the server, the offline switch and fault
 * injection. Each row uses its own arrival day, so that day's server rows are only this row's head
 * and member. Optionally one cancellation endpoint fails during the first reconnect, and a second
 * reconnect must empty the queue.
 */
#include "clDB.h"
#include "clReplayStation.h"
#include "FaultInjector.h"
#include "clRemoteDB.h"

#include <QtTest>

#include <memory>

// Offline, a reservation the server knows joins a group whose head was made
// offline, and the group (or the member alone) is cancelled: after the
// replay the server holds them cancelled, the member in the head's group as
// the desk left it.
class tst_offlinegroupjoincancelled : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cancelledMemberStaysInTheGroupItJoined_data();
    void cancelledMemberStaysInTheGroupItJoined();

private:
    // Valid only between initTestCase and cleanupTestCase; m_station is null outside them.
    clDB *db() const { return m_station->db(); }

    std::unique_ptr<clReplayStation> m_station;
};

void tst_offlinegroupjoincancelled::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
}

void tst_offlinegroupjoincancelled::cleanupTestCase()
{
    m_station.reset();
}

void tst_offlinegroupjoincancelled::cancelledMemberStaysInTheGroupItJoined_data()
{
    QTest::addColumn<bool>("wholeGroup");
    // Rows expected with status 5 on the arrival day: 2 when the group is cancelled, 1 when only
    // the member is.
    QTest::addColumn<int>("cancelled");
    QTest::addColumn<int>("dayOffset");
    // Endpoint whose sends fail during the first reconnect; empty for no fault.
    QTest::addColumn<QString>("failingOnce");
    QTest::newRow("group cancelled") << true << 2 << 500 << QString();
    QTest::newRow("member cancelled alone") << false << 1 << 510 << QString();
    QTest::newRow("group cancelled, the replay stopped after the head") << true << 2 << 520
                                                                         << "stornogroupreservation.php";
    QTest::newRow("member cancelled alone, the replay stopped after its payments") << false << 1 << 530
                                                                                   << "stornoreservation.php";
}

void tst_offlinegroupjoincancelled::cancelledMemberStaysInTheGroupItJoined()
{
    QFETCH(bool, wholeGroup);
    QFETCH(int, cancelled);
    QFETCH(int, dayOffset);
    QFETCH(QString, failingOnce);
    QVERIFY(m_station->prepareTest());
    clReservationDict record = m_station->newRecord(1, 1, dayOffset, 2);
    const int member = db()->UpdateReservation(record, 0);
    // A positive number means the member was saved online, so the server knows it before the
    // break.
    QVERIFY(member > 0);
    m_station->applyServerChanges();
    m_station->goOffline("internet down");
    record = m_station->newRecord(0, 1, dayOffset, 2);
    const int head = db()->UpdateReservation(record, 0);
    // Offline saves get a local number below -1.
    QVERIFY(head < -1);
    // The head joins first, becoming its own head, so both name the head's local reservation_id.
    for (int joining : {head, member}) {
        clReservationDict joined = db()->GetReservation(joining);
        joined.insert("id_parent", db()->GetReservation(head).value("reservation_id"));
        QCOMPARE(db()->UpdateReservation(joined, 0), joining);
    }
    if (wholeGroup)
        QVERIFY(db()->StornoGroupReservation(head, "group called off"));
    else
        QVERIFY(db()->StornoReservation(member, "guest called off",
                                        db()->GetReservation(member).value("last_update").toString()));
    if (!failingOnce.isEmpty()) {
        // The server fails the cancellation's send: the replay stops there,
        // and the next reconnection sends the rest.
        server::FaultInjector::Fault failing;
        failing.kind = server::FaultInjector::Kind::ServerFailure;
        // Up to ten failing sends, so the first reconnect cannot get past this endpoint.
        failing.times = 10;
        failing.endpoint = failingOnce;
        m_station->faults().add(failing);
        QVERIFY(!m_station->reconnect());
        m_station->faults().clear();
        QVERIFY(!m_station->queueRows().isEmpty());
        // A failed reconnect may leave the remote online; going offline again makes the next
        // reconnect replay what is left.
        if (m_station->remote()->IsOnline(0))
            m_station->goOffline("internet down");
    }
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());

    const QVariantList day = {m_station->firstDay().addDays(dayOffset).toString("yyyyMMdd")};
    // The only other row of that day is the head, so this is the reservation_id the server gave
    // it.
    const int headId =
        m_station->serverValue("SELECT reservation_id FROM treservation WHERE ankunft=? AND res_nr<>?",
                               {day.first(), member})
            .toInt();
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE ankunft=? AND status=5", day).toInt(),
             cancelled);
    // The member must name the head's server number, not its local one.
    QCOMPARE(m_station->serverValue("SELECT id_parent FROM treservation WHERE res_nr=?", {member}).toInt(), headId);
}

QTEST_MAIN(tst_offlinegroupjoincancelled)
#include "tst_offlinegroupjoincancelled.moc"
