/*
 * Drives the replay of the offline queue from end to end. Each test builds rows in the station's
 * queue table, either through the client's own offline save, delete and cancel calls or by writing
 * them straight into ltqueue. It then lets reconnect() or ReplayOfflineQueue() send them and
 * checks three places: the journal of what the server received, the server's database through
 * serverValue, and the replica together with the conflict list. One clReplayStation serves every
 * test, and init() brings it online and empties queue, temporary reservations and journal before
 * each. Fault hooks and server triggers make single requests fail, stall, be refused or not be
 * written.
 */
#include "RequestJournal.h"
#include "FaultInjector.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clRemoteDB.h"
#include "clOfflineConflict.h"
#include "clOfflineReplay.h"
#include "clRecordNames.h"
#include "clReplaySender.h"
#include "clReplayStation.h"

#include <QtTest>

// The replay of the offline queue through the real client code against the
// real local booking server: fold rules and order, temporary guest numbers,
// conflicts, an interrupted replay run again, reason rows and error reports.
class tst_offlinereplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // QtTest calls this before every test function and before every data row, so each row starts
    // online with an empty queue and an empty journal.
    void init();

    void foldAndOrder_data();
    void foldAndOrder();
    void numbersCompareAsText();
    void newGuestGoesFirstAndItsNumberIsUsed();
    void interruptedReplayCreatesNothingTwice();
    void conflictIsSentAgainUnderTheServerNumber();
    void failedConflictSendKeepsTheQueue();
    void reasonRowsBesideManyQueuedChanges();
    void errorReportGoesOnlyWhenTaken();
    void cardNumberIsStoredEnciphered_data();
    void cardNumberIsStoredEnciphered();
    void emptyQueueCleansOccupancy();
    void rowsQueuedDuringTheReplayStay();
    void guestDeletedHereButBookedElsewhereIsKept_data();
    void guestDeletedHereButBookedElsewhereIsKept();
    void guestSavedHereButDeletedElsewhereIsListed_data();
    void guestSavedHereButDeletedElsewhereIsListed();
    void refusedChangeIsListedAndTheRestGoes_data();
    void refusedChangeIsListedAndTheRestGoes();
    void failingServerKeepsTheChangeQueued_data();
    void failingServerKeepsTheChangeQueued();
    void lostCancellationSendIsReadBack();
    void queuedDeletionHoldsOverChangeSince_data();
    void queuedDeletionHoldsOverChangeSince();
    void groupCancellationOfNewHeadHasKeysOfItsOwn();
    void saveAfterQueuedCancellationWithoutBase_data();
    void saveAfterQueuedCancellationWithoutBase();

private:
    clDB *db() const { return m_station->db(); }
    QStringList replayed() const;
    void queue(const QString &action, int number);
    int saveOffline(clDict record);
    int saveGuestOffline(const QString &name);
    int serverGuestCount(const QString &name);
    int serverPayments(int resNr, const QString &amount);

    // The one station every test shares, with its replica, its server, its journal and its fault
    // hooks; initTestCase creates it and cleanupTestCase destroys it.
    std::unique_ptr<clReplayStation> m_station;
    // Thirty server reservation numbers, read once. Tests address them by index, and the index
    // columns of the data functions give each cancelled, deleted or refused case its own
    // reservation.
    QList<int> m_demo;
    // Lowest guest number on the server; foldAndOrder adds its row index to it to pick the guest
    // for each case.
    int m_demoGuest = 0;
};

void tst_offlinereplay::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    // Exactly thirty are needed, since the data tables use indices up to 29.
    m_demo = m_station->demoReservations(30);
    QCOMPARE(m_demo.size(), 30);
    m_demoGuest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    QVERIFY(m_demoGuest > 0);
}

void tst_offlinereplay::cleanupTestCase()
{
    m_station.reset();
}

void tst_offlinereplay::init()
{
    // A test that ends with a failed reconnect leaves the station offline. Reconnecting here also
    // replays whatever that test left queued, before the queue is emptied below.
    if (!m_station->remote()->IsOnline(0))
        QVERIFY(m_station->reconnect());
    // Rows left behind by a failed replay are dropped unsent, so every test starts from an empty
    // queue.
    db()->ExecSQL("DELETE FROM ltqueue");
    // Negative res_nr values are the temporary numbers of offline saves. When there are none,
    // group_concat gives NULL, which turns into an empty string, and SkipEmptyParts then yields no
    // iteration. Example: "-3,-2" deletes -3 and then -2 from the replica only.
    for (const QString &number : db()->QueryValue("SELECT group_concat(res_nr) FROM treservation WHERE res_nr<0")
                                      .toString()
                                      .split(',', Qt::SkipEmptyParts))
        db()->DeleteReservationLocal(number.toInt());
    // Cleared last, so the reconnect above does not appear in this test's journal.
    m_station->journal().clear();
}

// The server's reservation and guest requests, each with its number.
QStringList tst_offlinereplay::replayed() const
{
    QStringList lines;
    for (const auto &entry : m_station->journal().entries()) {
        // Only POSTs to the data endpoints count; the login and the error reports are left out.
        if (entry.method != "POST" || entry.endpoint == "login.php" || entry.endpoint == "logerror.php")
            continue;
        // A guest request carries gast_id and no res_nr, so it is listed by gast_id. A reservation
        // send carries id_gast, not gast_id, so it is listed by res_nr. Example: updategast.php
        // with gast_id 42 gives "updategast.php 42".
        const QString field = entry.fields.contains("gast_id") && !entry.fields.contains("res_nr") ? "gast_id"
                                                                                                    : "res_nr";
        lines << entry.endpoint + " " + entry.fields.value(field);
    }
    return lines;
}

void tst_offlinereplay::queue(const QString &action, int number)
{
    // Writes the row into ltqueue directly, bypassing the client's offline save path, as if an
    // earlier run had left it. Only the element number and the action are set.
    QVERIFY(db()->ExecSQL("INSERT INTO ltqueue (id_element, action) VALUES (?, ?)", {number, action}));
}

int tst_offlinereplay::saveOffline(clDict record)
{
    // Goes offline only while online, so a second save in the same test does not call goOffline
    // again. UpdateReservation then saves offline, and a new record gets a negative temporary
    // number.
    if (m_station->remote()->IsOnline(0))
        m_station->goOffline("test");
    return db()->UpdateReservation(record, 0);
}

int tst_offlinereplay::saveGuestOffline(const QString &name)
{
    if (m_station->remote()->IsOnline(0))
        m_station->goOffline("test");
    // gast_id 0 asks for a new guest; saved offline, it gets a temporary negative number, which
    // the tests expect to be -2 or lower.
    clDict guest = {{"gast_id", 0}, {"name", name}, {"vorname", "Olga"}, {"id_land", 0}};
    return db()->UpdateGast(guest);
}

int tst_offlinereplay::serverGuestCount(const QString &name)
{
    // Counts by name on the server, which is why each test uses a guest name no other test
    // creates.
    return m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE name=?", {name}).toInt();
}

