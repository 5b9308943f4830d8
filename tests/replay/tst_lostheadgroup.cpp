/*
 * Replays an offline group's creation and cancellation under thirteen disturbances and checks that
 * the server ends with one head and one member, each payment stored once, and the station's queue
 * empty. Each row uses its own day offset, so the server queries can pick the row's records by
 * arrival date. Rows whose name does not start with "fresh" first replay the creates with the
 * update answer lost, so the server already holds the head when the cancellation is queued. main
 * sends a run whose first argument is clReplayStation::childArgument() to runChild instead of the
 * tests.
 */
#include "clDB.h"
#include "clOfflineConflict.h"
#include "clRenumbering.h"
#include "clReplayStation.h"

#include "FaultInjector.h"
#include "RequestJournal.h"

#include <QApplication>
#include <QtTest>

#include <memory>

// Offline, a group is made: its head with a deposit of 10.00 and a member
// paying 5.00. The head's create reaches the server but its answer is lost;
// still offline, the desk cancels the whole group. However the replay is
// disturbed (the cancellation's own answer lost, the program killed while
// the server holds an answer, another station changing the head between),
// the server holds one head and one member, each payment once, and the
// queue is empty at the end; the windows are told the head's number there.
class tst_lostheadgroup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void groupCancelledOnceWithOneHead_data();
    void groupCancelledOnceWithOneHead();

private:
    clDB *db() const { return m_station->db(); }
    std::unique_ptr<clReplayStation> m_station;
};

void tst_lostheadgroup::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
}

void tst_lostheadgroup::cleanupTestCase()
{
    m_station.reset();
}

void tst_lostheadgroup::groupCancelledOnceWithOneHead_data()
{
    // The row's name is tested in parts: the prefix "fresh", the suffix "there", and substrings
    // such as "kill" or "lost cancellation", so one name can take several branches; "fresh kill
    // head" skips the early replay and is then killed on the head's update.
    QTest::addColumn<QString>("disturbance");
    QTest::addColumn<int>("dayOffset");
    // How many of the day's two reservations end with status 5 on the server; 1 only where another
    // station's change leaves the head open.
    QTest::addColumn<int>("cancelledOnServer");
    QTest::newRow("nothing lost before") << "fresh" << 380 << 2;
    QTest::newRow("nothing lost before, the head's create answer lost in the replay") << "fresh lost head" << 390 << 2;
    QTest::newRow("nothing lost before, killed while the server holds the head's create")
        << "fresh kill head" << 400 << 2;
    QTest::newRow("undisturbed") << "" << 410 << 2;
    QTest::newRow("the cancellation's answer lost") << "lost cancellation" << 420 << 2;
    QTest::newRow("killed while the server holds the cancellation's answer") << "kill cancellation" << 430 << 2;
    QTest::newRow("killed while the server holds the head's read") << "kill head" << 440 << 2;
    QTest::newRow("killed while the server holds the member's save") << "kill member" << 450 << 2;
    QTest::newRow("cancelled from the member") << "from the member" << 395 << 2;
    QTest::newRow("the head paid again offline before") << "paid here" << 475 << 2;
    QTest::newRow("the head paid again offline, the cancellation's answer lost")
        << "paid here, lost cancellation" << 485 << 2;
    QTest::newRow("another station cancelled the head between") << "cancelled there" << 460 << 2;
    // The head another station changed is left open for the user to choose.
    QTest::newRow("another station changed the head between") << "changed there" << 470 << 1;
}

