/*
 * Runs a station's network layer against a local booking server reached over TLS, and checks what
 * the server receives and what the station stores, shows and queues. The server is started once
 * and kept for every test. Each test builds a fresh clNetLink through startLink, which joins a
 * clDB and a clRemoteDB to that server. The tests arm faults on the server (closed connections,
 * invalid sessions, held or delayed answers, error statuses) and then read its request journal.
 * They also read the link's terror and queue rows and the questions it would have shown the user.
 */
#include "DemoAccounts.h"
#include "clDB.h"
#include "clNetLink.h"
#include "clRemoteDB.h"
#include "clTestIdentity.h"
#include "clServerWaitText.h"
#include "clTestServer.h"
#include "clTestTranslator.h"
#include "clWaitNotice.h"
#include "moCommon.h"
#include "thUpdate.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSettings>
#include <QtTest>

#include <atomic>
#include <memory>

// The request path, the online state, the station login and the error
// reports of a station, run against the real local booking server over TLS.
class tst_RemoteDB : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stationLoginCarriesTheStoredLogin();
    void loginResults_data();
    void loginResults();
    void invalidSessionLogsInAgainOnce();
    void invalidSessionEveryTimeEndsAfterFourSends();
    void invalidSessionWhileQuittingIsReturned();
    void retriedRequestIsReported();
    void retriedErrorReportIsNotReported();
    void requestWithoutUserKeepsThePasswordHash();
    void offlineReasonsAreReportedOnReconnect();
    void reconnectFromAWorkerThreadRunsInTheGuiThread();
    void reconnectToAnUnreachableServer();
    void reconnectWithARefusedLogin();
    void errorReportOnline();
    void scanReportStaysOutOfTheLog();
    void errorReportOffline();
    void failedStoreOfAReportQueuesNothing();
    void downloadIntoAFile();
    void hostelList();
    void connectionTest();
    void untrustedServerIsReportedOnce();
    void certificateGoneBadIsToldOnReconnect();
    void requestRefusedForItsCertificateIsToldSo();
    void nameMismatchIsNoMatterOfACaFile();
    void ignoredSslErrorsAreNotReported();
    void logoutOnlyWhileOnline();
    void requestsFromTwoThreadsAtOnce();
    void updateCheckDoesNotWaitForAnUnansweredPass();
    void waitNoticeSaysWhatTheUserWaitsFor_data();
    void waitNoticeSaysWhatTheUserWaitsFor();
    void everyEndpointHasItsWaitText();

private:
    void startLink(const QString &hostPort = QString(), const QString &password = QStringLiteral("QZRV"));
    void goOnline();
    int sends(const QString &endpoint) const;
    QVector<server::RequestJournal::Entry> entries(const QString &endpoint) const;

    // Created once in initTestCase and shared by all tests, so its faults and journal must be
    // reset before each test.
    std::unique_ptr<clTestServer> m_server;
    // Rebuilt by startLink in each test and destroyed in cleanup, so no session, queue or setting
    // carries over from one test to the next.
    std::unique_ptr<clNetLink> m_link;
};

