/*
 * Qt Test cases for DlgCheckUpdate and for the server command that starts an update check, all run
 * against one clTestServer started for the whole case. Each test gets a new clNetLink to that
 * server, marked online and set to answer every question with Ok; the question texts it records
 * are what messages() returns. Cleanup drops the link, clears injected faults, deletes the offered
 * installer, and resets moCommon's quitting flag and state, so nothing carries into the next test.
 * offerInstaller must run before the dialog is built, because the dialog runs its version check in
 * its constructor and the tests read the result straight afterwards.
 */
#include "DlgCheckUpdate.h"
#include "clDB.h"
#include "clNetLink.h"
#include "DlgServerMeldung.h"
#include "clRemoteDB.h"
#include "clServerCommandRunner.h"
#include "clSpecialCommand.h"
#include "clTestServer.h"
#include "dialogChildren.h"
#include "moCommon.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

// The update dialog against the local booking server: what it shows for
// each answer, and what becomes of the installer it downloads.
class tst_CheckUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void upToDate();
    void newVersionWithMessage();
    void offline();
    void installerIsSavedNotRun();
    void failedDownload_data();
    void failedDownload();
    void serverCommandHandsOnItsData_data();
    void serverCommandHandsOnItsData();

private:
    void offerInstaller(const QByteArray &content);
    QString installerFolder() const;
    QStringList messages() const;

    std::unique_ptr<clTestServer> m_server;
    std::unique_ptr<clNetLink> m_link;
};

