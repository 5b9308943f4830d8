/*
 * Tests the station identity hash, the stripping of the hash from stored station names, the
 * start-up login loop driven through a scripted dialog runner, the offline question when the
 * server cannot be reached, and the throttled offline-save warning. One clTestServer serves the
 * whole test case; each test builds its own clNetLink through startLink, which logs in as "demo"
 * and then empties the server's journal so only the test's own requests are counted. Tests install
 * hooks (dialog runner, interface source, quit flag) that cleanup undoes after every test, so no
 * hook outlives the test whose locals it captures.
 */
#include "clDB.h"
#include "clHostelLoginPrompt.h"
#include "clNetLink.h"
#include "clRemoteDB.h"
#include "clStationIdentity.h"
#include "clTestServer.h"
#include "moCommon.h"

#include <QMessageBox>
#include <QSettings>
#include <QtTest>

// The station identity, the start-up login loop and the offline questions,
// against the real local booking server.
class tst_StationLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stationHash_data();
    void stationHash();
    void stationHashUsesStoredLoginAndFolder();
    void stationBaseName_data();
    void stationBaseName();
    void startupLoginStoresWhatTheDialogReturns();
    void refusedLoginSaysSoAndKeepsTheInput();
    void demoStationShownWithoutItsMark();
    void startupLoginWithTheDemoAccountSwitchesDatabase();
    void cancelledDialogStoresNothing();
    void unreachableServerOffersOfflineWork_data();
    void unreachableServerOffersOfflineWork();
    void offlineSaveWarnsOncePerFiveMinutes();

private:
    // An empty hostPort means the test server's own address; the login is always "demo" and only
    // the password varies.
    void startLink(const QString &hostPort, const QString &password);

    // Created once in initTestCase and shared by every test; the link is rebuilt per test.
    std::unique_ptr<clTestServer> m_server;
    std::unique_ptr<clNetLink> m_link;
};

using Interface = clStationIdentity::Interface;
// Lets QTest data columns hold interfaces and lists of them.
Q_DECLARE_METATYPE(Interface)

void tst_StationLogin::initTestCase()
{
    m_server.reset(new clTestServer);
    // A server that did not start aborts the whole test case with the server's own error text.
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

void tst_StationLogin::init()
{
    // Each test starts with an empty journal, so request counts cover only that test.
    m_server->journal().clear();
}

void tst_StationLogin::cleanup()
{
    // The link goes first; the hooks below are then set back to default-constructed ones, so a
    // later test never calls a lambda that captured references to a finished test's locals.
    m_link.reset();
    clHostelLoginPrompt::setRunner(clHostelLoginPrompt::Runner());
    clStationIdentity::setInterfaceSource(clStationIdentity::InterfaceSource());
    // Several tests end the login loop by setting the quit flag; it must not carry over into the
    // next test.
    moCommon::instance()->setQuitting(false);
}

void tst_StationLogin::startLink(const QString &hostPort, const QString &password)
{
    m_link.reset(new clNetLink(hostPort.isEmpty() ? m_server->hostPort() : hostPort,
                               m_server->caFile(), QStringLiteral("demo"), password));
    // Cleared again after the link exists, so whatever the link's construction sent is not counted
    // as the test's traffic.
    m_server->journal().clear();
}

void tst_StationLogin::stationHash_data()
{
    QTest::addColumn<QList<Interface>>("interfaces");
    QTest::addColumn<QString>("hashedText");
    const Interface eth{QStringLiteral("00:11:22:33:44:55"), QStringLiteral("10.0.0.7"), true};
    const Interface bare{QStringLiteral("66:77:88:99:AA:BB"), QString(), false};
    const Interface lo{QStringLiteral("00:00:00:00:00:00"), QStringLiteral("127.0.0.1"), true};

    QTest::newRow("no interface") << QList<Interface>() << "demo/data";
    QTest::newRow("single interface adds nothing") << QList<Interface>{eth} << "demo/data";
    // The hashed text is login plus folder, then ";if:MAC->IP" for every interface except the
    // last; an interface without an address still counts and leaves an empty IP. With one
    // interface nothing is added, and with eth, bare and lo the loopback entry is dropped.
    QTest::newRow("last of three is left out")
        << QList<Interface>{eth, bare, lo}
        << "demo/data;if:00:11:22:33:44:55->10.0.0.7;if:66:77:88:99:AA:BB->";
}

void tst_StationLogin::stationHash()
{
    QFETCH(QList<Interface>, interfaces);
    QFETCH(QString, hashedText);
    // The hash is compared with the MD5 hex digest of the expected text.
    QCOMPARE(clStationIdentity::hash(QStringLiteral("demo"), QStringLiteral("/data"), interfaces),
             md5Hex(hashedText));
}

void tst_StationLogin::stationHashUsesStoredLoginAndFolder()
{
    // A password the server accepts, so the link's database holds a stored login to hash.
    startLink(QString(), QStringLiteral("QZRV"));
    const QList<Interface> interfaces{{QStringLiteral("aa"), QStringLiteral("1.2.3.4"), true},
                                      {QStringLiteral("bb"), QString(), false}};
    // Two interfaces, so only the first one appears in the hashed text.
    clStationIdentity::setInterfaceSource([interfaces] { return interfaces; });
    clDB *db = m_link->db();
    // Without arguments the hash uses the stored login and the database's local folder instead of
    // explicit values.
    QCOMPARE(db->CalcStationNameHash(),
             md5Hex(QStringLiteral("demo") + db->m_LocalFolder + QStringLiteral(";if:aa->1.2.3.4")));
}

void tst_StationLogin::stationBaseName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // A 32-character suffix, the length of an MD5 hex digest, after an underscore is what gets cut
    // off.
    const QString hash(32, QLatin1Char('a'));
    QTest::newRow("name and hash") << QStringLiteral("Empfang_") + hash << "Empfang";
    QTest::newRow("short name stays whole") << "Empfang 12" << "Empfang 12";
    QTest::newRow("empty") << "" << "";
}