void tst_lostheadgroup::groupCancelledOnceWithOneHead()
{
    QFETCH(QString, disturbance);
    QFETCH(int, dayOffset);
    QFETCH(int, cancelledOnServer);
    QVERIFY(m_station->prepareTest());
    // The conflict table and the request journal are emptied so that the counts and the spy see
    // this row's work only.
    db()->ExecSQL("DELETE FROM ltconflict");
    m_station->journal().clear();
    m_station->goOffline("internet down");
    clReservationDict record = m_station->withPayment(m_station->newRecord(0, 1, dayOffset, 2), "10.00", "deposit");
    const int head = db()->UpdateReservation(record, 0);
    // Offline creates get a temporary number below -1, here the head's.
    QVERIFY(head < -1);
    record = db()->GetReservation(head);
    // A reservation whose id_parent is its own reservation_id is the group head; headOnServer
    // finds it on the server by that equality.
    record.insert("id_parent", record.value("reservation_id"));
    QCOMPARE(db()->UpdateReservation(record, 0), head);
    clReservationDict joined = m_station->withPayment(m_station->newRecord(2, 1, dayOffset, 2), "5.00", "member pays");
    // The member joins through the head's local reservation_id, which the replay must map to the
    // server's.
    joined.insert("id_parent", record.value("reservation_id"));
    const int member = db()->UpdateReservation(joined, 0);
    QVERIFY(member < -1);
    const QString day = record.value("ankunft").toString();
    const QString headOnServer = "SELECT res_nr FROM treservation WHERE "
                                 "ankunft=? AND reservation_id=id_parent";
    // The creates are replayed once with the update answer lost: reconnect fails and the station
    // goes offline again, but the server already holds the head, whose number the station never
    // learned.
    if (!disturbance.startsWith("fresh")) {
        m_station->loseAnswer("updatereservation.php");
        QVERIFY(!m_station->reconnect());
        m_station->goOffline("internet down");
        QVERIFY(m_station->serverValue(headOnServer, {day}).toInt() > 0);
    }
    // The "there" rows never start with "fresh", so for them lostHead is the server's number of
    // that head.
    const int lostHead = m_station->serverValue(headOnServer, {day}).toInt();
    // Another station's change, as the server stores it.
    if (disturbance.endsWith("there"))
        QVERIFY(m_station->serverExec(QString("UPDATE treservation SET bemerkung='desk2: late arrival',%1"
                                              " last_update='2030-01-01 10:00:00' WHERE res_nr=?")
                                          .arg(disturbance == "cancelled there" ? " status=5," : ""),
                                      {lostHead}));
    // A further 20.00 "balance" is paid on the head offline before the cancellation; only these
    // rows expect it on the server, once.
    if (disturbance.startsWith("paid here")) {
        clReservationDict paid = m_station->withPayment(db()->GetReservation(head), "20.00", "balance");
        QCOMPARE(db()->UpdateReservation(paid, 0), head);
    }
    // Cancelling through the member or the head must cancel the same group.
    QVERIFY(db()->StornoGroupReservation(disturbance == "from the member" ? member : head, "group not coming"));
    // Set up after all offline steps, so it records only renumberings made during the replay.
    const QSignalSpy told(clRenumbering::instance(), &clRenumbering::signalReservationRenumbered);

    // These rows lose one answer in the replay, so the first reconnect fails; the second must
    // finish without storing anything twice.
    if (disturbance.endsWith("lost cancellation") || disturbance == "fresh lost head") {
        m_station->loseAnswer(disturbance == "fresh lost head" ? "updatereservation.php"
                                                               : "stornogroupreservation.php");
        QVERIFY(!m_station->reconnect());
        m_station->goOffline("internet down");
        QVERIFY(m_station->reconnect());
    } else if (disturbance == "kill cancellation") {
        QVERIFY(m_station->replayKilledThenResumed(1, "stornogroupreservation.php"));
    } else if (disturbance.endsWith("kill head")) {
        // endsWith covers both "kill head" and "fresh kill head".
        QVERIFY(m_station->replayKilledThenResumed(1, "updatereservation.php"));
    } else if (disturbance == "kill member") {
        QVERIFY(m_station->replayKilledThenResumed(2, "updatereservation.php"));
    } else {
        QVERIFY(m_station->reconnect());
    }
    // Whatever the disturbance, nothing may stay queued.
    QCOMPARE(m_station->queueRows(), QStringList());
    const int stored = m_station->serverValue(headOnServer, {day}).toInt();
    QVERIFY(stored > 0);
    // A killed replay took the head's number with the windows it had.
    if (!disturbance.contains("kill"))
        QVERIFY2(told.contains({head, stored}), qPrintable(QString::number(told.size())));

    const QVariantList onDay = {day};
    // Exactly two reservations on the day: no repeated create stored a second head or member.
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE ankunft=?", onDay).toInt(), 2);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE ankunft=? AND status=5", onDay).toInt(),
             cancelledOnServer);
    const int headId
        = m_station->serverValue("SELECT reservation_id FROM treservation WHERE res_nr=?", {stored}).toInt();
    // Both the head (pointing to itself) and the member point to the stored head's reservation_id.
    QCOMPARE(m_station
                 ->serverValue("SELECT COUNT(*) FROM treservation WHERE "
                               "ankunft=? AND id_parent=?",
                               {day, headId})
                 .toInt(),
             2);
    // Deposit and member payment once in every row, the balance once only in "paid here" rows and
    // never elsewhere.
    for (const QString &paid : {QString("deposit"), QString("member pays"), QString("balance")}) {
        QCOMPARE(m_station
                     ->serverValue("SELECT COUNT(*) FROM tzahlung JOIN "
                                   "treservation ON id_reservation=reservation_id"
                                   " WHERE ankunft=? AND text=?",
                                   {day, paid})
                     .toInt(),
                 paid != "balance" || disturbance.startsWith("paid here") ? 1 : 0);
    }
    // No rows may remain in the station's ltsent table.
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM ltsent").toInt(), 0);
    // Each of the three endpoints the group's replay can call must yield an empty list.
    for (const char *endpoint : {"updatereservation.php", "stornoreservation.php", "stornogroupreservation.php"})
        QCOMPARE(m_station->keysOfDifferentRequests(endpoint), QStringList());
    // The other station's remark survives on the head the replay cancelled or left open.
    if (disturbance.endsWith("there")) {
        QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {stored}).toString(),
                 QString("desk2: late arrival"));
    }
    // Nothing refused: no entry asks to book or cancel anything again; with
    // no other station between, nothing is listed at all.
    QStringList titles;
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
        QVERIFY2(entry.kind != clOfflineConflict::Refused, qPrintable(entry.title()));
        titles << entry.title();
    }
    // Only rows with another station between may list entries, and even those may not be Refused
    // ones.
    if (!disturbance.endsWith("there"))
        QVERIFY2(titles.isEmpty(), qPrintable(titles.join('\n')));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A child run skips the tests and returns runChild's result as the exit code.
    if (app.arguments().value(1) == clReplayStation::childArgument())
        return clReplayStation::runChild(app.arguments());
    tst_lostheadgroup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lostheadgroup.moc"
