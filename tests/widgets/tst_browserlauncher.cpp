/*
 * Tests how clBrowserLauncher picks a program to open a page address, and tests dlgSelectAppPath,
 * the dialog that asks for Chrome's folder. RecordingLauncher overrides the launcher's hooks for
 * starting, desktop opening, the folder question, the registry lookup and logging, so each case
 * can check what would have run and what was logged without starting anything. MemoryValues swaps
 * the station's local value store for an in-memory map, so reads and writes of "chromepath" can be
 * checked and counted. Temporary directories filled by makeProgram serve as the search path. The
 * dialog cases drive dlgSelectAppPath through whenShown callbacks, and cleanup fails any test that
 * left a registered answer unused.
 */
#include "clBrowserLauncher.h"
#include "clMessageQuestion.h"
#include "fakePrograms.h"
#include "dlgSelectAppPath.h"
#include "modalDialogs.h"
#include "moCommon.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// Records what would be started instead of starting it; answers the Chrome
// folder question and the registry as the test says.
class RecordingLauncher : public clBrowserLauncher
{
public:
    // One recorded start: the program path and the argument list exactly as the launcher passed
    // them.
    struct Start
    {
        QString program;
        QStringList arguments;
    };
    // Starts in call order; the cases expect at most one per openUrl call.
    QList<Start> starts;
    QStringList desktopUrls;
    QStringList logLines;
    // Returned from openWithDesktop; false lets a case act as if no desktop handler accepted the
    // address.
    bool desktopResult = true;
    // Returned from registryChromeFolder; an empty string stands for a registry that knows no
    // Chrome folder.
    QString registryFolder;
    int registryLookups = 0;
    // Answer to the folder question; cases replace it with "install", an empty string for a closed
    // window, or a folder path.
    QString folderAnswer = QStringLiteral("cancel");
    int questions = 0;

protected:
    // Reports success without starting anything, so the launcher proceeds as if the program ran.
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        starts.append({program, arguments});
        return true;
    }
    bool openWithDesktop(const QString &url) override
    {
        desktopUrls << url;
        return desktopResult;
    }
    QString askChromeFolder() override
    {
        ++questions;
        return folderAnswer;
    }
    QString registryChromeFolder() override
    {
        ++registryLookups;
        return registryFolder;
    }
    void log(const QString &line) override { logLines << line; }
};

// The station's local values, kept in memory.
struct MemoryValues
{
    QMap<QString, QString> values;
    int writes = 0;

    // Installs reader and writer lambdas that capture this, so the object must outlive every
    // launcher call in its scope; the destructor removes them. A name never written reads as an
    // empty string through QMap::value.
    MemoryValues()
    {
        moCommon::instance()->setLocalValueAccess(
            [this](const QString &name) { return values.value(name); },
            [this](const QString &name, const QString &value) {
                values[name] = value;
                // Counted so a case can assert that the launcher stored nothing, as with a
                // configured browser on a non-Windows search.
                ++writes;
            });
    }
    ~MemoryValues() { moCommon::instance()->setLocalValueAccess({}, {}); }
};

// The query holds "secret"; the log assertions check that it never reaches a log line.
const QString pageUrl = QStringLiteral("https://127.0.0.1:8443/v2019/admin.php?sid=secret&x=1");

// Looks up a dialog button by object name; returns null if no button has that name.
QPushButton *button(QDialog *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QLatin1String(name));
}

} // namespace

class tst_BrowserLauncher : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void configuredBrowser_data();
    void configuredBrowser();
    void pathDiscovery_data();
    void pathDiscovery();
    void desktopHandlerWithoutChrome_data();
    void desktopHandlerWithoutChrome();
    void emptyAddressStartsNothing();
    void windowsDiscovery_data();
    void windowsDiscovery();
    void windowsConfiguredBrowserClearsChromeFolder();
    void addressForLog_data();
    void addressForLog();
    void realStartPassesAddressAsOneArgument();
    void desktopServicesReceiveAddress();
    void folderDialogForm();
    void folderDialogCancel();
    void folderDialogInstall();
    void folderDialogChoosesFolder();
    void folderDialogClosed();

public slots:
    void handleUrl(const QUrl &url) { m_handledUrls << url; }

private:
    QList<QUrl> m_handledUrls;
};