void tst_offlinereplay::foldAndOrder_data()
{
    // Rows as "action:which": A is a demo reservation (one per case), G a demo guest.
    QTest::addColumn<int>("which");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("expected");
    // The two saves before the cancellation are folded away; only the cancellation is sent.
    QTest::newRow("saves then cancellation") << 0 << QStringList{"RU:A", "RU:A", "RS:A"}
                                             << QStringList{"stornoreservation.php A"};
    // In the other order both are kept, and the save is sent after the cancellation.
    QTest::newRow("cancellation then save") << 1 << QStringList{"RS:A", "RU:A"}
                                            << QStringList{"stornoreservation.php A", "updatereservation.php A"};
    QTest::newRow("deletion drops saves") << 2 << QStringList{"RU:A", "RD:A"}
                                          << QStringList{"deletereservation.php A"};
    QTest::newRow("group cancellation") << 3 << QStringList{"MS:A"}
                                        << QStringList{"stornogroupreservation.php A"};
    QTest::newRow("guest saved then deleted") << 4 << QStringList{"GU:G", "GD:G"}
                                              << QStringList{"deletegast.php G"};
    // Although it is queued after the reservation, the guest save goes first.
    QTest::newRow("guest before reservation") << 5 << QStringList{"RU:A", "GU:G"}
                                              << QStringList{"updategast.php G", "updatereservation.php A"};
    // Everything before the last colon is the action, so this reason row is queued with element
    // -1000. No data request is sent for it, and error reports do not appear in replayed().
    QTest::newRow("reason rows send nothing") << 6 << QStringList{"Reason:x|Data:|Result:|TS1:1:-1000"}
                                              << QStringList{};
}

void tst_offlinereplay::foldAndOrder()
{
    QFETCH(int, which);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, expected);
    // a and g are the actual numbers the placeholders of this row stand for.
    const QString a = QString::number(m_demo.at(which));
    const QString g = QString::number(m_demoGuest + which);
    for (const QString &row : rows) {
        // section(':', 0, -2) keeps everything before the last colon and section(':', -1) keeps
        // what follows it. Example: "RU:A" gives the action "RU" and "A"; the reason row gives the
        // action "Reason:x|Data:|Result:|TS1:1" and the number "-1000".
        const QString action = row.section(':', 0, -2);
        const QString what = row.section(':', -1);
        queue(action, what == "A" ? a.toInt() : what == "G" ? g.toInt() : what.toInt());
    }
    // Replays the queue directly, without a reconnect, so only the rows written above are sent.
    QVERIFY(db()->ReplayOfflineQueue());
    // The pattern is anchored at the end, so only the placeholder after the endpoint is replaced.
    expected.replaceInStrings(QRegularExpression(" A$"), " " + a);
    expected.replaceInStrings(QRegularExpression(" G$"), " " + g);
    QCOMPARE(replayed(), expected);
    // Every row, whether folded away or sent, has left the queue.
    QVERIFY(m_station->queueRows().isEmpty());
}

// "-10" sorts before "-2", as the pending keys are texts.
void tst_offlinereplay::numbersCompareAsText()
{
    clDict first = m_station->newRecord(0, 1, 0, 1);
    first.insert("bemerkung", "first");
    const int two = saveOffline(first);
    clDict second = m_station->newRecord(1, 1, 0, 1);
    second.insert("bemerkung", "second");
    const int other = saveOffline(second);
    QVERIFY(two < 0 && other < 0);
    // The res_nr and the queued RU row are moved together, to -10 and -2, so the replay finds each
    // record under its queued number.
    QVERIFY(db()->ExecSQL("UPDATE treservation SET res_nr=-10 WHERE res_nr=?", {other}));
    QVERIFY(db()->ExecSQL("UPDATE ltqueue SET id_element=-10 WHERE id_element=? AND action='RU'", {other}));
    QVERIFY(db()->ExecSQL("UPDATE treservation SET res_nr=-2 WHERE res_nr=?", {two}));
    QVERIFY(db()->ExecSQL("UPDATE ltqueue SET id_element=-2 WHERE id_element=? AND action='RU'", {two}));
    // Cleared after the saves, so only the replay's sends are read below.
    m_station->journal().clear();
    QVERIFY(m_station->reconnect());
    QStringList remarks;
    for (const auto &entry : m_station->journal().entries("updatereservation.php"))
        remarks << entry.fields.value("bemerkung");
    // As text, "-10" comes before "-2" because '1' sorts before '2' at the second character. So
    // the record now numbered -10, with remark "second", is sent first.
    QCOMPARE(remarks, QStringList({"second", "first"}));
}

void tst_offlinereplay::newGuestGoesFirstAndItsNumberIsUsed()
{
    // The reservation saved below points at this temporary guest number, and the replica keeps it
    // that way until the replay.
    const int guest = saveGuestOffline("Offlinegast");
    QVERIFY(guest <= -2);
    const int resNr = saveOffline(m_station->newRecord(2, 2, 3, 2, guest));
    QVERIFY(resNr <= -2);
    QCOMPARE(db()->GetReservation(resNr).value("id_gast").toInt(), guest);

    m_station->journal().clear();
    QVERIFY(m_station->reconnect());
    const auto guests = m_station->journal().entries("updategast.php");
    const auto reservations = m_station->journal().entries("updatereservation.php");
    QCOMPARE(guests.size(), 1);
    QCOMPARE(reservations.size(), 1);
    // The guest goes as a new one (gast_id 0) and is received no later than the reservation. The
    // reservation then carries the server's new guest number in both id_gast and id_gast0.
    QCOMPARE(guests[0].fields.value("gast_id"), QString("0"));
    QVERIFY(guests[0].received <= reservations[0].received);
    const int serverGuest = m_station->serverValue("SELECT gast_id FROM tgast WHERE name='Offlinegast'").toInt();
    QVERIFY(serverGuest > 0);
    // The reservation is sent as a new one as well, with allowKonflikt set to 1.
    QCOMPARE(reservations[0].fields.value("res_nr"), QString("0"));
    QCOMPARE(reservations[0].fields.value("id_gast").toInt(), serverGuest);
    QCOMPARE(reservations[0].fields.value("id_gast0").toInt(), serverGuest);
    QCOMPARE(reservations[0].fields.value("allowKonflikt"), QString("1"));
    // Exactly one server reservation points at the new guest, so the reservation was created once.
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE id_gast=?", {serverGuest}).toInt(), 1);

    QVERIFY(m_station->queueRows().isEmpty());
    // No temporary guest is left in the replica, and the temporary reservation is gone. Once the
    // server's changes are applied, the replica holds the reservation under the server's guest.
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tgast WHERE gast_id<0").toInt(), 0);
    QVERIFY(!db()->GetReservation(resNr).contains("res_nr"));
    m_station->applyServerChanges();
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM treservation WHERE id_gast=?", {serverGuest}).toInt(), 1);
}

