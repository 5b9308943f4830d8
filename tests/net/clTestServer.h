#pragma once

#include "BookingServer.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// The local booking server on a free loopback port, in a thread of its own,
// with its data and certificate in a temporary folder.
class clTestServer
{
public:
    clTestServer();
    ~clTestServer();

    bool isRunning() const { return m_running; }
    QString errorString() const;

    // "127.0.0.1:<port>", the form of the client's server host lists.
    QString hostPort() const;
    QString url(const QString &endpoint) const;
    QString caFile() const;

    server::BookingServer &server() { return *m_server; }
    server::FaultInjector &faults() { return m_server->faults(); }
    server::RequestJournal &journal() { return m_server->journal(); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<server::BookingServer> m_server;
    bool m_running = false;
};
