/*
 * Drives NetworkClient and clNetworkWorkers against two local booking servers that stay up for the
 * whole run, one over TLS and one over plain HTTP. Each result is checked against the server's
 * request journal and database. initTestCase starts both servers and sends the client log to a
 * temporary folder. init clears every injected fault and journal entry and builds a fresh client
 * that trusts only the TLS server's certificate authority, so each test starts clean. A test arms
 * a fault, sends, then compares the reply keys "res", "rawData", "RetryCount" and
 * "RetryInformation" with the journal counts. Threads, timers and log lines check how waiting
 * callers are ordered and whether the main thread's events keep running meanwhile.
 */
#include "CardActionEndpoints.h"
#include "CardFields.h"
#include "DemoAccounts.h"
#include "NetworkClient.h"
#include "clNetworkWorkers.h"
#include "clTestServer.h"
#include "moCommon.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSslCertificate>
#include <QUuid>
#include <QTemporaryDir>
#include <QtTest>

// The network worker against the real local booking server over TLS.
class tst_NetworkClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void loginOverTls();
    void closedConnectionsAreRetried_data();
    void closedConnectionsAreRetried();
    void timeoutIsNotRetried();
    void withoutTimeoutTheRequestWaits();
    void documentDownloadIsNotRetried();
    void errorStatusIsNotRetried();
    void unknownCertificateFailsWithoutRetry();
    void connectionTest();
    void ignoreSslErrorsAfterFailedTest();
    void guiThreadKeepsItsEventsWhileWaiting();
    void nestedRequestInTheWaitingThreadFails();
    void workersServeARequestBesideAnUnansweredOne();
    void workersServeARequestNestedInTheGuiThreadsWait();
    void workerMadeByAnotherThreadServesTheGuiThread();
    void callersAreServedOneAfterTheOther();
    void guiThreadWaitsForItsTurnWithEvents();
    void proxyTravelsWithTheRequest();
    void sendOnceReachesTheServerOnce_data();
    void sendOnceReachesTheServerOnce();

private:
    clDict loginParams() const;
    moreNetworkParameter options(int timeoutMs = 20000) const;
    QString closedText() const;
    static QVariant serverValue(clTestServer &server, const QString &sql, const QVariantList &values = {});
    clDict chargeFields(clTestServer &server, moreNetworkParameter &more);

    std::unique_ptr<clTestServer> m_server;
    std::unique_ptr<clTestServer> m_plainServer;
    std::unique_ptr<NetworkClient> m_client;
    QTemporaryDir m_logFolder;
};

void tst_NetworkClient::initTestCase()
{
    // Set before any client exists, so the log file that logLines later reads is written inside
    // this run's temporary folder.
    moCommon::instance()->setLogDirectory(m_logFolder.path());
    m_server.reset(new clTestServer);
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    // Only sendOnceReachesTheServerOnce's plain HTTP rows use this second server; it has its own
    // folder and port.
    server::ServerConfig plain;
    plain.plainHttp = true;
    m_plainServer.reset(new clTestServer(plain));
    QVERIFY2(m_plainServer->isRunning(), qPrintable(m_plainServer->errorString()));
}

void tst_NetworkClient::init()
{
    // Both servers outlive single tests, so a fault armed but not used up, or journal entries,
    // would otherwise leak into the next test's counts.
    for (clTestServer *server : {m_server.get(), m_plainServer.get()}) {
        server->faults().clear();
        server->journal().clear();
    }
    // A new client per test drops any certificate list, proxy or SSL-test state an earlier test
    // left behind; its version text matches the "version" field of loginParams.
    m_client.reset(new NetworkClient(QStringLiteral("7.26.02.r11187-W"), QStringLiteral("test")));
    // Tests that clear this list expect the TLS handshake to fail.
    m_client->SetCaCertificates(QSslCertificate::fromPath(m_server->caFile()));
}

// Login fields of the demo account; loginOverTls shows the test server answers them with "res" =
// "ok".
clDict tst_NetworkClient::loginParams() const
{
    return {{QStringLiteral("login_name"), QStringLiteral("demo")},
            {QStringLiteral("passwort"), QStringLiteral("QZRV")},
            {QStringLiteral("station_name"), QStringLiteral("Empfang_x")},
            {QStringLiteral("version"), QStringLiteral("7.26.02.r11187-W")}};
}

