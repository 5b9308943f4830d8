/*
 * Runs the whole program start end to end. When main sees --start-scenario it hands the process to
 * clStartScenario::run; otherwise it runs these tests, which relaunch this same executable with
 * that flag. Each test prepares a temporary home whose config folder points at one clTestServer
 * started for the whole case, sometimes with a copied hostel database. runProgram then starts the
 * child off-screen with a scenario list and returns its standard output split into lines. The
 * tests check those report lines and the server's journal, and both the journal and the folder
 * persist across the runs a test makes, so the order of runs matters.
 */
#include "DemoAccounts.h"
#include "SelvarinApplication.h"
#include "clLocalFolders.h"
#include "clStartScenario.h"
#include "clTestServer.h"

#include <QLocalServer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using server::DemoAccounts;

// The whole start of the real program, in a child process with a local
// folder of its own, against the real local booking server.
class TestStartSequence : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void existingFolderStartsAndRemembersTheStation();
    void freshFolderWithTheDemonstrationAccount();
    void firstStartSpeaksTheSystemsLanguage_data();
    void firstStartSpeaksTheSystemsLanguage();
    void firstDoubleClickOpensWithoutAskingAgain();
    void typedDemoLoginKeepsTheStationName();
    void refusedHostelLoginIsToldAndKeepsTheInput();
    void selectDatabaseDuringTheWait();
    void shiftCtrlKeyReloadsTheLocalData();
    void secondInstanceIsRefused();
    void unopenableDatabaseIsReported();
    void quitWithTheDebugWindowOpenEndsTheProgram();

private:
    QString prepareFolder(const QTemporaryDir &home, bool withReplica);
    QStringList runProgram(const QTemporaryDir &home, const QStringList &scenario,
                           const QString &systemLocale = QString());

    clTestServer *srv = nullptr;
};

void TestStartSequence::initTestCase()
{
    // One server for all tests. Its journal keeps growing, so tests that inspect it either clear
    // it first or compare against a count taken earlier.
    srv = new clTestServer;
    QVERIFY2(srv->isRunning(), qPrintable(srv->errorString()));
}

void TestStartSequence::cleanupTestCase()
{
    delete srv;
}

// The local folder the program derives for this installation, with the
// settings a user's installation has for the local server.
QString TestStartSequence::prepareFolder(const QTemporaryDir &home, bool withReplica)
{
    // The key is derived from the executable's directory, and the child runs from the same file,
    // so it finds this folder under its XDG_CONFIG_HOME.
    const QString folder = home.path() + QStringLiteral("/Selvarin/")
        + clLocalFolders::folderKey(QCoreApplication::applicationDirPath());
    QDir().mkpath(folder);
    QSettings ini(folder + QStringLiteral("/velmarquist.ini"), QSettings::IniFormat);
    // Both the normal and the test server host settings point at the local server, with its CA
    // file.
    ini.setValue(QStringLiteral("Network/CaCertificates"), srv->caFile());
    ini.setValue(QStringLiteral("Network/ServerHosts"), srv->hostPort());
    ini.setValue(QStringLiteral("Network/TestServerHosts"), srv->hostPort());
    // Written to disk now, before the child reads it.
    ini.sync();
    if (withReplica) {
        // What an earlier download of the second hostel left behind.
        const QString hostelFile = srv->server().context().database().hostelPath(DemoAccounts::secondHostelId());
        // The second hostel's server-side database becomes the station's local database file.
        QFile::copy(hostelFile, folder + QStringLiteral("/velmarquist.db"));
    }
    return folder;
}

QStringList TestStartSequence::runProgram(const QTemporaryDir &home, const QStringList &scenario,
                                         const QString &systemLocale)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only when a locale is asked for. LANGUAGE is removed so it cannot override the locale given
    // in LC_ALL and LANG.
    if (!systemLocale.isEmpty()) {
        env.remove(QStringLiteral("LANGUAGE"));
        env.insert(QStringLiteral("LC_ALL"), systemLocale);
        env.insert(QStringLiteral("LANG"), systemLocale);
    }
    // The child's config root becomes the temporary home, where prepareFolder built the folder.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    // The offscreen platform lets the child build its windows and dialogs without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    // The child's stderr goes straight through to the test's own; only stdout is captured, for the
    // report lines.
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The scenario list is hostel login, hostel password, user name and user password, then an
    // optional wait action and further options.
    program.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--start-scenario")} + scenario);
    // The server serves from threads of its own meanwhile.
    if (!program.waitForFinished(150000))
        program.kill();
    // Read after the child exits or is killed after 150 seconds, so a hung run still yields the
    // lines it printed.
    const QStringList lines = QString::fromUtf8(program.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Logged on one line so a failing test shows the child's whole report.
    qInfo().noquote() << lines.join(QStringLiteral(" | "));
    return lines;
}

