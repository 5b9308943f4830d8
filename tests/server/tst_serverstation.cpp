/*
 * Drives a running test server over HTTPS through one shared client and checks what each endpoint
 * answers: login and sessions, replica dump downloads, logout, the administration and card pages,
 * error reports, hostel lists and the request journal. initTestCase starts a single server for the
 * whole run and builds the client on its base URL and CA file. init clears the journal and the
 * fault list before every test, so counts and entries see only that test's requests. The login and
 * logError helpers post the field sets a station sends, and tests read answers through a Result's
 * status, body and parsed records. Some tests reach into the server's context to start downloads
 * directly, or open its main database to check stored rows.
 */
#include "DbConnection.h"
#include "DemoAccounts.h"
#include "DumpDownloads.h"
#include "PageSignature.h"
#include "ServerContext.h"
#include "ServerTestClient.h"
#include "SqlHelper.h"
#include "clTestServer.h"
#include "lockedHostelFile.h"

#include <QNetworkAccessManager>
#include <QSqlDatabase>
#include <QSslConfiguration>
#include <QtTest>

using server::DemoAccounts;
using Fields = ServerTestClient::Fields;

// Qt Test runs each private slot as a test; a slot with a _data partner runs once per row that
// partner adds.
class TestServerStation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void connectionTest();
    void login_data();
    void login();
    void loginAnswersInSessionFormat();
    void newLoginEndsStationsEarlierSession();
    void endedSessionsDownloadIsDropped_data();
    void endedSessionsDownloadIsDropped();
    void aLateLastChunkLeavesTheNewDownload();
    void sessionRequired_data();
    void sessionRequired();
    void logoutEndsSession();
    void logoutWithoutSessionIsOk();
    void pageLinkEndsWithTheSession();
    void cardPagesTakeNothingFromTheAddress_data();
    void cardPagesTakeNothingFromTheAddress();
    void invalidChecksum();
    void unknownEndpoint();
    void errorReportStored();
    void hostelList_data();
    void hostelList();
    void hostelListEntries();
    void administratorStationLogin_data();
    void administratorStationLogin();
    void journalRecordsRequests();
    void connectionKeptAlive();
    void parallelRequestsAllServed();

private:
    // Posts the fields a station sends on login; db_station_name repeats station, so a test
    // passing its own station name gets a session tied to that name.
    ServerTestClient::Result login(const QString &name, const QString &password,
                                   const QString &station = QStringLiteral("desk1_0123456789abcdef0123456789abcdef"));
    ServerTestClient::Result logError(const QString &session, const QString &text);

    // Created once in initTestCase and shared by every test; cleanupTestCase resets the client
    // before it stops the server.
    std::unique_ptr<clTestServer> m_server;
    std::unique_ptr<ServerTestClient> m_client;
};

void TestServerStation::initTestCase()
{
    m_server = std::make_unique<clTestServer>();
    // These checks stop the run early, since every test depends on this server being up with a
    // port to reach.
    QVERIFY(m_server->hasFolder());
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    QVERIFY(m_server->server().port() > 0);
    // The client trusts the server's certificate through the CA file the server provides.
    m_client = std::make_unique<ServerTestClient>(m_server->server().baseUrl(), m_server->caFile());
}

void TestServerStation::cleanupTestCase()
{
    m_client.reset();
    m_server->stop();
}

void TestServerStation::init()
{
    // Clearing the journal before each test lets journalRecordsRequests and connectionKeptAlive
    // count entries from zero.
    m_server->journal().clear();
    m_server->faults().clear();
}

ServerTestClient::Result TestServerStation::login(const QString &name, const QString &password,
                                                  const QString &station)
{
    // A first login carries an empty session and user id 0; both version fields get the same fixed
    // version string.
    return m_client->post(QStringLiteral("login.php"), {{"login_name", name},
                                                        {"passwort", password},
                                                        {"station_name", station},
                                                        {"version", "7.26.02.r11187-W"},
                                                        {"session", ""},
                                                        {"id_db_benutzer", "0"},
                                                        {"id_pwd_crypt", ""},
                                                        {"db_station_name", station},
                                                        {"db_version", "7.26.02.r11187-W"},
                                                        {"osver", "Linux"}});
}