// The 20 s default is long enough for the delays used here; withoutTimeoutTheRequestWaits passes
// 0, under which the client waits with no limit.
moreNetworkParameter tst_NetworkClient::options(int timeoutMs) const
{
    moreNetworkParameter more;
    more.timeoutMs = timeoutMs;
    return more;
}

// A clean login is answered at once: RetryCount "0", no RetryInformation, and exactly one journal
// entry with a valid checksum.
void tst_NetworkClient::loginOverTls()
{
    const clDict reply =
        m_client->Send(m_server->url(QStringLiteral("login.php")), loginParams(), options());
    QCOMPARE(reply.value(QStringLiteral("res")).toString(), QStringLiteral("ok"));
    QVERIFY(!reply.value(QStringLiteral("session_id")).toString().isEmpty());
    QCOMPARE(reply.value(QStringLiteral("RetryCount")).toString(), QStringLiteral("0"));
    QVERIFY(!reply.contains(QStringLiteral("RetryInformation")));

    const auto entries = m_server->journal().entries(QStringLiteral("login.php"));
    QCOMPARE(entries.size(), 1);
    QVERIFY(entries.first().checksumValid);
    // These two fields are added by the client itself: "0" because no user id is set, and "test"
    // from the client's second constructor argument.
    QCOMPARE(entries.first().fields.value(QStringLiteral("id_db_benutzer")), QStringLiteral("0"));
    QCOMPARE(entries.first().fields.value(QStringLiteral("osver")), QStringLiteral("test"));
}

// Start of the client's text for a failed network reply; the closed-connection checks also expect
// the suffix ":2", the certificate checks ":6".
QString tst_NetworkClient::closedText() const
{
    return QStringLiteral("Error: NetworkReply=");
}

// Worked rows: one close gives 2 sends and RetryCount "1"; three closes give 4 sends, the fourth
// answered; four closes also give 4 sends, because retries stop at three, so RetryCount stays "3"
// and no "res" arrives.
void tst_NetworkClient::closedConnectionsAreRetried_data()
{
    QTest::addColumn<int>("closes");
    QTest::addColumn<int>("sends");
    QTest::addColumn<QString>("retryCount");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("earlierOutcomes");
    QTest::newRow("one close") << 1 << 2 << "1" << true << 1;
    QTest::newRow("three closes, answered the fourth time") << 3 << 4 << "3" << true << 3;
    QTest::newRow("four closes") << 4 << 4 << "3" << false << 3;
}

void tst_NetworkClient::closedConnectionsAreRetried()
{
    QFETCH(int, closes);
    QFETCH(int, sends);
    QFETCH(QString, retryCount);
    QFETCH(bool, answered);
    QFETCH(int, earlierOutcomes);
    // Arms the next "closes" login requests to be cut off, so each attempt up to that count fails
    // the same way.
    m_server->faults().closeConnection(closes, QStringLiteral("login.php"));
    const QString url = m_server->url(QStringLiteral("login.php"));

    const clDict reply = m_client->Send(url, loginParams(), options());

    // Closed attempts are journaled too, so this count equals the number of attempts.
    QCOMPARE(m_server->journal().count(QStringLiteral("login.php")), sends);
    QCOMPARE(reply.value(QStringLiteral("RetryCount")).toString(), retryCount);
    QCOMPARE(reply.value(QStringLiteral("res")).toString() == QLatin1String("ok"), answered);
    // The '|'-joined text holds the URL first, then one error text per retry; three and four
    // closes both give four parts.
    const QStringList information =
        reply.value(QStringLiteral("RetryInformation")).toString().split(QLatin1Char('|'));
    QCOMPARE(information.size(), earlierOutcomes + 1);
    QCOMPARE(information.first(), url);
    for (int i = 1; i < information.size(); ++i) {
        QVERIFY2(information.at(i).startsWith(closedText()), qPrintable(information.at(i)));
        QVERIFY2(information.at(i).endsWith(QLatin1String(":2")), qPrintable(information.at(i)));
    }
    // Without an answer the reply's rawData carries the same error text as the last recorded
    // outcome.
    if (!answered)
        QCOMPARE(reply.value(QStringLiteral("rawData")).toString(), information.last());
}