// Without a running server every test would fail on its own, so a failed start stops the run here
// with the server's error text.
void tst_RemoteDB::initTestCase()
{
    m_server.reset(new clTestServer);
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

// Faults armed by one test and the requests it sent must not reach the next test's counts.
void tst_RemoteDB::init()
{
    m_server->faults().clear();
    m_server->journal().clear();
}

// Held requests are released before the link goes away. The quitting flag is reset because
// invalidSessionWhileQuittingIsReturned sets it on the shared moCommon instance.
void tst_RemoteDB::cleanup()
{
    m_server->faults().releaseHeld();
    m_link.reset();
    moCommon::instance()->setQuitting(false);
}

// An empty hostPort means the test server. The journal is cleared after construction, so whatever
// building the link sent is not counted as one of the test's sends.
void tst_RemoteDB::startLink(const QString &hostPort, const QString &password)
{
    m_link.reset(new clNetLink(hostPort.isEmpty() ? m_server->hostPort() : hostPort,
                               m_server->caFile(), QStringLiteral("demo"), password));
    m_server->journal().clear();
}

// Clears the journal once the station is online, so the login and reports of the reconnect do not
// count towards a test's own requests.
void tst_RemoteDB::goOnline()
{
    m_link->remote()->SetOnline();
    QVERIFY(m_link->remote()->IsOnline(0));
    m_server->journal().clear();
}

// Number of requests the server logged for one endpoint since the journal was last cleared.
int tst_RemoteDB::sends(const QString &endpoint) const
{
    return m_server->journal().count(endpoint);
}

QVector<server::RequestJournal::Entry> tst_RemoteDB::entries(const QString &endpoint) const
{
    return m_server->journal().entries(endpoint);
}

// StationLogin sends one login.php request. The server must get the stored name and password, the
// station name from the database, the displayed version and an empty session, and the checksum
// must verify.
void tst_RemoteDB::stationLoginCarriesTheStoredLogin()
{
    startLink();
    QVERIFY(m_link->db()->StationLogin());
    // Going by the rows of loginResults, state 1 is an accepted login.
    QCOMPARE(m_link->db()->m_stationLoginState, 1);
    QVERIFY(!m_link->remote()->session().isEmpty());

    const auto login = entries(QStringLiteral("login.php"));
    QCOMPARE(login.size(), 1);
    QVERIFY(login.first().checksumValid);
    const QMap<QString, QString> &fields = login.first().fields;
    QCOMPARE(fields.value(QStringLiteral("login_name")), QStringLiteral("demo"));
    QCOMPARE(fields.value(QStringLiteral("passwort")), QStringLiteral("QZRV"));
    QCOMPARE(fields.value(QStringLiteral("station_name")),
             m_link->db()->GetValue(QStringLiteral("station_name")));
    QCOMPARE(fields.value(QStringLiteral("version")), moCommon::instance()->displayVersion());
    QCOMPARE(fields.value(QStringLiteral("session")), QString());
    QCOMPARE(fields.value(QStringLiteral("db_station_name")), fields.value(QStringLiteral("station_name")));
}

void tst_RemoteDB::loginResults_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("firstLogin");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("loginReturns");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("loginSends");

    // Accepted: Login returns 1, StationLogin returns true with state 1, and each call sends one
    // login.php request, so the journal holds 2.
    QTest::newRow("accepted") << true << "" << "QZRV" << true << 1 << true << 1 << 1;
    QTest::newRow("refused") << true << "" << "wrong" << true << 0 << false << 2 << 1;
    QTest::newRow("refused after choosing offline") << true << "" << "wrong" << false << 0 << false << 2 << 1;
    QTest::newRow("empty password sends nothing") << true << "" << "" << true << 0 << false << 2 << 0;
    QTest::newRow("unreachable at first login")
        << false << "127.0.0.1:1" << "QZRV" << true << 2 << true << 3 << 0;
    // The only row where Login returns -2: the server cannot be reached and the first login is
    // already over. StationLogin then gives state 4.
    QTest::newRow("unreachable after choosing offline")
        << false << "127.0.0.1:1" << "QZRV" << false << -2 << false << 4 << 0;
    QTest::newRow("unknown host after choosing offline")
        << false << "no-such-host.invalid:8443" << "QZRV" << false << 2 << true << 3 << 0;
}

// The result of clRemoteDB::Login and the state clDB::StationLogin makes of it.
void tst_RemoteDB::loginResults()
{
    QFETCH(bool, reachable);
    QFETCH(QString, host);
    QFETCH(QString, password);
    QFETCH(bool, firstLogin);
    QFETCH(int, result);
    QFETCH(bool, loginReturns);
    QFETCH(int, state);
    QFETCH(int, loginSends);
    // Reachable rows use the test server. The others use their own host, where nothing is expected
    // to answer.
    startLink(reachable ? QString() : host, password);
    // StationLogin takes its password from this stored value and not from the argument given to
    // Login.
    m_link->db()->set_Value(QStringLiteral("passwort"), password, true);
    m_link->remote()->setFirstLogin(firstLogin);
    clDB *db = m_link->db();

    QCOMPARE(m_link->remote()->Login(QStringLiteral("demo"), db->GetValue(QStringLiteral("station_name")),
                                     moCommon::instance()->displayVersion(), password),
             result);
    QCOMPARE(db->StationLogin(), loginReturns);
    QCOMPARE(db->m_stationLoginState, state);
    // Login and StationLogin each log in once, so the journal holds twice the sends of one call.
    QCOMPARE(sends(QStringLiteral("login.php")), 2 * loginSends);
    // A session is kept only after an accepted login, that is result 1.
    QCOMPARE(m_link->remote()->session().isEmpty(), result != 1);
}

void tst_RemoteDB::invalidSessionLogsInAgainOnce()
{
    startLink();
    QVERIFY(m_link->db()->StationLogin());
    const QString firstSession = m_link->remote()->session();
    // The server refuses the session of the next logerror.php request once. The station must log
    // in again, get a new session and send the report a second time with it.
    m_server->faults().invalidSessionOnce(QStringLiteral("logerror.php"));

    const clDict reply = m_link->remote()->SendRequest(
        QStringLiteral("logerror.php"), {{QStringLiteral("key"), QStringLiteral("test")}});

    QCOMPARE(reply.value(QStringLiteral("res")).toString(), QStringLiteral("ok"));
    const auto reports = entries(QStringLiteral("logerror.php"));
    QCOMPARE(reports.size(), 2);
    QCOMPARE(sends(QStringLiteral("login.php")), 2);
    QCOMPARE(reports.at(0).fields.value(QStringLiteral("session")), firstSession);
    QCOMPARE(reports.at(1).fields.value(QStringLiteral("session")), m_link->remote()->session());
    QVERIFY(m_link->remote()->session() != firstSession);
}

