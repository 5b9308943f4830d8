/*
 * Sends requests to the booking server. The constructor picks the host and base path and creates
 * the worker pool. Each SendRequest first reapplies proxy and certificate settings from the local
 * database, attaches the current session, and sends up to maxSends times. A reply of "invalid
 * session" triggers a station login and a resend with the new session, and an empty reply is
 * resent. After sending, retries are reported, a refused certificate is noted and a "filename"
 * gets a native path. The session is guarded by m_StateMutex, and the certificate file path by
 * m_CaMutex.
 */
#include "clRemoteDB.h"

#include "clNetworkWorkers.h"
#include "clDB.h"
#include "clRequestKey.h"
#include "clUserIdentity.h"
#include "moCommon.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSslCertificate>
#include <QTemporaryFile>
#include <QThread>

#include <mutex>

namespace {
// The long time-out is used by default, and the short one when shortTimeout is set.
const int ordinaryTimeoutMs = int(30.0 * 1000);
const int shortTimeoutMs = int(20.0 * 1000);
}

clRemoteDB::clRemoteDB(bool testSystem)
    : m_DbVersion(QStringLiteral("0-1"))
    , m_pCommon(moCommon::instance())
    , m_pWorkers(new clNetworkWorkers(m_pCommon->displayVersion(), m_pCommon->systemInfo()))
{
    SetServer(testSystem);
    m_OfflineLogId = -1000;
}

// The workers are stopped and waited for, so that no thread outlives its object.
clRemoteDB::~clRemoteDB()
{
    m_pWorkers->Stop();
}

void clRemoteDB::SetServer(bool testSystem)
{
    m_Host = testSystem ? m_pCommon->testHost() : m_pCommon->productionHost();
    m_BasePath = m_Host + QStringLiteral("/v2019/");
    // Only the test system gets a marker, "@" followed by its host; production clears it.
    m_pCommon->setTestSystemMarker(testSystem ? QStringLiteral("@") + m_Host : QString());
}

QString clRemoteDB::session() const
{
    std::lock_guard<QMutex> lock(m_StateMutex);
    return m_Session;
}

void clRemoteDB::setSession(const QString &session)
{
    std::lock_guard<QMutex> lock(m_StateMutex);
    m_Session = session;
}

// Proxy, SSL flag and the extra certificate authorities of the settings go
// out with every request, so a changed setting applies to the next one.
void clRemoteDB::applyConnectionSettings()
{
    clDB *db = clDB::instance();
    if (!db)
        return;
    const QString proxy = db->GetProxyServer();
    // With no proxy host the port is sent as 0, whatever the settings hold.
    m_pWorkers->SetProxy(proxy, proxy.isEmpty() ? 0 : quint16(db->GetProxyPort().toInt()),
                         db->GetIgnoreSslErrors());

    QString caFile;
    if (db->settings())
        caFile = db->settings()->value(QStringLiteral("Network/CaCertificates")).toString();
    // A relative path is taken from the local folder, so "ca.pem" becomes that folder's ca.pem.
    if (!caFile.isEmpty() && QFileInfo(caFile).isRelative())
        caFile = QDir(db->m_LocalFolder).filePath(caFile);
    std::lock_guard<QMutex> lock(m_CaMutex);
    // The file is read again only when its path differs from the one last handed to the workers.
    if (caFile == m_CaFile)
        return;
    m_CaFile = caFile;
    const QList<QSslCertificate> certificates =
        caFile.isEmpty() ? QList<QSslCertificate>() : QSslCertificate::fromPath(caFile);
    // A named file without certificates is logged, and the empty list still replaces the
    // certificates handed over before.
    if (!caFile.isEmpty() && certificates.isEmpty())
        m_pCommon->writeLog(QStringLiteral("Network/CaCertificates: no certificate in ") + caFile);
    m_pWorkers->SetCaCertificates(certificates);
}