void tst_NetworkClient::timeoutIsNotRetried()
{
    // The 3000 ms delay is far longer than the 400 ms time-out below, so the client gives up well
    // before the server answers.
    m_server->faults().delayAnswer(3000, 1, QStringLiteral("login.php"));
    const clDict reply = m_client->Send(m_server->url(QStringLiteral("login.php")), loginParams(),
                                        options(400));
    QCOMPARE(reply.value(QStringLiteral("rawData")).toString(),
             QStringLiteral("Error: TimeOut=400"));
    QVERIFY(!reply.contains(QStringLiteral("res")));
    // RetryCount reads "3" here although only one request reaches the server, and no
    // RetryInformation is attached.
    QCOMPARE(reply.value(QStringLiteral("RetryCount")).toString(), QStringLiteral("3"));
    QVERIFY(!reply.contains(QStringLiteral("RetryInformation")));
    // The server notes the request once its delay is over.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->journal().count(QStringLiteral("login.php")), 1, 5000);
}

void tst_NetworkClient::withoutTimeoutTheRequestWaits()
{
    // 700 ms delay with time-out 0: the send simply waits and gets an answer without any retry.
    m_server->faults().delayAnswer(700, 1, QStringLiteral("login.php"));
    const clDict reply =
        m_client->Send(m_server->url(QStringLiteral("login.php")), loginParams(), options(0));
    QCOMPARE(reply.value(QStringLiteral("res")).toString(), QStringLiteral("ok"));
    QCOMPARE(reply.value(QStringLiteral("RetryCount")).toString(), QStringLiteral("0"));
}

// A document download always holds "res" = "ok", so a closed connection
// ends it after one attempt, with the error text as the document.
void tst_NetworkClient::documentDownloadIsNotRetried()
{
    // Two closes are armed, but only one attempt happens; init clears the unused second one.
    m_server->faults().closeConnection(2, QStringLiteral("login.php"));
    moreNetworkParameter more = options();
    more.download = true;
    const clDict reply = m_client->Send(m_server->url(QStringLiteral("login.php")), loginParams(), more);
    QCOMPARE(reply.value(QStringLiteral("res")).toString(), QStringLiteral("ok"));
    QVERIFY(reply.value(QStringLiteral("rawData")).toString().startsWith(closedText()));
    QCOMPARE(reply.value(QStringLiteral("RetryCount")).toString(), QStringLiteral("0"));
    QCOMPARE(m_server->journal().count(QStringLiteral("login.php")), 1);
}

void tst_NetworkClient::errorStatusIsNotRetried()
{
    // One 500 status: the client returns the status text as rawData and sends no second request.
    m_server->faults().answerStatus(500, 1, QStringLiteral("login.php"));
    const clDict reply =
        m_client->Send(m_server->url(QStringLiteral("login.php")), loginParams(), options());
    QCOMPARE(reply.value(QStringLiteral("rawData")).toString(),
             QStringLiteral("Error: unexpected return code=500"));
    QVERIFY(!reply.contains(QStringLiteral("res")));
    QCOMPARE(reply.value(QStringLiteral("RetryCount")).toString(), QStringLiteral("0"));
    QCOMPARE(m_server->journal().count(QStringLiteral("login.php")), 1);
}

// Without the server's certificate authority the handshake fails; the
// checks are never switched off by themselves.
void tst_NetworkClient::unknownCertificateFailsWithoutRetry()
{
    // An empty list removes the test server's authority, so the handshake cannot succeed.
    m_client->SetCaCertificates({});
    const clDict reply =
        m_client->Send(m_server->url(QStringLiteral("login.php")), loginParams(), options());
    const QString raw = reply.value(QStringLiteral("rawData")).toString();
    QVERIFY2(raw.startsWith(closedText()) && raw.endsWith(QLatin1String(":6")), qPrintable(raw));
    QCOMPARE(reply.value(QStringLiteral("RetryCount")).toString(), QStringLiteral("3"));
    // The handshake fails before any HTTP request is read, so the journal stays at 0 although
    // RetryCount reads "3".
    QCOMPARE(m_server->journal().count(QStringLiteral("login.php")), 0);
}