void tst_StationLogin::stationBaseName()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(clDB::stationBaseName(stored), shown);
}

// A refused login: the dialog is asked once with the stored values, and what
// it returns is stored (password enciphered, station name with its hash)
// and used for the next login.
void tst_StationLogin::startupLoginStoresWhatTheDialogReturns()
{
    startLink(QString(), QStringLiteral("wrong"));
    clDB *db = m_link->db();
    // The wrong password must first be refused (result 1) so that StartupLogin has to open the
    // dialog.
    QCOMPARE(db->StationLoginOrOffline(), 1);

    QList<clDict> asked;
    // Records every set of values the dialog is given and always answers with new credentials, a
    // new station name and no proxy.
    clHostelLoginPrompt::setRunner([&asked](clDict &data) {
        asked << data;
        return clDict{{QStringLiteral("login_name"), QStringLiteral("riverside")},
                      {QStringLiteral("passwort"), QStringLiteral("Kai7-Wend")},
                      {QStringLiteral("station_name"), QStringLiteral("Front desk")},
                      {QStringLiteral("proxyServer"), QString()},
                      {QStringLiteral("proxyPort"), 0}};
    });
    db->StartupLogin(false, false, false);
    // The name the update thread's start stores for the later requests is
    // the one the station logged in with.
    const QString stationName = QStringLiteral("Front desk_") + db->CalcStationNameHash();

    QCOMPARE(asked.size(), 1);
    // The dialog gets the stored login, an empty password and the station name without its hash.
    QCOMPARE(asked.first().value(QStringLiteral("login_name")).toString(), QStringLiteral("demo"));
    QCOMPARE(asked.first().value(QStringLiteral("passwort")).toString(), QString());
    QCOMPARE(asked.first().value(QStringLiteral("station_name")).toString(), QStringLiteral("Empfang"));
    // The refusal is reported exactly once with the server's reason.
    QCOMPARE(m_link->questions(),
             QStringList{QStringLiteral("HostelLoginRefused Login name or password wrong")});
    QCOMPARE(db->m_stationLoginState, 1);
    QCOMPARE(db->GetValue(QStringLiteral("login_name")), QStringLiteral("riverside"));
    QCOMPARE(db->GetValue(QStringLiteral("passwort")), QStringLiteral("Kai7-Wend"));
    // Reads the raw table value, since GetValue hands the password back in plain text.
    const QString stored = db->QueryValue(QStringLiteral("SELECT val FROM ltlokal WHERE name='passwort'")).toString();
    QVERIFY2(!stored.contains(QLatin1String("Kai7")), "password stored in plain text");
    QCOMPARE(db->GetValue(QStringLiteral("station_name")), stationName);
    // The last login.php request carried the credentials and the hashed station name from the
    // dialog.
    const auto logins = m_server->journal().entries(QStringLiteral("login.php"));
    QCOMPARE(logins.last().fields.value(QStringLiteral("login_name")), QStringLiteral("riverside"));
    QCOMPARE(logins.last().fields.value(QStringLiteral("station_name")), stationName);
}