// Each row gives the configured file name, the arguments the launcher must pass, and the log text
// that follows the program path. Chromium-family names, matched regardless of case, get a single
// "--app=" argument; Firefox gets "-url" and the address; other names get the bare address. The
// logged form drops the query.
void tst_BrowserLauncher::configuredBrowser_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("logged");
    QTest::newRow("brave") << "brave.exe" << QStringList{"--app=" + pageUrl}
                           << " --app=https://127.0.0.1:8443/v2019/admin.php";
    QTest::newRow("edge") << "msedge.exe" << QStringList{"--app=" + pageUrl}
                          << " --app=https://127.0.0.1:8443/v2019/admin.php";
    QTest::newRow("chromium, upper case") << "Chromium" << QStringList{"--app=" + pageUrl}
                                          << " --app=https://127.0.0.1:8443/v2019/admin.php";
    QTest::newRow("firefox") << "firefox-esr" << QStringList{"-url", pageUrl}
                             << " -url https://127.0.0.1:8443/v2019/admin.php";
    QTest::newRow("opera") << "opera.exe" << QStringList{pageUrl}
                           << " https://127.0.0.1:8443/v2019/admin.php";
}

// An enabled, existing configured browser is started directly. openUrl returns false whenever
// something opened the address, and true when nothing did.
void tst_BrowserLauncher::configuredBrowser()
{
    QFETCH(QString, name);
    QFETCH(QStringList, arguments);
    QFETCH(QString, logged);
    MemoryValues values;
    QTemporaryDir dir;
    const QString browser = makeProgram(dir.path(), name);
    // Having chromium on the search path shows that the configured browser wins over discovery;
    // the returned path is never used.
    const QString chromium = makeProgram(dir.path(), "chromium");

    RecordingLauncher launcher;
    launcher.setSearchPath({dir.path()});
    QCOMPARE(launcher.openUrl(pageUrl, browser, true), false);
    QCOMPARE(launcher.starts.size(), 1);
    QCOMPARE(launcher.starts.first().program, browser);
    QCOMPARE(launcher.starts.first().arguments, arguments);
    // Exactly one log line: the program path followed by the logged form of the arguments.
    QCOMPARE(launcher.logLines, QStringList{browser + logged});
    QVERIFY(launcher.desktopUrls.isEmpty());
    QCOMPARE(values.writes, 0);
    Q_UNUSED(chromium);
}

// Rows give the programs on the search path, the configured name (inside the temporary directory
// unless it starts with '/'), whether that setting is enabled, and the file expected to start.
// Chromium is chosen over google-chrome when both exist. A configured browser that is switched off
// or missing falls back to discovery.
void tst_BrowserLauncher::pathDiscovery_data()
{
    QTest::addColumn<QStringList>("onPath");
    QTest::addColumn<QString>("configured");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("expected");
    QTest::newRow("chromium") << QStringList{"chromium"} << "" << false << "chromium";
    QTest::newRow("chromium before chrome")
        << QStringList{"google-chrome", "chromium"} << "" << false << "chromium";
    QTest::newRow("chrome") << QStringList{"google-chrome-stable"} << "" << false
                            << "google-chrome-stable";
    QTest::newRow("configured but switched off")
        << QStringList{"chromium", "opera"} << "opera" << false << "chromium";
    QTest::newRow("configured but missing")
        << QStringList{"chromium"} << "/nonexistent/opera" << true << "chromium";
}

void tst_BrowserLauncher::pathDiscovery()
{
    QFETCH(QStringList, onPath);
    QFETCH(QString, configured);
    QFETCH(bool, enabled);
    QFETCH(QString, expected);
    MemoryValues values;
    QTemporaryDir dir;
    for (const QString &name : onPath)
        makeProgram(dir.path(), name);
    // An absolute configured path is kept as it is, so the "missing" row can point outside the
    // directory.
    const QString configuredPath = configured.startsWith('/') ? configured : dir.filePath(configured);

    RecordingLauncher launcher;
    launcher.setSearchPath({dir.path()});
    QCOMPARE(launcher.openUrl(pageUrl, configuredPath, enabled), false);
    QCOMPARE(launcher.starts.size(), 1);
    QCOMPARE(launcher.starts.first().program, dir.filePath(expected));
    QCOMPARE(launcher.starts.first().arguments, QStringList{"--app=" + pageUrl});
    QVERIFY(!launcher.logLines.join('\n').contains("secret"));
    QCOMPARE(launcher.questions, 0);
    QCOMPARE(values.writes, 0);
}

void tst_BrowserLauncher::desktopHandlerWithoutChrome_data()
{
    QTest::addColumn<bool>("handled");
    QTest::newRow("handler opens it") << true;
    QTest::newRow("no handler") << false;
}