// Five refusals are armed but only four sends happen, each followed by a new login, so the request
// gives up and returns an empty reply while one refusal is still armed.
void tst_RemoteDB::invalidSessionEveryTimeEndsAfterFourSends()
{
    startLink();
    for (int i = 0; i < 5; ++i)
        m_server->faults().invalidSessionOnce(QStringLiteral("logerror.php"));

    const clDict reply = m_link->remote()->SendRequest(QStringLiteral("logerror.php"), clDict());

    QVERIFY(reply.isEmpty());
    QCOMPARE(sends(QStringLiteral("logerror.php")), 4);
    QCOMPARE(sends(QStringLiteral("login.php")), 4);
}

// While quitting, a refused session is handed back to the caller as the server's reply, and no new
// login is tried.
void tst_RemoteDB::invalidSessionWhileQuittingIsReturned()
{
    startLink();
    moCommon::instance()->setQuitting(true);
    const clDict reply = m_link->remote()->SendRequest(QStringLiteral("logerror.php"), clDict());
    QCOMPARE(reply.value(QStringLiteral("res")).toString(), QStringLiteral("invalid session"));
    QCOMPARE(sends(QStringLiteral("logerror.php")), 1);
    QCOMPARE(sends(QStringLiteral("login.php")), 0);
}

// Offline, the "retry" report is kept in terror and queued.
void tst_RemoteDB::retriedRequestIsReported()
{
    startLink();
    // The server closes the first two connections to login.php, so the login succeeds on its third
    // try. The two failed tries each leave one NetworkReply part in the report's text, and the
    // code holds the retry count, 2.
    m_server->faults().closeConnection(2, QStringLiteral("login.php"));
    QVERIFY(m_link->db()->StationLogin());

    const QList<clDict> errors = m_link->errorRows();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().value(QStringLiteral("key")).toString(), QStringLiteral("retry"));
    QCOMPARE(errors.first().value(QStringLiteral("code")).toString(), QStringLiteral("2"));
    const QString meldung = errors.first().value(QStringLiteral("meldung")).toString();
    QVERIFY2(meldung.startsWith(moCommon::instance()->displayVersion() + QStringLiteral("|https://")),
             qPrintable(meldung));
    QCOMPARE(meldung.count(QStringLiteral("|Error: NetworkReply=")), 2);
    const QList<clDict> queue = m_link->queueRows();
    QCOMPARE(queue.size(), 1);
    QCOMPARE(queue.first().value(QStringLiteral("action")).toString(), QStringLiteral("LE"));
    // The queue row of action LE points at the stored report through its error_id.
    QCOMPARE(queue.first().value(QStringLiteral("id_element")).toInt(),
             errors.first().value(QStringLiteral("error_id")).toInt());
}

// A retried logerror.php must not produce a retry report of its own, otherwise every report could
// create another. The retry count is only given back in the reply.
void tst_RemoteDB::retriedErrorReportIsNotReported()
{
    startLink();
    QVERIFY(m_link->db()->StationLogin());
    m_server->faults().closeConnection(2, QStringLiteral("logerror.php"));
    const clDict reply = m_link->remote()->SendRequest(QStringLiteral("logerror.php"), clDict());
    QCOMPARE(reply.value(QStringLiteral("RetryCount")).toString(), QStringLiteral("2"));
    QVERIFY(m_link->errorRows().isEmpty());
    QVERIFY(m_link->queueRows().isEmpty());
}

// Sent with the third argument true, the request carries user -1 and still carries the password
// hash of the identity created by user. Sent without it, the request carries the user's id, 7.
void tst_RemoteDB::requestWithoutUserKeepsThePasswordHash()
{
    startLink();
    clTestIdentity user(7, QStringLiteral("Gabc"));
    m_link->remote()->SendRequest(QStringLiteral("logout.php"), clDict(), true);
    m_link->remote()->SendRequest(QStringLiteral("logout.php"), clDict());
    const auto logouts = entries(QStringLiteral("logout.php"));
    QCOMPARE(logouts.size(), 2);
    QCOMPARE(logouts.at(0).fields.value(QStringLiteral("id_db_benutzer")), QStringLiteral("-1"));
    QCOMPARE(logouts.at(0).fields.value(QStringLiteral("id_pwd_crypt")), QStringLiteral("Gabc"));
    QCOMPARE(logouts.at(1).fields.value(QStringLiteral("id_db_benutzer")), QStringLiteral("7"));
}