// Each refusal is told, with the server's reason; the dialog comes back
// with what was typed, except the password.
void tst_StationLogin::refusedLoginSaysSoAndKeepsTheInput()
{
    startLink(QString(), QStringLiteral("QZRV"));
    clDB *db = m_link->db();
    QList<clDict> asked;
    clHostelLoginPrompt::setRunner([&asked](clDict &data) {
        asked << data;
        // The first answer has a misspelled login name so the server refuses it once; the second
        // answer is correct.
        const bool first = asked.size() == 1;
        return clDict{{QStringLiteral("login_name"), first ? QStringLiteral("rivrside") : QStringLiteral("riverside")},
                      {QStringLiteral("passwort"), QStringLiteral("Kai7-Wend")},
                      {QStringLiteral("station_name"), QStringLiteral("Front desk")}};
    });
    db->StartupLogin(true, true, false);

    QCOMPARE(asked.size(), 2);
    // With these flags the first dialog shows the stored password.
    QCOMPARE(asked.first().value(QStringLiteral("passwort")).toString(), QStringLiteral("QZRV"));
    QCOMPARE(asked.last().value(QStringLiteral("login_name")).toString(), QStringLiteral("rivrside"));
    // After a refusal the typed login and station name come back, but the password field is
    // emptied.
    QCOMPARE(asked.last().value(QStringLiteral("passwort")).toString(), QString());
    QCOMPARE(asked.last().value(QStringLiteral("station_name")).toString(), QStringLiteral("Front desk"));
    QCOMPARE(m_link->questions(),
             QStringList{QStringLiteral("HostelLoginRefused Login name or password wrong")});
    QCOMPARE(db->m_stationLoginState, 1);
    // A successful login leaves no refusal reason behind.
    QVERIFY(m_link->remote()->loginRefusal().isEmpty());
}

// The demo button marks the typed station name; the dialog shows it unmarked.
void tst_StationLogin::demoStationShownWithoutItsMark()
{
    startLink(QString(), QStringLiteral("QZRV"));
    clDB *db = m_link->db();
    // Stores a station name marked with "-DEMO-" and followed by its hash.
    db->SetValue(QStringLiteral("station_name"), QStringLiteral("Empfang-DEMO-_") + db->CalcStationNameHash());
    QString shown;
    clHostelLoginPrompt::setRunner([&shown](clDict &data) {
        shown = data.value(QStringLiteral("station_name")).toString();
        // Quitting from inside the runner ends the loop after this one dialog.
        moCommon::instance()->setQuitting(true);
        return data;
    });
    db->StartupLogin(true, true, false);
    QCOMPARE(shown, QStringLiteral("Empfang"));
}

void tst_StationLogin::startupLoginWithTheDemoAccountSwitchesDatabase()
{
    startLink(QString(), QStringLiteral("wrong"));
    clDB *db = m_link->db();
    // The dialog answers with the demo account and a station name carrying the demo mark.
    clHostelLoginPrompt::setRunner([](clDict &) {
        return clDict{{QStringLiteral("login_name"), QStringLiteral("demo")},
                      {QStringLiteral("passwort"), QStringLiteral("QZRV")},
                      {QStringLiteral("station_name"), QStringLiteral("x-DEMO-")}};
    });
    db->StartupLogin(false, false, false);
    // The demo login moves the station onto the demo database.
    QCOMPARE(db->m_DBName, clDB::demoDBName());
    QCOMPARE(db->m_stationLoginState, 1);
    QCOMPARE(db->GetValue(QStringLiteral("login_name")), QStringLiteral("demo"));
    // The demo download-age check ran on the demo database: it starts the clock.
    QVERIFY(db->GetValue(QStringLiteral("DemoStart")).toLongLong() > 0);
}