// Only opera is on the path and no browser is configured, so discovery finds no Chromium-family
// program and the address goes to the desktop handler. openUrl returns the opposite of whether the
// handler accepted the address, and opera is never started.
void tst_BrowserLauncher::desktopHandlerWithoutChrome()
{
    QFETCH(bool, handled);
    MemoryValues values;
    QTemporaryDir dir;
    makeProgram(dir.path(), "opera");
    RecordingLauncher launcher;
    launcher.desktopResult = handled;
    launcher.setSearchPath({dir.path()});
    QCOMPARE(launcher.openUrl(pageUrl, QString(), true), !handled);
    QVERIFY(launcher.starts.isEmpty());
    QCOMPARE(launcher.desktopUrls, QStringList{pageUrl});
    QCOMPARE(launcher.questions, 0);
    QVERIFY(!launcher.logLines.join('\n').contains("secret"));
}

// Runs in both discovery modes. An empty address must start nothing, open nothing and store
// nothing, even with a stored Chrome folder and an existing configured browser, and openUrl
// returns true.
void tst_BrowserLauncher::emptyAddressStartsNothing()
{
    for (const bool windows : {false, true}) {
        // Declared inside the loop, so each pass starts with a fresh store and a write count of
        // zero.
        MemoryValues values;
        values.values["chromepath"] = "/somewhere";
        QTemporaryDir dir;
        RecordingLauncher launcher;
        launcher.setWindowsDiscovery(windows);
        launcher.setSearchPath({dir.path()});
        QCOMPARE(launcher.openUrl(QString(), makeProgram(dir.path(), "brave"), true), true);
        QVERIFY(launcher.starts.isEmpty());
        QVERIFY(launcher.desktopUrls.isEmpty());
        QCOMPARE(values.writes, 0);
    }
}

// The rows fix the Windows order. First comes the stored "chromepath" folder if it holds
// chrome.exe, then the registry, then the folder question. The counts show which steps ran. For
// example, "chosen folder" has an empty registry, so it makes one lookup and asks one question,
// then starts chrome.exe from the folder it was given.
void tst_BrowserLauncher::windowsDiscovery_data()
{
    QTest::addColumn<bool>("storedHasChrome");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("registryLookups");
    QTest::addColumn<int>("questions");
    // answer "folder" stands for the folder that holds chrome.exe.
    QTest::newRow("stored folder used without registry") << true << true << "cancel" << true << 0 << 0;
    QTest::newRow("registry") << false << true << "cancel" << true << 1 << 0;
    QTest::newRow("chosen folder") << false << false << "folder" << true << 1 << 1;
    QTest::newRow("cancel") << false << false << "cancel" << false << 1 << 1;
    QTest::newRow("install") << false << false << "install" << false << 1 << 1;
    QTest::newRow("window closed") << false << false << "" << false << 1 << 1;
}

void tst_BrowserLauncher::windowsDiscovery()
{
    QFETCH(bool, storedHasChrome);
    QFETCH(bool, registered);
    QFETCH(QString, answer);
    QFETCH(bool, started);
    QFETCH(int, registryLookups);
    QFETCH(int, questions);
    MemoryValues values;
    QTemporaryDir stored;
    QTemporaryDir chromeFolder;
    makeProgram(chromeFolder.path(), "chrome.exe");
    if (storedHasChrome)
        makeProgram(stored.path(), "chrome.exe");
    // Every row stores a folder; it counts only when chrome.exe exists in it.
    values.values["chromepath"] = stored.path();

    RecordingLauncher launcher;
    launcher.setWindowsDiscovery(true);
    launcher.registryFolder = registered ? chromeFolder.path() : QString();
    // The "folder" token becomes the real temporary folder; all other answers pass through
    // unchanged.
    launcher.folderAnswer = answer == "folder" ? chromeFolder.path() : answer;
    QCOMPARE(launcher.openUrl(pageUrl, QString(), false), !started);
    QCOMPARE(launcher.registryLookups, registryLookups);
    QCOMPARE(launcher.questions, questions);

    // After a start the store holds the folder actually used; after cancel, install or a closed
    // window it is cleared to an empty string.
    const QString expectedFolder =
        !started ? QString() : storedHasChrome ? stored.path() : chromeFolder.path();
    QCOMPARE(values.values.value("chromepath"), expectedFolder);
    if (started) {
        QCOMPARE(launcher.starts.size(), 1);
        QCOMPARE(launcher.starts.first().program, expectedFolder + "/chrome.exe");
        QCOMPARE(launcher.starts.first().arguments, QStringList{"--app=" + pageUrl});
        QCOMPARE(launcher.logLines.size(), 1);
        // The single log line ends with the folder that was stored beforehand under "lokalpath",
        // even when chrome.exe came from the registry or the question.
        QVERIFY(launcher.logLines.first().endsWith(" lokalpath=" + stored.path()));
        QVERIFY(!launcher.logLines.first().contains("secret"));
    } else {
        QVERIFY(launcher.starts.isEmpty());
    }
    QVERIFY(launcher.desktopUrls.isEmpty());
}

