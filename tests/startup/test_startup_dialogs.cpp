/*
 * Qt tests for the hostel login dialog, the local database chooser and the splash window. The
 * modal dialogs are driven through clModalDriver::whenShown, which registers an action under a
 * dialog's object name before the blocking static exec call; that action then clicks, types and
 * reads widgets, and the test checks the returned values. One clDB object is created in
 * initTestCase and shared by every test, and some tests read its proxy values back from the login
 * result. cleanup resets the global quit flag and the message answer provider after each test, so
 * neither leaks into the next one.
 */
#include "DlgSelectLocalDB.h"
#include "clDB.h"
#include "clMessageQuestion.h"
#include "clModalDriver.h"
#include "clProgramLanguage.h"
#include "dlgLogin.h"
#include "clWholeWindow.h"
#include "dlgSplash.h"
#include "moCommon.h"
#include "tabOrder.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

// The hostel login dialog's map rules and the local database chooser.
class TestStartupDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void storedDemoLoginIsNotOffered();
    void otherCaseDemoIsShown();
    void okReturnsTypedValuesAndProxy();
    void demoButtonReturnsDemoAccount();
    void enterWithEmptyLoginStartsDemo();
    void enterWithTypedLoginPressesOk();
    void cancelAndCloseSetQuitFlag_data();
    void cancelAndCloseSetQuitFlag();
    void keysFollowTheEye_data();
    void keysFollowTheEye();
    void listDatabases();
    void describeDatabase_data();
    void describeDatabase();
    void validNames_data();
    void validNames();
    void countdownStartsPreselected();
    void clickStopsCountdown();
    void demoAndQuit();
    void preselectionOutsideListIsAdded();
    void newDatabaseName_data();
    void newDatabaseName();
    void splashStaysWhenTheWindowManagerClosesIt();
    void splashShowsItsPartsWhole();

private:
    // Registers the action before calling execLogin, because execLogin blocks until the dialog
    // closes and the action must already be waiting when it appears.
    clDict runLogin(clDict input, const std::function<void(QWidget *)> &action);
    static void makeDatabase(const QString &path, const QString &login, int hostelId, const QString &hostel,
                             const QString &name);
    // Created once in initTestCase and used by all tests; its proxy fields feed the login dialog's
    // proxy output.
    clDB *db = nullptr;
    // The database chooser tests pass only this folder's path; the shown tests never write files
    // into it, so the names come from the list argument.
    QTemporaryDir folder;
};

namespace {
// These have static storage so they outlive the clDB object that receives them; argv ends with a
// null pointer, as a real one does.
int s_argc = 1;
char s_program[] = "tests";
char *s_argv[] = {s_program, nullptr};

// Looks up a descendant by objectName, which is a recursive search by default. The tests
// dereference the result directly, so a renamed widget crashes the test instead of failing it.
template <typename T>
T *child(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QLatin1String(name));
}
} // namespace

void TestStartupDialogs::initTestCase()
{
    db = new clDB(s_argc, s_argv);
    // okReturnsTypedValuesAndProxy and demoButtonReturnsDemoAccount expect these values in the
    // dialog's output, with the port read back as the number 3128.
    db->m_ProxyServer = QStringLiteral("proxy.local");
    db->m_ProxyPort = QStringLiteral("3128");
}

void TestStartupDialogs::cleanup()
{
    // Cancel tests set the quit flag and newDatabaseName installs its own answer provider;
    // resetting both keeps each test independent of the ones run before it.
    moCommon::instance()->setQuitting(false);
    setMessageAnswerProvider(clMessageAnswerProvider());
}

clDict TestStartupDialogs::runLogin(clDict input, const std::function<void(QWidget *)> &action)
{
    clModalDriver::whenShown(QStringLiteral("dlgLogin"), action);
    return dlgLogin::execLogin(input);
}

