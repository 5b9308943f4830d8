/*
 * Checks that a guest created offline and deleted offline is gone from the server after replay,
 * even though the server stored her creation and its answer was lost. If another station changed
 * or booked her meanwhile, she stays and the desk is told. One clReplayStation serves all rows.
 * Each row starts with prepareTest, clears ltconflict and uses its own guest name. `keptOnServer`
 * is both the number of guests left under that name and the number of listed conflicts.
 */
#include "clDB.h"
#include "clOfflineConflict.h"
#include "clReplayStation.h"

#include "FaultInjector.h"

#include <QApplication>
#include <QtTest>

#include <memory>

// Offline, a guest is entered; the replay sends her and the server stores
// her, but its answer is lost. Still offline, the desk deletes her again.
// Back online the server no longer holds her, and nothing is left to tell;
// however the replay is disturbed. Another station that changed or booked
// her meanwhile keeps her, and the desk is told.
class tst_deletedlostguest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void deletionReachesTheStoredGuest_data();
    void deletionReachesTheStoredGuest();

private:
    std::unique_ptr<clReplayStation> m_station;
};

void tst_deletedlostguest::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
}

void tst_deletedlostguest::cleanupTestCase()
{
    m_station.reset();
}

void tst_deletedlostguest::deletionReachesTheStoredGuest_data()
{
    QTest::addColumn<QString>("disturbance");
    QTest::addColumn<int>("keptOnServer");
    // An empty disturbance matches no branch and takes the plain reconnect at the end.
    QTest::newRow("undisturbed") << "" << 0;
    QTest::newRow("saved again offline before") << "saved here" << 0;
    QTest::newRow("the deletion's answer lost") << "lost deletion" << 0;
    QTest::newRow("killed while the server holds the create's read") << "kill create" << 0;
    QTest::newRow("killed while the server holds the deletion's answer") << "kill deletion" << 0;
    QTest::newRow("another station changed her between") << "changed there" << 1;
    QTest::newRow("another station booked her between") << "booked there" << 1;
}

void tst_deletedlostguest::deletionReachesTheStoredGuest()
{
    QFETCH(QString, disturbance);
    QFETCH(int, keptOnServer);
    clDB *db = m_station->db();
    QVERIFY(m_station->prepareTest());
    db->ExecSQL("DELETE FROM ltconflict");
    // For example, the tag "undisturbed" gives the name "Verworfenundisturbed"; longer tags are
    // cut to their first 12 characters once spaces are removed.
    const QString name = "Verworfen" + QString(QTest::currentDataTag()).remove(' ').left(12);
    m_station->goOffline("internet down");
    clGuestDict guest = {{"gast_id", 0}, {"name", name}, {"vorname", "Ida"}, {"geburtsdatum", "19900101"}};
    const int made = db->UpdateGast(guest);
    // A guest created offline gets a negative local number, which the later save and the deletion
    // use.
    QVERIFY(made < 0);
    // The server commits the creation but its answer is lost, so this reconnect fails.
    m_station->loseAnswer("updategast.php");
    QVERIFY(!m_station->reconnect());
    // The deletion must be queued while offline, so the station goes offline again.
    m_station->goOffline("internet down");
    const QString count = "SELECT COUNT(*) FROM tgast WHERE name=?";
    // Exactly one server row proves the creation was committed despite the lost answer.
    QCOMPARE(m_station->serverValue(count, {name}).toInt(), 1);
    // The server's own number is needed because the other station's edits address her by it.
    const int stored = m_station->serverValue("SELECT gast_id FROM tgast WHERE name=?", {name}).toInt();
    if (disturbance == "saved here") {
        guest = db->GetGast(made);
        guest.insert("bemerkungen", "changed her mind");
        QCOMPARE(db->UpdateGast(guest), made);
    }
    if (disturbance == "changed there")
        QVERIFY(m_station->serverExec("UPDATE tgast SET bemerkungen='desk2: regular guest',"
                                      " last_change='2030-01-01 10:00:00' WHERE gast_id=?",
                                      {stored}));
    if (disturbance == "booked there") {
        clDict booked = m_station->newRecord(0, 1, 480, 2, stored);
        booked.insert("res_nr", 0);
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", booked)));
    }
    QVERIFY(db->DeleteGast(made));
    // The deletion's answer is lost too; only the second reconnect completes the replay.
    if (disturbance == "lost deletion") {
        m_station->loseAnswer("deletegast.php");
        QVERIFY(!m_station->reconnect());
        m_station->goOffline("internet down");
        QVERIFY(m_station->reconnect());
    } else if (disturbance.startsWith("kill")) {
        // The replay is killed at the named endpoint and then resumed.
        QVERIFY(
            m_station->replayKilledThenResumed(1, disturbance == "kill create" ? "updategast.php" : "deletegast.php"));
    } else {
        QVERIFY(m_station->reconnect());
    }

    // In every case nothing may remain queued.
    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(m_station->serverValue(count, {name}).toInt(), keptOnServer);
    QStringList titles;
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db))
        titles << entry.title();
    // Kept on the server, the deletion is listed for the desk.
    QVERIFY2(titles.size() == keptOnServer, qPrintable(titles.join('\n')));
    if (disturbance == "changed there")
        QCOMPARE(m_station->serverValue("SELECT bemerkungen FROM tgast WHERE gast_id=?", {stored}).toString(),
                 QString("desk2: regular guest"));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Started with the child argument, the same binary acts as the station's child process instead
    // of running the tests.
    if (app.arguments().value(1) == clReplayStation::childArgument())
        return clReplayStation::runChild(app.arguments());
    tst_deletedlostguest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_deletedlostguest.moc"