namespace {
// Returns the rest of the first line that starts with the prefix, or an empty string when no line
// does; a line holding only the prefix looks the same.
QString lineStarting(const QStringList &lines, const QString &prefix)
{
    for (const QString &line : lines)
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return QString();
}
} // namespace

void TestStartSequence::existingFolderStartsAndRemembersTheStation()
{
    QTemporaryDir home;
    prepareFolder(home, true);
    const QStringList scenario{DemoAccounts::secondHostelLogin(), DemoAccounts::secondHostelPassword(),
                               DemoAccounts::managerLogin(), DemoAccounts::managerPassword()};
    QStringList lines = runProgram(home, scenario);
    // On the first start, both the hostel login and the user login are asked for.
    QVERIFY(lines.contains(QStringLiteral("DIALOG dlgLogin")));
    QVERIFY(lines.contains(QStringLiteral("DIALOG DlgUserLogin")));
    const QString title = lineStarting(lines, QStringLiteral("MAINWINDOW "));
    QVERIFY2(title.contains(QStringLiteral("Riverside Harbour House")), qPrintable(title));
    QVERIFY2(title.endsWith(QStringLiteral(" - Online")), qPrintable(title));
    // The user who logged in for the start stays logged in.
    QVERIFY(lineStarting(lines, QStringLiteral("USER ")).toInt() > 0);
    QCOMPARE(lineStarting(lines, QStringLiteral("DB ")), QStringLiteral("velmarquist"));
    QCOMPARE(lineStarting(lines, QStringLiteral("LOCKED ")), QStringLiteral("1"));

    // The next start finds the station's login stored and asks only for the user.
    lines = runProgram(home, scenario);
    QVERIFY(!lines.contains(QStringLiteral("DIALOG dlgLogin")));
    QVERIFY(lines.contains(QStringLiteral("DIALOG DlgUserLogin")));
    QVERIFY(!lineStarting(lines, QStringLiteral("MAINWINDOW ")).isEmpty());
}

void TestStartSequence::freshFolderWithTheDemonstrationAccount()
{
    QTemporaryDir home;
    const QString folder = prepareFolder(home, false);
    // Cleared so that only this run's error reports are inspected below.
    srv->journal().clear();
    const QStringList lines = runProgram(home, {QStringLiteral("demo"), QString(), DemoAccounts::managerLogin(),
                                                DemoAccounts::managerPassword()});
    // Nothing of the start ran on a replica not yet downloaded.
    for (const auto &report : srv->journal().entries(QStringLiteral("logerror.php")))
        QVERIFY2(!report.fields.value(QStringLiteral("meldung")).contains(QLatin1String("no such table")),
                 qPrintable(report.fields.value(QStringLiteral("meldung"))));
    QVERIFY(lines.contains(QStringLiteral("DIALOG dlgLogin")));
    // The demonstration start downloads its own database file next to the settings.
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/velmarquist_DEMO.db")));
    // The demonstration database was downloaded before the user logged in.
    QVERIFY(!lines.contains(QStringLiteral("REPLICA-USERS 0")));
    QVERIFY(lines.contains(QStringLiteral("DIALOG DlgUserLogin")));
    QCOMPARE(lineStarting(lines, QStringLiteral("DB ")), QStringLiteral("velmarquist_DEMO"));
    QVERIFY(lineStarting(lines, QStringLiteral("USER ")).toInt() > 0);
    QCOMPARE(lineStarting(lines, QStringLiteral("LOCKED ")), QStringLiteral("1"));
}