ServerTestClient::Result TestServerStation::logError(const QString &session, const QString &text)
{
    // meldung joins a version prefix and the text; errorReportStored and journalRecordsRequests
    // compare against this joined form. Key, code, user id and station are fixed, so only the
    // session and the text vary.
    return m_client->post(QStringLiteral("logerror.php"), {{"key", "retry"},
                                                           {"code", "2"},
                                                           {"meldung", "7.26.02|" + text},
                                                           {"session", session},
                                                           {"id_db_benutzer", "4412"},
                                                           {"db_station_name", "desk1_x"}});
}

void TestServerStation::connectionTest()
{
    // A GET with no fields and no session reaches hostellist.php, so this checks TLS, routing and
    // the record format before any login.
    const auto result = m_client->get(QStringLiteral("hostellist.php"));
    QCOMPARE(result.error, QNetworkReply::NoError);
    QCOMPARE(result.status, 200);
    QVERIFY(result.body.startsWith('\x02'));
    QCOMPARE(result.records.value("res"), QString("ok"));
}

void TestServerStation::login_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("res");

    QTest::newRow("demo account") << "demo" << "QZRV" << "ok";
    QTest::newRow("second hostel") << DemoAccounts::secondHostelLogin() << DemoAccounts::secondHostelPassword() << "ok";
    // Each refused row differs from the demo account in one thing: password case, name case, an
    // empty password, an unknown name, or an administrator name with a hostel password.
    QTest::newRow("wrong password") << "demo" << "qzrv" << "Invalid";
    QTest::newRow("login name compared exactly") << "Demo" << "QZRV" << "Invalid";
    QTest::newRow("empty password") << "demo" << "" << "Invalid";
    QTest::newRow("unknown hostel") << "nowhere" << "QZRV" << "Invalid";
    QTest::newRow("admin with a hostel's password") << "qor.demo" << "QZRV" << "Invalid";
}

void TestServerStation::login()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, res);
    const auto result = login(name, password);
    QCOMPARE(result.status, 200);
    QCOMPARE(result.records.value("res"), res);
    // value() of a missing key is empty, so size 0 holds whether a refused login leaves session_id
    // out or sends it empty.
    QCOMPARE(result.records.value("session_id").size(), res == "ok" ? 32 : 0);
}

void TestServerStation::loginAnswersInSessionFormat()
{
    const auto result = login("demo", "QZRV");
    QCOMPARE(result.records.value("hostel_id"), QString::number(DemoAccounts::demoHostelId()));
    QVERIFY(QDateTime::fromString(result.records.value("updatetime"), "yyyy-MM-dd HH:mm:ss").isValid());
    // Using the new session at once with logerror.php proves the returned id is live and not just
    // well formed.
    QCOMPARE(logError(result.records.value("session_id"), "after login").records.value("res"), QString("ok"));
}

void TestServerStation::newLoginEndsStationsEarlierSession()
{
    // Two logins from deskA_1 with one from deskB_1 between them: only deskA_1's first session
    // ends, so sessions are ended per station name, not per account.
    const QString first = login("demo", "QZRV", "deskA_1").records.value("session_id");
    const QString other = login("demo", "QZRV", "deskB_1").records.value("session_id");
    const QString second = login("demo", "QZRV", "deskA_1").records.value("session_id");
    QVERIFY(first != second);
    QCOMPARE(logError(first, "old").records.value("res"), QString("invalid session"));
    QCOMPARE(logError(second, "new").records.value("res"), QString("ok"));
    QCOMPARE(logError(other, "other station").records.value("res"), QString("ok"));
}

// A station that logs in again (or out) ends its session, which can fetch
// no further chunk: its download's ranges still queued must not be made,
// or every download after them waits. Another station's login leaves the
// download alone. The ranges read a file whose lock the test holds, so
// that all but the first few stay queued.
void TestServerStation::endedSessionsDownloadIsDropped_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("station");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("the station logs in again") << "login.php" << "deskE_1" << true;
    QTest::newRow("the station logs out") << "logout.php" << "deskE_1" << true;
    // The control row: after another station's login the queued range runs once the lock is
    // released, and it yields the statements.
    QTest::newRow("another station logs in") << "login.php" << "deskF_1" << false;
}