void TestStartupDialogs::storedDemoLoginIsNotOffered()
{
    // The flags start opposite to the expected result, so a passing check proves the field was
    // actually read: false for the button and "x" for the text.
    bool demoEnabled = false;
    QString shownLogin = QStringLiteral("x");
    // The "extra" key checks that keys the dialog does not know pass through to the output
    // unchanged.
    clDict input{{"login_name", "demo"}, {"passwort", "QZRV"}, {"station_name", "desk"}, {"extra", 7}};
    const clDict out = runLogin(input, [&](QWidget *d) {
        demoEnabled = child<QPushButton>(d, "pushButtonStartDemo")->isEnabled();
        shownLogin = child<QLineEdit>(d, "lineEditHostelLogin")->text();
        child<QPushButton>(d, "pushButtonOk")->click();
    });
    QVERIFY(demoEnabled);
    QCOMPARE(shownLogin, QString());
    QCOMPARE(out.value("login_name").toString(), QString());
    QCOMPARE(out.value("passwort").toString(), QString());
    QCOMPARE(out.value("station_name").toString(), QStringLiteral("desk"));
    QCOMPARE(out.value("extra").toInt(), 7);
    QVERIFY(!moCommon::instance()->quitting());
}

// Only the exact lowercase "demo" is hidden. "Demo" stays in the field, and the demo button is
// enabled only while the login field is empty.
void TestStartupDialogs::otherCaseDemoIsShown()
{
    bool demoEnabled = true;
    QString shownLogin;
    bool enabledAfterClearing = false;
    runLogin({{"login_name", "Demo"}}, [&](QWidget *d) {
        demoEnabled = child<QPushButton>(d, "pushButtonStartDemo")->isEnabled();
        auto *login = child<QLineEdit>(d, "lineEditHostelLogin");
        shownLogin = login->text();
        login->clear();
        enabledAfterClearing = child<QPushButton>(d, "pushButtonStartDemo")->isEnabled();
        child<QPushButton>(d, "pushButtonOk")->click();
    });
    QVERIFY(!demoEnabled);
    QCOMPARE(shownLogin, QStringLiteral("Demo"));
    QVERIFY(enabledAfterClearing);
}

void TestStartupDialogs::okReturnsTypedValuesAndProxy()
{
    // A port that is not numeric comes back as 0. The value is restored at the end of the test so
    // that later tests still see 3128.
    db->m_ProxyPort = QStringLiteral("not-a-port");
    const clDict out = runLogin({}, [&](QWidget *d) {
        child<QLineEdit>(d, "lineEditStationName")->setText(QStringLiteral(" Desk 1 "));
        child<QLineEdit>(d, "lineEditHostelLogin")->setText(QStringLiteral("riverside"));
        child<QLineEdit>(d, "lineEditHostelPassword")->setText(QStringLiteral("pw "));
        child<QPushButton>(d, "pushButtonOk")->click();
    });
    db->m_ProxyPort = QStringLiteral("3128");
    QCOMPARE(out.value("login_name").toString(), QStringLiteral("riverside"));
    QCOMPARE(out.value("passwort").toString(), QStringLiteral("pw "));
    // Typed values come back untrimmed, including the spaces around " Desk 1 " and after "pw ".
    QCOMPARE(out.value("station_name").toString(), QStringLiteral(" Desk 1 "));
    QCOMPARE(out.value("proxyServer").toString(), QStringLiteral("proxy.local"));
    QCOMPARE(out.value("proxyPort").toInt(), 0);
    QVERIFY(!moCommon::instance()->quitting());
}

// The demo button replaces the login and password with the demo account and appends a marker to
// the station name, so "desk" becomes "desk-DEMO-".
void TestStartupDialogs::demoButtonReturnsDemoAccount()
{
    const clDict out = runLogin({{"station_name", "desk"}}, [&](QWidget *d) {
        child<QPushButton>(d, "pushButtonStartDemo")->click();
    });
    QCOMPARE(out.value("login_name").toString(), QStringLiteral("demo"));
    QCOMPARE(out.value("passwort").toString(), db->demoPassword());
    QCOMPARE(out.value("station_name").toString(), QStringLiteral("desk-DEMO-"));
    QCOMPARE(out.value("proxyPort").toInt(), 3128);
}

