/*
 * Drives one conflict entry through two choices, for a reservation and for a guest.
 * replacedAtDesk2 creates the record with "remark A", has desk2 store "remark B" over it marked as
 * chosen over this station's field, and pulls the server's changes so that exactly one entry is
 * listed. leaveTheirs then loses the answer to "Put mine back" and checks that the server took
 * "remark A" anyway. After reconnecting, the same entry (same id) must still be listed, and its
 * takeTheirs must restore "remark B" and empty the list. Each row starts from prepareTest, with
 * init emptying ltconflict.
 */
#include "clDB.h"
#include "clOfflineConflict.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"

#include <QtTest>

#include <memory>

// Another desk kept its remark over this station's, and this station's
// conflict list tells so. "Put mine back" whose answer was lost stored this
// station's remark all the same; "Leave theirs" chosen afterwards leaves the
// other desk's remark on the server, as the user chose it.
class tst_leavetheirsafterlostputback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void leaveTheirs_data();
    void leaveTheirs();

private:
    clDB *db() const { return m_station->db(); }
    // Returns the single listed entry, or a default-constructed one when zero or several are
    // listed, so the later kind and id comparisons fail instead of picking one of many.
    clOfflineConflict onlyConflict();
    // Reads the remark straight from the server: bemerkungen in tgast by gast_id for a guest,
    // bemerkung in treservation by res_nr otherwise.
    QString remarkOnServer(bool guest, int number);
    // This station stores "remark A", desk2 then keeps "remark B" over it;
    // the record's number, 0 when a step failed.
    int replacedAtDesk2(bool guest);

    std::unique_ptr<clReplayStation> m_station;
    // Counts calls so each guest gets its own first name (Ida1, Ida2) and each reservation its own
    // day offset (6, then 12), keeping the rows' records apart on the shared station.
    int m_round = 0;
};

void tst_leavetheirsafterlostputback::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
}

void tst_leavetheirsafterlostputback::cleanupTestCase()
{
    m_station.reset();
}

void tst_leavetheirsafterlostputback::init()
{
    QVERIFY(m_station->prepareTest());
    db()->ExecSQL("DELETE FROM ltconflict");
}

clOfflineConflict tst_leavetheirsafterlostputback::onlyConflict()
{
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    return listed.size() == 1 ? listed.first() : clOfflineConflict();
}

QString tst_leavetheirsafterlostputback::remarkOnServer(bool guest, int number)
{
    return guest ? m_station->serverValue("SELECT bemerkungen FROM tgast WHERE gast_id=?", {number}).toString()
                 : m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {number}).toString();
}

int tst_leavetheirsafterlostputback::replacedAtDesk2(bool guest)
{
    // Sent as chosen_over_station, so desk2's save names this station as the one whose value was
    // kept out.
    const QString ownStation = clDB::stationBaseName(db()->GetValue("station_name"));
    if (guest) {
        clGuestDict record = {{"gast_id", 0},           {"name", "Ersetzt"}, {"vorname", QString("Ida%1").arg(++m_round)},
                              {"geburtsdatum", "19800808"}, {"pass_nummer", ""}, {"bemerkungen", "remark A"}};
        const int guestNr = db()->UpdateGast(record);
        // Pulling first makes GetGast return the server's version of the new guest, which desk2
        // then edits.
        m_station->applyServerChanges();
        clGuestDict theirs = db()->withEncipheredFields(db()->GetGast(guestNr));
        theirs.insert("bemerkungen", "remark B");
        // chosen_over names the field desk2 kept over this station's value; together with
        // chosen_over_station it turns desk2's save into a recorded choice.
        theirs.insert("chosen_over", "bemerkungen");
        theirs.insert("chosen_over_station", ownStation);
        // A failed create (number not above 0) or a refused send yields 0, which leaveTheirs
        // rejects through its number > 0 check.
        if (guestNr <= 0 || !clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updategast.php", theirs)))
            return 0;
        m_station->applyServerChanges();
        // The number is returned only when noteGuestReplaced reports true after the pull.
        return clOfflineConflict::noteGuestReplaced(*db()) ? guestNr : 0;
    }
    clDict record = m_station->newRecord(0, 2, 6 * ++m_round, 2);
    record.insert("bemerkung", "remark A");
    const int resNr = db()->UpdateReservation(record, 0);
    m_station->applyServerChanges();
    clDict theirs = db()->GetReservation(resNr);
    theirs.insert("bemerkung", "remark B");
    theirs.insert("chosen_over", "bemerkung");
    theirs.insert("chosen_over_station", ownStation);
    if (resNr <= 0 || !clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)))
        return 0;
    m_station->applyServerChanges();
    return clOfflineConflict::noteReplaced(*db()) ? resNr : 0;
}

void tst_leavetheirsafterlostputback::leaveTheirs_data()
{
    QTest::addColumn<bool>("guest");

    QTest::newRow("reservation") << false;
    QTest::newRow("guest") << true;
}

void tst_leavetheirsafterlostputback::leaveTheirs()
{
    QFETCH(bool, guest);

    const int number = replacedAtDesk2(guest);
    QVERIFY(number > 0);
    const clOfflineConflict told = onlyConflict();
    QCOMPARE(int(told.kind), int(guest ? clOfflineConflict::GuestReplacedThere : clOfflineConflict::ReplacedThere));
    QCOMPARE(remarkOnServer(guest, number), QString("remark B"));

    // With the put-back's answer lost, takeMine reports failure, yet the server stored "remark A",
    // as the next check shows.
    m_station->loseAnswer(guest ? "updategast.php" : "updatereservation.php");
    QVERIFY(!told.takeMine(*db()));
    QCOMPARE(remarkOnServer(guest, number), QString("remark A"));
    QVERIFY(m_station->reconnect());

    const clOfflineConflict again = onlyConflict();
    // The failed put-back left the original entry listed; no second entry was added beside it.
    QCOMPARE(again.id, told.id);
    // "Leave theirs" has to write "remark B" back over the "remark A" the lost put-back stored,
    // and then drop the entry.
    QCOMPARE(int(again.takeTheirs(*db())), int(clOfflineConflict::TheirsTaken::Taken));
    QCOMPARE(remarkOnServer(guest, number), QString("remark B"));
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
}

QTEST_MAIN(tst_leavetheirsafterlostputback)
#include "tst_leavetheirsafterlostputback.moc"
