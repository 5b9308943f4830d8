#include "dlgSplash.h"

#include "DlgCheckUpdate.h"
#include "DlgChooseDB.h"
#include "DlgSelectLocalDB.h"
#include "DlgUserLogin.h"
#include "SelvarinApplication.h"
#include "clDB.h"
#include "clLocalDbChoice.h"
#include "clLocalFolders.h"
#include "clMsgBox.h"
#include "clRemoteDB.h"
#include "clStartWait.h"
#include "moCommon.h"
#include "thUpdate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSslSocket>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char *const demoLogin = "demo";

} // namespace

dlgSplash::dlgSplash(clDB *database, QWidget *parent)
    : QWidget(parent, Qt::MSWindowsFixedSizeDialogHint)
    , common(moCommon::instance())
    , db(database)
{
    setWindowFlags((windowFlags() & ~Qt::WindowCloseButtonHint) | Qt::CustomizeWindowHint);
    setWindowIcon(QIcon(QStringLiteral(":/images/favicon_32x32px.png")));
    setWindowTitle(tr("Veyo.Larch-Duvuvud"));
    resize(500, 170);
    buildWindow();
}

void dlgSplash::buildWindow()
{
    auto *picture = new QLabel;
    picture->setPixmap(QPixmap(QStringLiteral(":/images/favicon_128x128px.png")));

    titleLabel = new QLabel(QStringLiteral("Veyo.Larch-Duvuvud"));
    QFont titleFont;
    titleFont.setPointSize(14);
    titleLabel->setFont(titleFont);

    newDbButton = new QPushButton(QStringLiteral("New DB"));
    newDbButton->setObjectName(QStringLiteral("newDbButton"));
    connect(newDbButton, &QPushButton::clicked, this, &dlgSplash::setNewDbFlag);
    selectDbButton = new QPushButton(QStringLiteral("Select DB"));
    selectDbButton->setObjectName(QStringLiteral("selectDbButton"));
    connect(selectDbButton, &QPushButton::clicked, this, &dlgSplash::setSelectDbFlag);

    // Words come once the program knows its language.
    statusLabel = new QLabel;
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    newDbButton->hide();
    selectDbButton->hide();
    progressBar = new QProgressBar;
    progressBar->setRange(0, 100);
    progressBar->setValue(0);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(newDbButton);
    buttonRow->addStretch();
    buttonRow->addWidget(selectDbButton);

    auto *column = new QVBoxLayout;
    column->addWidget(titleLabel);
    column->addLayout(buttonRow);
    column->addWidget(statusLabel);
    column->addWidget(progressBar);

    auto *row = new QHBoxLayout(this);
    // The window never gets less room than its parts need, in any font.
    row->setSizeConstraint(QLayout::SetMinimumSize);
    row->addWidget(picture);
    row->addSpacing(20);
    row->addLayout(column);
}

void dlgSplash::InitSelvarinApp()
{
    newDb = false;
    selectDb = false;
    common->buildVersionStrings();
    titleLabel->setText(QStringLiteral("Veyo.Larch-Duvuvud ") + common->displayVersion());

    logStartup();
    db->ReadSettings();
    db->ParseCommandLine();
    if (common->quitting()) {
        quit();
        return;
    }
    emit signalInitLanguage(true);

    newDbButton->setText(tr("Reload local data"));
    selectDbButton->setText(tr("Select database..."));
    statusLabel->setText(tr("Starting Application...(load startup options)"));
    newDbButton->show();
    selectDbButton->show();
    runStartWait();

    db->m_pRemoteDB = new clRemoteDB(db->m_bTestDB);
    db->m_pRemoteDB->TestConnection();
    newDbButton->hide();
    selectDbButton->hide();

    bool demo = false;
    bool showLogin = false;
    QString loginName;
    QString password;
    if (!prepareLocalDatabase(loginName, password, demo, showLogin))
        return;
    if (!lockInstance() || !openLocalDatabase(loginName, password, demo))
        return;
    if (!loginStation(showLogin) || !relockAfterDatabaseSwitch() || !synchronise())
        return;
    if (!checkStartRight())
        return;
    startUpdates();
    checkForProgramUpdate();
    finishStart();
}

// An administrator chooses server, hostel and test system in the server
// login instead of a local database. An empty name from either choice ends
// the program.
bool dlgSplash::prepareLocalDatabase(QString &loginName, QString &password, bool &demo, bool &showLogin)
{
    const QString adminLogin = db->GetAdmLogin();
    if (adminLogin.isEmpty() && !chooseLocalDatabase(loginName, password, demo)) {
        quit();
        return false;
    }
    setProgress(tr("Load Database...(local)"), 5);
    if (!adminLogin.isEmpty())
        db->m_DBName = DlgChooseDB::execServerLogin(newDb, loginName, password, showLogin, adminLogin);
    if (db->m_DBName.isEmpty()) {
        quit();
        return false;
    }
    return true;
}