// The send of the second reservation fails (the server answers with an
// error status, no reason); what the server already took left the queue
// with its confirmation, so the second run neither sends the guest again
// nor creates the first reservation a second time.
void tst_offlinereplay::interruptedReplayCreatesNothingTwice()
{
    const int guest = saveGuestOffline("Zweimalnicht");
    clDict taken = m_station->newRecord(3, 1, 10, 2, guest);
    taken.insert("bemerkung", "once only");
    const int first = saveOffline(taken);
    clDict failing = m_station->newRecord(4, 1, 10, 2);
    failing.insert("bemerkung", "stop here");
    const int second = saveOffline(failing);
    // The first save's temporary number is above the second's. The queue expectation below relies
    // on that order.
    QVERIFY(first > second);

    // Another station takes the first one's bed meanwhile: the first goes into conflict.
    clDict elsewhere = m_station->newRecord(3, 1, 10, 2);
    elsewhere.insert("bemerkung", "other station");
    // Sent online under the same newRecord arguments as "taken", so "taken" arrives in conflict
    // during the replay.
    QVERIFY(clDB::ReplyOk(m_station->remote()->SendRequest("updatereservation.php", elsewhere)));

    // One updatereservation.php send answers with status 500, so reconnect fails. The checks below
    // show that the guest and the first reservation were already stored.
    m_station->faults().add({server::FaultInjector::Kind::HttpStatus, 1, 0, 500, "updatereservation.php", 1});
    QVERIFY(!m_station->reconnect());
    m_station->faults().clear();
    QCOMPARE(serverGuestCount("Zweimalnicht"), 1);
    const int serverFirst =
        m_station->serverValue("SELECT res_nr FROM treservation WHERE bemerkung='once only'").toInt();
    QVERIFY(serverFirst > 0);
    const int serverGuest = m_station->serverValue("SELECT gast_id FROM tgast WHERE name='Zweimalnicht'").toInt();
    // What the server took is gone from the queue; the conflict waits for
    // its second send under the server's number.
    QCOMPARE(m_station->queueRows().filter(QRegularExpression("^(GU|RU|RK)")),
             QStringList({"RU" + QString::number(second), "RK" + QString::number(serverFirst)}));
    // The replica already holds the first reservation under its server number, pointing at the
    // server's guest number, not at the temporary one.
    QCOMPARE(db()->GetReservation(serverFirst).value("id_gast").toInt(), serverGuest);

    m_station->journal().clear();
    // Second run without the fault: each count stays at one and no guest request is sent, so
    // nothing the server already took is sent again.
    QVERIFY(m_station->reconnect());
    QCOMPARE(serverGuestCount("Zweimalnicht"), 1);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE bemerkung='once only'").toInt(), 1);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE bemerkung='stop here'").toInt(), 1);
    QVERIFY(m_station->journal().entries("updategast.php").isEmpty());
    QVERIFY(m_station->queueRows().isEmpty());
    // Once everything has arrived, no temporary reservation is left.
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM treservation WHERE res_nr<0").toInt(), 0);
}

void tst_offlinereplay::conflictIsSentAgainUnderTheServerNumber()
{
    clDict mine = m_station->newRecord(5, 1, 20, 2);
    mine.insert("bemerkung", "conflict case");
    const int local = saveOffline(mine);
    QVERIFY(local <= -2);
    clDict elsewhere = m_station->newRecord(5, 1, 20, 2);
    // Sent online first with the same newRecord arguments as mine, so mine arrives in conflict.
    QVERIFY(clDB::ReplyOk(m_station->remote()->SendRequest("updatereservation.php", elsewhere)));

    m_station->journal().clear();
    QVERIFY(m_station->reconnect());
    const auto sends = m_station->journal().entries("updatereservation.php");
    QCOMPARE(sends.size(), 2);
    const QString serverNumber =
        m_station->serverValue("SELECT res_nr FROM treservation WHERE bemerkung='conflict case'").toString();
    // The first send creates the reservation under res_nr 0. The second goes under the server's
    // new number with allowKonflikt 1, and the server still holds a single "conflict case"
    // reservation.
    QCOMPARE(sends[0].fields.value("res_nr"), QString("0"));
    QCOMPARE(sends[1].fields.value("res_nr"), serverNumber);
    QCOMPARE(sends[1].fields.value("allowKonflikt"), QString("1"));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE bemerkung='conflict case'").toInt(), 1);
    // Right after the replay, GetReservation finds no res_nr under either the temporary or the
    // server number.
    QVERIFY(!db()->GetReservation(local).contains("res_nr"));
    QVERIFY(!db()->GetReservation(serverNumber.toInt()).contains("res_nr"));
    QVERIFY(m_station->queueRows().isEmpty());
}

void tst_offlinereplay::failedConflictSendKeepsTheQueue()
{
    clDict mine = m_station->newRecord(6, 1, 30, 2);
    mine.insert("bemerkung", "conflict again");
    const int local = saveOffline(mine);
    clDict elsewhere = m_station->newRecord(6, 1, 30, 2);
    QVERIFY(clDB::ReplyOk(m_station->remote()->SendRequest("updatereservation.php", elsewhere)));
    // The first send creates the reservation; its second send fails.
    m_station->faults().add({server::FaultInjector::Kind::HttpStatus, 1, 0, 500, "updatereservation.php", 1});
    QVERIFY(!m_station->reconnect());
    m_station->faults().clear();
    const int serverNumber =
        m_station->serverValue("SELECT res_nr FROM treservation WHERE bemerkung='conflict again'").toInt();
    // Only the conflict's RK row under the server number stays queued. The replica already holds
    // the server number and no longer the temporary one.
    QCOMPARE(m_station->queueRows().filter(QRegularExpression("^R")), QStringList("RK" + QString::number(serverNumber)));
    QVERIFY(db()->GetReservation(serverNumber).contains("res_nr"));
    QVERIFY(!db()->GetReservation(local).contains("res_nr"));

    // Without the fault the RK send goes through, and the server still holds exactly one
    // reservation with this remark.
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE bemerkung='conflict again'").toInt(), 1);
    QVERIFY(m_station->queueRows().isEmpty());
}

// After a long offline day temporary numbers reach those of the reason rows.
void tst_offlinereplay::reasonRowsBesideManyQueuedChanges()
{
    clDict lowest = m_station->newRecord(7, 1, 40, 1);
    const int seed = saveOffline(lowest);
    // The seed moves to -999 in both the replica and the queue, so the next offline save is
    // expected to be numbered -1000.
    QVERIFY(db()->ExecSQL("UPDATE treservation SET res_nr=-999 WHERE res_nr=?", {seed}));
    QVERIFY(db()->ExecSQL("UPDATE ltqueue SET id_element=-999 WHERE action='RU' AND id_element=?", {seed}));
    clDict late = m_station->newRecord(7, 1, 41, 1);
    late.insert("bemerkung", "late in the day");
    const int number = saveOffline(late);
    QCOMPARE(number, -1000);
    QVERIFY(m_station->queueRows().contains("RU-1000"));
    // The reason rows share the queue with RU-1000. foldAndOrder also queues a reason row whose
    // element is -1000.
    QVERIFY(m_station->queueRows().filter(QRegularExpression("^Reason:")).size() >= 1);

    m_station->journal().clear();
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE bemerkung='late in the day'").toInt(), 1);
    // Two sends, the seed and "late in the day"; the reason row leads to no reservation send.
    QCOMPARE(m_station->journal().entries("updatereservation.php").size(), 2);
    bool reasonReported = false;
    // The reason row goes out as an error report whose text holds "Reason:test". "test" is the
    // text saveOffline passes to goOffline.
    for (const auto &entry : m_station->journal().entries("logerror.php"))
        reasonReported = reasonReported || entry.fields.value("meldung").contains("Reason:test");
    QVERIFY(reasonReported);
    QVERIFY(m_station->queueRows().isEmpty());
}

void tst_offlinereplay::errorReportGoesOnlyWhenTaken()
{
    m_station->goOffline("report test");
    // Offline, LogError keeps the report in terror and queues an LE row under its error_id.
    db()->LogError("PassReader", 3, "unreadable scan");
    const int errorId = db()->QueryValue("SELECT MAX(error_id) FROM terror").toInt();
    QVERIFY(m_station->queueRows().contains("LE" + QString::number(errorId)));

    // logerror.php answers with status 500, so reconnect fails, and the report must stay both in
    // terror and in the queue.
    m_station->faults().answerStatus(500, 10, "logerror.php");
    QVERIFY(!m_station->reconnect());
    QCOMPARE(db()->QueryValue("SELECT key FROM terror WHERE error_id=?", {errorId}).toString(), QString("PassReader"));
    QVERIFY(m_station->queueRows().contains("LE" + QString::number(errorId)));

    m_station->faults().clear();
    m_station->journal().clear();
    QVERIFY(m_station->reconnect());
    // Once the server has taken the report, its terror row is deleted. The key goes as a field of
    // its own, and meldung ends with the message after a bar.
    QVERIFY(!db()->QueryValue("SELECT COUNT(*) FROM terror WHERE error_id=?", {errorId}).toBool());
    bool sent = false;
    for (const auto &entry : m_station->journal().entries("logerror.php"))
        sent = sent || (entry.fields.value("key") == "PassReader" && entry.fields.value("meldung").endsWith("|unreadable scan"));
    QVERIFY(sent);
    QVERIFY(m_station->queueRows().isEmpty());
}

