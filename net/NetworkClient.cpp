#include "NetworkClient.h"

#include "clDB.h"
#include "clOneShotBody.h"
#include "clServerFormat.h"
#include "clServerWaitText.h"
#include "clWaitGuard.h"
#include "moCommon.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <mutex>
#include <utility>

namespace {
// Numbered names tried for a locked download target before giving up.
const int maxNumberedTargets = 1000;

QString currentThreadText()
{
    return QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

// Runs the loop until the reply has finished or, with a time-out, the
// timer has run out (the timer is then no longer active).
void runUntilFinished(QNetworkReply *reply, QEventLoop &loop, QTimer &timer, int timeoutMs)
{
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (timeoutMs > 0) {
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(timeoutMs);
    }
    loop.exec();
}

// Qt reports a cut connection, a time-out (aborted) and an HTTP error status
// as errors of the reply; statuses it passes are checked here.
bool transferFailed(const QNetworkReply *reply)
{
    if (!reply || reply->error() != QNetworkReply::NoError)
        return true;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && (status.toInt() < 200 || status.toInt() > 299);
}

// Takes the mutex by trying every 10 ms; the GUI thread keeps its events
// running between the tries.
void lockPolling(QMutex &mutex)
{
    if (mutex.try_lock())
        return;
    const bool gui = inGuiThread();
    const clWaitGuard guard(clServerWaitText::general());
    while (!mutex.try_lock()) {
        if (gui)
            waitWithEvents(10);
        else
            QThread::msleep(10);
    }
}
}

NetworkClient::NetworkClient(const QString &version, const QString &systemInfo)
    : m_Version(version)
    , m_SystemInfo(systemInfo)
    , m_pCommon(moCommon::instance())
{
    // One lasting connection to ourselves: a connection to each wait's own
    // event loop would be torn down while the worker may still be emitting.
    connect(this, &NetworkClient::signalReplyReady, this, &NetworkClient::endWait,
            Qt::QueuedConnection);
    // Only the GUI thread waits in an event loop, and a worker made by another
    // thread serves it too: the end of the wait goes to the GUI thread.
    if (const QCoreApplication *application = QCoreApplication::instance())
        moveToThread(application->thread());
    start(QThread::InheritPriority);
}

NetworkClient::~NetworkClient()
{
    Stop();
    wait();
}

QNetworkProxy NetworkClient::proxyFor(const QString &host, quint16 port)
{
    if (host.isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return QNetworkProxy(QNetworkProxy::HttpProxy, host, port, QString(), QString());
}

void NetworkClient::SetProxy(const QString &host, quint16 port, bool ignoreSslErrors)
{
    std::lock_guard<QMutex> lock(m_SettingsMutex);
    m_Proxy = proxyFor(host, port);
    m_bIgnoreSslErrors = ignoreSslErrors;
}

void NetworkClient::SetCaCertificates(const QList<QSslCertificate> &certificates)
{
    std::lock_guard<QMutex> lock(m_SettingsMutex);
    m_CaCertificates = certificates;
}

clDict NetworkClient::Send(const QString &url, const clDict &params,
                           const moreNetworkParameter &more)
{
    const QString thread = currentThreadText();
    m_pCommon->writeLog(QStringLiteral("w NetworkClient::Send Thread: ") + thread
                        + QLatin1Char(' ') + url);
    clDict result;
    try {
        // A request made from inside the event loop in which this thread
        // already waits for its own request could never get the mutex.
        if (m_Holder == QThread::currentThreadId()) {
            m_pCommon->writeLog(
                QStringLiteral("NetworkClient::Send refused, nested in a waiting request: ") + url);
            return result;
        }
        lockPolling(m_Mutex);
        std::unique_lock<QMutex> hold(m_Mutex, std::adopt_lock);
        m_Holder = QThread::currentThreadId();
        m_pCommon->writeLog(QStringLiteral("r NetworkClient::Send Thread: ") + thread);
        // After Stop nobody serves the request; waiting would never end.
        if (m_bStop) {
            m_Holder = nullptr;
            return result;
        }
        m_Url = url;
        m_Params = params;
        m_More = more;
        {
            std::lock_guard<QMutex> lock(m_SettingsMutex);
            m_RequestProxy = m_Proxy;
            m_RequestCaCertificates = m_CaCertificates;
        }
        waitForReply();
        result = m_Reply;
        if (result.value(QStringLiteral("RetryCount")).toInt() > 0)
            m_pCommon->writeLog(QStringLiteral("retry result=")
                                + result.value(QStringLiteral("RetryInformation")).toString());
        m_Holder = nullptr;
        hold.unlock();
        m_pCommon->writeLog(QStringLiteral("- NetworkClient::Send Thread: ") + thread);
    } catch (...) {
        if (m_Holder == QThread::currentThreadId())
            m_Holder = nullptr;
        m_pCommon->writeLog(QStringLiteral("Exception: NetworkClient::Send Thread: ") + thread);
    }
    return result;
}

// Hands the request over and waits for the worker's reply. The GUI thread
// waits in a local event loop that the worker's signal ends; the user's
// input to the windows that wait is dropped meanwhile. Once the
// application quits, no event loop runs any more: the rest of the wait
// blocks instead of spinning.
void NetworkClient::waitForReply()
{
    if (!inGuiThread()) {
        m_RequestReady.release();
        m_ReplyReady.acquire();
        return;
    }
    const clWaitGuard guard(m_More.toFile ? clServerWaitText::fileDownload() : clServerWaitText::forRequest(m_Url, m_Params),
                            m_More.timeoutMs);
    QEventLoop loop;
    QEventLoop *outerLoop = std::exchange(m_pWaitLoop, &loop);
    m_RequestReady.release();
    while (!m_ReplyReady.tryAcquire()) {
        if (loop.exec() < 0) {
            m_ReplyReady.acquire();
            break;
        }
    }
    m_pWaitLoop = outerLoop;
}

void NetworkClient::endWait()
{
    if (m_pWaitLoop)
        m_pWaitLoop->quit();
}

void NetworkClient::Stop()
{
    m_bStop = true;
    lockPolling(m_Mutex);
    m_Url.clear();
    m_RequestReady.release();
    clWaitGuard::showNow();
    m_Mutex.unlock();
}

void NetworkClient::run()
{
    m_pManager = new QNetworkAccessManager;
    connect(m_pManager, &QNetworkAccessManager::sslErrors, this,
            &NetworkClient::sslErrorHandler, Qt::DirectConnection);
    while (!m_bStop) {
        m_RequestReady.acquire();
        if (!m_Url.isEmpty())
            performRequest();
        // Cleared before the hand-back: the next caller may write it at once.
        m_Url.clear();
        m_pCommon->writeLog(QStringLiteral("m_ReplyReady+1"));
        if (m_ReplyReady.available() == 0)
            m_ReplyReady.release();
        emit signalReplyReady();
    }
    m_bStop = true;
    delete m_pManager;
    m_pManager = nullptr;
    m_pNetReply = nullptr;
}

QByteArray NetworkClient::buildPostData(clDict &params, const moreNetworkParameter &more) const
{
    return clServerFormat::buildPostData(params, more, m_Version, m_SystemInfo);
}

QNetworkRequest NetworkClient::makeRequest(const QString &url,
                                           const QList<QSslCertificate> &caCertificates) const
{
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    if (!caCertificates.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setCaCertificates(ssl.caCertificates() + caCertificates);
        request.setSslConfiguration(ssl);
    }
    return request;
}

void NetworkClient::performRequest()
{
    QTimer timer;
    timer.setSingleShot(true);
    clDict reply;
    clDict outcomes;
    QNetworkRequest request = makeRequest(m_Url, m_RequestCaCertificates);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    m_pManager->setProxy(m_RequestProxy);
    const QByteArray body = buildPostData(m_Params, m_More);
    const int timeoutMs = m_More.timeoutMs;
    m_RequestSslReasons.clear();
    m_bRequestSslNameMismatch = false;

    int attempts = 0;
    bool done = false;
    while (attempts <= 3 && !done && !reply.contains(QStringLiteral("res"))) {
        m_pCommon->writeLogTimed(QStringLiteral("Send1: ") + m_Url);
        QEventLoop loop;
        if (m_More.toFile)
            m_pFile = openTargetFile();
        if (m_pNetReply)
            m_pNetReply->deleteLater();
        m_pNetReply = post(request, body);
        if (m_bSslTestError && m_bIgnoreSslErrors)
            m_pNetReply->ignoreSslErrors();
        if (m_More.progressReceiver)
            connect(m_pNetReply, SIGNAL(downloadProgress(qint64,qint64)),
                    m_More.progressReceiver, SLOT(downloadProgress(qint64,qint64)));
        connect(m_pNetReply, &QNetworkReply::readyRead, this, &NetworkClient::downloadReadyRead,
                Qt::DirectConnection);
        runUntilFinished(m_pNetReply, loop, timer, timeoutMs);
        done = true;

        QByteArray bytes;
        QString outcome;
        if (timeoutMs != 0 && !timer.isActive()) {
            disconnect(m_pNetReply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            m_pNetReply->abort();
            outcome = clServerFormat::timeoutText(timeoutMs);
            attempts += 3;
        } else {
            timer.stop();
            bool networkFailure = false;
            bool closedByServer = false;
            outcome = attemptOutcome(bytes, networkFailure, closedByServer);
            if (closedByServer && !m_More.sendOnce)
                done = false;
            else if (networkFailure)
                attempts += 3;
        }
        if (m_pFile) {
            m_pFile->write(bytes);
            m_pFile->close();
        }
        m_pCommon->writeLogTimed(QStringLiteral("Send2"));
        const bool fromBytes = readAsBytes(outcome);
        fillReply(reply, outcome, bytes);
        m_pCommon->writeLogTimed(QStringLiteral("Send3"));
        // Only an attempt followed by another is told: one with a "res" ends
        // the attempts. Kept as bytes, its text is made only should it be
        // told; a reply with a "res" may have taken its bytes.
        if (!reply.contains(QStringLiteral("res")))
            outcomes.insert(QString::number(attempts),
                            fromBytes ? QVariant(clServerFormat::bodyBytes(bytes)) : QVariant(outcome));
        attempts += 1;
    }

    m_RetryCount = attempts - 1;
    outcomes.remove(QString::number(m_RetryCount));
    if (!outcomes.isEmpty()) {
        QString information = m_Url;
        for (const QVariant &outcome : qAsConst(outcomes))
            information += QLatin1Char('|') + outcome.toString();
        reply.insert(QStringLiteral("RetryInformation"), information);
    }
    reply.insert(QStringLiteral("RetryCount"), QString::number(m_RetryCount));
    // A refused certificate is told as such, not as a lost connection.
    if (!m_RequestSslReasons.isEmpty() && !m_bIgnoreSslErrors && !reply.contains(QStringLiteral("res"))) {
        m_RequestSslReasons.removeDuplicates();
        reply.insert(certificateRefusedField(), m_RequestSslReasons.join(QLatin1Char(' ')));
        reply.insert(certificateNameMismatchField(), m_bRequestSslNameMismatch);
    }
    m_Reply = reply;
}

// Qt's HTTP layer posts a request again by itself when its connection
// closes after the server read it and before the answer began: on a kept
// connection the server may have closed meanwhile. A send-once request goes
// out on a connection of its own, so that such a close means the server had
// it, and with a body that cannot be read twice, so that Qt fails the
// request instead of posting it again.
QNetworkReply *NetworkClient::post(QNetworkRequest request, const QByteArray &body)
{
    if (!m_More.sendOnce)
        return m_pManager->post(request, body);
    m_pManager->clearConnectionCache();
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    auto *once = new clOneShotBody(body);
    QNetworkReply *reply = m_pManager->post(request, once);
    once->setParent(reply);
    return reply;
}

// The text of one finished attempt. An HTTP status is read first: Qt reports
// an error status as a network error, but the server did answer.
QString NetworkClient::attemptOutcome(QByteArray &bytes, bool &networkFailure,
                                      bool &closedByServer)
{
    const QVariant status = m_pNetReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        return QStringLiteral("Error: unexpected return code=") + QString::number(status.toInt());
    const QNetworkReply::NetworkError code = m_pNetReply->error();
    if (code != QNetworkReply::NoError) {
        // A send-once body refuses the rewind Qt asks for after the server
        // closed the connection: that close is what happened.
        closedByServer = code == QNetworkReply::RemoteHostClosedError
                         || (code == QNetworkReply::ContentReSendError && m_More.sendOnce);
        networkFailure = !closedByServer;
        return QStringLiteral("Error: NetworkReply=") + m_pNetReply->errorString()
               + QLatin1Char(':') + QString::number(int(code));
    }
    bytes = m_pNetReply->readAll();
    // Values kept as UTF-8 are read from the bytes; no text of them is made.
    return m_More.utf8Values && !m_More.download ? QString() : clServerFormat::decodeBody(bytes);
}

// An answered attempt whose values stay UTF-8 has no text outcome; every
// other attempt's outcome is the reply's text or what went wrong.
bool NetworkClient::readAsBytes(const QString &outcome) const
{
    return m_More.utf8Values && !m_More.download && outcome.isNull();
}

void NetworkClient::fillReply(clDict &reply, const QString &outcome, QByteArray &bytes)
{
    if (!m_More.download) {
        const bool fromBytes = readAsBytes(outcome);
        const bool startsWithRecord = fromBytes ? bytes.startsWith(char(clServerFormat::recordSeparator.unicode()))
                                                : outcome.startsWith(clServerFormat::recordSeparator);
        // A dump chunk's script is not copied out of its reply. The log
        // below needs the bytes that taking would empty.
        if (!fromBytes)
            reply = clServerFormat::parseRecordReply(outcome);
        else if (m_pCommon->isDebug())
            reply = clServerFormat::parseRecordBytes(bytes);
        else
            reply = clServerFormat::takeRecordBytes(bytes);
        const bool plainOk = startsWithRecord
                             && reply.value(QStringLiteral("res")).toString() == QLatin1String("ok");
        if (m_pCommon->isDebug() && !plainOk)
            m_pCommon->writeLog(QStringLiteral("Remote DB\n") + (fromBytes ? clServerFormat::decodeBody(bytes) : outcome));
        return;
    }
    if (m_pFile) {
        const QString path = QFileInfo(m_pFile->fileName()).absoluteFilePath();
        delete m_pFile;
        m_pFile = nullptr;
        reply.clear();
        // A failed or cut transfer is no file: the caller would take an empty
        // or partial one for the document.
        if (transferFailed(m_pNetReply)) {
            QFile::remove(path);
            reply.insert(QStringLiteral("res"), QStringLiteral("error"));
            reply.insert(QStringLiteral("error"), outcome);
            return;
        }
        reply.insert(QStringLiteral("res"), QStringLiteral("ok"));
        reply.insert(QStringLiteral("filename"), path);
        return;
    }
    reply = clServerFormat::parseDocumentReply(outcome);
}

QFile *NetworkClient::openTargetFile() const
{
    QString name = m_More.fileName;
    if (name.isEmpty())
        name = QFileInfo(QUrl(m_Url, QUrl::TolerantMode).path()).fileName();
    const clDB *db = clDB::instance();
    const QString folder = db ? db->m_LocalFolder : QString();
    const QString path = (folder.isEmpty() ? QStringLiteral(".") : folder) + QLatin1Char('/') + name;
    const QString suffix = QFileInfo(path).completeSuffix();
    const QString stem = path.left(path.size() - suffix.size());

    auto *file = new QFile(path);
    for (int n = 0; !file->open(QIODevice::WriteOnly); ++n) {
        if (n == maxNumberedTargets) {
            m_pCommon->writeLog(QStringLiteral("download target not writable: ") + path);
            delete file;
            return nullptr;
        }
        file->setFileName(stem + QString::number(n) + QLatin1Char('.') + suffix);
    }
    return file;
}

QString NetworkClient::SendTest(const QString &url, int timeoutMs, const QString &proxyHost,
                                quint16 proxyPort, bool ignoreSslErrors)
{
    QTimer timer;
    timer.setSingleShot(true);
    QList<QSslCertificate> caCertificates;
    {
        std::lock_guard<QMutex> lock(m_SettingsMutex);
        caCertificates = m_CaCertificates;
    }
    const QNetworkRequest request = makeRequest(url, caCertificates);
    const clWaitGuard guard(clServerWaitText::connectionTest(), timeoutMs);
    QEventLoop loop;
    QNetworkAccessManager manager;
    manager.setProxy(proxyFor(proxyHost, proxyPort));

    QNetworkReply *reply = manager.get(request);
    m_bSslTestError = false;
    m_bIgnoreSslErrors = ignoreSslErrors;
    {
        std::lock_guard<QMutex> lock(m_SettingsMutex);
        m_SslTestReasons.clear();
        m_bSslNameMismatch = false;
    }
    connect(reply, &QNetworkReply::sslErrors, this, &NetworkClient::sslErrorHandlerTest,
            Qt::DirectConnection);
    runUntilFinished(reply, loop, timer, timeoutMs);

    QString result;
    if (timer.isActive() || timeoutMs == 0) {
        timer.stop();
        result = QStringLiteral("noError");
        if (reply->error() > 0)
            result = QStringLiteral("Error: NetworkReply=") + reply->errorString()
                     + QLatin1Char(':') + QString::number(int(reply->error()));
    }
    m_pCommon->writeLogTimed(QStringLiteral("SendTest: ") + result);
    return result;
}

void NetworkClient::sslErrorHandler(QNetworkReply *reply, const QList<QSslError> &errList)
{
    Q_UNUSED(reply)
    for (const QSslError &error : errList) {
        m_RequestSslReasons << error.errorString();
        m_bRequestSslNameMismatch = m_bRequestSslNameMismatch || error.error() == QSslError::HostNameMismatch;
    }
}

void NetworkClient::downloadReadyRead()
{
}

void NetworkClient::sslErrorHandlerTest(const QList<QSslError> &errList)
{
    QString text = QStringLiteral("SslErrorHandler:");
    QStringList reasons;
    bool nameMismatch = false;
    for (const QSslError &error : errList) {
        nameMismatch = nameMismatch || error.error() == QSslError::HostNameMismatch;
        text += QStringLiteral("sslError: ") + error.errorString() + QLatin1Char(':');
        reasons << error.errorString();
    }
    text += m_bIgnoreSslErrors ? QStringLiteral(" -> ignored by the setting ignoreSslErrors")
                               : QStringLiteral(" -> server not trusted, its requests fail");
    if (clDB *db = clDB::instance())
        db->LogError(QStringLiteral("SSLTestError"), 1, text);
    {
        std::lock_guard<QMutex> lock(m_SettingsMutex);
        m_SslTestReasons = reasons.join(QLatin1Char(' '));
        m_bSslNameMismatch = nameMismatch;
    }
    m_bSslTestError = true;
}

bool NetworkClient::sslTestNameMismatch() const
{
    std::lock_guard<QMutex> lock(m_SettingsMutex);
    return m_bSslNameMismatch;
}

QString NetworkClient::sslTestReasons() const
{
    std::lock_guard<QMutex> lock(m_SettingsMutex);
    return m_SslTestReasons;
}
