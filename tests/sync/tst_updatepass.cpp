/*
 * Drives thUpdate's update pass against a ServerLink made of lambdas, on a fixture replica from
 * clTestDB. It checks the signals a pass emits, the parameters it sends, retries, logins, going
 * offline, confirmation prints and stopping or destroying the thread. init builds a fresh database
 * and thread for each test and installs link(), whose callbacks update the test's atomic counters
 * and the lists guarded by m_mutex. A test scripts the server through m_reply, starts the thread
 * and runs passes with UpdateAndWait, which blocks, or StartUpdate, which does not. cleanup stops
 * the thread before dropping the database the thread was given.
 */
#include "clDB.h"
#include "clSpecialCommand.h"
#include "clTestDB.h"
#include "moCommon.h"
#include "thUpdate.h"

#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <memory>

// The update pass against a scripted server link, on a fixture replica.
class tst_UpdatePass : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void signalsOfOnePass_data();
    void signalsOfOnePass();
    void commandTravelsWithTheSignal();
    void commandIsDeletedLaterInTheGuiThread();
    void scriptAdvancesLastsyncAndLastsyncIsSent();
    void offlineStationSendsNothing();
    void wentOfflineDuringTheRequestReconnects();
    void wentOfflineDuringTheRequestAppliesNothing_data();
    void wentOfflineDuringTheRequestAppliesNothing();
    void failedPassesRetryThenLogInThenGoOffline();
    void invalidSessionLogsInAtOnce();
    void unansweredPassLogsInAtOnce();
    void successResetsTheRetries();
    void cancellationsPrintedBeforeTheScriptNewBookingsAfter();
    void withoutLocalPrintingNothingIsPrinted();
    void twoWaitersReleasedByOnePass();
    void stopWhileWaitingSendsNothing();
    void waitOnAStoppedThreadReturns();
    void destroyedWhileAPassWaitsForTheGuiThread();

private:
    thUpdate::ServerLink link();
    void startThread();

    std::unique_ptr<clTestDB> m_test;
    std::unique_ptr<thUpdate> m_thread;
    // Scripts the server's answer to each request; while it is empty, every request gets an empty
    // clDict.
    std::function<clDict(const clDict &)> m_reply;
    // The link's online state: goOffline clears it, reconnect sets it, and some tests set it
    // directly.
    std::atomic<bool> m_online{true};
    // Counts requests and rises before m_reply runs, so inside m_reply the first request sees 1.
    std::atomic<int> m_sends{0};
    std::atomic<int> m_logins{0};
    // The result of stationLogin; it is false after init, so a login that follows failed passes
    // ends offline.
    std::atomic<bool> m_loginSucceeds{false};
    QStringList m_offlineReasons;
    QStringList m_prints;
    QList<clDict> m_sentParams;
    // Guards the three lists, which the link callbacks fill while a pass runs.
    QMutex m_mutex;
};

// Every callback only records what the pass did or answers from the test's state, so a test reads
// the pass's behaviour from counters and lists.
thUpdate::ServerLink tst_UpdatePass::link()
{
    thUpdate::ServerLink link;
    link.isOnline = [this] { return m_online.load(); };
    link.sendUpdateRequest = [this](const clDict &params) {
        ++m_sends;
        {
            QMutexLocker locker(&m_mutex);
            m_sentParams << params;
        }
        // Without a script the answer is an empty clDict, which the retry tests treat as a failed
        // request.
        return m_reply ? m_reply(params) : clDict();
    };
    // This reconnect always succeeds; tests that need a different one replace it on a copy of
    // link().
    link.reconnect = [this] { m_online = true; };
    link.stationLogin = [this] {
        ++m_logins;
        return m_loginSucceeds.load();
    };
    link.goOffline = [this](const QString &reason) {
        QMutexLocker locker(&m_mutex);
        m_offlineReasons << reason;
        m_online = false;
    };
    link.printConfirmation = [this](int resNr, int blockId, const QString &text, bool withRecord,
                                    const QString &formerArrival) {
        // The existence of reservation 6 is read when the print happens, which shows whether the
        // pass's script has already inserted it.
        const bool sixExists =
            m_test->db()->QueryValue(QStringLiteral("SELECT COUNT(*) FROM treservation "
                                                    "WHERE reservation_id=6"))
                .toInt()
            > 0;
        QMutexLocker locker(&m_mutex);
        // Each print becomes one pipe-separated line: resNr, blockId, text, "record" or "-",
        // formerArrival, and whether reservation 6 exists.
        m_prints << QStringLiteral("%1|%2|%3|%4|%5|%6")
                        .arg(resNr)
                        .arg(blockId)
                        .arg(text, withRecord ? QStringLiteral("record") : QStringLiteral("-"),
                             formerArrival, sixExists ? QStringLiteral("6 there")
                                                      : QStringLiteral("6 missing"));
    };
    return link;
}

