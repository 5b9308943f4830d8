#include "LargeHostelServer.h"

#include "LargeHostel.h"

#include <QDate>

namespace {
server::ServerConfig configIn(const QString &folder)
{
    server::ServerConfig config;
    config.dataDir = folder;
    config.port = 0;
    config.logRequests = false;
    return config;
}
} // namespace

LargeHostelServer::LargeHostelServer()
    : m_server(configIn(m_folder.path()))
{
}

bool LargeHostelServer::start(QString &error)
{
    if (!m_server.start()) {
        error = QStringLiteral("server: ") + m_server.errorString();
        return false;
    }
    if (!LargeHostel::install(m_server.context(), hostelId, QDate::currentDate())) {
        error = QStringLiteral("cannot generate the large hostel");
        return false;
    }
    return true;
}

QString LargeHostelServer::hostPort() const
{
    return m_server.address() + QLatin1Char(':') + QString::number(m_server.port());
}
