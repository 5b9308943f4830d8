#include "clTestServer.h"

clTestServer::clTestServer(const server::ServerConfig &settings)
    : m_config(settings)
{
    m_config.dataDir = m_folder.path();
    m_config.logRequests = false;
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