clDict clRemoteDB::SendRequest(const QString &endpoint, const clDict &params, bool withoutUser,
                               bool download, const QString &fileName, bool shortTimeout)
{
    return SendRequest(endpoint, params, RequestOptions(withoutUser, download, fileName, shortTimeout));
}

moreNetworkParameter clRemoteDB::RequestOptions(bool withoutUser, bool download,
                                                const QString &fileName, bool shortTimeout) const
{
    moreNetworkParameter more;
    more.download = download;
    // A file name always implies a download.
    if (!fileName.isEmpty()) {
        more.toFile = true;
        more.fileName = fileName;
        more.download = true;
    }
    if (const clUserIdentity *user = clUserIdentity::current()) {
        const clUserIdentity::Sender sender = user->requestSender();
        // Without a user the id goes out as -1, but the password hash is still set.
        more.userId = withoutUser ? -1 : sender.userId;
        more.pwdCrypt = sender.pwdCrypt;
    }
    if (clDB *db = clDB::instance())
        more.stationName = db->GetValue(QStringLiteral("station_name"));
    more.timeoutMs = shortTimeout ? shortTimeoutMs : ordinaryTimeoutMs;
    return more;
}

clDict clRemoteDB::SendRequest(const QString &endpoint, const clDict &params,
                               moreNetworkParameter more)
{
    applyConnectionSettings();
    more.session = session();
    const QString url = QStringLiteral("https://") + m_BasePath + endpoint;
    clDict reply;
    // Take maxSends 4 as an example. Empty replies on sends 1 to 3 and an answer on send 4 return
    // that answer. Four empty replies return an empty map. "invalid session" on the fourth send
    // logs in again and returns the cleared, empty reply.
    for (int sends = 1; sends <= maxSends; ++sends) {
        reply = m_pWorkers->Send(url, params, more);
        const bool invalidSession = reply.contains(QStringLiteral("res"))
                                    && reply.value(QStringLiteral("res")).toString()
                                           == QLatin1String("invalid session");
        // While quitting, "invalid session" is not retried and falls through as a non-empty reply.
        if (invalidSession && !m_pCommon->quitting()) {
            if (clDB *db = clDB::instance())
                db->StationLogin();
            // A send-once request gets the login but is not resent, and its caller sees "invalid
            // session".
            if (more.sendOnce)
                break;
            reply.clear();
            more.session = session();
            continue;
        }
        // A send-once request also stops after an empty reply, so an unknown outcome is never sent
        // twice.
        if (!reply.isEmpty() || more.sendOnce)
            break;
    }

    reportRetries(endpoint, reply);
    noteRefusedCertificate(reply);
    if (reply.contains(QStringLiteral("filename")))
        reply.insert(QStringLiteral("FileNativePath"),
                     QDir::toNativeSeparators(
                         QDir::cleanPath(reply.value(QStringLiteral("filename")).toString())));
    return reply;
}

// The caller tells the user when the reply is lost; the key lets the server
// recognise the change should it ever arrive a second time.
clDict clRemoteDB::SendOnce(const QString &endpoint, const clDict &params)
{
    moreNetworkParameter more = RequestOptions();
    more.sendOnce = true;
    // The key goes into a copy, so the caller's params stay unchanged.
    clDict fields = params;
    fields.insert(clRequestKey::field(), clRequestKey::create());
    return SendRequest(endpoint, fields, more);
}

// The report endpoint itself is left out, so a report never causes another.
void clRemoteDB::reportRetries(const QString &endpoint, const clDict &reply)
{
    // A missing count reads as 0 and is not reported.
    const int retries = reply.value(QStringLiteral("RetryCount")).toInt();
    if (!reply.contains(QStringLiteral("RetryInformation")) || retries <= 0
        || endpoint == QLatin1String("logerror.php"))
        return;
    if (clDB *db = clDB::instance())
        db->LogError(QStringLiteral("retry"), retries,
                     reply.value(QStringLiteral("RetryInformation")).toString());
}

bool clRemoteDB::inOwnThread() const
{
    // This compares against the thread the object belongs to, not the GUI thread as such.
    return QThread::currentThread() == thread();
}