void tst_CheckUpdate::initTestCase()
{
    // If the shared server cannot start, its error text is shown and the whole case stops here.
    m_server.reset(new clTestServer);
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

void tst_CheckUpdate::init()
{
    m_link.reset(new clNetLink(m_server->hostPort(), m_server->caFile(), QStringLiteral("demo"),
                               QStringLiteral("QZRV")));
    // Questions are answered with Ok and recorded instead of blocking on a message box.
    m_link->answerQuestions(QMessageBox::Ok);
    m_link->remote()->SetOnline();
    QVERIFY(m_link->remote()->IsOnline(0));
}

void tst_CheckUpdate::cleanup()
{
    m_link.reset();
    // Faults added by failedDownload would otherwise hit the next test's requests.
    m_server->faults().clear();
    QDir(installerFolder()).removeRecursively();
    moCommon::instance()->setQuitting(false);
    moCommon::instance()->resetState();
}

QString tst_CheckUpdate::installerFolder() const
{
    return m_server->server().context().config().dataDir + QStringLiteral("/installer");
}

QStringList tst_CheckUpdate::messages() const
{
    return m_link->questions();
}

void tst_CheckUpdate::offerInstaller(const QByteArray &content)
{
    QVERIFY(QDir().mkpath(installerFolder()));
    QFile version(installerFolder() + QStringLiteral("/version.txt"));
    QVERIFY(version.open(QIODevice::WriteOnly));
    // The first line is the offered version and the second is the installer's file name.
    version.write("99.0.0.1\nSelvarin6-Setup.exe\n");
    version.close();
    QFile installer(installerFolder() + QStringLiteral("/Selvarin6-Setup.exe"));
    QVERIFY(installer.open(QIODevice::WriteOnly));
    // The file is closed when the QFile goes out of scope at the end of the function.
    installer.write(content);
}

void tst_CheckUpdate::upToDate()
{
    // No installer is offered here, so the check reports no newer version.
    DlgCheckUpdate dialog(2);
    QCOMPARE(dialog.updateLink, QStringLiteral("UpToDate"));
    QCOMPARE(child<QLabel>(&dialog, "label")->text(), QStringLiteral("fmCheckUpdate.NewestVersion"));
    QVERIFY(!child<QPushButton>(&dialog, "pushButtonStart")->isEnabled());
    QVERIFY(child<QLabel>(&dialog, "labelSrvMsg")->isHidden());
    QVERIFY(child<QProgressBar>(&dialog, "progressBar")->isHidden());
    const auto sent = m_server->journal().entries(QStringLiteral("checkupdate.php"));
    // The number passed to the dialog is sent as the detail field of the check request.
    QCOMPARE(sent.last().fields.value(QStringLiteral("detail")), QStringLiteral("2"));
}

void tst_CheckUpdate::newVersionWithMessage()
{
    offerInstaller("installer");
    DlgCheckUpdate dialog(4);
    QCOMPARE(dialog.updateLink, QStringLiteral("getinstaller.php"));
    QCOMPARE(child<QLabel>(&dialog, "label")->text(), QStringLiteral("fmCheckUpdate.NewVersion"));
    QVERIFY(child<QPushButton>(&dialog, "pushButtonStart")->isEnabled());
    QVERIFY(!child<QLabel>(&dialog, "labelSrvMsg")->isHidden());
    QCOMPARE(child<QLabel>(&dialog, "labelSrvMsg")->text(), QStringLiteral("Version 99.0.0.1"));
}

void tst_CheckUpdate::offline()
{
    offerInstaller("installer");
    // The link goes offline before the dialog is built, so the check fails even though an
    // installer is offered.
    m_link->remote()->SetOffline(QStringLiteral("test"), QString(), QString());
    DlgCheckUpdate dialog(2);
    QCOMPARE(dialog.updateLink, QStringLiteral("NoServer"));
    QCOMPARE(child<QLabel>(&dialog, "label")->text(), QStringLiteral("fmCheckUpdate.NoVersioninfo"));
    QVERIFY(!child<QPushButton>(&dialog, "pushButtonStart")->isEnabled());
    QVERIFY(child<QLabel>(&dialog, "labelSrvMsg")->isHidden());
    QCOMPARE(messages().size(), 1);
}

void tst_CheckUpdate::installerIsSavedNotRun()
{
    // A 200000-byte installer, which the progress bar shows in full once the download completes.
    const QByteArray content(200000, 'i');
    offerInstaller(content);
    const QDir local(m_link->db()->m_LocalFolder);
    // Older downloads of another kind and the station's own files stay.
    for (int i = 0; i < 7; ++i) {
        QFile old(local.filePath(QStringLiteral("old%1.php").arg(i)));
        QVERIFY(old.open(QIODevice::WriteOnly));
    }
    DlgCheckUpdate dialog(2);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    child<QPushButton>(&dialog, "pushButtonStart")->click();

    // After the click, updateLink holds the full download URL built from the server's host and
    // port.
    QCOMPARE(dialog.updateLink, QStringLiteral("https://") + m_server->hostPort()
                                    + QStringLiteral("/v2019/getinstaller.php"));
    QFile saved(local.filePath(QStringLiteral("getinstaller.php")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), content);
    QCOMPARE(child<QProgressBar>(&dialog, "progressBar")->value(), content.size());
    QCOMPARE(messages().size(), 1);
    QVERIFY(messages().first().startsWith(QStringLiteral("fmCheckUpdate.Saved ")));
    QVERIFY(messages().first().contains(QDir::toNativeSeparators(saved.fileName())));
    // The dialog closes and the program is not set to quit, so the installer is only saved, not
    // started.
    QVERIFY(!dialog.isVisible());
    QVERIFY(!moCommon::instance()->quitting());
    // Seven older .php files plus the saved installer make eight, so earlier downloads are kept.
    QCOMPARE(local.entryList({QStringLiteral("*.php")}, QDir::Files).size(), 8);
    QVERIFY(local.exists(QStringLiteral("velmarquist.db")));
}

void tst_CheckUpdate::failedDownload_data()
{
    QTest::addColumn<QString>("fault");
    // One row answers the download with an error status and the other cuts the connection on every
    // attempt.
    QTest::newRow("error status") << "status:500@getinstaller.php";
    QTest::newRow("connection cut every time") << "close:4@getinstaller.php";
}

void tst_CheckUpdate::failedDownload()
{
    QFETCH(QString, fault);
    offerInstaller(QByteArray(5000, 'i'));
    DlgCheckUpdate dialog(2);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The fault is added after the constructor's version check, so only the download fails.
    m_server->faults().add(*server::FaultInjector::parse(fault));
    child<QPushButton>(&dialog, "pushButtonStart")->click();

    QCOMPARE(messages(), QStringList({QStringLiteral("fmCheckUpdate.DownloadFailed")}));
    QVERIFY(dialog.isVisible());
    // The dialog stays open with the start button enabled, so the download can be tried again.
    QVERIFY(child<QPushButton>(&dialog, "pushButtonStart")->isEnabled());
    QVERIFY(!moCommon::instance()->quitting());
    // No partial file is left under the installer's name.
    QVERIFY(!QFile::exists(QDir(m_link->db()->m_LocalFolder).filePath(QStringLiteral("getinstaller.php"))));
}

void tst_CheckUpdate::serverCommandHandsOnItsData_data()
{
    QTest::addColumn<QString>("data");
    QTest::newRow("detailed check") << "1";
    QTest::newRow("plain check") << "0";
    QTest::newRow("no data") << "";
}

// The main window turns the number into the check's detail (1 gives 4, else 3).
void tst_CheckUpdate::serverCommandHandsOnItsData()
{
    QFETCH(QString, data);
    QStringList received;
    clServerCommandRunner::Actions actions;
    actions.checkUpdate = [&received](const QString &number) { received << number; };
    auto *runner = new clServerCommandRunner(actions);
    // The asker answers "now" at once, so the command runs without waiting on a dialog.
    runner->setAsker([](const QString &, const QString &, const QString &, const QString &, bool) {
        return int(DlgServerMeldung::ResultNow);
    });
    runner->RunCommands(new clSpecialCommand(QStringLiteral("command_updateSelvarin"), QStringLiteral("text"),
                                             QString(), data));
    // The data reaches the action exactly as given, the empty string included.
    QCOMPARE(received, QStringList({data}));
    delete runner;
}

QTEST_MAIN(tst_CheckUpdate)
#include "tst_checkupdate.moc"