void TestServerStation::endedSessionsDownloadIsDropped()
{
    QFETCH(QString, endpoint);
    QFETCH(QString, station);
    QFETCH(bool, dropped);
    // The folder and its file are removed when the test returns, after the connection inside the
    // block has been closed.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("locked.db"));
    // What the range over tsmall ids 1 to 1 yields when it is made; the last part must equal this,
    // or be empty when dropped.
    const QByteArray statements("INSERT INTO tsmall (id,name) VALUES\n(1,'one');\n");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locked"));
        // db keeps the file locked in an open transaction, so every range reading it blocks until
        // the ROLLBACK below.
        QVERIFY(lockSmallHostelFile(db, file));
        const QString session = login("demo", "QZRV", "deskE_1").records.value("session_id");
        // More ranges than the server has threads to make them.
        const QVector<server::ReplicaDump::Chunk> plan(QThread::idealThreadCount() + 1,
                                                       {{QStringLiteral("tsmall"), 1, 1}});
        server::DumpDownloads &downloads = m_server->server().context().downloads();
        // Only the futures are kept; the last one is a range still queued, since every thread is
        // blocked on the locked file.
        const QVector<QVector<std::shared_future<QByteArray>>> parts = downloads.start(session, file, plan).parts;
        // The session ends while the ranges are still blocked, through logout or a new login; the
        // third row logs in from another station, which leaves this session alive.
        if (endpoint == "logout.php")
            QCOMPARE(m_client->post(endpoint, {{"session", session}}).records.value("res"), QString("ok"));
        else
            QCOMPARE(login("demo", "QZRV", station).records.value("res"), QString("ok"));
        // Releasing the lock lets the blocked ranges finish; queued ranges of an ended session
        // yield an empty array instead of the statements.
        server::SqlHelper::run(db, QStringLiteral("ROLLBACK"));
        // get() waits on the future, so this blocks until the last range has been made or dropped.
        QCOMPARE(parts.last().at(0).get(), dropped ? QByteArray() : statements);
        // The download is finished in every row so no download for this session is left for later
        // tests.
        downloads.finish(session, downloads.find(session));
        db.close();
    }
    // removeDatabase comes after db has left its scope, because Qt removes a connection name only
    // when no QSqlDatabase still uses it.
    QSqlDatabase::removeDatabase(QStringLiteral("locked"));
}

// A station whose download failed or was cancelled while its last chunk
// was being made starts again: the old last chunk, answered only after the
// new download started, must not end the new one, or the station's next
// chunk finds no download and its download fails again. The old chunk's
// range reads a file whose lock the test holds until the new download has
// started.
void TestServerStation::aLateLastChunkLeavesTheNewDownload()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("locked.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("late"));
        QVERIFY(lockSmallHostelFile(db, file));
        const QString session = login("demo", "QZRV", "deskG_1").records.value("session_id");
        // With a single range, the index 1 post below asks for this plan's last chunk, so its
        // answer carries done=1.
        const QVector<server::ReplicaDump::Chunk> oldPlan{{{QStringLiteral("tsmall"), 1, 1}}};
        // Started directly through the context, so the old download reads the locked file rather
        // than the server's own database.
        m_server->server().context().downloads().start(session, file, oldPlan);
        QString newStart;
        // The timer fires while the blocking post below waits: index 0 starts a new download for
        // the same session, then the rollback frees the old chunk.
        QTimer::singleShot(300, this, [&] {
            newStart = m_client->post("dump.php", {{"index", "0"}, {"session", session}}).records.value("res");
            server::SqlHelper::run(db, QStringLiteral("ROLLBACK"));
        });
        // Returns only after the timer has released the lock, so newStart is set by the time it is
        // checked.
        const auto oldLast = m_client->post("dump.php", {{"index", "1"}, {"session", session}});
        QCOMPARE(newStart, QString("ok"));
        QCOMPARE(oldLast.records.value("done"), QString("1"));
        // The new download's next chunk must still find that download; had the late old chunk
        // ended it, res would not be ok.
        const auto next = m_client->post("dump.php", {{"index", "1"}, {"session", session}});
        QCOMPARE(next.records.value("res"), QString("ok"));
        // The session is logged out before the locking connection closes, so it ends with no
        // download left open.
        QCOMPARE(m_client->post("logout.php", {{"session", session}}).records.value("res"), QString("ok"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("late"));
}

void TestServerStation::sessionRequired_data()
{
    QTest::addColumn<QString>("session");
    // Empty, well formed but unknown, and quote-laden text are all refused alike; the quote row
    // checks that such text matches no session.
    QTest::newRow("empty") << "";
    QTest::newRow("unknown") << "0123456789abcdef0123456789abcdef";
    QTest::newRow("quote") << "x' OR '1'='1";
}

void TestServerStation::sessionRequired()
{
    QFETCH(QString, session);
    QCOMPARE(logError(session, "no session").records.value("res"), QString("invalid session"));
}

void TestServerStation::logoutEndsSession()
{
    const QString session = m_client->loginDemo();
    QCOMPARE(m_client->post("logout.php", {{"session", session}}).records.value("res"), QString("ok"));
    QCOMPARE(logError(session, "after logout").records.value("res"), QString("invalid session"));
}

void TestServerStation::logoutWithoutSessionIsOk()
{
    // Answering "invalid session" would make a closing station log in again.
    QCOMPARE(m_client->post("logout.php", {{"session", "ended-long-ago"}}).records.value("res"), QString("ok"));
}

// The administration link carries no session, but it dies with it.
void TestServerStation::pageLinkEndsWithTheSession()
{
    const QString session = m_client->loginDemo();
    const auto reply = m_client->post("getadminurl.php", {{"session", session}, {"id_db_benutzer", "1"}});
    // section keeps what follows the first "/v2019/", turning the full link into a path the client
    // resolves against its base URL.
    const QString page = reply.records.value("adminurl").section("/v2019/", 1);
    QVERIFY2(page.startsWith("adminpage.php?token="), qPrintable(page));
    QVERIFY(m_client->get(page).body.contains("Administration"));
    QCOMPARE(m_client->post("logout.php", {{"session", session}}).records.value("res"), QString("ok"));
    // The same token after logout must yield the expiry page instead of the administration page.
    const QByteArray expired = m_client->get(page).body;
    QVERIFY2(expired.contains("Link expired"), expired.constData());
}

void TestServerStation::cardPagesTakeNothingFromTheAddress_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::newRow("card") << "addstripecustomer.php" << "New card for reservation 1";
    QTest::newRow("token") << "addtoken.php" << "New token for reservation 1";
}

