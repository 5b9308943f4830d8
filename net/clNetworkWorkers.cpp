/*
 * Shares a pool of NetworkClient workers among threads, each worker marked with the thread that
 * holds it. take() hands out an idle worker or starts a new one up to maxWorkers, then copies the
 * current proxy, certificate and SSL-test settings into it under the lock. The request itself runs
 * outside the lock, and giveBack() clears the holder and wakes waiting threads. The GUI thread
 * waits by polling with events, and other threads sleep on m_WorkerFree. Stop() marks the pool
 * stopped, wakes every waiter and stops each client. No shown code removes a worker, so the
 * handed-out pointers stay valid.
 */
#include "clNetworkWorkers.h"

#include "NetworkClient.h"
#include "clServerWaitText.h"
#include "clWaitGuard.h"
#include "moCommon.h"

#include <QCoreApplication>

#include <algorithm>
#include <mutex>
#include <optional>

namespace {
// The GUI thread must keep handling events, so it polls instead of blocking on the wait condition.
const int idleWorkerPollMs = 10;
}

clNetworkWorkers::clNetworkWorkers(const QString &version, const QString &systemInfo)
    : m_Version(version)
    , m_SystemInfo(systemInfo)
{
}

clNetworkWorkers::~clNetworkWorkers()
{
    Stop();
}

int clNetworkWorkers::workerCount() const
{
    std::lock_guard<QMutex> lock(m_Mutex);
    return int(m_Workers.size());
}

void clNetworkWorkers::SetProxy(const QString &host, quint16 port, bool ignoreSslErrors)
{
    std::lock_guard<QMutex> lock(m_Mutex);
    m_ProxyHost = host;
    m_ProxyPort = port;
    m_bIgnoreSslErrors = ignoreSslErrors;
}

void clNetworkWorkers::SetCaCertificates(const QList<QSslCertificate> &certificates)
{
    std::lock_guard<QMutex> lock(m_Mutex);
    m_CaCertificates = certificates;
}

clDict clNetworkWorkers::Send(const QString &url, const clDict &params,
                              const moreNetworkParameter &more)
{
    NetworkClient *client = take();
    if (!client)
        return clDict();
    // No lock is held during the send, so other threads can take other workers meanwhile.
    const clDict reply = client->Send(url, params, more);
    giveBack(client);
    return reply;
}

QString clNetworkWorkers::SendTest(const QString &url, int timeoutMs, const QString &proxyHost,
                                   quint16 proxyPort, bool ignoreSslErrors)
{
    NetworkClient *client = take();
    if (!client)
        return QString();
    const QString result = client->SendTest(url, timeoutMs, proxyHost, proxyPort, ignoreSslErrors);
    {
        std::lock_guard<QMutex> lock(m_Mutex);
        // The findings are kept in the pool, and prepare() hands the error flag to every worker
        // taken later.
        m_bSslTestError = client->sslTestError();
        m_SslTestReasons = client->sslTestReasons();
        m_bSslNameMismatch = client->sslTestNameMismatch();
    }
    giveBack(client);
    return result;
}

bool clNetworkWorkers::sslTestError() const
{
    std::lock_guard<QMutex> lock(m_Mutex);
    return m_bSslTestError;
}

bool clNetworkWorkers::sslTestNameMismatch() const
{
    std::lock_guard<QMutex> lock(m_Mutex);
    return m_bSslNameMismatch;
}

QString clNetworkWorkers::sslTestReasons() const
{
    std::lock_guard<QMutex> lock(m_Mutex);
    return m_SslTestReasons;
}

// A worker keeps serving until the last request that holds it has its reply.
void clNetworkWorkers::Stop()
{
    std::vector<NetworkClient *> clients;
    {
        std::lock_guard<QMutex> lock(m_Mutex);
        m_bStopped = true;
        for (const Worker &worker : m_Workers)
            clients.push_back(worker.client.get());
        m_WorkerFree.wakeAll();
    }
    // The clients are stopped after the lock is released, so a request ending meanwhile can still
    // give its worker back.
    for (NetworkClient *client : clients)
        client->Stop();
}

// At the limit, a thread that already holds a worker waits in a nested event
// loop of its own; waiting there for its own worker would never end, so its
// request fails at once.
NetworkClient *clNetworkWorkers::take()
{
    // Made at the first wait, kept for all of them.
    std::optional<clWaitGuard> guard;
    for (;;) {
        bool nestedAtLimit = false;
        if (NetworkClient *client = tryTake(nestedAtLimit)) {
            prepare(client);
            return client;
        }
        if (nestedAtLimit) {
            moCommon::instance()->writeLog(
                QStringLiteral("network workers: all busy, request nested in a waiting one refused"));
            return nullptr;
        }
        {
            std::lock_guard<QMutex> lock(m_Mutex);
            // A stopped pool ends the wait with null, and the caller returns an empty reply.
            if (m_bStopped)
                return nullptr;
        }
        if (inGuiThread()) {
            if (!guard)
                guard.emplace(clServerWaitText::general());
            waitWithEvents(idleWorkerPollMs);
        } else {
            waitForFreeWorker();
        }
    }
}

NetworkClient *clNetworkWorkers::tryTake(bool &nestedAtLimit)
{
    const Qt::HANDLE thread = QThread::currentThreadId();
    std::lock_guard<QMutex> lock(m_Mutex);
    if (m_bStopped)
        return nullptr;
    bool holdsOne = false;
    // The first idle worker wins. holdsOne records whether this thread already holds a busy one.
    // For example, with 8 workers busy and the GUI thread holding worker 3 while waiting in an
    // event loop, a request nested in that loop gets nestedAtLimit true and is refused.
    for (Worker &worker : m_Workers) {
        if (!worker.holder) {
            worker.holder = thread;
            return worker.client.get();
        }
        holdsOne = holdsOne || worker.holder == thread;
    }
    if (int(m_Workers.size()) >= maxWorkers) {
        nestedAtLimit = holdsOne;
        return nullptr;
    }
    // The new worker is created under the lock and is already held by this thread, so no other
    // thread can take it first.
    m_Workers.push_back(Worker{std::make_unique<NetworkClient>(m_Version, m_SystemInfo), thread});
    moCommon::instance()->writeLog(QStringLiteral("network worker %1 started").arg(m_Workers.size()));
    return m_Workers.back().client.get();
}

void clNetworkWorkers::prepare(NetworkClient *client)
{
    std::lock_guard<QMutex> lock(m_Mutex);
    // The settings are copied at each take, so a SetProxy call reaches only workers taken after
    // it.
    client->SetProxy(m_ProxyHost, m_ProxyPort, m_bIgnoreSslErrors);
    client->SetCaCertificates(m_CaCertificates);
    client->setSslTestError(m_bSslTestError);
}

void clNetworkWorkers::giveBack(NetworkClient *client)
{
    std::lock_guard<QMutex> lock(m_Mutex);
    for (Worker &worker : m_Workers) {
        if (worker.client.get() == client)
            worker.holder = nullptr;
    }
    // All waiters are woken because any of them may take the freed worker. The rest find none and
    // wait again.
    m_WorkerFree.wakeAll();
}

// Sleeps until a worker comes free. The check under the lock keeps a worker
// given back since the last try from being missed.
void clNetworkWorkers::waitForFreeWorker()
{
    std::unique_lock<QMutex> lock(m_Mutex);
    const bool anyFree = std::any_of(m_Workers.cbegin(), m_Workers.cend(),
                                     [](const Worker &worker) { return !worker.holder; });
    if (!m_bStopped && !anyFree)
        m_WorkerFree.wait(lock.mutex());
}
