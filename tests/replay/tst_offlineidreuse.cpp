#include "clDB.h"
#include "clOfflineConflict.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"

#include "FaultInjector.h"

#include <QtTest>

#include <memory>

// A reservation made offline takes an id of the range kept for this
// station, the next free one the replica holds. After a replay that left an
// earlier one behind, refused (listed for the desk) or kept for the next
// replay (the server could not write its second save), the next one made
// offline holds its own persons, payments and extras only, on the station
// and on the server, and the earlier one's queued change still arrives.
class tst_offlineidreuse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void nextOneHoldsOnlyItsOwn_data();
    void nextOneHoldsOnlyItsOwn();

private:
    clDB *db() const { return m_station->db(); }
    int localRows(const QString &table, int resNr);
    int serverRows(const QString &table, const QString &arrival);
    void goOffline();

    std::unique_ptr<clReplayStation> m_station;
};

void tst_offlineidreuse::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
}

void tst_offlineidreuse::cleanupTestCase()
{
    m_station.reset();
}

int tst_offlineidreuse::localRows(const QString &table, int resNr)
{
    return db()->QueryValue("SELECT COUNT(*) FROM " + table
                                + " WHERE id_reservation=(SELECT reservation_id FROM treservation WHERE res_nr=?)",
                            {resNr})
        .toInt();
}

int tst_offlineidreuse::serverRows(const QString &table, const QString &arrival)
{
    return m_station
        ->serverValue("SELECT COUNT(*) FROM " + table
                          + " WHERE id_reservation IN (SELECT reservation_id FROM treservation WHERE ankunft=?)",
                      {arrival})
        .toInt();
}

void tst_offlineidreuse::goOffline()
{
    if (m_station->remote()->IsOnline(0))
        m_station->goOffline("internet down");
}

void tst_offlineidreuse::nextOneHoldsOnlyItsOwn_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("secondRefused");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("earlier one refused") << true << false << 300;
    QTest::newRow("earlier one kept for the next replay") << false << false << 340;
    QTest::newRow("earlier one's second save refused, station online") << false << true << 380;
}

void tst_offlineidreuse::nextOneHoldsOnlyItsOwn()
{
    QFETCH(bool, refused);
    QFETCH(bool, secondRefused);
    QFETCH(int, dayOffset);
    QVERIFY(m_station->prepareTest());
    goOffline();
    clReservationDict earlier = m_station->withPayment(m_station->newRecord(0, 1, dayOffset, 2), "10.00", "deposit");
    earlier.insert("zusatzleistung_id0",
                   db()->QueryValue("SELECT zusatzleistung_id FROM tzusatzleistung WHERE kuerzel='BF'"));
    earlier.insert("z_anzahl0", 2);
    const int made = db()->UpdateReservation(earlier, 0);
    QVERIFY(made < -1);
    if (refused) {
        m_station->faults().refuse("no such rate", 1, "updatereservation.php");
        QVERIFY(m_station->reconnect());
    } else {
        // The create is stored, its answer lost; a second guest joins
        // offline and the server cannot write her: the replay takes the
        // create from the server's key store and keeps the rest.
        m_station->loseAnswer("updatereservation.php");
        QVERIFY(!m_station->reconnect());
        goOffline();
        clReservationDict second = db()->GetReservation(made);
        db()->SetPersonBed(second, 1, m_station->beds().at(1), 0, -1, 1, 0);
        second.insert("preis1", "20.00");
        second.insert("bemerkung", "second guest joins");
        QCOMPARE(db()->UpdateReservation(second, 0), made);
        if (secondRefused) {
            m_station->faults().refuse("no such rate", 1, "updatereservation.php");
            QVERIFY(m_station->reconnect());
            // Online again: the update pass runs before the next break.
            m_station->applyServerChanges();
        } else {
        QVERIFY(m_station->serverExec("CREATE TRIGGER cannot_write BEFORE INSERT ON tperson"
                                      " BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        QVERIFY(!m_station->reconnect());
        QVERIFY(m_station->serverExec("DROP TRIGGER cannot_write"));
        QCOMPARE(m_station->queueRows().size(), 1);
        }
    }

    goOffline();
    clReservationDict next = m_station->newRecord(3, 1, dayOffset + 20, 2);
    const int nextNr = db()->UpdateReservation(next, 0);
    QVERIFY(nextNr < -1);
    QCOMPARE(localRows("tperson", nextNr), 1);
    QCOMPARE(localRows("tzahlung", nextNr), 0);
    QCOMPARE(localRows("tzusatz_x_reservation", nextNr), 0);
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());

    const QString nextDay = next.value("ankunft").toString();
    QCOMPARE(serverRows("tperson", nextDay), 1);
    QCOMPARE(serverRows("tzahlung", nextDay), 0);
    QCOMPARE(serverRows("tzusatz_x_reservation", nextDay), 0);
    const QString day = earlier.value("ankunft").toString();
    if (refused || secondRefused) {
        const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
        const auto entry = std::find_if(listed.cbegin(), listed.cend(), [&](const clOfflineConflict &c) {
            return c.kind == clOfflineConflict::Refused && c.mine.value("ankunft").toString() == day;
        });
        QVERIFY(entry != listed.cend());
        QCOMPARE(serverRows("tperson", day), refused ? 0 : 1);
        if (secondRefused)
            QCOMPARE(entry->mine.value("bemerkung").toString(), QString("second guest joins"));
    } else {
        QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE ankunft=?", {day}).toString(),
                 QString("second guest joins"));
        QCOMPARE(serverRows("tperson", day), 2);
        QCOMPARE(serverRows("tzahlung", day), 1);
    }
}

QTEST_MAIN(tst_offlineidreuse)
#include "tst_offlineidreuse.moc"