// A card page is opened by a post of the station's signed fields, and its
// form posts the card. The same fields in the address (where browsers,
// histories and access logs keep them) open nothing, with a card or
// without, and the answer gives the session back nowhere.
void TestServerStation::cardPagesTakeNothingFromTheAddress()
{
    QFETCH(QString, page);
    QFETCH(QString, title);
    const QString session = m_client->loginDemo("deskC_1");
    // QMap keeps its keys sorted, so the checksum and the query below both take the fields in key
    // order.
    QMap<QString, QString> fields = {{"session", session}, {"db_version", "0-1"}, {"id_db_benutzer", "1"},
                                     {"id_pwd_crypt", ""},  {"db_station_name", "deskC_1"}, {"res_nr", "1"}};
    // The checksum is computed before it is inserted, so it covers every field but itself.
    fields.insert("checksum", QString::fromLatin1(server::PageSignature::checksumOf(fields)));
    QStringList pairs;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        pairs << it.key() + "=" + QString::fromLatin1(QUrl::toPercentEncoding(it.value()));
    const QString query = pairs.join('&');

    // The fields in the body, not in the address, open the page, and its answer must show the
    // title for reservation 1.
    const auto posted = m_client->postRaw(page, query.toLatin1());
    QCOMPARE(posted.status, 200);
    QVERIFY2(posted.body.contains(title.toUtf8()), posted.body.constData());

    // First the signed fields alone in the address, then the same fields with the card form's
    // fields added.
    for (const QString &card : {QString(), QString("&add=1&cardholder=Tess&cardnumber=4000056655665556&expiry=11%2F29")}) {
        const auto got = m_client->get(page + "?" + query + card);
        // Any status from 400 upward counts as a refusal.
        QVERIFY2(got.status >= 400, qPrintable(QString::number(got.status)));
        QVERIFY2(!got.body.contains("<form") && !got.body.contains(session.toLatin1()), got.body.constData());
    }
    // The journal keeps nothing of what reached the card page, neither the raw body nor the parsed
    // fields, for the post or for the gets.
    for (const auto &entry : m_server->journal().entries(page)) {
        QVERIFY(entry.body.isEmpty());
        QVERIFY(entry.fields.isEmpty());
    }
}

void TestServerStation::invalidChecksum()
{
    const QString session = m_client->loginDemo();
    // The body is formed for key=x; changing the value afterwards leaves its checksum matching the
    // old fields.
    QByteArray body = ServerTestClient::formBody({{"key", "x"}, {"session", session}});
    body.replace("key=x", "key=y");
    const auto result = m_client->postRaw("logerror.php", body);
    // A bad checksum still answers 200: the refusal is in res, and the journal marks the entry as
    // not valid.
    QCOMPARE(result.status, 200);
    QCOMPARE(result.records.value("res"), QString("invalid checksum"));
    QCOMPARE(m_server->journal().entries("logerror.php").last().checksumValid, false);
}