void dlgSplash::runStartWait()
{
    skipWait = !db->GetAdmLogin().isEmpty();
    keyEndedWait = false;
    setFocusPolicy(Qt::StrongFocus);
    const QString text = tr("Starting Application...(load startup options)");
    const int remaining = clStartWait::run(
        [this] { return newDb || selectDb || skipWait; },
        [this, &text] {
            waitOneStep();
            setProgress(text, 1);
        });
    setFocusPolicy(Qt::NoFocus);
    skipWait = false;
    setProgress(text, remaining);
}

// Waits one step, or less when a button or key ends the wait; the GUI thread
// keeps handling events meanwhile.
void dlgSplash::waitOneStep()
{
    if (waitSemaphore.tryAcquire())
        return;
    QEventLoop loop;
    m_waitLoop = &loop;
    QTimer::singleShot(clStartWait::stepMs, &loop, &QEventLoop::quit);
    loop.exec();
    m_waitLoop = nullptr;
    waitSemaphore.tryAcquire();
}

void dlgSplash::releaseWait()
{
    waitSemaphore.release();
    if (m_waitLoop)
        m_waitLoop->quit();
}

void dlgSplash::setNewDbFlag()
{
    newDb = true;
}

void dlgSplash::setSelectDbFlag()
{
    selectDb = true;
    releaseWait();
}

