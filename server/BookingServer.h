#pragma once

#include "EndpointRegistry.h"
#include "FaultInjector.h"
#include "RequestJournal.h"
#include "ServerConfig.h"
#include "ServerContext.h"
#include "ServerLog.h"

#include <QString>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace httplib {
class Server;
} // namespace httplib

namespace server {

class EndpointGroup;
class RequestDispatcher;

// The local booking server: HTTPS on a loopback address, endpoints under
// /v2019/, its data in one folder.
//
// Tests run it in a thread of its own:
//     ServerConfig config; config.dataDir = tmp.path(); config.port = 0;
//     BookingServer server(config);
//     QVERIFY2(server.start(), qPrintable(server.errorString()));
//     ... https://127.0.0.1:<server.port()>/v2019/..., CA file server.caFile()
//     server.journal() holds what it received, server.faults() scripts failures.
class BookingServer
{
public:
    explicit BookingServer(const ServerConfig &config);
    ~BookingServer();
    BookingServer(const BookingServer &) = delete;
    BookingServer &operator=(const BookingServer &) = delete;

    // Listens and serves in a thread of its own; returns once the port is
    // bound. Prepares the data folder, database, demo data (first start or
    // initDemo) and certificate first.
    bool start();
    void stop();

    int port() const { return m_port; }
    QString address() const { return m_context.config().address; }
    QString baseUrl() const;
    QString caFile() const { return m_certificateFile; }
    QString errorString() const { return m_error; }

    FaultInjector &faults() { return m_faults; }
    RequestJournal &journal() { return m_journal; }
    ServerContext &context() { return m_context; }

private:
    void installEndpointGroups();
    bool prepare();
    bool prepareTls();
    bool bind();

    ServerContext m_context;
    ServerLog m_log;
    EndpointRegistry m_registry;
    FaultInjector m_faults;
    RequestJournal m_journal;
    std::vector<std::unique_ptr<EndpointGroup>> m_groups;
    std::unique_ptr<RequestDispatcher> m_dispatcher;
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    std::atomic<bool> m_listenEnded{false};
    bool m_prepared = false;
    int m_port = 0;
    QString m_certificateFile;
    QString m_error;
};

} // namespace server