// A dialog closed without OK sets the quit flag; the loop ends and the
// stored login and proxy settings stay as they were.
void tst_StationLogin::cancelledDialogStoresNothing()
{
    startLink(QString(), QStringLiteral("wrong"));
    clDB *db = m_link->db();
    // A proxy is set beforehand so the test can show the cancelled dialog leaves it untouched.
    db->SetProxy(QStringLiteral("proxy.example"), QStringLiteral("3128"), true);
    int asked = 0;
    clHostelLoginPrompt::setRunner([&asked](clDict &data) {
        ++asked;
        // Setting the quit flag is how the runner plays a dialog closed without OK.
        moCommon::instance()->setQuitting(true);
        return data;
    });
    db->StartupLogin(false, false, false);
    QCOMPARE(asked, 1);
    QCOMPARE(db->GetValue(QStringLiteral("passwort")), QStringLiteral("wrong"));
    QCOMPARE(db->GetProxyServer(), QStringLiteral("proxy.example"));
    QCOMPARE(db->settings()->value(QStringLiteral("Network/ProxyPort")).toString(),
             QStringLiteral("3128"));
    // No login request reached the server after the cancelled dialog.
    QCOMPARE(m_server->journal().count(QStringLiteral("login.php")), 0);
}

void tst_StationLogin::unreachableServerOffersOfflineWork_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("quitting");
    QTest::addColumn<int>("offlineRows");
    // Yes gives result 2, keeps the program running and queues one row; No gives 3, sets the quit
    // flag and queues nothing.
    QTest::newRow("work offline") << int(QMessageBox::Yes) << 2 << false << 1;
    QTest::newRow("quit") << int(QMessageBox::No) << 3 << true << 0;
}

void tst_StationLogin::unreachableServerOffersOfflineWork()
{
    QFETCH(int, answer);
    QFETCH(int, result);
    QFETCH(bool, quitting);
    QFETCH(int, offlineRows);
    // Port 1 on loopback, where the test server does not listen, so the login fails to connect.
    startLink(QStringLiteral("127.0.0.1:1"), QStringLiteral("QZRV"));
    // Every question the link shows gets this scripted answer.
    m_link->answerQuestions(answer);

    QCOMPARE(m_link->db()->StationLoginOrOffline(), result);
    QCOMPARE(m_link->questions(),
             QStringList{QStringLiteral("Connection problems to server (127.0.0.1:1)\n\n"
                                        "Do you want to start in Offline-Mode?\n\n")});
    QCOMPARE(moCommon::instance()->quitting(), quitting);
    // The first-login flag stays set only when the user chose to quit rather than work offline.
    QCOMPARE(m_link->remote()->firstLogin(), quitting);
    const QList<clDict> rows = m_link->queueRows();
    QCOMPARE(rows.size(), offlineRows);
    if (offlineRows)
        QVERIFY(rows.first().value(QStringLiteral("action")).toString().startsWith(
            QStringLiteral("Reason:login.php|Data:firstLogin|Result:ConnectionProblem|TS1:")));
}

void tst_StationLogin::offlineSaveWarnsOncePerFiveMinutes()
{
    startLink(QString(), QStringLiteral("QZRV"));
    clDB *db = m_link->db();
    m_link->answerQuestions(QMessageBox::No);
    // The second call within five minutes shows no question, so exactly one is recorded.
    db->WarnOfflineStored();
    db->WarnOfflineStored();
    QCOMPARE(m_link->questions(), QStringList{QStringLiteral("WarnOfflineLocalyStored?")});

    // Backdating the last warning by 301 seconds puts it just past the five-minute gap of 300
    // seconds.
    db->m_LastOfflineWarning = QDateTime::currentDateTime().addSecs(-301);
    m_link->answerQuestions(QMessageBox::Yes);
    db->WarnOfflineStored();
    QCOMPARE(m_link->questions().size(), 2);
    // Answering Yes to the warning brings the remote side back online.
    QVERIFY2(m_link->remote()->IsOnline(0), "Yes reconnects");
}

// Builds the test executable's main function around this class.
QTEST_MAIN(tst_StationLogin)
#include "tst_stationlogin.moc"