// A configured browser under Windows discovery starts Firefox with "-url", clears the stored
// Chrome folder and makes no registry lookup.
void tst_BrowserLauncher::windowsConfiguredBrowserClearsChromeFolder()
{
    MemoryValues values;
    QTemporaryDir dir;
    values.values["chromepath"] = dir.path();
    makeProgram(dir.path(), "chrome.exe");
    const QString firefox = makeProgram(dir.path(), "firefox.exe");
    RecordingLauncher launcher;
    launcher.setWindowsDiscovery(true);
    QCOMPARE(launcher.openUrl(pageUrl, firefox, true), false);
    QCOMPARE(launcher.starts.size(), 1);
    QCOMPARE(launcher.starts.first().program, firefox);
    QCOMPARE(launcher.starts.first().arguments, (QStringList{"-url", pageUrl}));
    QCOMPARE(values.values.value("chromepath"), QString());
    QCOMPARE(launcher.registryLookups, 0);
}

// The logged form drops the query, the fragment and the user info; an address without any of them
// stays unchanged.
void tst_BrowserLauncher::addressForLog_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("shown");
    QTest::newRow("query") << pageUrl << "https://127.0.0.1:8443/v2019/admin.php";
    QTest::newRow("fragment and user") << "https://user:pw@host/card.php?t=1#pay"
                                       << "https://host/card.php";
    QTest::newRow("plain") << "https://host/page" << "https://host/page";
}

void tst_BrowserLauncher::addressForLog()
{
    QFETCH(QString, url);
    QFETCH(QString, shown);
    QCOMPARE(clBrowserLauncher::addressForLog(url), shown);
}

// Uses the real launcher and a fake chromium that records its arguments in a file. The address
// contains a space, '&', ';' and a command substitution. The record must show it as one argument,
// and the substitution's file must not exist, which shows that no shell read the text.
void tst_BrowserLauncher::realStartPassesAddressAsOneArgument()
{
    MemoryValues values;
    QTemporaryDir dir;
    const QString record = dir.filePath("arguments.txt");
    makeProgram(dir.path(), "chromium", recordArguments(record));
    const QString awkward = "https://host/p.php?a=1&b=two words;$(touch " + dir.filePath("x") + ")";

    clBrowserLauncher launcher;
    launcher.setWindowsDiscovery(false);
    launcher.setSearchPath({dir.path()});
    QCOMPARE(launcher.openUrl(awkward, QString(), false), false);
    // Polls, because the detached program writes its record some time after openUrl returns.
    QTRY_COMPARE(textOf(record), "--app=" + awkward + "\n");
    QVERIFY(!QFile::exists(dir.filePath("x")));
}

// The search path is empty, so no Chromium-family program is found and the real launcher hands the
// address to QDesktopServices, where this test's https handler records it.
void tst_BrowserLauncher::desktopServicesReceiveAddress()
{
    MemoryValues values;
    QTemporaryDir dir;
    m_handledUrls.clear();
    QDesktopServices::setUrlHandler("https", this, "handleUrl");
    clBrowserLauncher launcher;
    launcher.setWindowsDiscovery(false);
    launcher.setSearchPath({dir.path()});
    QCOMPARE(launcher.openUrl(pageUrl, QString(), false), false);
    // Unset before the comparison, so a failing check does not leave the handler installed for
    // later tests.
    QDesktopServices::unsetUrlHandler("https");
    QCOMPARE(m_handledUrls, QList<QUrl>{QUrl(pageUrl)});
}