// Return in an empty login field starts the demo instead of submitting an empty login.
void TestStartupDialogs::enterWithEmptyLoginStartsDemo()
{
    const clDict out = runLogin({}, [&](QWidget *d) {
        QTest::keyClick(child<QLineEdit>(d, "lineEditHostelLogin"), Qt::Key_Return);
    });
    QCOMPARE(out.value("login_name").toString(), QStringLiteral("demo"));
}

// With a login present, Return acts as Ok, and the quit flag stays false in both the typed case
// and the stored case.
void TestStartupDialogs::enterWithTypedLoginPressesOk()
{
    const clDict out = runLogin({}, [&](QWidget *d) {
        auto *login = child<QLineEdit>(d, "lineEditHostelLogin");
        QTest::keyClicks(login, QStringLiteral("riverside"));
        QTest::keyClick(child<QLineEdit>(d, "lineEditHostelPassword"), Qt::Key_Return);
    });
    QCOMPARE(out.value("login_name").toString(), QStringLiteral("riverside"));
    QVERIFY(!moCommon::instance()->quitting());
    // A stored login opens with Ok as the key's button as well.
    const clDict stored = runLogin({{"login_name", "harbour"}, {"passwort", "pw"}}, [&](QWidget *d) {
        QTest::keyClick(child<QLineEdit>(d, "lineEditHostelPassword"), Qt::Key_Return);
    });
    QCOMPARE(stored.value("login_name").toString(), QStringLiteral("harbour"));
    QVERIFY(!moCommon::instance()->quitting());
}

void TestStartupDialogs::cancelAndCloseSetQuitFlag_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("quitting");
    // Every row expects true; the quitting column keeps the expectation per row instead of
    // building it into the test.
    QTest::newRow("cancel") << "cancel" << true;
    QTest::newRow("window close") << "close" << true;
    QTest::newRow("escape") << "escape" << true;
}

void TestStartupDialogs::cancelAndCloseSetQuitFlag()
{
    QFETCH(QString, how);
    QFETCH(bool, quitting);
    const clDict input{{"login_name", "riverside"}, {"passwort", "pw"}, {"station_name", "desk"}};
    const clDict out = runLogin(input, [&](QWidget *d) {
        // The edit is made before leaving the dialog so that the comparison below shows it is
        // thrown away.
        child<QLineEdit>(d, "lineEditHostelLogin")->setText(QStringLiteral("changed"));
        if (how == QLatin1String("cancel"))
            child<QPushButton>(d, "pushButtonCancel")->click();
        else if (how == QLatin1String("close"))
            d->close();
        else
            QTest::keyClick(d, Qt::Key_Escape);
    });
    // Every way of dismissing the dialog returns the input dictionary exactly as it was given, and
    // it also sets the quit flag.
    QCOMPARE(out, input);
    QCOMPARE(moCommon::instance()->quitting(), quitting);
}

void TestStartupDialogs::keysFollowTheEye_data()
{
    QTest::addColumn<QString>("language");
    // One row for each language, so the tab order is checked against each translated layout.
    for (const QString &language : clProgramLanguage::languages())
        QTest::newRow(qPrintable(language)) << language;
}

// The dialog opens in its first field, so that typing lands there, and Tab
// walks the fields from the top, then Ok, Cancel and the demonstration, in
// either language.
void TestStartupDialogs::keysFollowTheEye()
{
    QFETCH(QString, language);
    const clProgramLanguage speaking(language);
    // On failure, prints the path of the language file that did not load.
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    QString first;
    QStringList walked;
    runLogin({}, [&](QWidget *d) {
        if (!QTest::qWaitForWindowActive(d))
            return;
        first = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        // Seven Tab presses from the first field; the seventh expected name is the first field
        // again, so the order closes into a cycle.
        walked = tabWalk(7);
        child<QPushButton>(d, "pushButtonCancel")->click();
    });
    QCOMPARE(first, QString("lineEditStationName"));
    QCOMPARE(walked, (QStringList{"lineEditHostelLogin", "lineEditHostelPassword", "pushButtonOk", "pushButtonCancel",
                                  "pushButtonStartDemo", "pushButtonSettings", "lineEditStationName"}));
}