void tst_NetworkClient::connectionTest()
{
    const QString url = m_server->url(QStringLiteral("hostellist.php"));
    // SendTest returns "noError" on success or the failure text otherwise, and sslTestError tells
    // whether that failure was the handshake.
    QCOMPARE(m_client->SendTest(url, 30000, QString(), 0, false), QStringLiteral("noError"));
    QVERIFY(!m_client->sslTestError());

    m_client->SetCaCertificates({});
    const QString failed = m_client->SendTest(url, 30000, QString(), 0, false);
    QVERIFY2(failed.startsWith(closedText()) && failed.endsWith(QLatin1String(":6")),
             qPrintable(failed));
    QVERIFY(m_client->sslTestError());

    // Nothing listens on loopback port 1, so this failure is not a handshake error.
    const QString refused = m_client->SendTest(QStringLiteral("https://127.0.0.1:1/v2019/hostellist.php"),
                                               30000, QString(), 0, false);
    QVERIFY2(refused.startsWith(closedText()), qPrintable(refused));
}

// The user's "-ignoreSslError": only after a connection test met SSL errors.
void tst_NetworkClient::ignoreSslErrorsAfterFailedTest()
{
    m_client->SetCaCertificates({});
    const QString url = m_server->url(QStringLiteral("login.php"));
    // This call alone does not get past the missing authority: the send right after still has no
    // "res".
    m_client->SetProxy(QString(), 0, true);
    QVERIFY(!m_client->Send(url, loginParams(), options()).contains(QStringLiteral("res")));

    // Only after this connection test fails with an SSL error does the same client's next send
    // succeed without the authority.
    m_client->SendTest(m_server->url(QStringLiteral("hostellist.php")), 30000, QString(), 0, true);
    QVERIFY(m_client->sslTestError());
    const clDict reply = m_client->Send(url, loginParams(), options());
    QCOMPARE(reply.value(QStringLiteral("res")).toString(), QStringLiteral("ok"));
}

void tst_NetworkClient::guiThreadKeepsItsEventsWhileWaiting()
{
    // The answer takes 600 ms, room for about 12 ticks of the 50 ms timer; requiring 5 shows Send
    // ran an event loop instead of blocking the thread.
    m_server->faults().delayAnswer(600, 1, QStringLiteral("login.php"));
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(50);
    const clDict reply =
        m_client->Send(m_server->url(QStringLiteral("login.php")), loginParams(), options());
    QCOMPARE(reply.value(QStringLiteral("res")).toString(), QStringLiteral("ok"));
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
}

// A request made by the GUI thread from inside its own wait (a timer that
// fires meanwhile) cannot be served then; it fails at once instead of
// waiting for itself for ever.
void tst_NetworkClient::nestedRequestInTheWaitingThreadFails()
{
    m_server->faults().delayAnswer(600, 1, QStringLiteral("login.php"));
    const QString url = m_server->url(QStringLiteral("login.php"));
    // Starts non-empty, so an empty dict afterwards proves the nested Send ran and returned an
    // empty reply.
    clDict nested{{QStringLiteral("not"), QStringLiteral("called")}};
    // Fires at 100 ms, inside the outer send's 600 ms wait, on the same thread.
    QTimer::singleShot(100, this, [&] { nested = m_client->Send(url, loginParams(), options()); });
    const clDict outer = m_client->Send(url, loginParams(), options());
    QCOMPARE(outer.value(QStringLiteral("res")).toString(), QStringLiteral("ok"));
    QVERIFY(nested.isEmpty());
    // A third send after both shows the refused nested call left the client usable.
    QCOMPARE(m_client->Send(url, loginParams(), options()).value(QStringLiteral("res")).toString(),
             QStringLiteral("ok"));
}