void tst_offlinereplay::cardNumberIsStoredEnciphered_data()
{
    QTest::addColumn<bool>("offline");
    QTest::newRow("saved online") << false;
    QTest::newRow("saved offline and replayed") << true;
}

// The hostel keeps card numbers enciphered: the server stores, and every
// station receives, only the enciphered form, whichever way the guest went.
void tst_offlinereplay::cardNumberIsStoredEnciphered()
{
    QFETCH(bool, offline);
    // Each row uses its own name, so MAX(gast_id) for that name finds this row's guest.
    const QString name = offline ? QStringLiteral("Kartenmann") : QStringLiteral("Kartenfrau");
    const QString number = QStringLiteral("4111111111111111");
    if (offline)
        m_station->goOffline("test");
    clDict guest = {{"gast_id", 0}, {"name", name}, {"vorname", "Olga"}, {"id_land", 0},
                    {"detail2-1", "Visa"}, {"detail2-3", number}};
    QVERIFY(db()->UpdateGast(guest) != 0);
    if (offline)
        QVERIFY(m_station->reconnect());
    const int serverNumber = m_station->serverValue("SELECT MAX(gast_id) FROM tgast WHERE name=?", {name}).toInt();
    QVERIFY(serverNumber > 0);
    const QString stored = m_station
                               ->serverValue("SELECT feld3 FROM tgastdetail WHERE id_gast=? AND id_detailtyp=2",
                                             {serverNumber})
                               .toString();
    // Only the prefix is checked, and the value is printed on failure; Decrypt must give the plain
    // number back.
    QVERIFY2(stored.startsWith("$@2$"), qPrintable(stored));
    QCOMPARE(db()->Decrypt(stored), number);
    m_station->applyServerChanges();
    // After the server's changes reach the replica, GetGast shows the number in plain form again.
    QCOMPARE(db()->GetGast(serverNumber).value("detail2-3").toString(), number);
}

void tst_offlinereplay::emptyQueueCleansOccupancy()
{
    const int nights = db()->QueryValue("SELECT COUNT(*) FROM tbelegung").toInt();
    // Adds an occupancy row on the last date for the first bed; the count taken before is what the
    // replay must return to.
    QVERIFY(db()->ExecSQL("INSERT INTO tbelegung (id_datum, id_bett, id_person) VALUES"
                          " ((SELECT MAX(datum_id) FROM tdatum), ?, 987654)", {m_station->beds().at(0)}));
    // The queue is empty, since init cleared it. The replay still removes the added row and sends
    // no request.
    QVERIFY(db()->ReplayOfflineQueue());
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tbelegung").toInt(), nights);
    QVERIFY(replayed().isEmpty());
}

// The replay waits for the server in an event loop; a row another writer
// queues meanwhile was never read and waits for the next replay.
void tst_offlinereplay::rowsQueuedDuringTheReplayStay()
{
    queue("RU", m_demo.at(20));
    // Worked timing: the answer to the RU send is held for 400 ms and the RS row is queued at 100
    // ms, inside that wait. The replay has already read the queue by then, so only the RU is sent
    // and the RS row is all that remains.
    m_station->faults().delayAnswer(400, 1, "updatereservation.php");
    QTimer::singleShot(100, this, [this] { queue("RS", m_demo.at(21)); });
    QVERIFY(db()->ReplayOfflineQueue());
    QCOMPARE(m_station->queueRows(), QStringList("RS" + QString::number(m_demo.at(21))));
    QCOMPARE(replayed(), QStringList("updatereservation.php " + QString::number(m_demo.at(20))));
}

void tst_offlinereplay::guestDeletedHereButBookedElsewhereIsKept_data()
{
    QTest::addColumn<bool>("savedFirst");
    QTest::newRow("deleted") << false;
    QTest::newRow("saved, then deleted") << true;
}

// This station deletes a guest offline while another station books it: the
// server keeps the guest, the replica gets it back as the server holds it,
// and the conflict list says which reservation kept it. What this station
// typed into the guest offline before deleting it is not lost with the
// deletion: the server and the replica hold it.
void tst_offlinereplay::guestDeletedHereButBookedElsewhereIsKept()
{
    QFETCH(bool, savedFirst);
    // A semicolon in her remark is text, not the end of a statement.
    clDict guest = {{"gast_id", 0},     {"name", "Bleibtda"},  {"vorname", "Ida"},
                    {"id_land", 0},     {"pass_nummer", "K0815"}, {"bemerkungen", "quiet room; late"}};
    // Created online and brought into the replica, so the guest exists on both sides before the
    // station goes offline.
    const int guestId = db()->UpdateGast(guest);
    QVERIFY(guestId > 0);
    m_station->applyServerChanges();
    QCOMPARE(db()->QueryValue("SELECT pass_nummer FROM tgast WHERE gast_id=?", {guestId}).toString(), QString("K0815"));
    // Not yet in this station's replica when it deletes the guest.
    const clDict booked =
        m_station->sendAsOtherStation("Desk B", "updatereservation.php", m_station->newRecord(5, 1, savedFirst ? 264 : 260, 2, guestId));
    QVERIFY(clDB::ReplyOk(booked));
    const int resNr = booked.value("res_nr").toInt();
    QVERIFY(resNr > 0);
    m_station->goOffline("test");
    // What the server and the replica must end up holding: the offline edit when savedFirst is
    // set, the values from before otherwise.
    const QString passport = savedFirst ? "K4711" : "K0815";
    const QString remark = savedFirst ? "quiet room; late; vegan" : "quiet room; late";
    if (savedFirst) {
        clGuestDict typed = db()->GetGast(guestId);
        typed.insert("pass_nummer", passport);
        typed.insert("bemerkungen", remark);
        QCOMPARE(db()->UpdateGast(typed), guestId);
    }
    // The local delete removes the replica row and queues a GD row for the guest.
    QVERIFY(db()->DeleteGast(guestId));
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {guestId}).toInt(), 0);
    QVERIFY(m_station->queueRows().contains("GD" + QString::number(guestId)));
    // Counted now, so the new listing can be found as the last entry.
    const int listed = clOfflineConflict::all(*db()).size();
    m_station->journal().clear();

    QVERIFY(m_station->reconnect());
    // The deletion goes first, followed by the offline save when there is one, both under the
    // guest's unchanged number.
    QStringList requests{"deletegast.php " + QString::number(guestId)};
    if (savedFirst)
        requests << "updategast.php " + QString::number(guestId);
    QCOMPARE(replayed(), requests);
    QVERIFY(m_station->queueRows().isEmpty());
    // The server kept the guest with the offline values; joining passport and remark checks both
    // with a single read.
    QCOMPARE(m_station->serverValue("SELECT pass_nummer || ' ' || bemerkungen FROM tgast WHERE gast_id=?", {guestId})
                 .toString(),
             passport + " " + remark);
    const QString shown = "Ida Bleibtda " + passport;
    const auto replica = [&] {
        return db()->QueryValue("SELECT vorname || ' ' || name || ' ' || pass_nummer FROM tgast WHERE gast_id=?",
                                {guestId});
    };
    QCOMPARE(replica().toString(), shown);
    QCOMPARE(db()->QueryValue("SELECT bemerkungen FROM tgast WHERE gast_id=?", {guestId}).toString(), remark);
    // Applying the server's changes afterwards leaves the replica as it is.
    m_station->applyServerChanges();
    QCOMPARE(replica().toString(), shown);
    QCOMPARE(db()->QueryValue("SELECT bemerkungen FROM tgast WHERE gast_id=?", {guestId}).toString(), remark);
    const QList<clOfflineConflict> conflicts = clOfflineConflict::all(*db());
    QCOMPARE(conflicts.size(), listed + 1);
    const clOfflineConflict &kept = conflicts.last();
    // A GuestKept notice naming both the guest and the other desk's reservation, in its title and
    // in its explanation.
    QCOMPARE(int(kept.kind), int(clOfflineConflict::GuestKept));
    QCOMPARE(kept.number, guestId);
    QCOMPARE(kept.other, resNr);
    QVERIFY(kept.isNotice());
    QVERIFY(kept.title().contains(QString::number(resNr)));
    QVERIFY(kept.explanation().contains(QString::number(resNr)));
    // Forgotten, so later counts start from the list as it was before this test.
    clOfflineConflict::forget(*db(), kept.id);
}