// Each SetOffline queues one reason row with a falling negative id: -1000, -1001, -1002. Each one
// also emits signalSetConnection(false). SetOnline sends the rows as logerror.php reports, always
// as user -1. The first call's reason and data give the key OfflineManuell. The third call, with
// "Manuell" capitalised and reason "x", gives plain Offline.
void tst_RemoteDB::offlineReasonsAreReportedOnReconnect()
{
    startLink();
    clTestIdentity user(3, QStringLiteral("G1"));
    clRemoteDB *remote = m_link->remote();
    QSignalSpy connection(remote, &clRemoteDB::signalSetConnection);
    remote->SetOffline(QStringLiteral("fileMenuAction"), QStringLiteral("manuell"), QString());
    remote->SetOffline(QStringLiteral("updatereservation.php"), QStringLiteral("17"),
                       QStringLiteral("it's down"));
    remote->SetOffline(QStringLiteral("x"), QStringLiteral("Manuell"), QString());

    const QList<clDict> rows = m_link->queueRows();
    QCOMPARE(rows.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(rows.at(i).value(QStringLiteral("id_element")).toInt(), -1000 - i);
    QVERIFY(rows.at(1).value(QStringLiteral("action")).toString().startsWith(
        QStringLiteral("Reason:updatereservation.php|Data:17|Result:it's down|TS1:")));
    QCOMPARE(connection.count(), 3);
    QCOMPARE(connection.last().first().toBool(), false);

    remote->SetOnline();

    QVERIFY(remote->IsOnline(0));
    QCOMPARE(connection.last().first().toBool(), true);
    const auto reports = entries(QStringLiteral("logerror.php"));
    QCOMPARE(reports.size(), 3);
    const QStringList keys{QStringLiteral("OfflineManuell"), QStringLiteral("Offline"),
                           QStringLiteral("Offline")};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(reports.at(i).fields.value(QStringLiteral("key")), keys.at(i));
        const QString meldung = reports.at(i).fields.value(QStringLiteral("meldung"));
        // The report text is the version, the queued action text with its TS1 stamp, and then a
        // TS2 stamp.
        QVERIFY(meldung.startsWith(moCommon::instance()->displayVersion() + QStringLiteral("|")
                                   + rows.at(i).value(QStringLiteral("action")).toString()
                                   + QStringLiteral("|TS2:")));
        QCOMPARE(reports.at(i).fields.value(QStringLiteral("id_db_benutzer")), QStringLiteral("-1"));
    }
    QVERIFY(m_link->queueRows().isEmpty());
    QVERIFY(m_link->errorRows().isEmpty());

    // With the queue emptied, numbering starts at -1000 again.
    remote->SetOffline(QStringLiteral("again"), QString(), QString());
    QCOMPARE(m_link->queueRows().first().value(QStringLiteral("id_element")).toInt(), -1000);
}

void tst_RemoteDB::reconnectFromAWorkerThreadRunsInTheGuiThread()
{
    startLink();
    clRemoteDB *remote = m_link->remote();
    QThread *guiThread = QThread::currentThread();
    QThread *progressThread = nullptr;
    // The direct connection runs the lambda in whichever thread emits the signal, so it records
    // that thread.
    connect(remote, &clRemoteDB::signalSetConnection, this,
            [&progressThread](bool) { progressThread = QThread::currentThread(); },
            Qt::DirectConnection);
    std::unique_ptr<QThread> worker(QThread::create([remote] { remote->SetOnline(); }));
    worker->start();
    // QTRY_VERIFY runs the GUI thread's event loop while it polls. The work SetOnline hands to the
    // GUI thread can only run because of that, and a blocking wait on the worker would stall both
    // threads.
    QTRY_VERIFY(worker->isFinished());
    QVERIFY(remote->IsOnline(0));
    QCOMPARE(progressThread, guiThread);
}

void tst_RemoteDB::reconnectToAnUnreachableServer()
{
    // No server is expected to listen on port 1 of the loopback address.
    startLink(QStringLiteral("127.0.0.1:1"));
    // Questions are answered with Ok without showing a box, and their texts are recorded for
    // questions().
    m_link->answerQuestions(QMessageBox::Ok);
    m_link->remote()->SetOnline();
    QVERIFY(!m_link->remote()->IsOnline(0));
    // A failed reconnect tells the user once and queues its own reason row, with result
    // ConnectionProblem.
    QCOMPARE(m_link->questions(),
             QStringList{QStringLiteral("Connection error. Please try again later.")});
    const QList<clDict> rows = m_link->queueRows();
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows.first().value(QStringLiteral("action")).toString().startsWith(
        QStringLiteral("Reason:clRemoteDB::SetOnline|Data:|Result:ConnectionProblem|TS1:")));
}

// The login during reconnect is refused. The user is told once, and the queued reason stays queued
// because nothing is sent to logerror.php.
void tst_RemoteDB::reconnectWithARefusedLogin()
{
    startLink(QString(), QStringLiteral("wrong"));
    m_link->remote()->SetOffline(QStringLiteral("x"), QString(), QString());
    m_link->answerQuestions(QMessageBox::Ok);
    m_link->remote()->SetOnline();
    QVERIFY(!m_link->remote()->IsOnline(0));
    QCOMPARE(m_link->questions().size(), 1);
    QCOMPARE(m_link->queueRows().size(), 1);
    QCOMPARE(sends(QStringLiteral("logerror.php")), 0);
}

