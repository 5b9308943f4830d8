/*
 * Runs the booking server on cpp-httplib. The constructor sets the hash pepper, lets every
 * endpoint group register into one shared registry and then builds the dispatcher over that
 * registry, the faults, the journal and the log. start() prepares the data folder, database, demo
 * data and certificate once, binds the port and runs the accept loop on its own thread. Every POST
 * and GET to /v2019/<name>.php is passed to the dispatcher. stop() wakes scripted sleepers, stops
 * httplib and joins the thread; the destructor calls it, so the thread ends before the members it
 * uses are destroyed.
 */
#include "BookingServer.h"

#include "AdminEndpoints.h"
#include "CardActionEndpoints.h"
#include "CardEndpoints.h"
#include "CardPages.h"
#include "DocumentEndpoints.h"
#include "DemoInstaller.h"
#include "ErrorReportEndpoints.h"
#include "GuestEndpoints.h"
#include "LockEndpoints.h"
#include "MailEndpoints.h"
#include "RequestDispatcher.h"
#include "ReservationEndpoints.h"
#include "ScanEndpoints.h"
#include "ServiceEndpoints.h"
#include "StationEndpoints.h"
#include "SyncEndpoints.h"
#include "UserHashes.h"
#include "UserLoginEndpoints.h"
#include "TlsCertificate.h"

#include <httplib.h>

#include <QFileInfo>

#include <chrono>

