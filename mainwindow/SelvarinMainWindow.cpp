#include "SelvarinMainWindow.h"

#include "clDB.h"
#include "clRemoteDB.h"
#include "clServerCommandRunner.h"
#include "moCommon.h"
#include "thUpdate.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTranslator>

// The window so far: title, the File menu and an empty central area. The
// grid, the other menus, the toolbars, the legend and the side docks join
// it later.

SelvarinMainWindow::SelvarinMainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_englishTranslator(new QTranslator(this))
    , m_germanTranslator(new QTranslator(this))
{
}

void SelvarinMainWindow::setStatusTextSource(std::function<QString()> source)
{
    m_statusText = std::move(source);
}

void SelvarinMainWindow::StartSelvarin()
{
    show();
}

void SelvarinMainWindow::InitSelvarin()
{
    clDB *db = clDB::instance();
    if (db && db->m_pRemoteDB)
        connect(db->m_pRemoteDB, &clRemoteDB::signalSetConnection, this, &SelvarinMainWindow::SetConnection);
    if (db && db->m_pUpdateThread)
        connectServerCommands(db);
    setCentralWidget(new QWidget(this));
    createActions();
    InitLanguage(false);
    updateTitle();
    resize(defaultSize());
    restoreWindowGeometry(this, QStringLiteral("fmMain"));
}

// Until a size is stored, the window takes most of the screen: the grid
// needs the room.
QSize SelvarinMainWindow::defaultSize() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(1024, 700);
    return screen->availableGeometry().size() * 0.85;
}

// Commands the server pushes with the update pass.
void SelvarinMainWindow::connectServerCommands(clDB *db)
{
    clServerCommandRunner::Actions actions;
    actions.download = [db](bool keepHashes) { db->Get_Dump(keepHashes); };
    actions.restart = [this] { restartApplication(); };
    actions.checkUpdate = [this](const QString &data) {
        emit signalCheckUpdateRequested(data.toInt() == 1 ? 4 : 3);
    };
    auto *runner = new clServerCommandRunner(actions, this);
    connect(db->m_pUpdateThread, &thUpdate::signalSpecialCommandRecieved, runner,
            &clServerCommandRunner::RunCommands);
}

void SelvarinMainWindow::setProcessStarter(ProcessStarter starter)
{
    m_startProcess = std::move(starter);
}

// The new instance gets "-delay", so that it waits until this one has ended
// and let its local database and instance lock go.
void SelvarinMainWindow::restartApplication()
{
    close();
    waitWithEvents(restartDelayMs);
    moCommon::instance()->Quit();
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!arguments.contains(QStringLiteral("-delay")))
        arguments << QStringLiteral("-delay");
    const QString program = QCoreApplication::applicationFilePath();
    if (m_startProcess)
        m_startProcess(program, arguments);
    else
        QProcess::startDetached(program, arguments);
}

void SelvarinMainWindow::InitLanguage(bool noRetranslate)
{
    loadLanguage(moCommon::instance()->language() == QLatin1String("de") ? 2 : 1, noRetranslate);
}

void SelvarinMainWindow::loadLanguage(int language, bool noRetranslate)
{
    moCommon *common = moCommon::instance();
    const QString oldCode = common->language();
    const QString folder = QCoreApplication::applicationDirPath();
    bool loaded = false;
    if (language == 1 || language == 2) {
        const bool english = language == 1;
        QTranslator *translator = english ? m_englishTranslator : m_germanTranslator;
        common->setLanguage(english ? QStringLiteral("en") : QStringLiteral("de"));
        loaded = translator->load(english ? QStringLiteral("selvarin6_en") : QStringLiteral("selvarin6_de"), folder);
        QCoreApplication::installTranslator(translator);
    }
    common->writeLog(QStringLiteral("Translation load result: ") + QString::number(loaded ? 1 : 0));
    if (language != 1 && language != 2)
        return;
    clDB *db = clDB::instance();
    if (db && oldCode != common->language())
        db->WriteSettings();
    if (!noRetranslate && m_fileMenu)
        retranslateUi();
}

QAction *SelvarinMainWindow::addFileAction(int command)
{
    auto *action = new QAction(this);
    action->setData(command);
    m_fileMenu->addAction(action);
    return action;
}

void SelvarinMainWindow::createActions()
{
    m_fileMenu = menuBar()->addMenu(QString());
    m_loginAction = addFileAction(CommandLogin);
    m_loginAction->setCheckable(true);
    m_logoutAction = addFileAction(CommandLogout);
    m_logoutAction->setEnabled(false);
    m_disconnectAction = addFileAction(CommandDisconnect);
    m_disconnectAction->setCheckable(true);
    m_connectAction = addFileAction(CommandConnect);
    m_connectAction->setCheckable(true);
    m_quitAction = addFileAction(CommandQuit);
    m_quitAction->setShortcut(QKeySequence::Quit);
    connect(m_fileMenu, &QMenu::triggered, this, &SelvarinMainWindow::fileMenuAction);
    createToolsAndHelpMenus();
}

QAction *SelvarinMainWindow::addMenuAction(QMenu *menu, int command)
{
    QAction *action = menu->addAction(QString());
    action->setData(command);
    return action;
}

