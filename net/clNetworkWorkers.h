#pragma once

#include "clDict.h"
#include "moreNetworkParameter.h"

#include <QList>
#include <QMutex>
#include <QSslCertificate>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <memory>
#include <vector>

class NetworkClient;

// The network workers of the request path. A request takes an idle worker;
// when every worker is busy another one is started, so that a request the
// user started never queues behind the update pass's retries on a server
// that does not answer, and a request made while the GUI thread waits for
// another one is served too. Each request therefore waits at most for its
// own attempts.
class clNetworkWorkers
{
public:
    clNetworkWorkers(const QString &version, const QString &systemInfo);
    ~clNetworkWorkers();

    // Beyond this many requests at once a request waits for an idle worker.
    static constexpr int maxWorkers = 8;

    clDict Send(const QString &url, const clDict &params, const moreNetworkParameter &more);

    // Connection settings, handed to the worker of each following request.
    void SetProxy(const QString &host, quint16 port, bool ignoreSslErrors);
    void SetCaCertificates(const QList<QSslCertificate> &certificates);

    // The connection test; what it learns about the server's certificate
    // holds for every worker.
    QString SendTest(const QString &url, int timeoutMs, const QString &proxyHost, quint16 proxyPort,
                     bool ignoreSslErrors);

    // What the last connection test found wrong with the certificate.
    bool sslTestError() const;
    QString sslTestReasons() const;
    bool sslTestNameMismatch() const;

    // Ends every worker; requests after it get an empty map.
    void Stop();

    int workerCount() const;

private:
    struct Worker
    {
        std::unique_ptr<NetworkClient> client;
        // The thread whose request it serves; null while idle.
        Qt::HANDLE holder = nullptr;
    };

    NetworkClient *take();
    NetworkClient *tryTake(bool &nestedAtLimit);
    void giveBack(NetworkClient *client);
    void prepare(NetworkClient *client);
    void waitForFreeWorker();

    const QString m_Version;
    const QString m_SystemInfo;
    mutable QMutex m_Mutex;
    // Woken when a worker is given back or the pool stops.
    QWaitCondition m_WorkerFree;
    std::vector<Worker> m_Workers;
    bool m_bStopped = false;
    QString m_ProxyHost;
    quint16 m_ProxyPort = 0;
    bool m_bIgnoreSslErrors = false;
    bool m_bSslTestError = false;
    QString m_SslTestReasons;
    bool m_bSslNameMismatch = false;
    QList<QSslCertificate> m_CaCertificates;
};
