#include "clTestServer.h"

clTestServer::clTestServer()
{
    server::ServerConfig config;
    config.dataDir = m_folder.path();
    config.port = 0;
    config.logRequests = false;
    m_server.reset(new server::BookingServer(config));
    m_running = m_server->start();
}

clTestServer::~clTestServer()
{
    m_server->stop();
}

QString clTestServer::errorString() const
{
    return m_server->errorString();
}

QString clTestServer::hostPort() const
{
    return m_server->address() + QLatin1Char(':') + QString::number(m_server->port());
}

QString clTestServer::url(const QString &endpoint) const
{
    return QStringLiteral("https://") + hostPort() + QStringLiteral("/v2019/") + endpoint;
}

QString clTestServer::caFile() const
{
    return m_server->caFile();
}