void tst_offlinereplay::guestSavedHereButDeletedElsewhereIsListed_data()
{
    QTest::addColumn<bool>("withBase");
    QTest::newRow("saved offline") << true;
    QTest::newRow("queued by an earlier version") << false;
}

// This station saves a guest offline while another station deletes it. The
// replay makes no guest of the save under another number and goes on with
// the rest of the queue; the save is listed for the user with the guest's
// number, name and what was typed, and the replica keeps no copy of the
// deleted guest. A save an earlier version queued (without the version it
// started from) is treated the same.
void tst_offlinereplay::guestSavedHereButDeletedElsewhereIsListed()
{
    QFETCH(bool, withBase);
    // A different name per row, so counts by name see only this row's guest.
    const QString name = withBase ? "Fortgast" : "Altgast";
    clDict guest = {{"gast_id", 0}, {"name", name}, {"vorname", "Ida"}, {"id_land", 0}};
    const int guestId = db()->UpdateGast(guest);
    QVERIFY(guestId > 0);
    m_station->applyServerChanges();
    // Desk B deletes the guest on the server while the replica still holds it.
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("Desk B", "deletegast.php", {{"gast_id", guestId}})));
    // Total of server guests, used below to check that the replay creates no guest in place of the
    // deleted one.
    const int guests = m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt();
    m_station->goOffline("test");
    clGuestDict typed = db()->GetGast(guestId);
    typed.insert("pass_nummer", "K4711");
    typed.insert("bemerkungen", "typed offline");
    QCOMPARE(db()->UpdateGast(typed), guestId);
    if (!withBase) {
        // Removing every stored base and request key leaves the queue the way an earlier version
        // wrote it.
        db()->ExecSQL("DELETE FROM ltgastbase");
        db()->ExecSQL("UPDATE ltqueue SET request_key=NULL");
    }
    clDict record = db()->GetReservation(m_demo.at(25));
    // A reservation save queued after the guest shows that the replay goes on past it.
    record.insert("bemerkung", "after the guest " + name);
    QCOMPARE(saveOffline(record), m_demo.at(25));
    const int listed = clOfflineConflict::all(*db()).size();
    m_station->journal().clear();

    QVERIFY(m_station->reconnect());
    // The guest save is still sent first, under its old number, and the reservation follows it.
    QCOMPARE(replayed(), QStringList({"updategast.php " + QString::number(guestId),
                                      "updatereservation.php " + QString::number(m_demo.at(25))}));
    QVERIFY(m_station->queueRows().isEmpty());
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt(), guests);
    QCOMPARE(serverGuestCount(name), 0);
    // The guest is in the replica neither by number nor by name, and its base row is gone.
    // Applying the server's changes does not bring it back.
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tgast WHERE gast_id=? OR name=?", {guestId, name}).toInt(), 0);
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM ltgastbase WHERE gast_id=?", {guestId}).toInt(), 0);
    m_station->applyServerChanges();
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tgast WHERE gast_id=? OR name=?", {guestId, name}).toInt(), 0);
    const QList<clOfflineConflict> conflicts = clOfflineConflict::all(*db());
    QCOMPARE(conflicts.size(), listed + 1);
    const clOfflineConflict &kept = conflicts.last();
    // Not a notice: it holds what was typed, as mine, and names Desk B as the other station.
    QCOMPARE(int(kept.kind), int(clOfflineConflict::GuestDeletedThere));
    QCOMPARE(kept.number, guestId);
    QVERIFY(!kept.isNotice());
    QVERIFY2(kept.title().contains(QString::number(guestId)) && kept.title().contains(name), qPrintable(kept.title()));
    QVERIFY(kept.explanation().contains(QString::number(guestId)));
    QCOMPARE(kept.mine.value("pass_nummer").toString(), QString("K4711"));
    QCOMPARE(kept.mine.value("bemerkungen").toString(), QString("typed offline"));
    QCOMPARE(kept.theirStation, QString("Desk B"));
    clOfflineConflict::forget(*db(), kept.id);
}

int tst_offlinereplay::serverPayments(int resNr, const QString &amount)
{
    // Counts the payments matching a reservation number and an amount text, for example the res_nr
    // of m_demo.at(27) with "15.00".
    return m_station
        ->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation ON id_reservation=reservation_id"
                      " WHERE res_nr=? AND betrag=?",
                      {resNr, amount})
        .toInt();
}

void tst_offlinereplay::refusedChangeIsListedAndTheRestGoes_data()
{
    // What this station does offline, what the server does with it, and the
    // demo reservation it is done to (each its own: a refused reservation
    // leaves the replica). A rule of the server's database that aborts the
    // write is a server that cannot write ("not stored"), not a refusal of
    // what was sent: the change waits for the next replay.
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("cannotWrite");
    QTest::addColumn<int>("which");
    // Each cannotWrite text fills the gap in CREATE TRIGGER between the trigger name and BEGIN. It
    // aborts only the write that this row's change makes.
    QTest::newRow("guest saved") << "guest saved" << "BEFORE UPDATE ON tgast WHEN NEW.bemerkungen='refuse me'" << 0;
    QTest::newRow("new guest") << "new guest" << "BEFORE UPDATE ON tgast WHEN NEW.name='Refusenik'" << 0;
    QTest::newRow("guest deleted") << "guest deleted" << "BEFORE DELETE ON tgast WHEN OLD.name='Refusenik'" << 0;
    // which picks the demo reservation for the reservation rows. Guest rows and the new
    // reservation use 0 and are listed under another number.
    QTest::newRow("reservation saved")
        << "reservation saved" << "BEFORE UPDATE ON treservation WHEN NEW.bemerkung='refuse me'" << 10;
    QTest::newRow("new reservation")
        << "new reservation" << "BEFORE UPDATE ON treservation WHEN NEW.bemerkung='refuse me'" << 0;
    QTest::newRow("reservation cancelled")
        << "reservation cancelled" << "BEFORE UPDATE ON treservation WHEN NEW.status=5 AND OLD.bemerkung='refuse me'"
        << 11;
    QTest::newRow("payment before a cancellation")
        << "payment before a cancellation" << "BEFORE INSERT ON tzahlung WHEN NEW.betrag='7.77'" << 12;
    // Refused for a reason of the server's: another desk removed it, or the
    // hostel locked the guest.
    QTest::newRow("reservation saved, removed elsewhere") << "reservation saved" << "" << 13;
    QTest::newRow("guest saved, locked by the hostel") << "guest saved" << "" << 0;
}