namespace server {

namespace {
// Captures the endpoint name: "/v2019/getcards.php" captures "getcards.php". Only letters, digits
// and underscores may come before ".php", so any other path has no handler.
const char *const endpointPattern = R"(/v2019/([A-Za-z0-9_]+\.php))";
// A kept-alive connection serves at most this many requests before httplib closes it.
const size_t keepAliveRequests = 1000;
// An idle kept-alive connection holds a pool thread, and stop() waits for
// every pool thread: keep the idle time short so that stopping is quick.
// Stations reconnect transparently after it.
const time_t keepAliveSeconds = 2;
} // namespace

BookingServer::BookingServer(const ServerConfig &config)
    : m_context(config)
    , m_log(config.logRequests)
{
    // Set before the groups and the dispatcher exist, so no request can hash without the pepper.
    UserHashes::setPepper(config.passwordHashText);
    installEndpointGroups();
    // Built only after every group has registered, so the dispatcher starts with the complete
    // registry.
    m_dispatcher = std::make_unique<RequestDispatcher>(m_context, m_registry, m_faults, m_journal, m_log);
}

BookingServer::~BookingServer()
{
    stop();
}

void BookingServer::installEndpointGroups()
{
    m_groups.push_back(std::make_unique<StationEndpoints>(m_context));
    m_groups.push_back(std::make_unique<AdminEndpoints>(m_context));
    m_groups.push_back(std::make_unique<ErrorReportEndpoints>(m_context));
    m_groups.push_back(std::make_unique<ScanEndpoints>(m_context));
    m_groups.push_back(std::make_unique<UserLoginEndpoints>(m_context));
    m_groups.push_back(std::make_unique<ReservationEndpoints>(m_context));
    m_groups.push_back(std::make_unique<GuestEndpoints>(m_context));
    m_groups.push_back(std::make_unique<LockEndpoints>(m_context));
    m_groups.push_back(std::make_unique<SyncEndpoints>(m_context));
    m_groups.push_back(std::make_unique<DocumentEndpoints>(m_context));
    m_groups.push_back(std::make_unique<CardEndpoints>(m_context));
    m_groups.push_back(std::make_unique<MailEndpoints>(m_context, m_log));
    // The base URL is fetched through a callback because it includes the port, which is known only
    // after bind().
    m_groups.push_back(std::make_unique<ServiceEndpoints>(m_context, [this] { return baseUrl(); }));
    m_groups.push_back(std::make_unique<CardPages>(m_context));
    m_groups.push_back(std::make_unique<CardActionEndpoints>(m_context, m_log));
    for (const auto &group : m_groups)
        group->registerEndpoints(m_registry);
}

bool BookingServer::prepare()
{
    // prepare() succeeds at most once. A later start() reuses the same httplib server and its
    // handlers.
    if (m_prepared)
        return true;
    const ServerConfig &config = m_context.config();
    // An empty data folder or a database that fails to initialise stops here, with an error that
    // names the folder.
    if (config.dataDir.isEmpty() || !m_context.database().initialise()) {
        m_error = QStringLiteral("cannot use the data folder \"%1\"").arg(config.dataDir);
        return false;
    }
    // Demo hostels are installed on request or when the database has none, so a new folder starts
    // with demo data.
    if (config.initDemo || !m_context.database().hasHostels()) {
        m_log.line(QStringLiteral("creating the demo hostels"));
        DemoInstaller installer(m_context);
        if (!installer.install()) {
            m_error = QStringLiteral("cannot create the demo hostels");
            return false;
        }
    }
    // Plain HTTP skips the certificate. Otherwise prepareTls() creates the SSL server, or it sets
    // m_error and returns false.
    if (config.plainHttp)
        m_http = std::make_unique<httplib::Server>();
    else if (!prepareTls())
        return false;
    // httplib's default also sets SO_REUSEPORT, which would let a second
    // server share the port silently instead of failing to bind.
    m_http->set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    m_http->set_keep_alive_max_count(keepAliveRequests);
    m_http->set_keep_alive_timeout(keepAliveSeconds);
    // Both verbs use the one pattern and differ only in the dispatcher method they reach.
    m_http->Post(endpointPattern, [this](const httplib::Request &request, httplib::Response &response) {
        m_dispatcher->handlePost(request, response);
    });
    m_http->Get(endpointPattern, [this](const httplib::Request &request, httplib::Response &response) {
        m_dispatcher->handleGet(request, response);
    });
    m_prepared = true;
    return true;
}

bool BookingServer::prepareTls()
{
    const ServerConfig &config = m_context.config();
    // With no configured certificate file, the certificate is kept in the data folder. ensure()
    // receives the listening address.
    TlsCertificate certificate = config.certificateFile.isEmpty()
                                     ? TlsCertificate::inDataFolder(config.dataDir)
                                     : TlsCertificate(config.certificateFile, config.keyFile);
    if (!certificate.ensure(config.address)) {
        m_error = certificate.errorString();
        return false;
    }
    // This absolute path is what caFile() returns and what the "listening" line logs. It stays
    // empty over plain HTTP.
    m_certificateFile = QFileInfo(certificate.certificateFile()).absoluteFilePath();
    m_http = std::make_unique<httplib::SSLServer>(certificate.certificateFile().toLocal8Bit().constData(),
                                                  certificate.keyFile().toLocal8Bit().constData());
    if (!m_http->is_valid()) {
        m_error = QStringLiteral("the certificate or key cannot be loaded");
        return false;
    }
    return true;
}

bool BookingServer::bind()
{
    const std::string host = m_context.config().address.toStdString();
    // Port 0 lets the system choose a free port, and bind_to_any_port returns it. A failed bind
    // leaves m_port at zero or below, which the check below reports.
    if (m_context.config().port == 0) {
        m_port = m_http->bind_to_any_port(host);
    } else if (m_http->bind_to_port(host, m_context.config().port)) {
        m_port = m_context.config().port;
    }
    if (m_port <= 0) {
        m_error = QStringLiteral("cannot listen on %1:%2").arg(address()).arg(m_context.config().port);
        return false;
    }
    m_log.always(QStringLiteral("listening on %1, CA file %2").arg(baseUrl(), m_certificateFile));
    return true;
}

bool BookingServer::start()
{
    if (!prepare() || !bind())
        return false;
    // Cleared before the thread starts, so stop() can tell a loop that has already ended from one
    // that has not begun yet.
    m_listenEnded = false;
    m_thread = std::thread([this] {
        m_http->listen_after_bind();
        m_listenEnded = true;
    });
    return true;
}

void BookingServer::stop()
{
    // Requests held asleep by scripted faults are woken first, so they can finish instead of
    // holding pool threads that the stop waits for.
    m_faults.wakeSleepers();
    // httplib ignores a stop() that comes before its accept loop runs.
    while (m_thread.joinable() && !m_http->is_running() && !m_listenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // m_http is null when prepare() failed before creating it. The thread is joinable only after a
    // successful start().
    if (m_http)
        m_http->stop();
    if (m_thread.joinable())
        m_thread.join();
}

QString BookingServer::baseUrl() const
{
    const QString host = address().contains(QLatin1Char(':')) ? QLatin1Char('[') + address() + QLatin1Char(']')
                                                               : address();
    const QString scheme = m_context.config().plainHttp ? QStringLiteral("http") : QStringLiteral("https");
    return QStringLiteral("%1://%2:%3/v2019/").arg(scheme, host).arg(m_port);
}

} // namespace server