// Online, a report goes straight to logerror.php as "version|text" with its quotes unchanged, and
// nothing is kept in terror.
void tst_RemoteDB::errorReportOnline()
{
    startLink();
    goOnline();
    const QString text = QStringLiteral("it's a 'scan'");
    m_link->db()->LogError(QStringLiteral("PassReader"), 5, text);
    const auto reports = entries(QStringLiteral("logerror.php"));
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.first().fields.value(QStringLiteral("key")), QStringLiteral("PassReader"));
    QCOMPARE(reports.first().fields.value(QStringLiteral("code")), QStringLiteral("5"));
    QCOMPARE(reports.first().fields.value(QStringLiteral("meldung")),
             moCommon::instance()->displayVersion() + QLatin1Char('|') + text);
    QVERIFY(m_link->errorRows().isEmpty());
}

// A scan report carries an enciphered text: it goes to the server and into
// terror, never into the log file.
void tst_RemoteDB::scanReportStaysOutOfTheLog()
{
    startLink();
    const QString enciphered = QStringLiteral("$@2$c2VjcmV0IHNjYW4gdGV4dA==");
    m_link->db()->LogError(QStringLiteral("PassReader"), 2, enciphered);
    // Offline, the report is kept in terror, and its text ends with the enciphered text unchanged.
    QCOMPARE(m_link->errorRows().size(), 1);
    QVERIFY(m_link->errorRows().first().value(QStringLiteral("meldung")).toString().endsWith(enciphered));
    QFile log(moCommon::instance()->logFilePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(!QString::fromUtf8(log.readAll()).contains(enciphered));
}

void tst_RemoteDB::errorReportOffline()
{
    startLink();
    clDB *db = m_link->db();
    // A row with error_id 41 is already stored, so the next report must get 42, one above the
    // highest id present.
    db->ExecSQL(QStringLiteral("INSERT INTO terror (error_id, key) VALUES (41, 'old')"));
    db->LogError(QStringLiteral("retry"), 3, QStringLiteral("it's 'quoted'"));
    // The SQL report is not stored in terror: only the old row and the retry report are found, and
    // only the retry report is queued.
    db->LogError(QStringLiteral("SQL"), 0, QStringLiteral("Query: x"));

    const QList<clDict> errors = m_link->errorRows();
    QCOMPARE(errors.size(), 2);
    const clDict &row = errors.last();
    QCOMPARE(row.value(QStringLiteral("error_id")).toInt(), 42);
    QCOMPARE(row.value(QStringLiteral("key")).toString(), QStringLiteral("retry"));
    QCOMPARE(row.value(QStringLiteral("code")).toString(), QStringLiteral("3"));
    QCOMPARE(row.value(QStringLiteral("meldung")).toString(),
             moCommon::instance()->displayVersion() + QStringLiteral("|it's 'quoted'"));
    const QList<clDict> queue = m_link->queueRows();
    QCOMPARE(queue.size(), 1);
    QCOMPARE(queue.first().value(QStringLiteral("id_element")).toInt(), 42);
    QCOMPARE(queue.first().value(QStringLiteral("action")).toString(), QStringLiteral("LE"));
    QCOMPARE(sends(QStringLiteral("logerror.php")), 0);
}

// The failed insert is itself reported; that nested report only reaches the
// log, and no queue row points at a report that was never stored.
void tst_RemoteDB::failedStoreOfAReportQueuesNothing()
{
    startLink();
    clDB *db = m_link->db();
    // Without the table the insert of the report fails, and LogError reports that failure while it
    // is still handling the first report.
    QVERIFY(db->ExecSQL(QStringLiteral("DROP TABLE terror")));
    db->LogError(QStringLiteral("retry"), 1, QStringLiteral("lost"));
    QVERIFY(m_link->queueRows().isEmpty());
    QFile log(moCommon::instance()->logFilePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("LogError() call with m_bInLogError=1:")));
}