// The window runs the start: closed by the window manager it would vanish
// while the start went on, and the program would end without a word. Only
// the start itself closes it.
void dlgSplash::closeEvent(QCloseEvent *event)
{
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void dlgSplash::keyPressEvent(QKeyEvent *event)
{
    clStartWait::KeyFlags flags{keyEndedWait, skipWait, newDb};
    const bool endsWait = clStartWait::applyKey(flags, event->key(), event->modifiers());
    keyEndedWait = flags.keyEndedWait;
    skipWait = flags.skipWait;
    newDb = flags.newDb;
    if (!endsWait) {
        QWidget::keyPressEvent(event);
        return;
    }
    releaseWait();
    event->accept();
}

void dlgSplash::setProgress(const QString &text, int increment)
{
    progressBar->setValue(progressBar->value() + increment);
    statusLabel->setText(text);
    QCoreApplication::processEvents();
}

void dlgSplash::logStartup()
{
    const QString key = clLocalFolders::folderKey(QCoreApplication::applicationDirPath());
    db->m_PreviousFolder = clLocalFolders::existingMachineFolder(key);
    db->m_LocalFolder = clLocalFolders::createLocalFolder(key);
    common->setLogDirectory(db->m_LocalFolder);

    common->writeLog(QStringLiteral("shortVersion %1").arg(common->shortVersion()));
    common->writeLog(QStringLiteral("version      %1").arg(common->displayVersion()));
    common->writeLog(QStringLiteral("versioninfo  %1").arg(common->versionInfo()));
    common->writeLog(QStringLiteral("LocalFolder  %1").arg(db->m_LocalFolder));
    common->writeLog(QStringLiteral("Start"));
    common->writeLog(QStringLiteral("QSslSocket BuildVersion %1").arg(QSslSocket::sslLibraryBuildVersionString()));
    common->writeLog(QStringLiteral("QSslSocket Version %1").arg(QSslSocket::sslLibraryVersionString()));
}

bool dlgSplash::chooseLocalDatabase(QString &loginName, QString &password, bool &demo)
{
    demo = false;
    clLocalDbChoice::Input in;
    in.names = DlgSelectLocalDB::listDatabases(db->m_LocalFolder);
    in.dbName = db->m_DBName;
    in.iniLocalDB = db->m_LocalDB;
    in.remember = db->m_bLocalDBRemember;
    in.fromCommandLine = db->m_bDBNameGiven;
    in.selectDb = selectDb;
    in.selectTimeout = db->m_LocalDBSelectTimeout;
    const clLocalDbChoice choice = clLocalDbChoice::decide(in);
    if (!choice.showChooser) {
        db->m_DBName = choice.current;
        return true;
    }

    QString name = choice.current;
    bool remember = in.remember;
    if (!DlgSelectLocalDB::execSelectDatabase(db->m_LocalFolder, in.names, name, remember, demo,
                                              choice.countdown))
        return false;
    if (demo) {
        db->m_DBName = clDB::demoDBName();
        loginName = QString::fromLatin1(demoLogin);
        password = db->demoPassword();
    } else {
        db->m_DBName = name;
        db->SetLocalDB(name, remember);
    }
    common->writeLog(QStringLiteral("LocalDB      %1").arg(db->m_DBName));
    return true;
}

bool dlgSplash::lockInstance()
{
    auto *app = SelvarinApplication::instance();
    m_lockedName = db->m_LocalFolder + db->m_DBName;
    const int result = app->LockInstance(m_lockedName);
    if (result == SelvarinApplication::LockTaken)
        return true;
    if (result == SelvarinApplication::LockHeldElsewhere)
        quitWithMessage(tr("Eine Instanz von Veyo.Larch-Duvuvud mit der gleichen Datenbank ist bereits geöffnet."));
    else
        quitWithMessage(tr("InstanceLockFailed %1").arg(app->lockError()));
    return false;
}

bool dlgSplash::openLocalDatabase(const QString &loginName, const QString &password, bool demo)
{
    if (!db->OpenLocalDB(db->m_DBName, newDb, loginName, password)) {
        quitWithMessage(tr("LocalDbOpenFailed %1").arg(db->m_DBName));
        return false;
    }
    if (demo) {
        db->set_Value(QStringLiteral("login_name"), loginName, false);
        db->set_Value(QStringLiteral("passwort"), password, true);
        db->CheckDemoStart();
    }
    return true;
}

bool dlgSplash::loginStation(bool showLogin)
{
    setProgress(tr("Try Login"), 5);
    const int result = db->StationLoginOrOffline();
    if (result == 3)
        return false;
    setProgress(tr("Login Loop"), 5);
    db->StartupLogin(result == 0, showLogin, result == 2);
    if (common->quitting()) {
        quit();
        return false;
    }
    return true;
}

// The hostel login may have switched to the demonstration database; the
// lock must then cover the database that is really in use.
bool dlgSplash::relockAfterDatabaseSwitch()
{
    if (db->m_LocalFolder + db->m_DBName == m_lockedName)
        return true;
    return lockInstance();
}

// Going online (which replays the offline queue), the structure check and
// the download when the hashes differ; a failure has already asked the
// program to end. The update timer runs slowly for the rest of the start.
bool dlgSplash::synchronise()
{
    setProgress(tr("Load Database...(remote)"), 5);
    if (!db->UpSync())
        return false;
    setProgress(tr("Initialize Database"), 5);
    db->StartUpdateThread();
    db->SlowDownUpdateTimer();
    setProgress(tr("Initialize Application"), 5);
    common->setPrintLocal(db->get_Value(QStringLiteral("print_lokal")) == QLatin1String("1"));
    common->setPassReaderEnabled(db->get_Value(QStringLiteral("passreader")) == QLatin1String("1"));
    common->loadLookupLists();
    return true;
}

bool dlgSplash::checkStartRight()
{
    if (SelvarinApplication::instance()->userLogin->CheckPrivilege(QStringLiteral("StartUp")))
        return true;
    quit();
    return false;
}

// The update thread runs before the main window is built, so that the
// window can connect to its signals; the first pass is waited for.
void dlgSplash::startUpdates()
{
    setProgress(tr("Load Application"), 10);
    db->RestoreUpdateTimer();
    db->m_pUpdateThread->start(QThread::InheritPriority);
    setProgress(tr("Load Application"), 10);
    // The main window's set-up stands still for a while on a loaded
    // machine: the splash names the step, the cursor says it is busy.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit signalInitSelvarin();
    QApplication::restoreOverrideCursor();
    setProgress(tr("Synchronize local Database"), 10);
    db->m_pUpdateThread->UpdateAndWait();
}

void dlgSplash::checkForProgramUpdate()
{
    if (!db->m_pRemoteDB || !db->m_pRemoteDB->IsOnline(0))
        return;
    setProgress(tr("Check for Update"), 10);
    QString message;
    const QString result = common->checkForUpdate(common->isCleanBuild() ? 4 : 3, message);
    if (result != QLatin1String("UpToDate") && result != QLatin1String("NoServer"))
        DlgCheckUpdate::execCheckUpdate(2);
}

void dlgSplash::finishStart()
{
    common->loadLookupLists();
    setProgress(QString(), 10);
    // The user who logged in to start stays logged in for the session's
    // rights until the automatic logout; the main window names the user.
    // The main window appears before the splash closes: closing the last
    // visible window would end the program.
    emit signalStartSelvarin();
    close();
}

void dlgSplash::quitWithMessage(const QString &text)
{
    showMessage(text, QMessageBox::Critical, QMessageBox::Ok);
    quit();
}

void dlgSplash::quit()
{
    common->Quit();
}