void TestStartSequence::firstStartSpeaksTheSystemsLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("splash");
    QTest::addColumn<QString>("hostelLogin");
    QTest::addColumn<QString>("userLogin");
    QTest::newRow("German system")
        << "de_DE.UTF-8" << QString::fromUtf8("Programm startet...(Startoptionen)|Lokale Daten neu laden|Datenbank wählen...")
        << "Hostel-Anmeldung|DEMO-Version starten|Abbrechen" << "Benutzeranmeldung|Abbrechen";
    QTest::newRow("Austrian system")
        << "de_AT.UTF-8" << QString::fromUtf8("Programm startet...(Startoptionen)|Lokale Daten neu laden|Datenbank wählen...")
        << "Hostel-Anmeldung|DEMO-Version starten|Abbrechen" << "Benutzeranmeldung|Abbrechen";
    QTest::newRow("English system")
        << "en_GB.UTF-8" << "Starting application...(load start options)|Reload local data|Select database..."
        << "Hostel Login|Start DEMO-Version|Cancel" << "User Login|Cancel";
    QTest::newRow("French system: English")
        << "fr_FR.UTF-8" << "Starting application...(load start options)|Reload local data|Select database..."
        << "Hostel Login|Start DEMO-Version|Cancel" << "User Login|Cancel";
}

// With an empty local folder every window of the start speaks the system's
// language; the program does not store it as the user's choice.
void TestStartSequence::firstStartSpeaksTheSystemsLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, splash);
    QFETCH(QString, hostelLogin);
    QFETCH(QString, userLogin);
    QTemporaryDir home;
    const QString folder = prepareFolder(home, false);
    // The same demo scenario under each locale row; the child reports each window's texts joined
    // by "|".
    const QStringList lines = runProgram(home, {QStringLiteral("demo"), QString(), DemoAccounts::managerLogin(),
                                                DemoAccounts::managerPassword()},
                                         locale);
    QCOMPARE(lineStarting(lines, QStringLiteral("SPLASH-TEXTS ")), splash);
    QCOMPARE(lineStarting(lines, QStringLiteral("HOSTEL-LOGIN-TEXTS ")), hostelLogin);
    QCOMPARE(lineStarting(lines, QStringLiteral("USER-LOGIN-TEXTS ")), userLogin);
    QVERIFY(!lineStarting(lines, QStringLiteral("MAINWINDOW ")).isEmpty());
    // The system's language is used but is not written to the settings as Parameter/Language.
    QVERIFY(!QSettings(folder + QStringLiteral("/velmarquist.ini"), QSettings::IniFormat)
                 .contains(QStringLiteral("Parameter/Language")));
}

// The user who logged in at the start stays logged in: the main window
// names the user and offers the logout, and the receptionist's first double
// click opens the reservation without asking for the login again.
void TestStartSequence::firstDoubleClickOpensWithoutAskingAgain()
{
    QTemporaryDir home;
    prepareFolder(home, false);
    // The empty fifth entry means no wait action, so the options after it take their usual places.
    const QStringList lines =
        runProgram(home, {QStringLiteral("demo"), QString(), DemoAccounts::managerLogin(),
                          DemoAccounts::managerPassword(), QString(), QStringLiteral("--after-start"),
                          QStringLiteral("open-bar")});
    // Exactly one user login in the whole run: the one at the start.
    QCOMPARE(lines.filter(QStringLiteral("DIALOG DlgUserLogin")).size(), 1);
    QCOMPARE(lineStarting(lines, QStringLiteral("LOGOUT-OFFERED ")), QStringLiteral("1"));
    const QString opened = lineStarting(lines, QStringLiteral("OPENS "));
    QVERIFY2(opened.toInt() > 0, qPrintable(lines.join(QLatin1Char('|'))));
    // No login comes between the double click and the editor, and the editor shows the bar the
    // grid reported.
    QCOMPARE(lines.filter(QStringLiteral("LOGIN-ASKED ")), QStringList());
    QCOMPARE(lineStarting(lines, QStringLiteral("EDITOR ")), opened);
    const QStringList users = lines.filter(QRegularExpression(QStringLiteral("^USER ")));
    // Two USER lines carrying the same nonzero user: nothing changed the logged-in user during the
    // run.
    QCOMPARE(users.size(), 2);
    QVERIFY(users.first() != QStringLiteral("USER 0"));
    QCOMPARE(users.last(), users.first());
    const QString title = lineStarting(lines, QStringLiteral("MAINWINDOW "));
    // The title carries a user part, " - " plus a text ending in "s)".
    QVERIFY2(title.contains(QStringLiteral(" - ")) && title.contains(QStringLiteral("s)")), qPrintable(title));
    QCOMPARE(lines.filter(QStringLiteral("MESSAGE ")), QStringList());
    QVERIFY(lines.contains(QStringLiteral("END")));
}