void TestServerStation::unknownEndpoint()
{
    // Both a POST and a GET of an unknown page must answer 404.
    const auto result = m_client->post("nosuchthing.php", {{"a", "1"}});
    QCOMPARE(result.status, 404);
    QCOMPARE(m_client->get("nosuchthing.php").status, 404);
}

void TestServerStation::errorReportStored()
{
    const QString session = m_client->loginDemo("desk9_ffff");
    // Quotes, a plus, an ampersand and a non-ASCII letter check that form encoding and storage
    // keep the text exactly.
    const QString text = QString::fromUtf8("Query: it's a \"test\" + Zürich & more");
    QCOMPARE(logError(session, text).records.value("res"), QString("ok"));
    // A separate connection to the server's main database reads the stored row; ordering by
    // error_id descending with LIMIT 1 picks the newest report.
    server::DbConnection connection(m_server->server().context().database().mainPath());
    QSqlQuery row = server::SqlHelper::run(connection.db(),
        "SELECT id_hostel, station_name, key, code, meldung, id_db_benutzer FROM serror ORDER BY error_id DESC LIMIT 1");
    QVERIFY(row.next());
    // The hostel comes from the session, and the station from the one used at login rather than
    // the desk1_x field logError sends.
    QCOMPARE(row.value(0).toInt(), DemoAccounts::demoHostelId());
    QCOMPARE(row.value(1).toString(), QString("desk9_ffff"));
    QCOMPARE(row.value(2).toString(), QString("retry"));
    QCOMPARE(row.value(3).toString(), QString("2"));
    QCOMPARE(row.value(4).toString(), "7.26.02|" + text);
    QCOMPARE(row.value(5).toString(), QString("4412"));
}

void TestServerStation::hostelList_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("otp");
    QTest::addColumn<QString>("loginResult");

    const QString otp = DemoAccounts::testOneTimePassword();
    QTest::newRow("administrator with the test password") << "qor" << otp << "OK";
    // replace(20, 4, "vvvv") changes four characters at offset 20 of a copy, giving a password of
    // the same length that is not the test one.
    QTest::newRow("another one-time password") << "qor" << QString(otp).replace(20, 4, "vvvv") << "Invalid";
    QTest::newRow("key id only") << "qor" << DemoAccounts::administratorKeyId() << "Invalid";
    QTest::newRow("unknown administrator") << "zed" << otp << "Invalid";
    QTest::newRow("empty") << "" << "" << "Invalid";
}

void TestServerStation::hostelList()
{
    QFETCH(QString, user);
    QFETCH(QString, otp);
    QFETCH(QString, loginResult);
    const auto result = m_client->post("hostellist.php", {{"user", user}, {"yubico", otp}, {"session", ""}});
    // res is ok on every row, even for a refused administrator; the outcome is in LoginResult, and
    // only OK adds the password and the h_ entries.
    QCOMPARE(result.records.value("res"), QString("ok"));
    QCOMPARE(result.records.value("LoginResult"), loginResult);
    QCOMPARE(result.records.contains("password"), loginResult == "OK");
    QCOMPARE(result.records.contains("h_1"), loginResult == "OK");
}

void TestServerStation::hostelListEntries()
{
    const auto result = m_client->post("hostellist.php", {{"user", "qor"}, {"yubico", DemoAccounts::testOneTimePassword()}});
    // Each hostel is numbered from 1 with i_, u_, h_ and lc_ keys; the second hostel is listed
    // first, and there is no third entry.
    const auto &r = result.records;
    QCOMPARE(r.value("level"), QString("1"));
    QCOMPARE(r.value("password"), DemoAccounts::administratorStationPassword());
    QCOMPARE(r.value("i_1"), QString::number(DemoAccounts::secondHostelId()));
    QCOMPARE(r.value("u_1"), DemoAccounts::secondHostelLogin());
    QCOMPARE(r.value("i_2"), QString::number(DemoAccounts::demoHostelId()));
    QCOMPARE(r.value("u_2"), DemoAccounts::demoHostelLogin());
    QVERIFY(!r.value("h_2").isEmpty());
    QVERIFY(r.contains("lc_2"));
    QVERIFY(!r.contains("h_3"));
}

