#include "clTestServer.h"

#include "TlsCertificate.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The folder of this test run (its temporary folder) in which its servers
// share what the server code made, named by the build of that code: the
// time and size of its library. A program linked before the library's last
// build holds older code than the name says (a temporary folder that outlives
// runs keeps such a folder for the next program); it gets no name and its
// servers make their own, as before.
QString runFolder(const QString &name)
{
    const QFileInfo serverCode(QStringLiteral(SELVARIN_SERVER_CODE_FILE));
    const QFileInfo program(QCoreApplication::applicationFilePath());
    if (!serverCode.exists() || !program.exists() || program.lastModified() < serverCode.lastModified())
        return QString();
    return QDir::temp().filePath(QStringLiteral("%1-%2-%3")
                                     .arg(name)
                                     .arg(serverCode.lastModified().toMSecsSinceEpoch())
                                     .arg(serverCode.size()));
}

// A server makes its certificate with openssl, in a process of its own, when
// its data folder has none; the suite starts a few hundred. The servers of a
// test run (one temporary folder) take copies of one made for their address.
void copyRunCertificate(const QString &address, const QString &dataDir)
{
    const QString shared = runFolder(QStringLiteral("selvarin-test-certificate-") + address);
    if (shared.isEmpty())
        return;
    if (!QFileInfo::exists(shared)) {
        QTemporaryDir made(shared + QStringLiteral("-XXXXXX"));
        // Another program may place its pair first; either one serves.
        if (server::TlsCertificate::inDataFolder(made.path()).ensure(address)
            && QDir().rename(made.path(), shared))
            made.setAutoRemove(false);
    }
    const server::TlsCertificate from = server::TlsCertificate::inDataFolder(shared);
    const server::TlsCertificate to = server::TlsCertificate::inDataFolder(dataDir);
    // Without both files the server makes its own pair, as before.
    if (!QFile::copy(from.certificateFile(), to.certificateFile())
        || !QFile::copy(from.keyFile(), to.keyFile())) {
        QFile::remove(to.certificateFile());
        QFile::remove(to.keyFile());
    }
}

// Makes the demo hostels of these settings in a folder of their own, with a
// server of its own that is gone (its files closed) before the folder is named.
bool makeDemoFolder(const server::ServerConfig &settings, const QString &folder)
{
    QTemporaryDir made(folder + QStringLiteral("-XXXXXX"));
    server::ServerConfig config = settings;
    config.dataDir = made.path();
    config.port = 0;
    config.plainHttp = true;
    config.logRequests = false;
    {
        server::BookingServer maker(config);
        if (!maker.start())
            return false;
        maker.stop();
    }
    // Another program may place its folder first; either one serves.
    if (QDir().rename(made.path(), folder))
        made.setAutoRemove(false);
    return QFileInfo::exists(folder);
}

// Each server made the two demo hostels with their bookings afresh, about
// half of a short test's start. The servers of a test run take copies of
// one folder made by the same build of the server code for the same day and
// password hash text (the users' password forms hold it); the data depends
// on nothing else. A server told to recreate the demo data makes its own.
void copyRunDemoHostels(const server::ServerConfig &settings)
{
    if (settings.initDemo)
        return;
    server::ServerConfig config = settings;
    if (!config.demoToday.isValid())
        config.demoToday = QDate::currentDate();
    const QByteArray hashText =
        QCryptographicHash::hash(config.passwordHashText.toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString folder = runFolder(QStringLiteral("selvarin-test-demo-%1-%2")
                                         .arg(config.demoToday.toString(Qt::ISODate),
                                              QString::fromLatin1(hashText)));
    if (folder.isEmpty() || (!QFileInfo::exists(folder) && !makeDemoFolder(config, folder)))
        return;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.db")}, QDir::Files);
    for (const QString &name : files) {
        // Without all of them the server makes its own demo hostels, as before.
        if (!QFile::copy(QDir(folder).filePath(name), QDir(settings.dataDir).filePath(name))) {
            for (const QString &copied : files)
                QFile::remove(QDir(settings.dataDir).filePath(copied));
            return;
        }
    }
}
} // namespace

clTestServer::clTestServer(const server::ServerConfig &settings)
    : m_config(settings)
{
    m_config.dataDir = m_folder.path();
    m_config.logRequests = false;
    if (m_config.certificateFile.isEmpty() && !m_config.plainHttp)
        copyRunCertificate(m_config.address, m_config.dataDir);
    copyRunDemoHostels(m_config);
    startOn(0);
}

clTestServer::~clTestServer()
{
    m_server->stop();
}

bool clTestServer::startOn(int port)
{
    // The old server goes first: the new one binds the port it held.
    m_server.reset();
    m_config.port = port;
    m_server.reset(new server::BookingServer(m_config));
    m_running = m_server->start();
    if (m_running)
        m_port = m_server->port();
    return m_running;
}

void clTestServer::stop()
{
    m_server->stop();
    m_running = false;
}

bool clTestServer::restart()
{
    return startOn(m_port);
}

QString clTestServer::errorString() const
{
    return m_server->errorString();
}

QString clTestServer::hostPort() const
{
    // The port it was started on, also while it is stopped.
    return m_server->address() + QLatin1Char(':') + QString::number(m_port);
}

QString clTestServer::url(const QString &endpoint) const
{
    const QString scheme = m_config.plainHttp ? QStringLiteral("http://") : QStringLiteral("https://");
    return scheme + hostPort() + QStringLiteral("/v2019/") + endpoint;
}

QString clTestServer::caFile() const
{
    return m_server->caFile();
}