void tst_RemoteDB::downloadIntoAFile()
{
    startLink();
    const QString folder = m_link->db()->m_LocalFolder;
    // The fifth argument names a file in the local folder. The reply gives its path in both forms,
    // and the body goes into the file instead of into rawData.
    const clDict reply = m_link->remote()->SendRequest(QStringLiteral("hostellist.php"), clDict(),
                                                       false, false, QStringLiteral("list.txt"));
    QCOMPARE(reply.value(QStringLiteral("res")).toString(), QStringLiteral("ok"));
    QCOMPARE(reply.value(QStringLiteral("filename")).toString(), folder + QStringLiteral("/list.txt"));
    QCOMPARE(reply.value(QStringLiteral("FileNativePath")).toString(),
             QDir::toNativeSeparators(folder + QStringLiteral("/list.txt")));
    QVERIFY(!reply.contains(QStringLiteral("rawData")));
    QFile file(folder + QStringLiteral("/list.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file holds the server's raw record bytes: a record separator, the key, a value
    // separator, then the value.
    QVERIFY(file.readAll().startsWith("\x02res\x03ok"));

    // A target that cannot be opened gets a numbered name.
    QVERIFY(QDir(folder).mkdir(QStringLiteral("busy.txt")));
    const clDict numbered = m_link->remote()->SendRequest(
        QStringLiteral("hostellist.php"), clDict(), false, false, QStringLiteral("busy.txt"));
    QCOMPARE(numbered.value(QStringLiteral("filename")).toString(),
             folder + QStringLiteral("/busy.0.txt"));
}

void tst_RemoteDB::hostelList()
{
    startLink();
    const clDict list = m_link->remote()->GetHostelList(
        server::DemoAccounts::administratorLogin(), server::DemoAccounts::testOneTimePassword());
    QCOMPARE(list.value(QStringLiteral("LoginResult")).toString(), QStringLiteral("OK"));
    QVERIFY(list.contains(QStringLiteral("h_1")) && list.contains(QStringLiteral("h_2")));

    // One answer with status 500 makes GetHostelList return an empty dictionary rather than a
    // partial one.
    m_server->faults().answerStatus(500, 1, QStringLiteral("hostellist.php"));
    QVERIFY(m_link->remote()
                ->GetHostelList(server::DemoAccounts::administratorLogin(),
                                server::DemoAccounts::testOneTimePassword())
                .isEmpty());
}

void tst_RemoteDB::connectionTest()
{
    startLink();
    // The connection test is a GET of hostellist.php and returns "noError" when it succeeds.
    QCOMPARE(m_link->remote()->TestConnection(), QStringLiteral("noError"));
    const auto tests = entries(QStringLiteral("hostellist.php"));
    QCOMPARE(tests.size(), 1);
    QCOMPARE(tests.first().method, QStringLiteral("GET"));

    // Without the certificate authority the test fails and reports it.
    m_link->db()->settings()->setValue(QStringLiteral("Network/CaCertificates"), QString());
    const QString failed = m_link->remote()->TestConnection();
    QVERIFY2(failed.endsWith(QLatin1String(":6")), qPrintable(failed));
    const QList<clDict> errors = m_link->errorRows();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().value(QStringLiteral("key")).toString(), QStringLiteral("SSLTestError"));
    // The failed test is stored as one SSLTestError row with code 1.
    QCOMPARE(errors.first().value(QStringLiteral("code")).toString(), QStringLiteral("1"));
    QVERIFY(errors.first().value(QStringLiteral("meldung")).toString().endsWith(
        QStringLiteral(" -> server not trusted, its requests fail")));
}

// The user learns once which server is not trusted, why, and where to name
// the certificate of a server that has its own.
void tst_RemoteDB::untrustedServerIsReportedOnce()
{
    startLink();
    m_link->answerQuestions(QMessageBox::Ok);
    m_link->db()->settings()->setValue(QStringLiteral("Network/CaCertificates"), QString());
    m_link->remote()->TestConnection();
    QCOMPARE(m_link->questions().size(), 1);
    const QString message = m_link->questions().first();
    // The question names the host and the certificate, and it ends with the settings file path in
    // native separators, where the user can name the certificate.
    QVERIFY2(message.startsWith(QStringLiteral("UntrustedServer ") + m_link->remote()->host() + QLatin1Char(' ')),
             qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("certificate"), Qt::CaseInsensitive), qPrintable(message));
    QVERIFY(message.endsWith(QDir::toNativeSeparators(m_link->db()->settings()->fileName())));
    // A second failing test asks nothing more.
    m_link->remote()->TestConnection();
    QCOMPARE(m_link->questions().size(), 1);
}

// A certificate refused after start is told as such when the user asks to
// connect, not as a plain connection error.
void tst_RemoteDB::certificateGoneBadIsToldOnReconnect()
{
    startLink();
    m_link->answerQuestions(QMessageBox::Ok);
    m_link->db()->settings()->setValue(QStringLiteral("Network/CaCertificates"), QString());
    m_link->remote()->TestConnection();
    QCOMPARE(m_link->questions().size(), 1);
    // The reconnect fails on the same certificate. The second question names the untrusted host
    // again instead of reporting a plain connection error.
    m_link->remote()->SetOnline();
    QVERIFY(!m_link->remote()->IsOnline(0));
    const QStringList told = m_link->questions();
    QCOMPARE(told.size(), 2);
    QVERIFY2(told.last().startsWith(QStringLiteral("UntrustedServer ") + m_link->remote()->host()),
             qPrintable(told.last()));
}

// A request of the update pass that fails on the certificate takes the
// station offline; the window then tells the refusal, not a lost line.
void tst_RemoteDB::requestRefusedForItsCertificateIsToldSo()
{
    startLink();
    m_link->answerQuestions(QMessageBox::Ok);
    QSettings *settings = m_link->db()->settings();
    settings->setValue(QStringLiteral("Network/CaCertificates"), QString());
    // The refused getupdate.php request gives no res, and the refusal is kept for
    // reportRefusedCertificate.
    QVERIFY(!m_link->remote()->SendRequest(QStringLiteral("getupdate.php"), {}).contains(QStringLiteral("res")));
    // The first call tells the user and returns true. The second call returns false and asks
    // nothing.
    QVERIFY(m_link->remote()->reportRefusedCertificate());
    QCOMPARE(m_link->questions().size(), 1);
    QVERIFY2(m_link->questions().first().startsWith(QStringLiteral("UntrustedServer ") + m_link->remote()->host()),
             qPrintable(m_link->questions().first()));
    // Told once: the next loss of the line is told as it comes.
    QVERIFY(!m_link->remote()->reportRefusedCertificate());
    QCOMPARE(m_link->questions().size(), 1);
}