// Builds a minimal SQLite file with the two tables the chooser reads: a key/value table holding
// login_name and one hostel row.
void TestStartupDialogs::makeDatabase(const QString &path, const QString &login, int hostelId,
                                      const QString &hostel, const QString &name)
{
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        file.setDatabaseName(path);
        QVERIFY(file.open());
        QSqlQuery q(file);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE ltlokal (name TEXT PRIMARY KEY, val TEXT)")));
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE thostel (hostel_id INTEGER, hostel TEXT, name TEXT, login_name TEXT)")));
        q.prepare(QStringLiteral("INSERT INTO ltlokal VALUES ('login_name', ?)"));
        q.addBindValue(login);
        QVERIFY(q.exec());
        // The hostel row's login is always 'riverside', so the ltlokal login decides whether
        // describeDatabase finds a matching hostel.
        q.prepare(QStringLiteral("INSERT INTO thostel VALUES (?, ?, ?, 'riverside')"));
        q.addBindValue(hostelId);
        q.addBindValue(hostel);
        q.addBindValue(name);
        QVERIFY(q.exec());
        file.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
}

// Only .db files are listed, with the extension removed and the case kept. Files with the s12_
// prefix are left out, and velmarquist leads the list even when it has no file, as the empty
// folder shows.
void TestStartupDialogs::listDatabases()
{
    QTemporaryDir dir;
    for (const char *file : {"velmarquist.db", "alpha.db", "Beta.db", "s12_riverside.db", "notes.txt"})
        QFile(dir.filePath(QLatin1String(file))).open(QIODevice::WriteOnly);
    QCOMPARE(DlgSelectLocalDB::listDatabases(dir.path()),
             (QStringList{"velmarquist", "alpha", "Beta"}));
    QTemporaryDir empty;
    QCOMPARE(DlgSelectLocalDB::listDatabases(empty.path()), QStringList{"velmarquist"});
}

void TestStartupDialogs::describeDatabase_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("hostel");
    QTest::addColumn<QString>("description");
    // The description is "hostel [id]", for example "River Side [12]". A login with the "admin."
    // prefix maps to the same hostel, empty hostel text falls back to the name column, and a login
    // with no match gives an empty string.
    QTest::newRow("hostel login") << "riverside" << "River Side" << "River Side [12]";
    QTest::newRow("administrator login") << "admin.riverside" << "River Side" << "River Side [12]";
    QTest::newRow("empty hostel text") << "riverside" << "" << "Riverside [12]";
    QTest::newRow("unknown login") << "elsewhere" << "River Side" << "";
}