void tst_UpdatePass::init()
{
    // Each test gets a new replica, so scripts applied by one test do not carry into the next.
    m_test.reset(new clTestDB(clTestDB::WithReplica));
    QVERIFY(m_test->isOpen());
    m_online = true;
    m_sends = 0;
    m_logins = 0;
    m_loginSucceeds = false;
    m_offlineReasons.clear();
    m_prints.clear();
    m_sentParams.clear();
    m_reply = nullptr;
    // Local printing is off by default; moCommon is one shared instance, so cleanup switches it
    // off again after the test that turns it on.
    moCommon::instance()->setPrintLocal(false);
    m_thread.reset(new thUpdate(m_test->db()));
    // The link is installed before the thread starts; tests that need a different reconnect
    // install their own before startThread.
    m_thread->setServerLink(link());
}

void tst_UpdatePass::cleanup()
{
    // The thread is stopped and joined before it and the database are reset, so it has finished
    // before the database it was given goes away.
    if (m_thread)
        m_thread->StopAndWait();
    m_thread.reset();
    m_test.reset();
    moCommon::instance()->setPrintLocal(false);
}

void tst_UpdatePass::startThread()
{
    m_thread->start();
    // start returns before the thread runs, so this waits; UpdateAndWait on a thread that is not
    // running returns without a pass.
    QTRY_VERIFY(m_thread->isRunning());
}

namespace {
// The smallest successful answer: res "ok" plus the SQL script the pass applies to the replica.
clDict okReply(const QString &sql)
{
    return clDict{{QStringLiteral("res"), QStringLiteral("ok")}, {QStringLiteral("sql"), sql}};
}
}