void tst_RemoteDB::nameMismatchIsNoMatterOfACaFile()
{
    // With the third argument true, the text tells a name mismatch and leaves out the settings
    // path, because naming a certificate there would not help. With false, the text ends with the
    // path in native separators.
    const QString name = clRemoteDB::untrustedServerText(QStringLiteral("bookings.example"),
                                                         QStringLiteral("host name mismatch"), true,
                                                         QStringLiteral("/etc/velmarquist.ini"));
    QVERIFY2(name.startsWith(QStringLiteral("UntrustedServerName bookings.example")), qPrintable(name));
    QVERIFY(!name.contains(QStringLiteral("velmarquist.ini")));
    const QString other = clRemoteDB::untrustedServerText(QStringLiteral("bookings.example"),
                                                          QStringLiteral("self-signed"), false,
                                                          QStringLiteral("/etc/velmarquist.ini"));
    QVERIFY(other.startsWith(QStringLiteral("UntrustedServer bookings.example")));
    QVERIFY(other.endsWith(QDir::toNativeSeparators(QStringLiteral("/etc/velmarquist.ini"))));
}

// A user who chose to ignore SSL errors is not asked to trust the server.
void tst_RemoteDB::ignoredSslErrorsAreNotReported()
{
    startLink();
    m_link->answerQuestions(QMessageBox::Ok);
    m_link->db()->settings()->setValue(QStringLiteral("Network/CaCertificates"), QString());
    // With SSL errors ignored, the failed test is still stored as an error row, but its text says
    // it was ignored and no question is asked.
    m_link->db()->SetIgnoreSslErrors(true);
    m_link->remote()->TestConnection();
    QCOMPARE(m_link->questions(), QStringList());
    QVERIFY(m_link->errorRows().first().value(QStringLiteral("meldung")).toString().endsWith(
        QStringLiteral(" -> ignored by the setting ignoreSslErrors")));
}

void tst_RemoteDB::logoutOnlyWhileOnline()
{
    startLink();
    // Offline, Logout sends nothing.
    m_link->remote()->Logout();
    QCOMPARE(sends(QStringLiteral("logout.php")), 0);
    goOnline();
    // Online, the data layer's Logout sends one logout.php request and leaves the station offline.
    m_link->db()->Logout();
    QCOMPARE(sends(QStringLiteral("logout.php")), 1);
    // Logged out, the station is no longer online: the data layer's end does
    // not log out again.
    QVERIFY(!m_link->remote()->IsOnline(0));
    m_link->db()->Logout();
    QCOMPARE(sends(QStringLiteral("logout.php")), 1);
}

// The update thread and the GUI thread send at the same time; both apply the
// connection settings of a fresh link, so both need the certificate.
void tst_RemoteDB::requestsFromTwoThreadsAtOnce()
{
    startLink();
    // Five requests in each of two threads must all be answered: 2 × 5 = 10.
    const int perThread = 5;
    // Atomic because the worker and the GUI thread both count into it.
    std::atomic<int> answered{0};
    const auto send = [this, &answered] {
        for (int i = 0; i < perThread; ++i) {
            const clDict reply = m_link->remote()->SendRequest(QStringLiteral("hostellist.php"), clDict());
            if (reply.contains(QStringLiteral("res")))
                ++answered;
        }
    };
    std::unique_ptr<QThread> worker(QThread::create(send));
    worker->start();
    send();
    // The wait is bounded so that a deadlock fails the test instead of hanging it.
    QVERIFY(worker->wait(60000));
    QCOMPARE(answered.load(), 2 * perThread);
}