// The server refuses one of this station's offline changes, or cannot
// write it. Refused, the change is listed with the reason at once; not
// stored, it stays queued as it is, the user is told so once, the station
// stays offline, and the next replay stores it. Either way the rest of the
// queue goes (a payment of 15.00 on another reservation, queued after it).
void tst_offlinereplay::refusedChangeIsListedAndTheRestGoes()
{
    QFETCH(QString, what);
    QFETCH(QString, cannotWrite);
    QFETCH(int, which);
    // Whether this is a refusal or a server that cannot write is decided by the data row alone.
    const bool refused = cannotWrite.isEmpty();
    const int resNr = m_demo.at(which);
    // Index 27 receives the 15.00 payment in every row, so the check below compares against the
    // count taken beforehand.
    const int unrelated = m_demo.at(27);
    // The replica holds what the last replay took as the server stores it.
    m_station->applyServerChanges();
    int guestId = 0;
    if (what.startsWith("guest")) {
        clDict guest = {{"gast_id", 0}, {"name", "Refusenik"}, {"vorname", "Ida"}, {"id_land", 0}};
        guestId = db()->UpdateGast(guest);
        QVERIFY(guestId > 0);
        m_station->applyServerChanges();
    }
    // For these rows the remark is stored online first, because their triggers match on the stored
    // remark.
    if (what == "reservation cancelled" || what == "payment before a cancellation") {
        clDict record = db()->GetReservation(resNr);
        record.insert("bemerkung", "refuse me");
        QCOMPARE(db()->UpdateReservation(record, 0), resNr);
        m_station->applyServerChanges();
    }
    // Counts taken before the offline changes; every check below compares against them.
    const int paidBefore = serverPayments(unrelated, "15.00");
    const int guestsBefore = serverGuestCount("Refusenik");
    const QString remarked = "SELECT COUNT(*) FROM treservation WHERE bemerkung='refuse me'";
    const int remarkedBefore = m_station->serverValue(remarked).toInt();
    m_station->goOffline("test");
    // The number the change is listed under, the guest's or the reservation's. New records replace
    // it with their temporary number.
    int listedNumber = what.contains("guest") ? guestId : resNr;
    if (what == "guest saved") {
        clGuestDict typed = db()->GetGast(guestId);
        typed.insert("bemerkungen", "refuse me");
        QCOMPARE(db()->UpdateGast(typed), guestId);
    } else if (what == "new guest") {
        listedNumber = saveGuestOffline("Refusenik");
        QVERIFY(listedNumber < 0);
    } else if (what == "guest deleted") {
        QVERIFY(db()->DeleteGast(guestId));
    } else if (what == "reservation saved") {
        clDict record = db()->GetReservation(resNr);
        record.insert("bemerkung", "refuse me");
        QCOMPARE(saveOffline(record), resNr);
    } else if (what == "new reservation") {
        clDict record = m_station->newRecord(7, 1, 140, 2);
        record.insert("bemerkung", "refuse me");
        listedNumber = saveOffline(record);
        QVERIFY(listedNumber < 0);
    } else {
        if (what == "payment before a cancellation")
            QCOMPARE(saveOffline(m_station->withPayment(db()->GetReservation(resNr), "7.77", "paid offline")), resNr);
        // StornoReservation receives the replica's last_update as the stamp of the version it
        // cancels.
        QVERIFY(db()->StornoReservation(resNr, "guest called", db()->GetReservation(resNr).value("last_update").toString()));
    }
    // The unrelated 15.00 payment is queued after the change under test.
    QCOMPARE(saveOffline(m_station->withPayment(db()->GetReservation(unrelated), "15.00", "paid offline")), unrelated);
    // The name the message must show is read now, while the replica still holds the record.
    const QString name = what.contains("guest") ? clRecordNames::guest(*db(), listedNumber)
                                                : clRecordNames::reservation(*db(), listedNumber);
    // The queue rows of the change, found by its number, must still be there unchanged after a
    // replay that could not write.
    const QStringList queued = m_station->queueRows().filter(QString::number(listedNumber));
    QVERIFY(!queued.isEmpty());
    const int listedBefore = clOfflineConflict::all(*db()).size();
    // Marks everything listed so far as told, so untold() below returns only this replay's notice.
    clOfflineConflict::markTold(*db());
    const QString reason = what.contains("guest") ? "guest locked by the hostel" : "unknown reservation";
    // A guest refusal comes from the reason injected on updategast.php. A reservation refusal
    // comes from desk2 deleting it first, and the explanation is then expected to hold "unknown
    // reservation".
    if (refused && what.contains("guest"))
        m_station->faults().refuse(reason, 1, "updategast.php");
    else if (refused)
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "deletereservation.php", {{"res_nr", resNr}})));
    else
        QVERIFY(m_station->serverExec("CREATE TRIGGER refuse_it " + cannotWrite
                                      + " BEGIN SELECT RAISE(ABORT, 'scripted'); END"));
    // Messages shown so far; only those after this index belong to the replay.
    const int shownBefore = m_station->answers().shown().size();

    const bool online = m_station->reconnect();
    // Faults cleared and trigger dropped right away, whatever reconnect returned, so the next
    // replay finds a server that writes.
    m_station->faults().clear();
    if (!refused)
        QVERIFY(m_station->serverExec("DROP TRIGGER refuse_it"));
    // In both branches the unrelated payment has arrived exactly once.
    QCOMPARE(serverPayments(unrelated, "15.00"), paidBefore + 1);
    QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    if (!refused) {
        QVERIFY(!online);
        for (const QString &row : queued)
            QVERIFY2(m_station->queueRows().contains(row), qPrintable(row));
        // Only the held change stays queued; the unrelated reservation's rows have left the queue.
        QCOMPARE(m_station->queueRows().filter(QString::number(unrelated)), QStringList());
        QCOMPARE(listed.size(), listedBefore);
        const QList<clMessageQuestion> told = m_station->answers().shown().mid(shownBefore);
        // The user is told once, with the record's name filled into the message text.
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().text,
                 clOfflineReplay::tr("The server could not store these changes yet. They stay on this station and "
                                     "are sent again with the next connection:\n\n%1")
                     .arg(name));
        // The next replay, with the server writing again, stores it once.
        QVERIFY(m_station->reconnect());
        QCOMPARE(m_station->queueRows(), QStringList());
        QCOMPARE(clOfflineConflict::all(*db()).size(), listedBefore);
        QCOMPARE(serverPayments(unrelated, "15.00"), paidBefore + 1);
        if (what == "guest saved")
            QCOMPARE(m_station->serverValue("SELECT bemerkungen FROM tgast WHERE gast_id=?", {guestId}).toString(),
                     QString("refuse me"));
        else if (what == "new guest")
            QCOMPARE(serverGuestCount("Refusenik"), guestsBefore + 1);
        else if (what == "guest deleted")
            QCOMPARE(serverGuestCount("Refusenik"), guestsBefore - 1);
        else if (what == "reservation saved" || what == "new reservation")
            QCOMPARE(m_station->serverValue(remarked).toInt(), remarkedBefore + 1);
        else
            QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 5);
        // For the cancellation rows the server ends with status 5, and in the payment row the 7.77
        // payment is also stored once.
        if (what == "payment before a cancellation")
            QCOMPARE(serverPayments(resNr, "7.77"), 1);
        return;
    }
    // Refused, the station is online after the replay: a refusal does not hold back the queue.
    QVERIFY(online);
    QVERIFY(m_station->remote()->IsOnline(0));
    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(listed.size(), listedBefore + 1);
    const clOfflineConflict notice = listed.last();
    QCOMPARE(int(notice.kind), int(what.contains("guest") ? clOfflineConflict::GuestRefused : clOfflineConflict::Refused));
    QCOMPARE(notice.number, listedNumber);
    // A notice that still holds the data that was sent; its explanation names the server's reason.
    QVERIFY(notice.isNotice() && notice.holdsData());
    QVERIFY2(notice.explanation().contains(reason), qPrintable(notice.explanation()));
    // Told at once: the notice is among what the station names after the replay.
    QCOMPARE(clOfflineConflict::untold(*db()).size(), 1);
    // mine keeps the typed remark. The field is bemerkungen for guests and bemerkung for
    // reservations.
    QCOMPARE(notice.mine.value(what.contains("guest") ? "bemerkungen" : "bemerkung").toString(), QString("refuse me"));
    clOfflineConflict::forget(*db(), notice.id);
}