void tst_UpdatePass::signalsOfOnePass_data()
{
    // Columns: the script, whether reservation ids come with the answer, and how often each of
    // four signals is expected after one pass.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("withResIds");
    QTest::addColumn<int>("bedlist");
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("guestsRemoved");

    QTest::newRow("nothing changed") << QString() << false << 0 << 0 << 0 << 0;
    QTest::newRow("beds and card fields")
        << "DELETE FROM tbett WHERE bett_id=1;\nINSERT INTO tbett (bett_id) VALUES (1);\n"
           "INSERT OR REPLACE INTO tresfeldwert (id_reservation,id_resfeldtyp,resfeldindex,wert) "
           "VALUES (1,7,0,'x');"
        << true << 1 << 0 << 1 << 0;
    // A change to tzimmer, in lower or upper case, raises the bedlist signal just as a change to
    // tbett does.
    QTest::newRow("rooms count as beds")
        << "DELETE FROM tzimmer WHERE zimmer_id=3;\ninsert into TZIMMER (zimmer_id) VALUES (3);"
        << false << 1 << 0 << 0 << 0;
    // A script that begins with the bed insert expects no bedlist signal, unlike the first row,
    // where the insert follows a delete.
    QTest::newRow("bed insert at the very first character")
        << "INSERT INTO tbett (bett_id) VALUES (2);" << false << 0 << 0 << 0 << 0;
    // Reservation ids without any script raise only signalRefreshData.
    QTest::newRow("reservation ids with an empty script") << QString() << true << 0 << 1 << 0 << 0;
    QTest::newRow("card field without beds")
        << "UPDATE tresfeldwert SET wert='y' WHERE id_reservation=1;" << false << 0 << 0 << 1 << 0;
    // Another station deleted a guest: open editors that name her are told.
    QTest::newRow("guest deleted")
        << "DELETE FROM tgastdetail WHERE id_gast=7;\nDELETE FROM tgast WHERE gast_id=7;" << false << 0 << 0 << 0
        << 1;
    // Another station changed a guest: her name shows in the bars, and a
    // remark of this station's that a choice replaced is told.
    QTest::newRow("guest changed")
        << "DELETE FROM tgast WHERE gast_id=7;\nINSERT INTO tgast (gast_id) VALUES (7);" << false << 0 << 1 << 0
        << 1;
    QTest::newRow("guest replaced in place")
        << "DELETE FROM tgast WHERE gast_id=7;\nINSERT OR REPLACE INTO tgast (gast_id) VALUES (7);"
        << false << 0 << 1 << 0 << 1;
    // Deleting only guest detail rows expects no signal at all.
    QTest::newRow("guest details only")
        << "DELETE FROM tgastdetail WHERE id_gast=7;" << false << 0 << 0 << 0 << 0;
}

void tst_UpdatePass::signalsOfOnePass()
{
    QFETCH(QString, sql);
    QFETCH(bool, withResIds);
    m_reply = [sql, withResIds](const clDict &) {
        clDict reply = okReply(sql);
        if (withResIds) {
            // One reservation, 11, with action E, portal 0 and no former arrival.
            reply.insert(QStringLiteral("res_ids"), QStringLiteral("11"));
            reply.insert(QStringLiteral("res_actions"), QStringLiteral("E"));
            reply.insert(QStringLiteral("res_portale"), QStringLiteral("0"));
            reply.insert(QStringLiteral("res_alteankunft"), QString());
        }
        return reply;
    };
    // The spies are attached before the thread starts, so every signal of the pass is counted.
    QSignalSpy bedlist(m_thread.get(), &thUpdate::signalRefreshBedlist);
    QSignalSpy data(m_thread.get(), &thUpdate::signalRefreshData);
    QSignalSpy cards(m_thread.get(), &thUpdate::signalRefreshCCActions);
    QSignalSpy guestsRemoved(m_thread.get(), &thUpdate::signalGuestsRemoved);
    startThread();
    m_thread->UpdateAndWait();
    // UpdateAndWait blocks until the pass is over, so the counts are read without waiting loops.
    QCOMPARE(m_sends.load(), 1);
    QTEST(bedlist.count(), "bedlist");
    QTEST(data.count(), "data");
    QTEST(cards.count(), "cards");
    QTEST(guestsRemoved.count(), "guestsRemoved");
    if (!data.isEmpty())
        QCOMPARE(data.first().first().toBool(), true);
}

void tst_UpdatePass::commandTravelsWithTheSignal()
{
    m_reply = [](const clDict &) {
        clDict reply = okReply(QString());
        // Two commands in cmd_cmd, with their data, date and numbers given as parallel
        // comma-separated lists.
        reply.insert(QStringLiteral("cmd_cmd"), QStringLiteral("command_message,command_db"));
        reply.insert(QStringLiteral("cmd_data"), QStringLiteral("\"Hello\",2"));
        reply.insert(QStringLiteral("cmd_datum"), QStringLiteral("01.02.2026 10:00"));
        reply.insert(QStringLiteral("cmd_num"), QStringLiteral("0,0"));
        return reply;
    };
    QSignalSpy commands(m_thread.get(), &thUpdate::signalSpecialCommandRecieved);
    startThread();
    m_thread->UpdateAndWait();
    QCOMPARE(commands.count(), 1);
    // The signal carries a pointer to a heap clSpecialCommand; the test takes it into a unique_ptr
    // so it is deleted at the end.
    std::unique_ptr<clSpecialCommand> command(
        commands.first().first().value<clSpecialCommand *>());
    QVERIFY(command);
    QCOMPARE(command->count(), 2);
    // The quotes around the first data item are removed; cmd_datum holds a single entry, so the
    // second command's date comes back empty.
    QCOMPARE(command->data(0), QStringLiteral("Hello"));
    QCOMPARE(command->data(1), QStringLiteral("2"));
    QCOMPARE(command->datum(1), QString());
    QCOMPARE(command->cmd_cmd, QStringLiteral("command_message,command_db"));
}