// The demo account typed into the hostel login opens the demo database; the
// next start opens the station's own database again, as the settings keep
// it, and the login offers the station name typed before.
void TestStartSequence::typedDemoLoginKeepsTheStationName()
{
    QTemporaryDir home;
    prepareFolder(home, false);
    const QStringList scenario{QStringLiteral("demo"), QStringLiteral("QZRV"), DemoAccounts::managerLogin(),
                               DemoAccounts::managerPassword()};
    QStringList lines = runProgram(home, scenario);
    QCOMPARE(lineStarting(lines, QStringLiteral("DB ")), QStringLiteral("velmarquist_DEMO"));
    // A second start in the same home, so the first run's settings are in effect.
    lines = runProgram(home, scenario);
    QCOMPARE(lines.filter(QStringLiteral("HOSTEL-LOGIN-SHOWS ")),
             QStringList{QStringLiteral("HOSTEL-LOGIN-SHOWS ||Desk")});
    QCOMPARE(lineStarting(lines, QStringLiteral("DB ")), QStringLiteral("velmarquist_DEMO"));
}

// A wrong hostel password is told, with the server's reason, and the login
// comes back with what was typed except the password.
void TestStartSequence::refusedHostelLoginIsToldAndKeepsTheInput()
{
    QTemporaryDir home;
    prepareFolder(home, true);
    const QStringList lines = runProgram(home, {DemoAccounts::secondHostelLogin(), DemoAccounts::secondHostelPassword(),
                                                DemoAccounts::managerLogin(), DemoAccounts::managerPassword(),
                                                QStringLiteral("wrong-hostel-password")});
    const QStringList shown = lines.filter(QStringLiteral("HOSTEL-LOGIN-SHOWS "));
    // The hostel login appears twice: once for the refused attempt and once for the retry, which
    // keeps the login and station name but not the password.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.last(), QStringLiteral("HOSTEL-LOGIN-SHOWS ") + DemoAccounts::secondHostelLogin() + QStringLiteral("||Desk"));
    const QStringList messages = lines.filter(QStringLiteral("MESSAGE "));
    // Exactly one message, and it carries the server's reason.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("Login name or password wrong")), qPrintable(messages.first()));
    // The retry with the right password reaches the main window.
    QVERIFY(lineStarting(lines, QStringLiteral("MAINWINDOW ")).contains(QStringLiteral("Riverside Harbour House")));
}

void TestStartSequence::selectDatabaseDuringTheWait()
{
    QTemporaryDir home;
    const QString folder = prepareFolder(home, true);
    // One database only: without the request the chooser would not appear.
    const QStringList lines = runProgram(home, {DemoAccounts::secondHostelLogin(), DemoAccounts::secondHostelPassword(),
                                                DemoAccounts::managerLogin(), DemoAccounts::managerPassword(),
                                                QStringLiteral("select")});
    // The chooser appeared even with a single database, and its choice, the existing database, was
    // opened.
    QVERIFY(lines.contains(QStringLiteral("DIALOG DlgSelectLocalDB")));
    QCOMPARE(lineStarting(lines, QStringLiteral("DB ")), QStringLiteral("velmarquist"));
    QVERIFY(!lineStarting(lines, QStringLiteral("MAINWINDOW ")).isEmpty());
    // A choice made in the chooser is kept in the settings file.
    QSettings ini(folder + QStringLiteral("/velmarquist.ini"), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("Parameter/LocalDB")).toString(), QStringLiteral("velmarquist"));
}

void TestStartSequence::shiftCtrlKeyReloadsTheLocalData()
{
    QTemporaryDir home;
    prepareFolder(home, true);
    QStringList scenario{DemoAccounts::secondHostelLogin(), DemoAccounts::secondHostelPassword(),
                         DemoAccounts::managerLogin(), DemoAccounts::managerPassword()};
    runProgram(home, scenario);
    // Downloads counted from the journal so far; later runs are compared against this baseline.
    const int downloads = srv->journal().count(QStringLiteral("dump.php"));
    QVERIFY(downloads > 0);

    // An unchanged database is not downloaded again ...
    QStringList lines = runProgram(home, scenario);
    QVERIFY(!lineStarting(lines, QStringLiteral("MAINWINDOW ")).isEmpty());
    QCOMPARE(srv->journal().count(QStringLiteral("dump.php")), downloads);

    // ... unless the user asks for it during the start wait.
    lines = runProgram(home, scenario << QStringLiteral("reload"));
    QVERIFY(!lineStarting(lines, QStringLiteral("MAINWINDOW ")).isEmpty());
    QVERIFY(srv->journal().count(QStringLiteral("dump.php")) > downloads);
}

