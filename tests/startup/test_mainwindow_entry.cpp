/*
 * Tests the main window as the start hands it over. init builds a clLoginFixture, sets the hostel
 * name, clears the test-system marker in moCommon and answers every message box with OK, then
 * creates SelvarinMainWindow and runs InitSelvarin. cleanup deletes the window and the fixture and
 * restores a default answer provider. File-menu entries are found by the command number each
 * action stores in its data. The tests cover the offline title, the title with a user text from an
 * injected source, the login entries following UpdateFromUserLogin, and a restart whose process
 * start is replaced by a recording lambda.
 */
#include "SelvarinMainWindow.h"
#include "clLoginFixture.h"
#include "clMessageQuestion.h"
#include "moCommon.h"

#include <QAction>
#include <QMenuBar>
#include <QSignalSpy>
#include <QtTest>

// What the start sequence hands over to: the main window's set-up, title and
// File menu.
class TestMainWindowEntry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void offlineTitleWithoutUser();
    void titleShowsTheUser();
    void fileMenuFollowsTheLogin();
    void loginAndLogoutEntriesAskTheUserLogin();
    void restartClosesTheWindowBeforeTheNewStart();

private:
    QAction *fileAction(int command);

    clLoginFixture *f = nullptr;
    SelvarinMainWindow *window = nullptr;
};

void TestMainWindowEntry::init()
{
    f = new clLoginFixture;
    // A fixture that failed to set up stops the test here, before any window is built.
    QVERIFY(f->isReady());
    moCommon::instance()->setHostelName(QStringLiteral("Harbour House"));
    moCommon::instance()->setTestSystemMarker(QString());
    // An offline start tells the user so.
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::Ok); });
    window = new SelvarinMainWindow;
    window->InitSelvarin();
}

void TestMainWindowEntry::cleanup()
{
    // Deleted in reverse order of creation: the window first, the fixture after it.
    delete window;
    delete f;
    setMessageAnswerProvider(clMessageAnswerProvider());
}

QAction *TestMainWindowEntry::fileAction(int command)
{
    // Requires at least one menu on the bar; the first one is taken as the File menu.
    const QList<QAction *> actions = window->menuBar()->actions().first()->menu()->actions();
    for (QAction *action : actions)
        if (action->data().toInt() == command)
            return action;
    // nullptr when no entry carries the command.
    return nullptr;
}

void TestMainWindowEntry::offlineTitleWithoutUser()
{
    // With no user text and no connection, the title is the hostel name plus " - Offline"; Connect
    // is enabled and Disconnect is not.
    QCOMPARE(window->windowTitle(), QStringLiteral("Harbour House - Offline"));
    QVERIFY(window->centralWidget());
    QVERIFY(fileAction(SelvarinMainWindow::CommandConnect)->isEnabled());
    QVERIFY(!fileAction(SelvarinMainWindow::CommandDisconnect)->isEnabled());
}

void TestMainWindowEntry::titleShowsTheUser()
{
    // The injected source supplies the user part, and updateTitle must be called to apply it,
    // which gives hostel - user - state.
    window->setStatusTextSource([] { return QStringLiteral("Anna (300s)"); });
    window->updateTitle();
    QCOMPARE(window->windowTitle(), QStringLiteral("Harbour House - Anna (300s) - Offline"));
}

void TestMainWindowEntry::fileMenuFollowsTheLogin()
{
    QAction *login = fileAction(SelvarinMainWindow::CommandLogin);
    QAction *logout = fileAction(SelvarinMainWindow::CommandLogout);
    QVERIFY(!logout->isEnabled());
    // Logged in: Logout becomes enabled, and Login is disabled but checked to show the state;
    // logging out reverses all three.
    window->UpdateFromUserLogin(true);
    QVERIFY(logout->isEnabled());
    QVERIFY(!login->isEnabled());
    QVERIFY(login->isChecked());
    window->UpdateFromUserLogin(false);
    QVERIFY(!logout->isEnabled());
    QVERIFY(login->isEnabled());
    QVERIFY(!login->isChecked());
}

void TestMainWindowEntry::loginAndLogoutEntriesAskTheUserLogin()
{
    QSignalSpy loginAsked(window, &SelvarinMainWindow::signalLoginRequested);
    QSignalSpy logoutAsked(window, &SelvarinMainWindow::signalLogoutRequested);
    // Login is triggered while logged out, and the window is switched to logged in before Logout
    // is triggered, because a disabled QAction ignores trigger().
    fileAction(SelvarinMainWindow::CommandLogin)->trigger();
    window->UpdateFromUserLogin(true);
    fileAction(SelvarinMainWindow::CommandLogout)->trigger();
    QCOMPARE(loginAsked.size(), 1);
    QCOMPARE(logoutAsked.size(), 1);
}

// The close sequence must run before the new instance starts: it stores the
// window's geometry and logs the station out.
void TestMainWindowEntry::restartClosesTheWindowBeforeTheNewStart()
{
    window->show();
    QString program;
    QStringList arguments;
    bool shownAtStart = true;
    QSignalSpy released(window, &SelvarinMainWindow::signalRestarting);
    int releasedAtStart = 0;
    // Records the program and arguments restartApplication passes, along with the window's
    // visibility and the signal count at that moment, and reports success without starting
    // anything.
    window->setProcessStarter([&](const QString &p, const QStringList &a) {
        program = p;
        arguments = a;
        shownAtStart = window->isVisible();
        releasedAtStart = released.size();
        return true;
    });
    window->restartApplication();
    // Resets moCommon's quitting flag after the restart so that later tests do not run with it
    // set.
    moCommon::instance()->setQuitting(false);
    QCOMPARE(program, QCoreApplication::applicationFilePath());
    QVERIFY(arguments.contains(QStringLiteral("-delay")));
    // At process start the window is already hidden and signalRestarting has fired once, so the
    // close sequence ran first.
    QVERIFY(!shownAtStart);
    QCOMPARE(releasedAtStart, 1);
    // A stored width shows that the window's geometry was saved during that close.
    QVERIFY(!moCommon::instance()->localValue(QStringLiteral("fmMain.Width")).isEmpty());
}

QTEST_MAIN(TestMainWindowEntry)
#include "test_mainwindow_entry.moc"