// A server that takes one thread's request and never answers: a request of
// another thread gets a worker of its own, is answered, or waits no longer
// than its own time-out, while the GUI thread's events run.
void tst_NetworkClient::workersServeARequestBesideAnUnansweredOne()
{
    clNetworkWorkers workers(QStringLiteral("7.26.02.r11187-W"), QStringLiteral("test"));
    workers.SetCaCertificates(QSslCertificate::fromPath(m_server->caFile()));
    // Two requests to this endpoint will be held without an answer: the other thread's, and later
    // the GUI thread's timed-out one.
    m_server->faults().noAnswer(2, QStringLiteral("getupdate.php"));
    const QString unanswered = m_server->url(QStringLiteral("getupdate.php"));
    clDict stuckReply;
    // Time-out 0, so this thread stays inside Send until the held request is released.
    std::unique_ptr<QThread> pass(QThread::create([&] { stuckReply = workers.Send(unanswered, clDict(), options(0)); }));
    pass->start();
    // Waiting until the server holds the request makes sure the first worker is busy before the
    // GUI thread sends.
    QTRY_COMPARE(m_server->faults().heldCount(), 1);

    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(10);
    const clDict answered = workers.Send(m_server->url(QStringLiteral("login.php")), loginParams(), options());
    QCOMPARE(answered.value(QStringLiteral("res")).toString(), QStringLiteral("ok"));
    // The second armed hold catches this request; its own 300 ms time-out ends the wait.
    const clDict timedOut = workers.Send(unanswered, clDict(), options(300));
    QCOMPARE(timedOut.value(QStringLiteral("rawData")).toString(), QStringLiteral("Error: TimeOut=300"));
    QVERIFY(ticks > 0);
    QVERIFY(pass->isRunning());
    // Three requests needed only two workers: the held one, and one that served both GUI-thread
    // requests in turn.
    QCOMPARE(workers.workerCount(), 2);

    // Released, the held request is cut off; the worker sends it again and
    // gets an answer.
    m_server->faults().releaseHeld();
    QVERIFY(pass->wait(20000));
    QVERIFY(stuckReply.contains(QStringLiteral("res")));
    QCOMPARE(stuckReply.value(QStringLiteral("RetryCount")).toString(), QStringLiteral("1"));
}

// The user acts while the GUI thread waits for an answer (its events run):
// the request of that action is served by another worker, not refused.
void tst_NetworkClient::workersServeARequestNestedInTheGuiThreadsWait()
{
    clNetworkWorkers workers(QStringLiteral("7.26.02.r11187-W"), QStringLiteral("test"));
    workers.SetCaCertificates(QSslCertificate::fromPath(m_server->caFile()));
    m_server->faults().delayAnswer(600, 1, QStringLiteral("login.php"));
    const QString url = m_server->url(QStringLiteral("login.php"));
    clDict nested;
    // Fires at 100 ms inside the 600 ms outer wait; unlike a single NetworkClient, the pool serves
    // it on a second worker, hence two workers below.
    QTimer::singleShot(100, this, [&] { nested = workers.Send(url, loginParams(), options()); });
    const clDict outer = workers.Send(url, loginParams(), options());
    QCOMPARE(outer.value(QStringLiteral("res")).toString(), QStringLiteral("ok"));
    QCOMPARE(nested.value(QStringLiteral("res")).toString(), QStringLiteral("ok"));
    QCOMPARE(workers.workerCount(), 2);
}

// The worker made for another thread's request serves the GUI thread
// afterwards: the GUI thread's wait ends with the answer (it never ended
// when the worker's signal went to the other, finished thread).
void tst_NetworkClient::workerMadeByAnotherThreadServesTheGuiThread()
{
    clNetworkWorkers workers(QStringLiteral("7.26.02.r11187-W"), QStringLiteral("test"));
    workers.SetCaCertificates(QSslCertificate::fromPath(m_server->caFile()));
    const QString url = m_server->url(QStringLiteral("login.php"));
    clDict first;
    // This first send creates the pool's only worker on another thread, which has finished before
    // the GUI thread sends.
    std::unique_ptr<QThread> other(QThread::create([&] { first = workers.Send(url, loginParams(), options()); }));
    other->start();
    QVERIFY(other->wait(20000));
    QCOMPARE(first.value(QStringLiteral("res")).toString(), QStringLiteral("ok"));
    const clDict reply = workers.Send(url, loginParams(), options());
    QCOMPARE(reply.value(QStringLiteral("res")).toString(), QStringLiteral("ok"));
    // Still one worker: the GUI thread reused the worker the other thread made.
    QCOMPARE(workers.workerCount(), 1);
}