void tst_offlinereplay::failingServerKeepsTheChangeQueued_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("which");
    // Three faults for each of four changes, which makes twelve rows.
    const QStringList faults = {"status:500x4", "close:4", "failurex4"};
    for (int f = 0; f < faults.size(); ++f) {
        for (const QString what : {"guest saved", "guest deleted", "reservation saved", "reservation cancelled"})
            QTest::addRow("%s, %s", qPrintable(what), qPrintable(faults.at(f)))
                << what << faults.at(f) << (what == "reservation cancelled" ? 15 + f : 14);
    }
}

// The server fails for a moment while the replay sends one of this
// station's offline changes: an error status, a connection cut after the
// answer's headers, or the answer of a handler that failed. None of them is
// the server's refusal of the change: nothing is listed, the change stays
// queued, the station stays offline, and the next replay stores it.
void tst_offlinereplay::failingServerKeepsTheChangeQueued()
{
    QFETCH(QString, what);
    QFETCH(QString, fault);
    QFETCH(int, which);
    const int resNr = m_demo.at(which);
    m_station->applyServerChanges();
    int guestId = 0;
    if (what.startsWith("guest")) {
        // The fault text is part of the name, so each row creates its own guest.
        clDict guest = {{"gast_id", 0}, {"name", "Flaky " + fault}, {"vorname", "Ida"}, {"id_land", 0}};
        guestId = db()->UpdateGast(guest);
        QVERIFY(guestId > 0);
        m_station->applyServerChanges();
    }
    m_station->goOffline("test");
    // The endpoint that carries the change; it is appended to the fault text after "@".
    QString endpoint = "updatereservation.php";
    if (what == "guest saved") {
        clGuestDict typed = db()->GetGast(guestId);
        typed.insert("bemerkungen", "sent again");
        QCOMPARE(db()->UpdateGast(typed), guestId);
        endpoint = "updategast.php";
    } else if (what == "guest deleted") {
        QVERIFY(db()->DeleteGast(guestId));
        endpoint = "deletegast.php";
    } else if (what == "reservation saved") {
        clDict record = db()->GetReservation(resNr);
        record.insert("bemerkung", "sent again after " + fault);
        QCOMPARE(saveOffline(record), resNr);
    } else {
        QVERIFY(db()->StornoReservation(resNr, "guest called",
                                        db()->GetReservation(resNr).value("last_update").toString()));
        endpoint = "stornoreservation.php";
    }
    const QStringList queued = m_station->queueRows().filter(QString::number(what.startsWith("guest") ? guestId : resNr));
    QVERIFY(!queued.isEmpty());
    const int listedBefore = clOfflineConflict::all(*db()).size();
    const std::optional<server::FaultInjector::Fault> failing = server::FaultInjector::parse(fault + "@" + endpoint);
    // parse returns no value for a text it cannot read, and the test stops there.
    QVERIFY(failing);
    m_station->faults().add(*failing);

    // Failed replay: nothing is listed and every queue row of the change is still there.
    QVERIFY(!m_station->reconnect());
    m_station->faults().clear();
    QCOMPARE(clOfflineConflict::all(*db()).size(), listedBefore);
    for (const QString &row : queued)
        QVERIFY2(m_station->queueRows().contains(row), qPrintable(row));

    // The next replay, with no fault, stores the change, still without any listing.
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(clOfflineConflict::all(*db()).size(), listedBefore);
    if (what == "guest saved")
        QCOMPARE(m_station->serverValue("SELECT bemerkungen FROM tgast WHERE gast_id=?", {guestId}).toString(),
                 QString("sent again"));
    else if (what == "guest deleted")
        QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {guestId}).toInt(), 0);
    else if (what == "reservation saved")
        QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString(),
                 "sent again after " + fault);
    else
        QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 5);
}

void tst_offlinereplay::queuedDeletionHoldsOverChangeSince_data()
{
    QTest::addColumn<bool>("changedSince");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("which");

    // Each row has its own demo reservation, since most rows end with it deleted or listed.
    QTest::newRow("unchanged since") << false << "" << 29;
    QTest::newRow("changed at desk3 since, listed") << true << "" << 26;
    QTest::newRow("changed, deleted anyway") << true << "delete anyway" << 24;
    QTest::newRow("changed, reservation kept") << true << "keep" << 19;
    QTest::newRow("changed, deleted anyway after a change again") << true << "delete after a change again" << 18;
}

// This station's deletion of a reservation waits in the queue while desk3
// changes the reservation's remark. The replay deletes nothing over that
// change: the reservation stays as desk3 stored it, and the deletion is
// listed against desk3's version, naming desk3. "Delete it anyway" deletes
// the version listed; "Keep the reservation" keeps it; changed once more,
// nothing is deleted and the deletion is listed again against that change.
// Unchanged since, the reservation is deleted.
void tst_offlinereplay::queuedDeletionHoldsOverChangeSince()
{
    QFETCH(bool, changedSince);
    QFETCH(QString, answer);
    QFETCH(int, which);
    const int resNr = m_demo.at(which);
    // Counted before the server's changes are applied, so listed below holds only this test's
    // conflicts.
    const int listedBefore = clOfflineConflict::all(*db()).size();
    m_station->applyServerChanges();
    m_station->goOffline("test");
    // The RD row is queued raw while offline, so desk3's change below reaches the server after it
    // was queued.
    queue("RD", resNr);
    clDict changed = db()->GetReservation(resNr);
    if (changedSince) {
        changed.insert("bemerkung", "changed at desk3");
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk3", "updatereservation.php", changed)));
    }

    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());
    const auto kept = [this, resNr] {
        return m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE res_nr=?", {resNr}).toInt() == 1;
    };
    // The reservation survives exactly when it was changed since the deletion was queued.
    QCOMPARE(kept(), changedSince);
    QList<clOfflineConflict> listed = clOfflineConflict::all(*db()).mid(listedBefore);
    if (!changedSince) {
        QCOMPARE(listed.size(), 0);
        return;
    }
    // Captures listed by reference, so the second call checks the list as reassigned further down.
    const auto listedAgainst = [&](const QString &station, const QString &remark) {
        QCOMPARE(listed.size(), 1);
        QCOMPARE(int(listed.first().kind), int(clOfflineConflict::Deletion));
        QCOMPARE(listed.first().number, resNr);
        QCOMPARE(listed.first().theirStation, station);
        QCOMPARE(listed.first().theirs.value("bemerkung").toString(), remark);
        // theirTime must equal the server's current last_update, the version the deletion was held
        // against.
        QCOMPARE(listed.first().theirTime,
                 m_station->serverValue("SELECT last_update FROM treservation WHERE res_nr=?", {resNr}).toString());
    };
    listedAgainst("desk3", "changed at desk3");
    if (answer.isEmpty())
        return;
    // Before any answer is given, the server still holds desk3's remark.
    QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString(),
             QString("changed at desk3"));
    if (answer == "keep") {
        // Keep: takeTheirs reports Taken and the reservation stays.
        QCOMPARE(int(listed.first().takeTheirs(*db())), int(clOfflineConflict::TheirsTaken::Taken));
        QVERIFY(kept());
    } else if (answer == "delete anyway") {
        // Delete anyway: takeMine deletes the listed version.
        QVERIFY(listed.first().takeMine(*db()));
        QVERIFY(!kept());
    } else {
        // Desk2 changes the reservation again before the answer is given. takeMine still returns
        // true but deletes nothing, and the deletion is listed anew against desk2's change.
        changed.insert("bemerkung", "changed at desk2");
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", changed)));
        QVERIFY(listed.first().takeMine(*db()));
        QVERIFY(kept());
        listed = clOfflineConflict::all(*db()).mid(listedBefore);
        listedAgainst("desk2", "changed at desk2");
        return;
    }
    // After keep or delete anyway, the listing is gone.
    QCOMPARE(clOfflineConflict::all(*db()).size(), listedBefore);
}