void TestStartSequence::secondInstanceIsRefused()
{
    QTemporaryDir home;
    const QString folder = prepareFolder(home, true);
    const QString databaseFile = folder + QStringLiteral("/velmarquist.db");
    // The database file's bytes before the run, used to show that the refused child left the file
    // unchanged.
    const QByteArray before = [&] {
        QFile file(databaseFile);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    QLocalServer running;
    // The folder's absolute path is joined to the database name without a separator, as the child
    // forms the name, so the child finds its instance lock already held.
    QVERIFY(running.listen(SelvarinApplication::instanceSocketName(QDir(folder).absolutePath() + QStringLiteral("velmarquist"))));
    const QStringList lines = runProgram(home, {DemoAccounts::secondHostelLogin(), DemoAccounts::secondHostelPassword(),
                                                DemoAccounts::managerLogin(), DemoAccounts::managerPassword()});
    const QString message = lineStarting(lines, QStringLiteral("MESSAGE "));
    // The refusal is shown as a message with this text, and the start stops before the hostel
    // login and the main window.
    QVERIFY2(message.contains(QStringLiteral("Veyo.Larch-Duvuvud")), qPrintable(message));
    QVERIFY(lineStarting(lines, QStringLiteral("MAINWINDOW ")).isEmpty());
    QVERIFY(!lines.contains(QStringLiteral("DIALOG dlgLogin")));
    QFile after(databaseFile);
    QVERIFY(after.open(QIODevice::ReadOnly));
    // The database file is byte for byte as it was.
    QCOMPARE(after.readAll(), before);
}

void TestStartSequence::unopenableDatabaseIsReported()
{
    QTemporaryDir home;
    const QString folder = prepareFolder(home, false);
    // A folder where the database file belongs cannot be opened as one.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/velmarquist.db/x")));
    const QStringList lines = runProgram(home, {DemoAccounts::secondHostelLogin(), DemoAccounts::secondHostelPassword(),
                                                DemoAccounts::managerLogin(), DemoAccounts::managerPassword()});
    const QString message = lineStarting(lines, QStringLiteral("MESSAGE "));
    // The message names the database; no login and no main window follow, but the child still
    // reaches END.
    QVERIFY2(message.contains(QStringLiteral("velmarquist")), qPrintable(message));
    QVERIFY(lineStarting(lines, QStringLiteral("MAINWINDOW ")).isEmpty());
    QVERIFY(!lines.contains(QStringLiteral("DIALOG dlgLogin")));
    QVERIFY(lines.contains(QStringLiteral("END")));
}

// The debug window stays open when the main window closes; Quit ends the
// program all the same, and nothing logs the station in after its logout.
void TestStartSequence::quitWithTheDebugWindowOpenEndsTheProgram()
{
    QTemporaryDir home;
    prepareFolder(home, true);
    // Cleared so the endpoint list below holds only this run's calls.
    srv->journal().clear();
    const QStringList lines = runProgram(home, {DemoAccounts::secondHostelLogin(), DemoAccounts::secondHostelPassword(),
                                                DemoAccounts::managerLogin(), DemoAccounts::managerPassword(),
                                                QString(), QStringLiteral("-debug")});
    QVERIFY(!lineStarting(lines, QStringLiteral("MAINWINDOW ")).isEmpty());
    QCOMPARE(lineStarting(lines, QStringLiteral("DEBUGWINDOW ")), QStringLiteral("1"));
    QVERIFY(lines.contains(QStringLiteral("END")));
    QVERIFY(!lines.contains(QStringLiteral("TIMEOUT")));

    QStringList endpoints;
    for (const auto &entry : srv->journal().entries())
        endpoints << entry.endpoint;
    // Exactly one logout, and it is the last call: nothing logged the station in again after it.
    QCOMPARE(endpoints.count(QStringLiteral("logout.php")), 1);
    QCOMPARE(endpoints.last(), QStringLiteral("logout.php"));
}

int main(int argc, char *argv[])
{
    // Checked before the QApplication is created, so a child process never creates the test's
    // application or runs the test slots.
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--start-scenario") == 0)
            return clStartScenario::run(argc, argv);
    QApplication app(argc, argv);
    TestStartSequence test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_start_sequence.moc"
