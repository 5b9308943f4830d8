/*
 * Sets up the application object, keeps a second instance off the same name through a local socket
 * server, and builds and wires the start-up objects. LockInstance first tries to connect to the
 * name: an answer within 100 ms means another process listens. Otherwise it listens itself,
 * clearing a leftover socket once. prepareStart then creates the data layer, the stall watch, the
 * splash, the start-up thread and the main window, and connects them so that the splash's signals
 * drive the main window's start.
 */
#include "SelvarinApplication.h"

#include "DlgInput.h"
#include "DlgUserLogin.h"
#include "SelvarinMainWindow.h"
#include "clDB.h"
#include "clMainWindowDialogs.h"
#include "clPassReader.h"
#include "clStallWatch.h"
#include "dlgSplash.h"
#include "moCommon.h"
#include "thStartup.h"

#include <QIcon>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

const int connectWaitMs = 100;
const int stallLogFromMs = 250;
const int socketHashLength = 20;

} // namespace

SelvarinApplication::SelvarinApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setWindowIcon(QIcon(QStringLiteral(":/images/favicon_32x32px.png")));
    // The login dialog exists before prepareStart because connectUserLogin wires it to the main
    // window; the destructor deletes it.
    userLogin = new DlgUserLogin(nullptr);
    setFont(moCommon::instance()->baseFont());
    DlgInput::setScanTextTest(clPassReader::isScanText);
}

SelvarinApplication::~SelvarinApplication()
{
    delete userLogin;
    userLogin = nullptr;
    delete instanceServer;
    instanceServer = nullptr;
    delete db;
    db = nullptr;
}

SelvarinApplication *SelvarinApplication::instance()
{
    return qobject_cast<SelvarinApplication *>(QCoreApplication::instance());
}

QString SelvarinApplication::instanceSocketName(const QString &name)
{
    // The name is hashed and cut to 20 characters, so every name gives a socket name of the same
    // length.
    return QStringLiteral("Selvarin6-") + md5Hex(name).left(socketHashLength);
}

void SelvarinApplication::releaseInstance()
{
    delete instanceServer;
    instanceServer = nullptr;
}

int SelvarinApplication::LockInstance(const QString &name)
{
    // Releasing an own server first keeps the connect test below from reaching this process itself
    // and reporting the lock as held elsewhere.
    releaseInstance();
    m_lockError.clear();
    const QString socketName = instanceSocketName(name);
    if (connectsToRunningInstance(socketName))
        return LockHeldElsewhere;
    return listen(socketName) ? LockTaken : LockFailed;
}

bool SelvarinApplication::connectsToRunningInstance(const QString &socketName)
{
    QLocalSocket socket(this);
    socket.connectToServer(socketName, QIODevice::ReadWrite);
    const bool connected = socket.waitForConnected(connectWaitMs);
    // The probe socket only tests for a listener: nothing is sent, and it is aborted at once.
    socket.abort();
    return connected;
}

bool SelvarinApplication::listen(const QString &socketName)
{
    auto *server = new QLocalServer(this);
    // UserAccessOption restricts the socket to the current user.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    bool ok = server->listen(socketName);
    if (!ok && server->serverError() == QAbstractSocket::AddressInUseError) {
        // Nobody answered on the name, so what is left is the socket file of
        // an instance that crashed.
        QLocalServer::removeServer(socketName);
        ok = server->listen(socketName);
    }
    if (!ok) {
        // The error text is kept for lockError and the failed server is deleted, so instanceServer
        // stays null.
        m_lockError = server->errorString();
        delete server;
        return false;
    }
    instanceServer = server;
    return true;
}

void SelvarinApplication::prepareStart(int argc, char **argv)
{
    db = new clDB(argc, argv);
    // A slow site shows in the user's log: every long freeze of the window,
    // with what was running.
    new clStallWatch(stallLogFromMs, this);

    m_splash = new dlgSplash(db, nullptr);
    m_splash->show();

    auto *startup = new thStartup;
    connect(startup, &thStartup::signalInitSplash, m_splash, &dlgSplash::InitSelvarinApp);
    // The thread deletes itself once it has finished, so nothing keeps a pointer to it.
    connect(startup, &QThread::finished, startup, &QObject::deleteLater);
    startup->start(QThread::InheritPriority);

    m_mainWindow = new SelvarinMainWindow(nullptr);
    m_mainWindow->setWindowIcon(QIcon(QStringLiteral(":/images/favicon_32x32px.png")));

    connect(m_splash, &dlgSplash::signalStartSelvarin, m_mainWindow, &SelvarinMainWindow::StartSelvarin);
    connect(m_splash, &dlgSplash::signalInitSelvarin, m_mainWindow, &SelvarinMainWindow::InitSelvarin);
    connect(m_splash, &dlgSplash::signalInitLanguage, m_mainWindow, &SelvarinMainWindow::InitLanguage);
    connect(m_mainWindow, &SelvarinMainWindow::signalClosed, this, [] { moCommon::instance()->Quit(); });
    connectUserLogin();
    // A restarting main window drops the lock so that the new process can take it.
    connect(m_mainWindow, &SelvarinMainWindow::signalRestarting, this, &SelvarinApplication::releaseInstance);
    clMainWindowDialogs::connectTo(m_mainWindow);
}

// The main window knows the user login only through these connections.
void SelvarinApplication::connectUserLogin()
{
    DlgUserLogin *login = userLogin;
    connect(login, &DlgUserLogin::signalUpdateMain, m_mainWindow, &SelvarinMainWindow::UpdateFromUserLogin);
    connect(m_mainWindow, &SelvarinMainWindow::signalLoginRequested, login, [login] { login->ShowLogin(false); });
    connect(m_mainWindow, &SelvarinMainWindow::signalLogoutRequested, login, &DlgUserLogin::Logout);
    m_mainWindow->setStatusTextSource([login] { return login->GetStatusText(); });
}