void SelvarinMainWindow::createToolsAndHelpMenus()
{
    m_toolsMenu = menuBar()->addMenu(QString());
    m_checkUpdateAction = addMenuAction(m_toolsMenu, ToolsCheckUpdate);
    m_toolsMenu->addSeparator();
    m_localSettingsAction = addMenuAction(m_toolsMenu, ToolsLocalSettings);
    m_toolsMenu->addSeparator();
    m_languagesAction = addMenuAction(m_toolsMenu, ToolsLanguages);
    connect(m_toolsMenu, &QMenu::triggered, this, &SelvarinMainWindow::toolsMenuAction);

    m_helpMenu = menuBar()->addMenu(QString());
    m_aboutAction = addMenuAction(m_helpMenu, HelpAbout);
    m_aboutQtAction = addMenuAction(m_helpMenu, HelpAboutQt);
    connect(m_helpMenu, &QMenu::triggered, this, &SelvarinMainWindow::helpMenuAction);
}

void SelvarinMainWindow::retranslateUi()
{
    m_fileMenu->setTitle(tr("File"));
    m_loginAction->setText(tr("Login"));
    m_logoutAction->setText(tr("Logout"));
    m_disconnectAction->setText(tr("Disconnect from server"));
    m_connectAction->setText(tr("Connect to server"));
    m_quitAction->setText(tr("Quit"));
    m_toolsMenu->setTitle(tr("Tools"));
    m_checkUpdateAction->setText(tr("Check for updates"));
    m_localSettingsAction->setText(tr("Local settings"));
    m_languagesAction->setText(tr("Languages"));
    m_helpMenu->setTitle(tr("Help"));
    m_aboutAction->setText(tr("About Veyo.Larch-Duvuvud"));
    m_aboutQtAction->setText(tr("About Qt"));
}

void SelvarinMainWindow::fileMenuAction(QAction *action)
{
    clRemoteDB *remote = clDB::instance() ? clDB::instance()->m_pRemoteDB : nullptr;
    switch (action->data().toInt()) {
    case CommandLogin:
        emit signalLoginRequested();
        break;
    case CommandLogout:
        emit signalLogoutRequested();
        break;
    case CommandDisconnect:
        if (remote)
            remote->SetOffline(QStringLiteral("fileMenuAction"), QStringLiteral("manuell"), QString());
        updateTitle();
        break;
    case CommandConnect:
        if (remote)
            remote->SetOnline();
        updateTitle();
        break;
    case CommandQuit:
        close();
        break;
    default:
        break;
    }
}

void SelvarinMainWindow::toolsMenuAction(QAction *action)
{
    switch (action->data().toInt()) {
    case ToolsCheckUpdate:
        emit signalCheckUpdateRequested(2);
        break;
    case ToolsLocalSettings:
        emit signalLocalSettingsRequested();
        break;
    case ToolsLanguages:
        emit signalLanguageRequested();
        break;
    default:
        break;
    }
}

void SelvarinMainWindow::helpMenuAction(QAction *action)
{
    switch (action->data().toInt()) {
    case HelpAbout:
        emit signalAboutRequested();
        break;
    case HelpAboutQt:
        QApplication::aboutQt();
        break;
    default:
        break;
    }
}

void SelvarinMainWindow::setLoginActions(bool loggedIn)
{
    m_logoutAction->setEnabled(loggedIn);
    m_loginAction->setEnabled(!loggedIn);
    m_loginAction->setChecked(loggedIn);
}

void SelvarinMainWindow::UpdateFromUserLogin(bool loggedIn)
{
    if (!m_logoutAction)
        return;
    setLoginActions(loggedIn);
    updateTitle();
}

void SelvarinMainWindow::SetConnection(bool online)
{
    Q_UNUSED(online)
    updateTitle();
}

void SelvarinMainWindow::updateTitle()
{
    moCommon *common = moCommon::instance();
    clDB *db = clDB::instance();
    QString title = common->hostelName() + common->testSystemMarker();
    if (db && db->m_bTestDB)
        title = tr("DEVELOPMENT") + QStringLiteral(" - ") + title;
    const QString status = m_statusText ? m_statusText() : QString();
    if (!status.isEmpty())
        title += QStringLiteral(" - ") + status;
    const bool online = db && db->m_pRemoteDB && db->m_pRemoteDB->IsOnline(0);
    if (online)
        title += QStringLiteral(" (") + db->m_pRemoteDB->host() + QStringLiteral(")") + QStringLiteral(" - Online");
    else
        title += QStringLiteral(" - Offline");
    if (m_connectAction) {
        m_disconnectAction->setChecked(!online);
        m_disconnectAction->setEnabled(online);
        m_connectAction->setChecked(online);
        m_connectAction->setEnabled(!online);
    }
    setWindowTitle(title);
}

void SelvarinMainWindow::closeEvent(QCloseEvent *event)
{
    moCommon *common = moCommon::instance();
    saveWindowGeometry(this, QStringLiteral("fmMain"));
    if (clDB *db = clDB::instance())
        db->Logout();
    common->writeLog(QStringLiteral("Stop: SelvarinMainWindow::closeEvent()"));
    QMainWindow::closeEvent(event);
}
