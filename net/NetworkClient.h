#pragma once

#include "clDict.h"
#include "moreNetworkParameter.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QNetworkProxy>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

class QEventLoop;
class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class moCommon;

// The one place where the client talks HTTP to the booking server: a thread
// of its own that owns the network access manager. Any thread hands it one
// request at a time through Send and gets the reply map back.
class NetworkClient : public QThread
{
    Q_OBJECT

public:
    NetworkClient(const QString &version, const QString &systemInfo);
    ~NetworkClient() override;

    // Performs one request; blocks its caller (the GUI thread in a local
    // event loop) until the reply map is there.
    clDict Send(const QString &url, const clDict &params, const moreNetworkParameter &more);

    // The proxy and the SSL flag go out with the next request; the worker
    // applies them to its own manager.
    void SetProxy(const QString &host, quint16 port, bool ignoreSslErrors);

    // Extra certificate authorities trusted beside the system's, for a server
    // with a certificate of its own. They go out with the next request.
    void SetCaCertificates(const QList<QSslCertificate> &certificates);

    // Connection test past the worker: "noError", an error text, or the empty
    // text when the time-out ran out.
    QString SendTest(const QString &url, int timeoutMs, const QString &proxyHost,
                     quint16 proxyPort, bool ignoreSslErrors);

    void Stop();

    int retryCount() const { return m_RetryCount; }
    bool sslTestError() const { return m_bSslTestError; }
    // What the last connection test found wrong with the certificate.
    QString sslTestReasons() const;
    // The certificate is good but made out for another host name.
    bool sslTestNameMismatch() const;
    // What a connection test on another worker learned about the server.
    void setSslTestError(bool on) { m_bSslTestError = on; }

    static QNetworkProxy proxyFor(const QString &host, quint16 port);

    // Reply fields of a request that failed because the server's certificate
    // was refused: what was wrong with it, and whether it names another host.
    static QString certificateRefusedField() { return QStringLiteral("CertificateRefused"); }
    static QString certificateNameMismatchField() { return QStringLiteral("CertificateNameMismatch"); }

signals:
    // Emitted by the worker after it released a reply; wakes a caller that
    // waits in an event loop.
    void signalReplyReady();

protected:
    void run() override;

private slots:
    void sslErrorHandler(QNetworkReply *reply, const QList<QSslError> &errList);
    void downloadReadyRead();
    void sslErrorHandlerTest(const QList<QSslError> &errList);
    void endWait();

private:
    void performRequest();
    QByteArray buildPostData(clDict &params, const moreNetworkParameter &more) const;
    QFile *openTargetFile() const;
    QNetworkRequest makeRequest(const QString &url, const QList<QSslCertificate> &caCertificates) const;
    QNetworkReply *post(QNetworkRequest request, const QByteArray &body);
    QString attemptOutcome(QByteArray &bytes, bool &networkFailure, bool &closedByServer);
    bool readAsBytes(const QString &outcome) const;
    void fillReply(clDict &reply, const QString &outcome, QByteArray &bytes);
    void waitForReply();

    std::atomic<int> m_RetryCount{0};
    const QString m_Version;
    const QString m_SystemInfo;
    std::atomic<bool> m_bIgnoreSslErrors{false};
    std::atomic<bool> m_bSslTestError{false};
    std::atomic<bool> m_bStop{false};
    QMutex m_Mutex;
    // The thread that holds m_Mutex for its request, null while none does.
    std::atomic<Qt::HANDLE> m_Holder{nullptr};
    QSemaphore m_ReplyReady;
    QSemaphore m_RequestReady;
    // The GUI thread's wait for the current reply, null while none waits.
    QEventLoop *m_pWaitLoop = nullptr;
    moCommon *m_pCommon;
    clDict m_Reply;
    QString m_Url;
    clDict m_Params;
    QNetworkReply *m_pNetReply = nullptr;
    QFile *m_pFile = nullptr;
    moreNetworkParameter m_More;
    QNetworkAccessManager *m_pManager = nullptr;

    // Connection settings: written by any thread under m_SettingsMutex,
    // copied into the request under m_Mutex, used by the worker only.
    mutable QMutex m_SettingsMutex;
    QNetworkProxy m_Proxy{QNetworkProxy::NoProxy};
    QList<QSslCertificate> m_CaCertificates;
    QNetworkProxy m_RequestProxy{QNetworkProxy::NoProxy};
    QList<QSslCertificate> m_RequestCaCertificates;
    QString m_SslTestReasons;
    bool m_bSslNameMismatch = false;
    // What the worker's current request found wrong with the certificate.
    QStringList m_RequestSslReasons;
    bool m_bRequestSslNameMismatch = false;
};
