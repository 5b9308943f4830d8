/*
 * Scripts faults on a local test server and checks what a client's requests meet: closed
 * connections, delayed or never-sent answers, HTTP error statuses, a rejected session, and drops
 * before the answer. One server, one client and one logged-in session are shared by every test.
 * init empties the scripted faults and the request journal before each test. Each test then
 * scripts faults, sends requests through report or the client's post, and compares the client's
 * result with the server's journal entries.
 */
#include "ServerTestClient.h"
#include "clTestServer.h"

#include <QElapsedTimer>
#include <QtTest>

class TestServerFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void closedConnections_data();
    void closedConnections();
    void closeOnlyForItsEndpoint();
    void delayedAnswer();
    void delayedAnswerStillAnswers();
    void clearingDropsHeldRequests();
    void noAnswerUntilReleased();
    void httpStatus_data();
    void httpStatus();
    void invalidSessionOnce();
    void faultsUsedInOrder();
    void dropBeforeTheAnswer_data();
    void dropBeforeTheAnswer();

private:
    // Posts a fixed logerror.php request with the given session. timeoutMs bounds only the
    // client's wait.
    ServerTestClient::Result report(const QString &session, int timeoutMs = 10000);

    std::unique_ptr<clTestServer> m_server;
    std::unique_ptr<ServerTestClient> m_client;
    QString m_session;
};

void TestServerFaults::initTestCase()
{
    m_server = std::make_unique<clTestServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    // The client is given the server's base URL and CA file, so its requests go to this server
    // alone.
    m_client = std::make_unique<ServerTestClient>(m_server->server().baseUrl(), m_server->caFile());
    m_session = m_client->loginDemo();
    // Every test reuses this session, so a failed login stops the whole run here.
    QCOMPARE(m_session.size(), 32);
}

void TestServerFaults::cleanupTestCase()
{
    m_client.reset();
    m_server->stop();
}

void TestServerFaults::init()
{
    // Both are emptied so that each test counts journal entries from zero and meets only its own
    // faults.
    m_server->faults().clear();
    m_server->journal().clear();
}

ServerTestClient::Result TestServerFaults::report(const QString &session, int timeoutMs)
{
    return m_client->post("logerror.php", {{"key", "retry"}, {"code", "1"}, {"meldung", "x"}, {"session", session}},
                          timeoutMs);
}

void TestServerFaults::closedConnections_data()
{
    QTest::addColumn<int>("closes");
    QTest::newRow("once") << 1;
    QTest::newRow("three times") << 3;
    QTest::newRow("four times") << 4;
}

void TestServerFaults::closedConnections()
{
    QFETCH(int, closes);
    // One close is used per request. With "three times", three reports fail, the fourth is
    // answered, and the journal holds four entries: "closed" first and "ok" last.
    m_server->faults().closeConnection(closes, "logerror.php");
    // Every close reaches the client as its own failed request.
    for (int i = 0; i < closes; ++i) {
        const auto result = report(m_session);
        QCOMPARE(result.error, QNetworkReply::RemoteHostClosedError);
    }
    const auto answered = report(m_session);
    QCOMPARE(answered.error, QNetworkReply::NoError);
    QCOMPARE(answered.records.value("res"), QString("ok"));
    const auto entries = m_server->journal().entries("logerror.php");
    QCOMPARE(entries.size(), closes + 1);
    QCOMPARE(entries.first().outcome, QString("closed"));
    QCOMPARE(entries.last().outcome, QString("ok"));
}

void TestServerFaults::closeOnlyForItsEndpoint()
{
    // A fault for getupdate.php leaves logerror.php alone: the report is answered and only the
    // getupdate.php request is closed.
    m_server->faults().closeConnection(1, "getupdate.php");
    QCOMPARE(report(m_session).records.value("res"), QString("ok"));
    QCOMPARE(m_client->post("getupdate.php", {{"session", m_session}}).error,
             QNetworkReply::RemoteHostClosedError);
    // Of several endpoints, the requests to any of them count.
    m_server->faults().commitThenClose(2, "getupdate.php|logerror.php");
    // The report takes the first of the two counts. checkupdate.php is not listed, so it is
    // answered and uses none. getupdate.php takes the second.
    QCOMPARE(report(m_session).records.value("res"), QString("ok"));
    QCOMPARE(m_client->post("checkupdate.php", {{"session", m_session}}).error, QNetworkReply::NoError);
    QCOMPARE(m_client->post("getupdate.php", {{"session", m_session}}).error,
             QNetworkReply::RemoteHostClosedError);
}

void TestServerFaults::delayedAnswer()
{
    // The answer is held 3000 ms while the client waits 400 ms. The elapsed check shows the
    // client's own time-out ended the wait, not the late answer.
    m_server->faults().delayAnswer(3000, 1, "logerror.php");
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(report(m_session, 400).error, QNetworkReply::TimeoutError);
    QVERIFY(clock.elapsed() < 2500);
}

void TestServerFaults::delayedAnswerStillAnswers()
{
    // No count or endpoint is given, and the next request is the one held. 650 rather than 700
    // leaves room for timer slack.
    m_server->faults().delayAnswer(700);
    QElapsedTimer clock;
    clock.start();
    const auto result = report(m_session);
    QVERIFY(clock.elapsed() >= 650);
    QCOMPARE(result.records.value("res"), QString("ok"));
    // Used up by the one request: the next is not held.
    QCOMPARE(m_server->faults().pendingFaults(), 0);
    QCOMPARE(report(m_session).records.value("res"), QString("ok"));
}

