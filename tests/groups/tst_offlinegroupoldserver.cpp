#include "clDB.h"
#include "clOfflineConflict.h"
#include "clReplayStation.h"

#include "FaultInjector.h"

#include <QtTest>

#include <memory>

// A server of an older kind answers a saved reservation with its res_nr
// only, not its reservation_id. A group whose head was made offline is
// replayed to it: its members must never name a number the server gave no
// reservation of theirs (every station's first head made offline has the
// same local number), so no two groups meet in one on the server, and a
// member that goes in no group is listed for the desk.
class tst_offlinegroupoldserver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void membersNameNoLocalNumber_data();
    void membersNameNoLocalNumber();

private:
    clDB *db() const { return m_station->db(); }
    int groupMadeOffline(int dayOffset, bool bedTakenMeanwhile);

    std::unique_ptr<clReplayStation> m_station;
};

void tst_offlinegroupoldserver::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
}

void tst_offlinegroupoldserver::cleanupTestCase()
{
    m_station.reset();
}

// A known reservation joins a head made offline; with bedTakenMeanwhile
// another desk books the head's bed before the replay, so that the server
// keeps the head in conflict. The member's number; 0 when a step failed.
int tst_offlinegroupoldserver::groupMadeOffline(int dayOffset, bool bedTakenMeanwhile)
{
    clReservationDict record = m_station->newRecord(1, 1, dayOffset, 2);
    const int member = db()->UpdateReservation(record, 0);
    m_station->applyServerChanges();
    m_station->goOffline("internet down");
    record = m_station->newRecord(0, 1, dayOffset, 2);
    const int head = db()->UpdateReservation(record, 0);
    for (int joining : {head, member}) {
        clReservationDict joined = db()->GetReservation(joining);
        joined.insert("id_parent", db()->GetReservation(head).value("reservation_id"));
        if (db()->UpdateReservation(joined, 0) != joining)
            return 0;
    }
    if (bedTakenMeanwhile
        && !clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php",
                                                        m_station->newRecord(0, 1, dayOffset, 2))))
        return 0;
    m_station->faults().omitReservationId(true);
    if (!m_station->reconnect())
        return 0;
    m_station->faults().omitReservationId(false);
    m_station->applyServerChanges();
    return member;
}

void tst_offlinegroupoldserver::membersNameNoLocalNumber_data()
{
    QTest::addColumn<bool>("bedTakenMeanwhile");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("head stored") << false << 400;
    QTest::newRow("head stored in conflict") << true << 420;
}

void tst_offlinegroupoldserver::membersNameNoLocalNumber()
{
    QFETCH(bool, bedTakenMeanwhile);
    QFETCH(int, dayOffset);
    QVERIFY(m_station->prepareTest());
    // Two groups made offline one after the other, each head under the
    // first local number.
    const int first = groupMadeOffline(dayOffset, bedTakenMeanwhile);
    QVERIFY(first > 0);
    const int second = groupMadeOffline(dayOffset + 10, bedTakenMeanwhile);
    QVERIFY(second > 0);
    for (int member : {first, second}) {
        const int parent =
            m_station->serverValue("SELECT id_parent FROM treservation WHERE res_nr=?", {member}).toInt();
        QVERIFY2(parent == 0
                     || m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE reservation_id=?", {parent})
                             .toInt()
                         == 1,
                 qPrintable(QString("member %1 names %2").arg(member).arg(parent)));
        // A member stored in no group is listed once for the desk, by its number.
        QStringList told;
        for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
            if (entry.kind == clOfflineConflict::Ungrouped && entry.number == member)
                told << entry.explanation();
        }
        QCOMPARE(told.size(), parent == 0 ? 1 : 0);
        if (parent == 0)
            QVERIFY2(told.first().contains(QString::number(member)), qPrintable(told.first()));
    }
}

QTEST_MAIN(tst_offlinegroupoldserver)
#include "tst_offlinegroupoldserver.moc"