void TestServerStation::administratorStationLogin_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("res");
    QTest::addColumn<int>("hostel");

    // Every qor.<hostel> login uses the station password that hostellist.php gives the
    // administrator; the part after the dot picks the hostel.
    const QString station = DemoAccounts::administratorStationPassword();
    QTest::newRow("demo hostel") << "qor.demo" << station << "ok" << DemoAccounts::demoHostelId();
    QTest::newRow("second hostel") << "qor.riverside" << station << "ok" << DemoAccounts::secondHostelId();
    // The hostel column is 0 on refused rows because the test checks hostel_id only when res is
    // ok.
    QTest::newRow("hostel not granted") << "qor.elsewhere" << station << "Invalid" << 0;
    QTest::newRow("wrong password") << "qor.demo" << "wrong" << "Invalid" << 0;
    QTest::newRow("unknown administrator") << "zed.demo" << station << "Invalid" << 0;
}

void TestServerStation::administratorStationLogin()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, res);
    QFETCH(int, hostel);
    const auto result = login(name, password);
    QCOMPARE(result.records.value("res"), res);
    if (res == "ok")
        QCOMPARE(result.records.value("hostel_id").toInt(), hostel);
}

void TestServerStation::journalRecordsRequests()
{
    const QString session = m_client->loginDemo("deskJ_1");
    logError(session, "one");
    // init cleared the journal, so the two entries are the login made by loginDemo and the error
    // report, in request order.
    const auto entries = m_server->journal().entries();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].endpoint, QString("login.php"));
    QCOMPARE(entries[0].outcome, QString("ok"));
    QCOMPARE(entries[1].method, QString("POST"));
    QCOMPARE(entries[1].fields.value("meldung"), QString("7.26.02|one"));
    QVERIFY(entries[1].checksumValid);
    QCOMPARE(m_server->journal().count("logerror.php"), 1);
}

void TestServerStation::connectionKeptAlive()
{
    const QString session = m_client->loginDemo("deskK_1");
    for (int i = 0; i < 5; ++i)
        QCOMPARE(logError(session, QString::number(i)).records.value("res"), QString("ok"));
    QCOMPARE(m_client->get("hostellist.php").status, 200);
    const auto entries = m_server->journal().entries();
    // One login, five reports and one GET make seven entries; the same peer on all of them shows
    // the client kept one connection.
    QCOMPARE(entries.size(), 7);
    for (const auto &entry : entries)
        QCOMPARE(entry.peer, entries.first().peer);
}

void TestServerStation::parallelRequestsAllServed()
{
    // Several connections at once reach the pool's threads, each with its
    // own database connections.
    const QString session = m_client->loginDemo("deskP_1");
    const int requests = 24;
    QNetworkAccessManager manager;
    // A separate manager with its own TLS setup trusting the server's CA, so these requests bypass
    // the shared client and its connection.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setCaCertificates(QSslCertificate::fromPath(m_server->caFile()));
    QEventLoop loop;
    int finished = 0;
    QStringList results;
    for (int i = 0; i < requests; ++i) {
        QNetworkRequest request(QUrl(m_server->server().baseUrl() + "logerror.php"));
        request.setSslConfiguration(ssl);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        // Each request gets its own code, so the count of distinct codes below shows every report
        // was stored.
        const QByteArray body = ServerTestClient::formBody(
            {{"key", "parallel"}, {"code", QString::number(i)}, {"meldung", "m"}, {"session", session}});
        QNetworkReply *reply = manager.post(request, body);
        // The lambda captures by reference locals that live until loop.exec returns; the reply
        // that brings finished to 24 quits the loop.
        connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
            results << ServerTestClient::parseRecords(reply->readAll()).value("res");
            reply->deleteLater();
            if (++finished == requests)
                loop.quit();
        });
    }
    // After 30 seconds the loop quits even if some replies never arrive, and the counts below then
    // fail instead of hanging.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    QCOMPARE(finished, requests);
    QCOMPARE(results.count("ok"), requests);
    server::DbConnection connection(m_server->server().context().database().mainPath());
    QCOMPARE(server::SqlHelper::value(connection.db(), "SELECT COUNT(DISTINCT code) FROM serror WHERE key='parallel'").toInt(),
             requests);
}

// QTEST_GUILESS_MAIN builds a QCoreApplication, so the tests run without a widget application.
QTEST_GUILESS_MAIN(TestServerStation)
#include "tst_serverstation.moc"