// A cancellation that went under a key of its own and whose answer was lost
// (the server stored it) is read back by the next replay: the reservation
// is cancelled once, nothing is listed, and no row of it stays queued.
void tst_offlinereplay::lostCancellationSendIsReadBack()
{
    const int resNr = m_demo.at(28);
    // Stamp of the version the cancellation cancels, read before cancelling.
    const QString stamp = db()->GetReservation(resNr).value("last_update").toString();
    m_station->goOffline("test");
    // The offline cancellation queues its rows; the sender below sends the same cancellation
    // itself.
    QVERIFY(db()->StornoReservation(resNr, "went once", stamp));
    clReplaySender sender(*db(), *m_station->remote(), true);
    // Built by hand with the reservation number and the comment, and through holding with the same
    // last_update stamp.
    clReplayRequest earlier("stornoreservation.php", {{"res_nr", resNr}, {"comment", "went once"}}, resNr, QString());
    earlier.holding("last_update", stamp);
    // The answer is lost, also to the client's own retries.
    m_station->faults().commitThenClose(1, "stornoreservation.php");
    m_station->faults().add({server::FaultInjector::Kind::CloseConnection, 3, 0, 0, "stornoreservation.php", 1});
    // send reports failure even though the server stored the cancellation.
    QVERIFY(!clDB::ReplyOk(sender.send(earlier)));
    m_station->faults().clear();
    // The queue now holds RS and RF for the reservation; the pattern keeps rows made of R, a
    // capital letter and a digit.
    QCOMPARE(m_station->queueRows().filter(QRegularExpression("^R[A-Z]\\d")),
             QStringList({"RS" + QString::number(resNr), "RF" + QString::number(resNr)}));
    const int listed = clOfflineConflict::all(*db()).size();

    // Next replay: the queue empties and the status is 5. The comment appears once in the remark,
    // so the cancellation was not applied twice.
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 5);
    QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr})
                 .toString()
                 .count("went once"),
             1);
    QCOMPARE(clOfflineConflict::all(*db()).size(), listed);
}

// A group's head made offline and its group cancelled: the head is created
// under its row's key, the group's cancellation under a key of its own.
// Every key goes to the server once, with one request.
void tst_offlinereplay::groupCancellationOfNewHeadHasKeysOfItsOwn()
{
    clDict first = m_station->newRecord(5, 1, 60, 1);
    // Saved online, so it has a server number and a reservation_id.
    const int firstNr = db()->UpdateReservation(first, 0);
    QVERIFY(firstNr > 0);
    const int parent = db()->GetReservation(firstNr).value("reservation_id").toInt();
    first = db()->GetReservation(firstNr);
    // Setting id_parent to its own reservation_id makes it a group of its own, which the offline
    // head then joins.
    first.insert("id_parent", parent);
    QCOMPARE(db()->UpdateReservation(first, 0), firstNr);
    m_station->applyServerChanges();
    clDict head = m_station->newRecord(6, 1, 60, 1);
    head.insert("id_parent", parent);
    const int headNr = saveOffline(head);
    QVERIFY(headNr < 0);
    // Cancels the group through the head's temporary number.
    QVERIFY(db()->StornoGroupReservation(headNr, "group gone"));
    m_station->journal().clear();

    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());
    // The cancellation also reached the member that was saved online.
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {firstNr}).toInt(), 5);
    QStringList keys;
    // Every POST that carries a request_key must use a different key; on failure the message names
    // the endpoint and the key.
    for (const auto &entry : m_station->journal().entries()) {
        const QString key = entry.fields.value("request_key");
        if (entry.method != "POST" || key.isEmpty())
            continue;
        QVERIFY2(!keys.contains(key), qPrintable(entry.endpoint + " " + key));
        keys << key;
    }
    // One group cancellation request in all.
    QCOMPARE(m_station->journal().entries("stornogroupreservation.php").size(), 1);
}

void tst_offlinereplay::saveAfterQueuedCancellationWithoutBase_data()
{
    QTest::addColumn<bool>("madeOnTheCancelled");
    QTest::newRow("save made before the cancellation") << false;
    QTest::newRow("save made on the cancelled reservation") << true;
}

// A queue of an earlier version (no base kept): a cancellation, then a save
// of the same reservation. The cancellation goes with the stamp of what it
// cancelled and the hold. A save made from the reading before it is listed
// and never sent over it; one made on the cancelled reservation goes onto
// the cancellation.
void tst_offlinereplay::saveAfterQueuedCancellationWithoutBase()
{
    QFETCH(bool, madeOnTheCancelled);
    // Demo 22 for the save made on the cancelled reservation, demo 23 for the save made before it.
    const int resNr = m_demo.at(madeOnTheCancelled ? 22 : 23);
    const QString stamp = db()->GetReservation(resNr).value("last_update").toString();
    const QString remark = madeOnTheCancelled ? "cancelled, then noted" : "noted before the cancellation";
    // The replica is edited directly into the state each save was made from: remark set, status 5
    // or 0.
    QVERIFY(db()->ExecSQL("UPDATE treservation SET bemerkung=?, status=? WHERE res_nr=?",
                          {remark, madeOnTheCancelled ? 5 : 0, resNr}));
    // RS then RU, written raw with no base and no key, as an earlier version queued them.
    queue("RS", resNr);
    queue("RU", resNr);
    const int listed = clOfflineConflict::all(*db()).size();

    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());
    const auto cancellations = m_station->journal().entries("stornoreservation.php");
    QCOMPARE(cancellations.size(), 1);
    // The cancellation carries the stamp read before and crosschange_hold set to 1.
    QCOMPARE(cancellations.first().fields.value("last_update"), stamp);
    QCOMPARE(cancellations.first().fields.value("crosschange_hold"), QString("1"));
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 5);
    const QList<clOfflineConflict> conflicts = clOfflineConflict::all(*db());
    if (madeOnTheCancelled) {
        // A save made on the cancelled reservation gets its remark stored next to status 5, and
        // nothing is listed.
        QCOMPARE(conflicts.size(), listed);
        QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString(), remark);
        return;
    }
    // A save made before the cancellation is listed instead: mine holds its remark and theirs the
    // status 5.
    QCOMPARE(conflicts.size(), listed + 1);
    QCOMPARE(conflicts.last().number, resNr);
    QCOMPARE(conflicts.last().mine.value("bemerkung").toString(), remark);
    QCOMPARE(conflicts.last().theirs.value("status").toInt(), 5);
    clOfflineConflict::forget(*db(), conflicts.last().id);
}

QTEST_MAIN(tst_offlinereplay)
#include "tst_offlinereplay.moc"