// The runner in the GUI thread ends a command with deleteLater.
void tst_UpdatePass::commandIsDeletedLaterInTheGuiThread()
{
    m_reply = [](const clDict &) {
        clDict reply = okReply(QString());
        reply.insert(QStringLiteral("cmd_cmd"), QStringLiteral("command_message"));
        return reply;
    };
    QSignalSpy commands(m_thread.get(), &thUpdate::signalSpecialCommandRecieved);
    startThread();
    m_thread->UpdateAndWait();
    QCOMPARE(commands.count(), 1);
    // QPointer clears only when deleteLater's deferred delete runs in the object's own thread;
    // QTRY spins this thread's event loop, so the check passes only if the command belongs to the
    // GUI thread.
    QPointer<clSpecialCommand> command(commands.first().first().value<clSpecialCommand *>());
    QVERIFY(command);
    command->deleteLater();
    QTRY_VERIFY(command.isNull());
}

void tst_UpdatePass::scriptAdvancesLastsyncAndLastsyncIsSent()
{
    m_test->db()->SetValue(QStringLiteral("lastsync"), QStringLiteral("41"));
    m_reply = [](const clDict &params) {
        // The script writes the lastsync it received plus one: the first request sends 41 and
        // stores 42, the second sends 42 and stores 43.
        const int next = params.value(QStringLiteral("lastsync")).toInt() + 1;
        return okReply(QStringLiteral("INSERT OR REPLACE INTO ltlokal VALUES('lastsync','%1');")
                           .arg(next));
    };
    startThread();
    m_thread->UpdateAndWait();
    m_thread->UpdateAndWait();
    QCOMPARE(m_sentParams.size(), 2);
    QCOMPARE(m_sentParams.at(0).value(QStringLiteral("lastsync")).toInt(), 41);
    QCOMPARE(m_sentParams.at(1).value(QStringLiteral("lastsync")).toInt(), 42);
    QCOMPARE(m_test->db()->get_Value(QStringLiteral("lastsync")), QStringLiteral("43"));
}

void tst_UpdatePass::offlineStationSendsNothing()
{
    // Offline from the start, a pass neither sends a request nor tries a login.
    m_online = false;
    startThread();
    m_thread->UpdateAndWait();
    QCOMPARE(m_sends.load(), 0);
    QCOMPARE(m_logins.load(), 0);
}

void tst_UpdatePass::wentOfflineDuringTheRequestReconnects()
{
    std::atomic<int> reconnects{0};
    thUpdate::ServerLink scripted = link();
    // Counts reconnections and restores the online state, as the default reconnect does.
    scripted.reconnect = [this, &reconnects] {
        ++reconnects;
        m_online = true;
    };
    m_thread->setServerLink(scripted);
    m_reply = [this](const clDict &) {
        // Another part of the program went offline while the first request ran.
        if (m_sends == 1)
            m_online = false;
        return okReply(QString());
    };
    startThread();
    m_thread->UpdateAndWait();
    // After the first request switches offline, the pass reconnects once and asks again; QTRY
    // allows that second request to arrive after UpdateAndWait has returned.
    QTRY_COMPARE(m_sends.load(), 2);
    QCOMPARE(reconnects.load(), 1);
    QVERIFY(m_online.load());
}