namespace {
// Runs one Send on a shared NetworkClient from its own thread and keeps its thread id as text, so
// the log lines written for that thread can be found; read reply only after wait().
class SendingThread : public QThread
{
public:
    SendingThread(NetworkClient *client, const QString &url, const clDict &params)
        : m_client(client), m_url(url), m_params(params)
    {
    }
    QString threadText;
    clDict reply;

protected:
    void run() override
    {
        // Written as a decimal number, the form searched for after "Thread: " in the log lines.
        threadText = QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()));
        moreNetworkParameter more;
        more.timeoutMs = 20000;
        reply = m_client->Send(m_url, m_params, more);
    }

private:
    NetworkClient *m_client;
    QString m_url;
    clDict m_params;
};

// Returns the first index at or after "from" whose line contains the text, or -1 when none does or
// "from" is past the end.
int lineIndex(const QStringList &lines, const QString &text, int from = 0)
{
    for (int i = from; i < lines.size(); ++i)
        if (lines.at(i).contains(text))
            return i;
    return -1;
}

// Rereads the whole log file on each call; an empty list if it cannot be opened. A final newline
// leaves an empty last element.
QStringList logLines()
{
    QFile file(moCommon::instance()->logFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}
}

// While another thread's request holds the worker, the GUI thread waits for
// its turn with its events running.
void tst_NetworkClient::guiThreadWaitsForItsTurnWithEvents()
{
    // The first thread's request then holds the client for about 800 ms.
    m_server->faults().delayAnswer(800, 1, QStringLiteral("login.php"));
    const QString url = m_server->url(QStringLiteral("login.php"));
    SendingThread first(m_client.get(), url, loginParams());
    first.start();
    QTRY_COMPARE(first.isRunning(), true);
    // The extra 100 ms after the thread starts gives it time to enter Send, so the GUI thread's
    // send below has to wait its turn.
    QTest::qWait(100);
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(50);
    const clDict reply = m_client->Send(url, loginParams(), options());
    QVERIFY(first.wait(10000));
    QCOMPARE(reply.value(QStringLiteral("res")).toString(), QStringLiteral("ok"));
    QCOMPARE(first.reply.value(QStringLiteral("res")).toString(), QStringLiteral("ok"));
    // Requires 5 ticks of the 50 ms timer during that wait, showing the GUI thread kept running
    // its events.
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
}

// The second caller announces itself at once but is served only after the
// first one has its reply.
void tst_NetworkClient::callersAreServedOneAfterTheOther()
{
    // Thread ids come again: lines of earlier tests are not looked at.
    const int start = qMax(0, logLines().size() - 1);
    // The 800 ms delay keeps the first caller served long enough for the second to arrive
    // meanwhile.
    m_server->faults().delayAnswer(800, 1, QStringLiteral("login.php"));
    const QString url = m_server->url(QStringLiteral("login.php"));
    SendingThread first(m_client.get(), url, loginParams());
    SendingThread second(m_client.get(), url, loginParams());
    first.start();
    // Polls until the first thread has logged its "r" line, so the second starts only after the
    // first holds the client.
    QTRY_VERIFY(!first.threadText.isEmpty()
                && lineIndex(logLines(), QStringLiteral("r NetworkClient::Send Thread: ")
                                             + first.threadText, start) >= 0);
    second.start();
    QVERIFY(first.wait(10000));
    QVERIFY(second.wait(10000));

    const QStringList lines = logLines();
    const int firstServed = lineIndex(lines, QStringLiteral("r NetworkClient::Send Thread: ") + first.threadText, start);
    // The reply marker is searched from the first thread's "r" line on, so it belongs to that
    // request.
    const int firstReply = lineIndex(lines, QStringLiteral("m_ReplyReady+1"), firstServed);
    const int secondWaits = lineIndex(lines, QStringLiteral("w NetworkClient::Send Thread: ") + second.threadText, start);
    const int secondServed = lineIndex(lines, QStringLiteral("r NetworkClient::Send Thread: ") + second.threadText, start);
    QVERIFY(firstServed >= 0 && firstReply > firstServed);
    // The "w" line of the second caller must come before the first reply: it announced itself
    // while waiting.
    QVERIFY2(secondWaits >= 0 && secondWaits < firstReply, "second caller logged late");
    // Its "r" line must follow that reply, showing it was served only once the first was done.
    QVERIFY2(secondServed > firstReply, "second caller served before the first had its reply");
    QCOMPARE(first.reply.value(QStringLiteral("res")).toString(), QStringLiteral("ok"));
    QCOMPARE(second.reply.value(QStringLiteral("res")).toString(), QStringLiteral("ok"));
}