// A request still held by the delay of a finished test would otherwise be
// answered during a later one, taking that test's scripted faults.
void TestServerFaults::clearingDropsHeldRequests()
{
    // The 60000 ms client wait outlasts nothing but the 30000 ms delay, so only the clearing below
    // can end it.
    m_server->faults().delayAnswer(30000, 1, "logerror.php");
    QTimer clearOnceHeld;
    clearOnceHeld.setInterval(10);
    // Polls every 10 ms until the server holds the request. It stops first so that it clears only
    // once, then scripts a fresh fault that the held request must not take.
    connect(&clearOnceHeld, &QTimer::timeout, this, [&] {
        if (m_server->faults().delayedRequests() > 0) {
            clearOnceHeld.stop();
            m_server->faults().clear();
            m_server->faults().invalidSessionOnce("logerror.php");
        }
    });
    clearOnceHeld.start();
    // The held request ends closed and leaves no journal entry. The fresh fault falls on the next
    // report instead.
    QCOMPARE(report(m_session, 60000).error, QNetworkReply::RemoteHostClosedError);
    QVERIFY(m_server->journal().entries("logerror.php").isEmpty());
    QCOMPARE(report(m_session).records.value("res"), QString("invalid session"));
}

// A server that takes the request and never answers: the client's own
// time-out ends its wait; the held request closes without an answer when
// released, and the next one is answered.
void TestServerFaults::noAnswerUntilReleased()
{
    m_server->faults().noAnswer(1, "logerror.php");
    QCOMPARE(report(m_session, 400).error, QNetworkReply::TimeoutError);
    // The request stays held after the client has given up.
    QCOMPARE(m_server->faults().heldCount(), 1);
    m_server->faults().releaseHeld();
    // Release completes asynchronously, so the counts are retried while the event loop runs.
    QTRY_COMPARE(m_server->faults().heldCount(), 0);
    QTRY_COMPARE(m_server->journal().count("logerror.php"), 1);
    QCOMPARE(m_server->journal().entries("logerror.php").first().outcome, QString("no answer"));
    QCOMPARE(report(m_session).records.value("res"), QString("ok"));
}

void TestServerFaults::httpStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("500") << 500;
    QTest::newRow("503") << 503;
    QTest::newRow("404") << 404;
}

void TestServerFaults::httpStatus()
{
    QFETCH(int, status);
    m_server->faults().answerStatus(status, 1, "logerror.php");
    const auto failed = report(m_session);
    QCOMPARE(failed.status, status);
    // A failing status carries no "res" record, and the journal names it, e.g. "status 503". The
    // next report gets 200, so one count was used.
    QVERIFY(!failed.records.contains("res"));
    QCOMPARE(m_server->journal().entries().last().outcome, QString("status %1").arg(status));
    QCOMPARE(report(m_session).status, 200);
}

void TestServerFaults::invalidSessionOnce()
{
    m_server->faults().invalidSessionOnce("logerror.php");
    // Endpoints without a session are not touched.
    QCOMPARE(m_client->post("logout.php", {{"session", "none"}}).records.value("res"), QString("ok"));
    QCOMPARE(report(m_session).records.value("res"), QString("invalid session"));
    QCOMPARE(report(m_session).records.value("res"), QString("ok"));
}

void TestServerFaults::faultsUsedInOrder()
{
    // Faults without an endpoint are used one per request, in the order they were scripted: 500
    // first, then the close, then a normal answer.
    m_server->faults().answerStatus(500);
    m_server->faults().closeConnection(1);
    QCOMPARE(report(m_session).status, 500);
    QCOMPARE(report(m_session).error, QNetworkReply::RemoteHostClosedError);
    QCOMPARE(report(m_session).records.value("res"), QString("ok"));
}

void TestServerFaults::dropBeforeTheAnswer_data()
{
    QTest::addColumn<bool>("commit");
    QTest::addColumn<QString>("firstOutcome");
    QTest::newRow("not run") << false << "cut before the answer";
    QTest::newRow("run, then cut") << true << "ok, cut before the answer";
}

// A close before any byte of the answer is one that Qt's HTTP layer takes
// for a stale connection: a client that can send its body again does so by
// itself and sees only the second answer. The journal shows both requests.
void TestServerFaults::dropBeforeTheAnswer()
{
    QFETCH(bool, commit);
    QFETCH(QString, firstOutcome);
    if (commit)
        m_server->faults().commitThenDrop(1, "logerror.php");
    else
        m_server->faults().drop(1, "logerror.php");
    // One call gives one answered result, yet the journal holds two entries with the same body.
    // This shows the resend happened inside the client.
    const auto result = report(m_session);
    QCOMPARE(result.error, QNetworkReply::NoError);
    QCOMPARE(result.records.value("res"), QString("ok"));
    const auto entries = m_server->journal().entries("logerror.php");
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.first().outcome, firstOutcome);
    QCOMPARE(entries.last().outcome, QString("ok"));
    QCOMPARE(entries.first().body, entries.last().body);
}

// Runs the tests under a non-GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestServerFaults)
#include "tst_serverfaults.moc"