void tst_UpdatePass::wentOfflineDuringTheRequestAppliesNothing_data()
{
    QTest::addColumn<bool>("reconnects");
    QTest::addColumn<int>("sends");
    QTest::addColumn<QString>("lastsync");
    // If the reconnection fails, only the first answer arrives; it is not applied, so lastsync
    // stays 41. If it succeeds, the second answer is applied and lastsync becomes 78.
    QTest::newRow("the reconnection fails") << false << 1 << "41";
    QTest::newRow("the reconnection succeeds") << true << 2 << "78";
}

// What the server sent while the station went offline was read before the
// changes queued since: applied, it would overwrite them in the replica.
// Only a pass that starts online again applies what it reads.
void tst_UpdatePass::wentOfflineDuringTheRequestAppliesNothing()
{
    QFETCH(bool, reconnects);
    QFETCH(int, sends);
    QFETCH(QString, lastsync);
    m_test->db()->SetValue(QStringLiteral("lastsync"), QStringLiteral("41"));
    thUpdate::ServerLink scripted = link();
    // The reconnection leaves the station online or offline as the row says.
    scripted.reconnect = [this, reconnects] { m_online = reconnects; };
    m_thread->setServerLink(scripted);
    m_reply = [this](const clDict &) {
        // The first request switches offline and answers with guest 9001 and lastsync 77; later
        // requests answer with guest 9002 and lastsync 78.
        const bool first = m_sends == 1;
        if (first)
            m_online = false;
        return okReply(QStringLiteral("INSERT INTO tgast (gast_id, name) VALUES (%1, 'Pass');"
                                      "INSERT OR REPLACE INTO ltlokal VALUES('lastsync','%2');")
                           .arg(first ? 9001 : 9002)
                           .arg(first ? 77 : 78));
    };
    startThread();
    m_thread->UpdateAndWait();
    QTRY_COMPARE(m_sends.load(), sends);
    // The thread is stopped before the replica is read, so no further pass writes during the
    // checks.
    m_thread->StopAndWait();
    QCOMPARE(m_test->db()->get_Value(QStringLiteral("lastsync")), lastsync);
    QCOMPARE(m_test->db()->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tgast WHERE gast_id=9001")).toInt(), 0);
    QCOMPARE(m_test->db()->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tgast WHERE gast_id=9002")).toInt(),
             reconnects ? 1 : 0);
}

void tst_UpdatePass::failedPassesRetryThenLogInThenGoOffline()
{
    startThread();
    m_thread->StartUpdate();
    // StartUpdate returns without waiting, so QTRY waits for the login. With no script, every
    // request fails: one request and three repetitions make four sends before the login.
    QTRY_COMPARE(m_logins.load(), 1);
    QCOMPARE(m_sends.load(), 4);
    // The login fails because m_loginSucceeds is false, so the pass goes offline with the reason
    // "UpdateFailed".
    QTRY_COMPARE(m_offlineReasons, QStringList{QStringLiteral("UpdateFailed")});
    // Offline, the timer's passes send nothing more.
    m_thread->UpdateAndWait();
    QCOMPARE(m_sends.load(), 4);
}

// A server that took the request and let its time-out run out is not asked
// three more times at full length: the short station login decides at once,
// so the station does not show "Online" for minutes.
void tst_UpdatePass::unansweredPassLogsInAtOnce()
{
    // The answer has no res key; rawData carries the time-out error, together with a RetryCount.
    m_reply = [](const clDict &) {
        return clDict{{QStringLiteral("rawData"), QStringLiteral("Error: TimeOut=30000")},
                      {QStringLiteral("RetryCount"), QStringLiteral("3")}};
    };
    startThread();
    m_thread->StartUpdate();
    QTRY_COMPARE(m_offlineReasons, QStringList{QStringLiteral("UpdateFailed")});
    // A single request, then the login, with no repetitions.
    QCOMPARE(m_sends.load(), 1);
    QCOMPARE(m_logins.load(), 1);
}

void tst_UpdatePass::invalidSessionLogsInAtOnce()
{
    m_loginSucceeds = true;
    // An "invalid session" answer leads straight to a login; because the login succeeds, the
    // station stays online and the request is not sent again in this pass.
    m_reply = [](const clDict &) {
        return clDict{{QStringLiteral("res"), QStringLiteral("invalid session")}};
    };
    startThread();
    m_thread->UpdateAndWait();
    QCOMPARE(m_sends.load(), 1);
    QCOMPARE(m_logins.load(), 1);
    QVERIFY(m_offlineReasons.isEmpty());
}

void tst_UpdatePass::successResetsTheRetries()
{
    // Fails twice, succeeds, then fails for good: the last failure has its
    // three repetitions again before the login.
    m_reply = [this](const clDict &) {
        // m_sends has already been raised, so the third request, counted as 3, is the one that
        // succeeds.
        const int send = m_sends.load();
        return send == 3 ? okReply(QString()) : clDict();
    };
    startThread();
    m_thread->StartUpdate();
    // Requests 1 and 2 fail and request 3 succeeds.
    QTRY_COMPARE(m_sends.load(), 3);
    m_thread->UpdateAndWait();
    QTRY_COMPARE(m_logins.load(), 1);
    // The 3 requests of the first pass plus 4 in the second, one request and three repetitions
    // after the reset count, make 7.
    QCOMPARE(m_sends.load(), 7);
}

void tst_UpdatePass::cancellationsPrintedBeforeTheScriptNewBookingsAfter()
{
    moCommon::instance()->setPrintLocal(true);
    // Reservation 5 exists before the pass, so its res_nr 500 can be read for the cancellation
    // before the script deletes it.
    QVERIFY(m_test->insert(QStringLiteral("treservation"),
                           {{QStringLiteral("reservation_id"), 5}, {QStringLiteral("res_nr"), 500}}));
    // Block 402 gets pos 2 and block 401, inserted after it, gets pos 1; both expected lines name
    // block 401.
    QVERIFY(m_test->insert(QStringLiteral("tonline_block"),
                           {{QStringLiteral("online_block_id"), 402}, {QStringLiteral("pos"), 2}}));
    QVERIFY(m_test->insert(QStringLiteral("tonline_block"),
                           {{QStringLiteral("online_block_id"), 401}, {QStringLiteral("pos"), 1}}));
    m_reply = [](const clDict &) {
        clDict reply = okReply(QStringLiteral(
            "DELETE FROM treservation WHERE reservation_id=5;\n"
            "INSERT OR REPLACE INTO treservation (reservation_id,res_nr) VALUES (6,600);"));
        // 6 appears twice: only its last action (A) counts; 7 has no portal.
        reply.insert(QStringLiteral("res_ids"), QStringLiteral("6,5,7,6"));
        // Reservation 5 (D) is printed before the script, so 6 is still missing; 6 (last action A,
        // portal 4) is printed after it. 7 has portal 0 and is not printed.
        reply.insert(QStringLiteral("res_actions"), QStringLiteral("E,D,A,A"));
        reply.insert(QStringLiteral("res_portale"), QStringLiteral("2,3,0,4"));
        reply.insert(QStringLiteral("res_alteankunft"), QStringLiteral(",20260301,,"));
        return reply;
    };
    startThread();
    m_thread->UpdateAndWait();
    // Only the cancellation line carries "record" and a former arrival; the booking's line carries
    // 6, not the res_nr 600.
    QCOMPARE(m_prints,
             (QStringList{QStringLiteral("500|401|%1|record|20260301|6 missing")
                              .arg(thUpdate::actionText(QStringLiteral("D"))),
                          QStringLiteral("6|401|%1|-||6 there")
                              .arg(thUpdate::actionText(QStringLiteral("A")))}));
}

void tst_UpdatePass::withoutLocalPrintingNothingIsPrinted()
{
    m_reply = [](const clDict &) {
        clDict reply = okReply(QString());
        reply.insert(QStringLiteral("res_ids"), QStringLiteral("6"));
        reply.insert(QStringLiteral("res_actions"), QStringLiteral("A"));
        reply.insert(QStringLiteral("res_portale"), QStringLiteral("4"));
        reply.insert(QStringLiteral("res_alteankunft"), QString());
        return reply;
    };
    startThread();
    m_thread->UpdateAndWait();
    // init switched local printing off, so an A action with a portal prints nothing.
    QVERIFY(m_prints.isEmpty());
}

void tst_UpdatePass::twoWaitersReleasedByOnePass()
{
    QSemaphore firstPassEntered;
    QSemaphore releaseFirstPass;
    m_reply = [&](const clDict &) {
        // The first request holds the pass inside the reply until the test releases it.
        if (m_sends.load() == 1) {
            firstPassEntered.release();
            releaseFirstPass.acquire();
        }
        return okReply(QString());
    };
    startThread();
    m_thread->StartUpdate();
    // Waits up to five seconds for the first pass to reach the request before the waiters start.
    QVERIFY(firstPassEntered.tryAcquire(1, 5000));

    std::atomic<int> returned{0};
    std::unique_ptr<QThread> one(QThread::create([&] {
        m_thread->UpdateAndWait();
        ++returned;
    }));
    std::unique_ptr<QThread> two(QThread::create([&] {
        m_thread->UpdateAndWait();
        ++returned;
    }));
    one->start();
    two->start();
    // The pause gives both threads time to enter UpdateAndWait; neither may return while the first
    // pass is held.
    QTest::qWait(100);
    QCOMPARE(returned.load(), 0);
    releaseFirstPass.release();
    QVERIFY(one->wait(5000));
    QVERIFY(two->wait(5000));
    QCOMPARE(returned.load(), 2);
    // Both waiters are released by the same single pass after the held one, so only two requests
    // are sent in all.
    QCOMPARE(m_sends.load(), 2);
}

void tst_UpdatePass::stopWhileWaitingSendsNothing()
{
    startThread();
    m_thread->StopAndWait();
    // Stopped while idle, the thread finishes without sending a request.
    QVERIFY(m_thread->isFinished());
    QCOMPARE(m_sends.load(), 0);
}

void tst_UpdatePass::waitOnAStoppedThreadReturns()
{
    // The thread was never started, and UpdateAndWait still returns without sending anything.
    m_thread->UpdateAndWait();
    QCOMPARE(m_sends.load(), 0);
}

// The reconnection of a pass runs in the GUI thread, as clRemoteDB::SetOnline
// does it; the thread object is destroyed in the GUI thread meanwhile.
void tst_UpdatePass::destroyedWhileAPassWaitsForTheGuiThread()
{
    QSemaphore inReconnect;
    std::atomic<bool> reconnected{false};
    thUpdate::ServerLink scripted = link();
    // Signals that the pass reached reconnect, sleeps, then blocks until the GUI thread has run
    // the lambda.
    scripted.reconnect = [&inReconnect, &reconnected] {
        inReconnect.release();
        // Lets the destructor begin before the call reaches the GUI thread.
        QThread::msleep(200);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&reconnected] { reconnected = true; },
            Qt::BlockingQueuedConnection);
    };
    m_thread->setServerLink(scripted);
    m_reply = [this](const clDict &) {
        // Every request switches offline, so the pass calls reconnect.
        m_online = false;
        return okReply(QString());
    };
    startThread();
    m_thread->StartUpdate();
    QVERIFY(inReconnect.tryAcquire(1, 5000));
    // The thread object is destroyed in the GUI thread while the pass waits on that thread;
    // destruction must let the queued call run rather than block on it.
    m_thread.reset();
    // The GUI-thread call has run by the time reset returns; m_thread is now null, so cleanup
    // skips StopAndWait.
    QVERIFY(reconnected.load());
}

QTEST_MAIN(tst_UpdatePass)
#include "tst_updatepass.moc"