void TestStartupDialogs::describeDatabase()
{
    QFETCH(QString, login);
    QFETCH(QString, hostel);
    QFETCH(QString, description);
    QTemporaryDir dir;
    makeDatabase(dir.filePath(QStringLiteral("one.db")), login, 12, hostel, QStringLiteral("Riverside"));
    // Snapshots the file's bytes so that the comparison afterwards shows that describeDatabase
    // leaves the file unchanged.
    const QByteArray before = [&] {
        QFile f(dir.filePath(QStringLiteral("one.db")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QCOMPARE(DlgSelectLocalDB::describeDatabase(dir.path(), QStringLiteral("one")), description);
    QFile after(dir.filePath(QStringLiteral("one.db")));
    after.open(QIODevice::ReadOnly);
    QCOMPARE(after.readAll(), before);
    // A name with no file behind it gives an empty description.
    QCOMPARE(DlgSelectLocalDB::describeDatabase(dir.path(), QStringLiteral("missing")), QString());
}

void TestStartupDialogs::validNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    // Accepted names are 1 to 40 characters of ASCII letters, digits and hyphens, not starting
    // with a hyphen. Underscores, umlauts, dots and slashes are rejected.
    QTest::newRow("plain") << "Alpha-2" << true;
    QTest::newRow("one character") << "a" << true;
    QTest::newRow("40 characters") << QString(40, QLatin1Char('a')) << true;
    QTest::newRow("41 characters") << QString(41, QLatin1Char('a')) << false;
    QTest::newRow("leading hyphen") << "-alpha" << false;
    QTest::newRow("underscore") << "s12_x" << false;
    QTest::newRow("umlaut") << QString::fromUtf8("Müller") << false;
    QTest::newRow("path") << "../etc" << false;
    QTest::newRow("empty") << "" << false;
}

void TestStartupDialogs::validNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(DlgSelectLocalDB::isValidDbName(name), valid);
}

void TestStartupDialogs::countdownStartsPreselected()
{
    QString name = QStringLiteral("alpha");
    bool remember = true;
    bool demo = true;
    QElapsedTimer clock;
    clock.start();
    // With a countdown of 1 and no interaction, the dialog waits at least about 900 ms, then
    // starts with the preselected name. It returns true, keeps remember and clears demo.
    QVERIFY(DlgSelectLocalDB::execSelectDatabase(folder.path(), {"velmarquist", "alpha"}, name, remember, demo, 1));
    QVERIFY(clock.elapsed() >= 900);
    QCOMPARE(name, QStringLiteral("alpha"));
    QVERIFY(remember);
    QVERIFY(!demo);
}

void TestStartupDialogs::clickStopsCountdown()
{
    QString startText;
    clModalDriver::whenShown(QStringLiteral("DlgSelectLocalDB"), [&](QWidget *d) {
        auto *list = child<QListWidget>(d, "databaseList");
        // Clicking the first item, velmarquist, stops the countdown, and the start button's label
        // drops back to plain "Start".
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        startText = child<QPushButton>(d, "startButton")->text();
        // 1500 ms is past the one-second countdown, so the result being the clicked velmarquist
        // rather than the preselected alpha shows the countdown did not fire. The dialog is the
        // timer's context, so the timer is dropped if the dialog is gone.
        QTimer::singleShot(1500, d, [d] {
            child<QCheckBox>(d, "rememberBox")->setChecked(true);
            child<QPushButton>(d, "startButton")->click();
        });
    });
    QString name = QStringLiteral("alpha");
    bool remember = false;
    bool demo = false;
    QVERIFY(DlgSelectLocalDB::execSelectDatabase(folder.path(), {"velmarquist", "alpha"}, name, remember, demo, 1));
    QCOMPARE(startText, QStringLiteral("Start"));
    QCOMPARE(name, QStringLiteral("velmarquist"));
    QVERIFY(remember);
}

void TestStartupDialogs::demoAndQuit()
{
    QString name = QStringLiteral("alpha");
    bool remember = false;
    bool demo = false;
    clModalDriver::whenShown(QStringLiteral("DlgSelectLocalDB"),
                             [](QWidget *d) { child<QPushButton>(d, "demoButton")->click(); });
    // Demo returns true with demo set and leaves the name unchanged.
    QVERIFY(DlgSelectLocalDB::execSelectDatabase(folder.path(), {"velmarquist", "alpha"}, name, remember, demo, 0));
    QVERIFY(demo);
    QCOMPARE(name, QStringLiteral("alpha"));

    clModalDriver::whenShown(QStringLiteral("DlgSelectLocalDB"),
                             [](QWidget *d) { QTest::keyClick(d, Qt::Key_Escape); });
    // Escape returns false and clears demo, which the earlier call had set to true.
    QVERIFY(!DlgSelectLocalDB::execSelectDatabase(folder.path(), {"velmarquist"}, name, remember, demo, 0));
    QVERIFY(!demo);
}

void TestStartupDialogs::preselectionOutsideListIsAdded()
{
    QString current;
    int count = 0;
    clModalDriver::whenShown(QStringLiteral("DlgSelectLocalDB"), [&](QWidget *d) {
        auto *list = child<QListWidget>(d, "databaseList");
        count = list->count();
        // Each item stores its database name under Qt::UserRole; a preselected name missing from
        // the list is added as a third entry and becomes current.
        current = list->currentItem()->data(Qt::UserRole).toString();
        child<QPushButton>(d, "startButton")->click();
    });
    QString name = QStringLiteral("s12_riverside");
    bool remember = false;
    bool demo = false;
    QVERIFY(DlgSelectLocalDB::execSelectDatabase(folder.path(), {"velmarquist", "alpha"}, name, remember, demo, 0));
    QCOMPARE(count, 3);
    QCOMPARE(current, QStringLiteral("s12_riverside"));
    QCOMPARE(name, QStringLiteral("s12_riverside"));
}

void TestStartupDialogs::newDatabaseName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("warned");
    // A new name is trimmed and added, which gives 3 entries. A name that matches an existing one
    // in another case selects the existing spelling without adding an entry. An invalid name
    // raises a warning and keeps the preselection.
    QTest::newRow("new, trimmed") << "  Alpha-2 " << "Alpha-2" << 3 << false;
    QTest::newRow("existing other case") << "ALPHA" << "alpha" << 2 << false;
    QTest::newRow("invalid") << "bad_name" << "velmarquist" << 2 << true;
}

