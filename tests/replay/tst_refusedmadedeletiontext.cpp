#include "FaultInjector.h"
#include "clDB.h"
#include "clOfflineConflict.h"
#include "clProgramLanguage.h"
#include "clReplayStation.h"

#include <QtTest>

#include <memory>

// Desk2 deleted a guest whom this station changed offline; this station
// stores her again as a new guest and the answer is lost; then it answers
// "Leave her deleted" and the server refuses to delete the guest it made
// (locked, or desk2 booked her since). The entry that stays tells what
// happened: the guest kept is the one this station stored, named with that
// station and when; no other station changed her.
class tst_refusedmadedeletiontext : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusedDeletionNamesWhoStoredHer_data();
    void refusedDeletionNamesWhoStoredHer();

private:
    clDB *db() const { return m_station->db(); }

    std::unique_ptr<clReplayStation> m_station;
    int m_round = 0;
};

void tst_refusedmadedeletiontext::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
}

void tst_refusedmadedeletiontext::cleanupTestCase()
{
    m_station.reset();
}

void tst_refusedmadedeletiontext::refusedDeletionNamesWhoStoredHer_data()
{
    QTest::addColumn<bool>("bookedSince");
    QTest::newRow("locked") << false;
    QTest::newRow("booked at desk2 since") << true;
}

void tst_refusedmadedeletiontext::refusedDeletionNamesWhoStoredHer()
{
    QFETCH(bool, bookedSince);
    const clProgramLanguage english("en");
    QVERIFY(english.isLoaded());
    // Each row starts with an empty conflict list.
    QVERIFY(db()->ExecSQL("DELETE FROM ltconflict"));
    const QString name = QString("Machgast%1").arg(++m_round);
    clGuestDict guest = {{"gast_id", 0},           {"name", name},        {"vorname", "Ida"},
                         {"geburtsdatum", "19800808"}, {"pass_nummer", ""}, {"bemerkungen", "online"}};
    const int guestNr = db()->UpdateGast(guest);
    QVERIFY(guestNr > 0);
    m_station->applyServerChanges();
    m_station->goOffline("internet down");
    clDict mine = db()->GetGast(guestNr);
    mine.insert("bemerkungen", "note A");
    QCOMPARE(db()->UpdateGast(mine), guestNr);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "deletegast.php", {{"gast_id", guestNr}})));
    QVERIFY(m_station->reconnect());
    QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().kind, clOfflineConflict::GuestDeletedThere);
    m_station->loseAnswer("updategast.php");
    QVERIFY(!listed.first().takeMine(*db()));
    m_station->faults().clear();
    const int made = m_station->serverValue("SELECT MAX(gast_id) FROM tgast WHERE name=?", {name}).toInt();
    QVERIFY(made > guestNr);
    QVERIFY(m_station->reconnect());
    if (bookedSince)
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
            "desk2", "updatereservation.php", m_station->newRecord(0, 1, 6 * ++m_round, 2, made))));
    else
        m_station->faults().refuse("record locked by the hostel", 1, "deletegast.php");

    listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    listed.first().takeTheirs(*db());
    m_station->faults().clear();
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {made}).toInt(), 1);

    listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    const QString told = listed.first().explanation();
    const QString here = clDB::stationBaseName(db()->GetValue("station_name"));
    const QString storedAt = clOfflineConflict::timeText(
        m_station->serverValue("SELECT last_change FROM tgast WHERE gast_id=?", {made}).toString());
    // The server knows who stored the guest it keeps, and when.
    QVERIFY2(!told.contains("(unknown)") && !told.contains("not known"), qPrintable(told));
    QVERIFY2(told.contains(here + ", saved " + storedAt), qPrintable(told));
    // Nobody but this station wrote her since she was stored.
    QVERIFY2(!told.contains("another station changed") && !told.contains("Saved at the other station: " + here),
             qPrintable(told));
}

QTEST_MAIN(tst_refusedmadedeletiontext)
#include "tst_refusedmadedeletiontext.moc"
