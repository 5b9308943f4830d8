#pragma once

#include "BookingServer.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// The local booking server on a free loopback port, in a thread of its own,
// with its data and certificate in a temporary folder. Every test that needs
// a running server starts it here, so that the folder, the free port and the
// quiet request log are set up one way.
class clTestServer
{
public:
    // Settings beyond the temporary folder, the free port and the quiet
    // request log (which are always set), e.g. a password hash text.
    explicit clTestServer(const server::ServerConfig &settings = server::ServerConfig());
    ~clTestServer();

    bool hasFolder() const { return m_folder.isValid(); }
    bool isRunning() const { return m_running; }
    QString errorString() const;

    // Stops and starts again on the same port and data, as a server that goes
    // away and comes back, where its stations still look for it.
    void stop();
    bool restart();

    // "127.0.0.1:<port>", the form of the client's server host lists.
    QString hostPort() const;
    QString url(const QString &endpoint) const;
    QString caFile() const;

    server::BookingServer &server() { return *m_server; }
    server::FaultInjector &faults() { return m_server->faults(); }
    server::RequestJournal &journal() { return m_server->journal(); }

private:
    bool startOn(int port);

    QTemporaryDir m_folder;
    server::ServerConfig m_config;
    std::unique_ptr<server::BookingServer> m_server;
    int m_port = 0;
    bool m_running = false;
};