// A server that takes the update pass's request and never answers: the
// user's update check is not queued behind it, and the GUI thread's events
// run while it waits for its own answer.
void tst_RemoteDB::updateCheckDoesNotWaitForAnUnansweredPass()
{
    startLink();
    goOnline();
    clDB *db = m_link->db();
    db->StartUpdateThread();
    thUpdate *thread = db->m_pUpdateThread;
    // The server holds the next getupdate.php request without answering, and delays the next
    // checkupdate.php answer by 300 ms.
    m_server->faults().noAnswer(1, QStringLiteral("getupdate.php"));
    m_server->faults().delayAnswer(300, 1, QStringLiteral("checkupdate.php"));
    QSignalSpy passes(thread, &thUpdate::signalPassFinished);
    thread->start();
    thread->StartUpdate();
    // Waits until the update pass's request is actually held, so that the update check below runs
    // while the pass is blocked.
    QTRY_COMPARE(m_server->faults().heldCount(), 1);

    // The timer only fires if the GUI thread's event loop runs during checkForUpdate. ticks > 0
    // proves that it did.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(10);
    QString message;
    QCOMPARE(moCommon::instance()->checkForUpdate(2, message), QStringLiteral("UpToDate"));
    QVERIFY(ticks > 0);
    // The pass has not finished and its request is still held, so the check did not queue behind
    // it.
    QCOMPARE(passes.count(), 0);
    QCOMPARE(m_server->faults().heldCount(), 1);

    // Released, the held request is cut off and sent again by the worker.
    m_server->faults().releaseHeld();
    QVERIFY(passes.wait(20000));
    QVERIFY(m_link->remote()->IsOnline(0));
    db->StopUpdateThread();
}

// Expected first line of the wait notice for each language and endpoint. A res_nr of 0 gives the
// general phrase, and 4711 gives the phrase naming that reservation. An endpoint without a text of
// its own falls back to the general text.
void tst_RemoteDB::waitNoticeSaysWhatTheUserWaitsFor_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("resNr");
    QTest::newRow("saving, English") << "en" << "updatereservation.php" << "Saving the reservation" << 0;
    QTest::newRow("saving, German") << "de" << "updatereservation.php" << "Die Reservierung wird gespeichert" << 0;
    QTest::newRow("saving one, English") << "en" << "updatereservation.php" << "Saving reservation 4711" << 4711;
    QTest::newRow("cancelling one, German")
        << "de" << "stornoreservation.php" << "Die Reservierung 4711 wird storniert" << 4711;
    QTest::newRow("guest, German") << "de" << "updategast.php" << "Der Gast wird gespeichert" << 0;
    QTest::newRow("lock, English") << "en" << "managelock.php"
                                   << "Telling the server which records this desk is editing" << 0;
    QTest::newRow("an endpoint without a text of its own") << "en" << "nosuchpage.php"
                                                           << "Waiting for the server" << 0;
}

// A slow server: after a second the notice tells, in the user's words and
// language, what the program waits for (naming the reservation a request is
// about), and never names the endpoint.
void tst_RemoteDB::waitNoticeSaysWhatTheUserWaitsFor()
{
    QFETCH(QString, language);
    QFETCH(QString, endpoint);
    QFETCH(QString, shown);
    QFETCH(int, resNr);
    clTestTranslator translator(language);
    QVERIFY2(translator.isLoaded(), qPrintable(translator.path()));
    translator.install();
    startLink();
    goOnline();
    // The answer is delayed by 2500 ms, longer than the one second after which the notice appears.
    m_server->faults().delayAnswer(2 * 1000 + 500, 1, endpoint);
    QString noticeText;
    QTimer look;
    // Polls the top-level widgets every 20 ms and keeps the text of the last visible clWaitNotice,
    // because the notice is gone once SendRequest returns.
    connect(&look, &QTimer::timeout, [&noticeText] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *notice = qobject_cast<clWaitNotice *>(window);
            if (notice && notice->isVisible())
                noticeText = notice->text();
        }
    });
    look.start(20);
    m_link->remote()->SendRequest(endpoint, clDict{{QStringLiteral("res_nr"), resNr}});
    look.stop();
    // The phrase is followed by a line break, so the test checks the phrase as a whole first line.
    QVERIFY2(noticeText.startsWith(shown + QLatin1Char('\n')), qPrintable(noticeText));
    QVERIFY(!noticeText.contains(QStringLiteral(".php")));
}

// Every endpoint the station sends to has a text of its own.
void tst_RemoteDB::everyEndpointHasItsWaitText()
{
    const QStringList endpoints{
        "updatereservation.php", "deletereservation.php", "stornoreservation.php", "stornogroupreservation.php",
        "updategast.php", "deletegast.php", "managelock.php", "userlogin.php", "updateuserpwd.php", "login.php",
        "logout.php", "hostellist.php", "getupdate.php", "dump.php", "dbhash.php", "logerror.php",
        "getconfirmation.php", "getreport.php", "getexcel.php", "sendemail.php", "sendqexmail.php",
        "parsescantext.php", "getcards.php", "gettokens.php", "actioncard.php", "actiontoken.php",
        "chargecardcustomer.php", "getpciproxyurl.php", "getadminurl.php", "updatesetting.php", "bettflag.php",
        "checkupdate.php"};
    for (const QString &endpoint : endpoints) {
        // The endpoint is given inside a full request URL, so forEndpoint must find it by the last
        // part of the URL. The comparison with general() catches any endpoint left to the fallback
        // text.
        const QString text = clServerWaitText::forEndpoint(QStringLiteral("https://host/v2019/") + endpoint);
        QVERIFY2(text != clServerWaitText::general(), qPrintable(endpoint));
    }
}

QTEST_MAIN(tst_RemoteDB)
#include "tst_remotedb.moc"