// A proxy set from the GUI thread reaches the worker with the next request:
// a proxy that does not exist makes that request fail, an empty one lets the
// next go straight to the server.
void tst_NetworkClient::proxyTravelsWithTheRequest()
{
    const QString url = m_server->url(QStringLiteral("login.php"));
    // A proxy on port 1, where nothing listens, makes the next request fail before it reaches the
    // server, so the journal stays at 0.
    m_client->SetProxy(QStringLiteral("127.0.0.1"), 1, false);
    const clDict viaProxy = m_client->Send(url, loginParams(), options());
    QVERIFY(!viaProxy.contains(QStringLiteral("res")));
    QVERIFY(viaProxy.value(QStringLiteral("rawData")).toString().startsWith(closedText()));
    QCOMPARE(m_server->journal().count(QStringLiteral("login.php")), 0);

    // An empty host clears the proxy, and the next request goes straight to the server again.
    m_client->SetProxy(QString(), 0, false);
    QCOMPARE(m_client->Send(url, loginParams(), options()).value(QStringLiteral("res")).toString(),
             QStringLiteral("ok"));
}

// Opens the demo hostel's SQLite file under a unique connection name, runs one prepared statement
// with positional values, and returns the first column of the first row, or an invalid QVariant if
// opening, preparing or executing fails or no row comes back.
QVariant tst_NetworkClient::serverValue(clTestServer &server, const QString &sql, const QVariantList &values)
{
    const QString name = QUuid::createUuid().toString();
    QVariant value;
    {
        // Kept inside a block so db and query are destroyed before removeDatabase; Qt warns when a
        // connection that is still in use is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(server.server().context().database().hostelPath(server::DemoAccounts::demoHostelId()));
        QSqlQuery query(db);
        if (db.open() && query.prepare(sql)) {
            for (const QVariant &bound : values)
                query.addBindValue(bound);
            if (query.exec() && query.next())
                value = query.value(0);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

// A charge of a stored card as the manager sends it: the station logged in,
// the user's id and password form, the card of a demo reservation.
clDict tst_NetworkClient::chargeFields(clTestServer &server, moreNetworkParameter &more)
{
    // The session comes from a real login with its own options, so "more" gets only the fields
    // read here.
    const clDict login = m_client->Send(server.url(QStringLiteral("login.php")), loginParams(), options());
    more.session = login.value(QStringLiteral("session_id")).toString();
    more.userId = serverValue(server, QStringLiteral("SELECT db_benutzer_id FROM tdb_benutzer WHERE loginname=?"),
                              {server::DemoAccounts::managerLogin()})
                      .toInt();
    more.pwdCrypt =
        serverValue(server, QStringLiteral("SELECT pwd FROM tdb_benutzer WHERE db_benutzer_id=?"), {more.userId})
            .toString();
    // Both queries share this tail and its ORDER BY res_nr LIMIT 1, so res_nr and cardindex come
    // from the same first row.
    const QString card = QStringLiteral(" FROM tresfeldwert JOIN treservation ON id_reservation=reservation_id"
                                        " WHERE id_resfeldtyp=? ORDER BY res_nr LIMIT 1");
    return {{QStringLiteral("res_nr"), serverValue(server, QStringLiteral("SELECT res_nr") + card,
                                                   {server::CardFields::storedCard})},
            {QStringLiteral("cardindex"), serverValue(server, QStringLiteral("SELECT resfeldindex") + card,
                                                      {server::CardFields::storedCard})},
            {QStringLiteral("betrag"), QStringLiteral("12.50")},
            {QStringLiteral("ptext"), QString::fromLatin1(QTest::currentDataTag())},
            {QStringLiteral("paymenttype"), QStringLiteral("1")},
            {QStringLiteral("request_key"), QUuid::createUuid().toString(QUuid::WithoutBraces)}};
}

// Per transport: committed then cut gives 1 arrival and 1 charge; cut without running gives 1 and
// 0; an ordinary request cut off is posted again, giving 2 arrivals and 1 charge.
void tst_NetworkClient::sendOnceReachesTheServerOnce_data()
{
    QTest::addColumn<bool>("tls");
    QTest::addColumn<bool>("run");
    QTest::addColumn<bool>("sendOnce");
    QTest::addColumn<int>("received");
    QTest::addColumn<int>("charged");
    for (const bool tls : {true, false}) {
        const QString over = tls ? QStringLiteral("TLS, ") : QStringLiteral("plain HTTP, ");
        QTest::newRow(qPrintable(over + "charged, closed before the answer")) << tls << true << true << 1 << 1;
        QTest::newRow(qPrintable(over + "read, closed before the answer")) << tls << false << true << 1 << 0;
        // What Qt does with an ordinary request: it posts it again by itself.
        QTest::newRow(qPrintable(over + "ordinary request sent again")) << tls << false << false << 2 << 1;
    }
}

// The server reads a charge in full and closes the connection before the
// first byte of its answer. Qt's HTTP layer would post it again by itself;
// a send-once request reaches the server once, and the caller gets no
// answer, so the outcome is unknown to it. The server's key store is not
// what keeps the charge single: its journal counts what arrived.
void tst_NetworkClient::sendOnceReachesTheServerOnce()
{
    QFETCH(bool, tls);
    QFETCH(bool, run);
    QFETCH(bool, sendOnce);
    QFETCH(int, received);
    QFETCH(int, charged);
    // The same three rows run once against each server.
    clTestServer &server = tls ? *m_server : *m_plainServer;
    moreNetworkParameter more = options();
    const clDict fields = chargeFields(server, more);
    // Set after chargeFields, whose login uses its own options and so stays an ordinary request.
    more.sendOnce = sendOnce;
    const QString endpoint = QStringLiteral("chargecardcustomer.php");
    // commitThenDrop runs the charge before cutting the connection; drop cuts it without running
    // it.
    if (run)
        server.faults().commitThenDrop(1, endpoint);
    else
        server.faults().drop(1, endpoint);

    const clDict reply = m_client->Send(server.url(endpoint), fields, more);

    QCOMPARE(server.journal().count(endpoint), received);
    // The first arrival's outcome tells whether the server ran the charge before cutting the
    // connection.
    QCOMPARE(server.journal().entries(endpoint).first().outcome,
             QString(run ? "ok, cut before the answer" : "cut before the answer"));
    // Only the ordinary request gets an answer, from its second post; a send-once request comes
    // back without "res".
    QCOMPARE(reply.contains(QStringLiteral("res")), !sendOnce);
    // Zero in every row: the second post of the ordinary request does not count as a retry.
    QCOMPARE(reply.value(QStringLiteral("RetryCount")).toString(), QStringLiteral("0"));
    serverValue(server, server::CardActionEndpoints::chargeTable());
    QCOMPARE(serverValue(server, QStringLiteral("SELECT COUNT(*) FROM scharge WHERE ptext=?"),
                         {fields.value(QStringLiteral("ptext"))})
                 .toInt(),
             charged);
}

// A core application without widgets; the "GUI thread" in these tests is the main thread running
// its event loop.
QTEST_GUILESS_MAIN(tst_NetworkClient)
#include "tst_networkclient.moc"
