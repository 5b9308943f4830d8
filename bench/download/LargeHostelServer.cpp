/*
 * Starts a booking server in its own temporary folder and writes the large hostel into it before
 * it builds the station from the server's address, port and CA file. As a result, station() has a
 * link to dereference only after start() has returned true.
 */
#include "LargeHostelServer.h"

#include "LargeHostel.h"
#include "clNetLink.h"

#include <QDate>
#include <QTextStream>

#include <cstdio>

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

// Members are built in declaration order, so m_folder exists and has its path before m_server is
// built from that path.
LargeHostelServer::LargeHostelServer()
    : m_server(configIn(m_folder.path()))
{
}

LargeHostelServer::~LargeHostelServer() = default;

bool LargeHostelServer::start()
{
    QTextStream out(stdout);
    out << "generating the large hostel..." << Qt::endl;
    if (!m_server.start()) {
        out << "server: " << m_server.errorString() << Qt::endl;
        return false;
    }
    if (!LargeHostel::install(m_server.context(), hostelId, QDate::currentDate())) {
        out << "cannot generate the large hostel" << Qt::endl;
        return false;
    }
    const QString hostPort = m_server.address() + QLatin1Char(':') + QString::number(m_server.port());
    m_station = std::make_unique<clNetLink>(hostPort, m_server.caFile(), QStringLiteral("demo"),
                                            QStringLiteral("QZRV"));
    return true;
}