// With no install address the install button is disabled but stays the default button. The form is
// fixed at 501 by 160 and application modal, focus passes from find to cancel, and the result
// stays empty until a choice is made.
void tst_BrowserLauncher::folderDialogForm()
{
    dlgSelectAppPath dialog;
    dialog.prepare("Google Chrome", QString());
    QCOMPARE(dialog.size(), QSize(501, 160));
    QCOMPARE(dialog.minimumSize(), QSize(501, 160));
    QCOMPARE(dialog.maximumSize(), QSize(501, 160));
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QVERIFY(dialog.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    QVERIFY(!button(&dialog, "pushButtonInstallApp")->isEnabled());
    QVERIFY(button(&dialog, "pushButtonInstallApp")->isDefault());
    QCOMPARE(dialog.findChild<QLabel *>("labelAppNotFoundText")->text(), QString("AppNotFound"));
    QCOMPARE(button(&dialog, "pushButtonFindAppPath")->nextInFocusChain(),
             button(&dialog, "pushButtonCancel"));
    QVERIFY(dialog.result().isEmpty());
}

// whenShown runs the callback once ask has shown the dialog. With an install address the install
// button is enabled, and cancelling returns "cancel".
void tst_BrowserLauncher::folderDialogCancel()
{
    whenShown<dlgSelectAppPath>([](dlgSelectAppPath *dialog) {
        QVERIFY(button(dialog, "pushButtonInstallApp")->isEnabled());
        button(dialog, "pushButtonCancel")->click();
    });
    QCOMPARE(dlgSelectAppPath::ask("Google Chrome", "https://example.org/chrome"), QString("cancel"));
}

// Install opens the install address through QDesktopServices and shows one warning, which the
// provider answers with Ok; ask then returns "install".
void tst_BrowserLauncher::folderDialogInstall()
{
    QList<clMessageQuestion> questions;
    setMessageAnswerProvider([&questions](const clMessageQuestion &question) {
        questions << question;
        return int(QMessageBox::Ok);
    });
    m_handledUrls.clear();
    QDesktopServices::setUrlHandler("https", this, "handleUrl");
    whenShown<dlgSelectAppPath>(
        [](dlgSelectAppPath *dialog) { button(dialog, "pushButtonInstallApp")->click(); });
    const QString answer = dlgSelectAppPath::ask("Google Chrome", "https://example.org/chrome");
    QDesktopServices::unsetUrlHandler("https");
    // Cleared before the assertions, so a failing check does not leave the provider set.
    setMessageAnswerProvider({});

    QCOMPARE(answer, QString("install"));
    QCOMPARE(m_handledUrls, QList<QUrl>{QUrl("https://example.org/chrome")});
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().text, QString("PleaseInstallApp"));
    QCOMPARE(questions.first().icon, int(QMessageBox::Warning));
    QCOMPARE(questions.first().defaultButton, int(QMessageBox::Ok));
}

// The outer callback registers the inner one before clicking find, so the inner one waits for the
// file dialog that the click opens. That dialog must be non-native and filtered to *.exe. ask
// returns the absolute folder of the chosen chrome.exe.
void tst_BrowserLauncher::folderDialogChoosesFolder()
{
    QTemporaryDir dir;
    const QString chrome = makeProgram(dir.path(), "chrome.exe");
    whenShown<dlgSelectAppPath>([chrome](dlgSelectAppPath *dialog) {
        whenShown<QFileDialog>([chrome](QFileDialog *files) {
            QVERIFY(files->testOption(QFileDialog::DontUseNativeDialog));
            QCOMPARE(files->nameFilters(), QStringList{"*.exe"});
            files->setDirectory(QFileInfo(chrome).absolutePath());
            // Typed as a user would; the folder's listing loads in the
            // background and must not be waited for.
            files->findChild<QLineEdit *>("fileNameEdit")->setText(chrome);
            // Invoked by name through the meta-object, as a user's confirmation would accept the
            // dialog.
            QMetaObject::invokeMethod(files, "accept");
        });
        button(dialog, "pushButtonFindAppPath")->click();
    });
    QCOMPARE(dlgSelectAppPath::ask("Google Chrome", QString()), QDir(dir.path()).absolutePath());
}

// Closing the window without a button yields an empty string, which differs from "cancel".
void tst_BrowserLauncher::folderDialogClosed()
{
    whenShown<dlgSelectAppPath>([](dlgSelectAppPath *dialog) { dialog->close(); });
    QCOMPARE(dlgSelectAppPath::ask("Google Chrome", QString()), QString());
}

// Runs after each test: an answer registered with whenShown that no dialog used fails the test, so
// a dialog that never appeared is noticed.
void tst_BrowserLauncher::cleanup()
{
    QCOMPARE(dropUnusedAnswers(), 0);
}

QTEST_MAIN(tst_BrowserLauncher)
#include "tst_browserlauncher.moc"