void TestStartupDialogs::newDatabaseName()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QFETCH(int, entries);
    QFETCH(bool, warned);
    bool warning = false;
    // Answers every message box with Ok instead of showing it, and records whether the box was a
    // warning.
    setMessageAnswerProvider([&](const clMessageQuestion &q) {
        warning = q.icon == QMessageBox::Warning;
        return int(QMessageBox::Ok);
    });
    int count = 0;
    clModalDriver::whenShown(QStringLiteral("DlgSelectLocalDB"), [&](QWidget *d) {
        // Registered before newButton is clicked, because the click opens DlgInput modally. The
        // chooser dialog d is captured by value because the outer action's parameter is gone by
        // the time this runs.
        clModalDriver::whenShown(QStringLiteral("DlgInput"), [&, d](QWidget *input) {
            child<QLineEdit>(input, "lineEdit")->setText(typed);
            child<QPushButton>(input, "pushButtonOk")->click();
            // The short delay lets the chooser handle the typed name before the entries are
            // counted and Start is pressed.
            QTimer::singleShot(50, d, [&, d] {
                count = child<QListWidget>(d, "databaseList")->count();
                child<QPushButton>(d, "startButton")->click();
            });
        });
        child<QPushButton>(d, "newButton")->click();
    });
    QString name = QStringLiteral("velmarquist");
    bool remember = false;
    bool demo = false;
    QVERIFY(DlgSelectLocalDB::execSelectDatabase(folder.path(), {"velmarquist", "alpha"}, name, remember, demo, 0));
    QCOMPARE(name, chosen);
    QCOMPARE(count, entries);
    QCOMPARE(warning, warned);
}

// Closed by the window manager, the window would vanish while the start
// runs on; only the start closes it.
void TestStartupDialogs::splashStaysWhenTheWindowManagerClosesIt()
{
    dlgSplash splash(db);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    // A window-level close, as a window manager would request, is refused and the splash stays
    // visible; only the widget's own close() hides it.
    QVERIFY(!splash.windowHandle()->close());
    QVERIFY(splash.isVisible());
    QVERIFY(splash.close());
    QVERIFY(!splash.isVisible());
}

// Title, buttons, the step and the bar, as the start wait shows them.
void TestStartupDialogs::splashShowsItsPartsWhole()
{
    dlgSplash splash(db);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    // Shows the normally hidden buttons and sets a long status text, so every part is laid out at
    // once.
    for (const char *name : {"newDbButton", "selectDbButton"})
        child<QPushButton>(&splash, name)->show();
    child<QLabel>(&splash, "statusLabel")->setText(QStringLiteral("Starting application...(load start options)"));
    // Retries until the check reports no cut-off parts, which gives the layout time to settle
    // after the changes above.
    QTRY_COMPARE(cutPartsOf(&splash), QStringList());
}

// Creates the application object and runs every private slot as a test; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestStartupDialogs)
#include "test_startup_dialogs.moc"
