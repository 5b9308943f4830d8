/*
 * Logs the station in and out of the server and tells the user when the server's certificate was
 * refused. Login sends login.php through SendRequest and turns the reply into a result code;
 * Logout drops the page file and sends logout.php only while online. TestConnection and
 * reportCertificateProblem both call certificateRefused, which sends a test request for
 * hostellist.php through the workers and reads their SSL result. The refusal text and the details
 * of a refused certificate sit behind m_StateMutex, so other threads can set and read them.
 */
#include "clRemoteDB.h"

#include "NetworkClient.h"
#include "clNetworkWorkers.h"
#include "clDB.h"
#include "clMsgBox.h"
#include "moCommon.h"

#include <QDir>
#include <QSettings>
#include <QUrl>

#include <mutex>

// Result codes: 1 means logged in, with the session set. 0 comes for an empty name or password, a
// reply of "Invalid", an empty reply, or a reply holding only rawData. 2 comes when the host was
// not found, or when the link was online or this is the first login. -2 covers every other reply.
int clRemoteDB::Login(const QString &loginName, const QString &stationName,
                      const QString &version, const QString &passwort)
{
    // Cleared first, so loginRefusal tells only this attempt's result; the early return for empty
    // input leaves it empty.
    setLoginRefusal(QString());
    if (loginName.isEmpty() || passwort.isEmpty())
        return 0;
    // Cleared before the request, so a failed login leaves no session set.
    setSession(QString());
    const clDict params{{QStringLiteral("login_name"), loginName},
                        {QStringLiteral("station_name"), stationName},
                        {QStringLiteral("version"), version},
                        {QStringLiteral("passwort"), passwort}};
    const clDict reply =
        SendRequest(QStringLiteral("login.php"), params, false, false, QString(), true);
    // A missing res is logged as "[not set]", which tells it apart from an empty value.
    const QString res = reply.contains(QStringLiteral("res"))
                            ? reply.value(QStringLiteral("res")).toString()
                            : QStringLiteral("[not set]");
    m_pCommon->writeLog(QStringLiteral("login.php: res=") + res + QLatin1Char('\n'));

    if (res == QLatin1String("ok")) {
        setSession(reply.value(QStringLiteral("session_id")).toString());
        // True only when the field is exactly "1"; a missing field gives false.
        m_bHoldsChangedSaves = reply.value(QStringLiteral("crosschange_hold")).toString() == QLatin1String("1");
        return 1;
    }
    if (res == QLatin1String("Invalid")) {
        const QString reason = reply.value(QStringLiteral("error")).toString().trimmed();
        // When the server gives no reason, the translated text takes its place.
        setLoginRefusal(reason.isEmpty() ? tr("HostelLoginWrong") : reason);
        return 0;
    }
    // The network layer names the host without the port in its message.
    const QString unknownHost = QStringLiteral("Error: NetworkReply=Host ")
                                + QUrl(QStringLiteral("https://") + m_Host).host()
                                + QStringLiteral(" not found:3");
    // The whole rawData text is compared. For example, m_Host "srv:8443" gives QUrl host "srv" and
    // the text "Error: NetworkReply=Host srv not found:3".
    if (reply.contains(QStringLiteral("rawData"))
        && reply.value(QStringLiteral("rawData")).toString() == unknownHost)
        return 2;
    // Whatever failed, a link that was online before or a first login gets 2.
    if (m_bOnline || m_bFirstLogin)
        return 2;
    if (reply.isEmpty())
        return 0;
    // A reply with other fields but no "ok" or "Invalid" falls through to -2.
    if (reply.size() == 1 && reply.contains(QStringLiteral("rawData")))
        return 0;
    return -2;
}

QString clRemoteDB::loginRefusal() const
{
    std::lock_guard<QMutex> lock(m_StateMutex);
    return m_LoginRefusal;
}

void clRemoteDB::setLoginRefusal(const QString &reason)
{
    std::lock_guard<QMutex> lock(m_StateMutex);
    m_LoginRefusal = reason;
}

// The session ends with the logout; the data layer's end would otherwise
// log out a second time.
void clRemoteDB::Logout()
{
    dropPageFile();
    if (!m_bOnline)
        return;
    // The session is cleared only after the logout request, so that request still carries it.
    SendRequest(QStringLiteral("logout.php"), clDict());
    m_bOnline = false;
    setSession(QString());
}

QString clRemoteDB::TestConnection()
{
    QString result;
    // The result text is returned whether or not the warning was shown.
    if (certificateRefused(result))
        reportUntrustedServer();
    return result;
}

bool clRemoteDB::certificateRefused(QString &result)
{
    applyConnectionSettings();
    clDB *db = clDB::instance();
    const QString proxy = db ? db->GetProxyServer() : QString();
    // With no clDB the proxy is empty, so the port stays 0 and db is never dereferenced; the port
    // is read only when a proxy is set.
    const quint16 port = proxy.isEmpty() ? 0 : quint16(db->GetProxyPort().toInt());
    const bool ignoreSslErrors = db && db->GetIgnoreSslErrors();
    // The timeout is 30000 ms.
    result = m_pWorkers->SendTest(QStringLiteral("https://") + m_BasePath + QStringLiteral("hostellist.php"),
                                  30000, proxy, port, ignoreSslErrors);
    // When SSL errors are set to be ignored, an SSL failure never counts as a refusal.
    return m_pWorkers->sslTestError() && !ignoreSslErrors;
}

QString clRemoteDB::untrustedServerText(const QString &host, const QString &reasons, bool nameMismatch,
                                        const QString &settingsFile)
{
    // A name mismatch text names no settings file.
    if (nameMismatch)
        return tr("UntrustedServerName %1 %2").arg(host, reasons);
    return tr("UntrustedServer %1 %2 %3").arg(host, reasons, QDir::toNativeSeparators(settingsFile));
}

// Without this the program would only go offline, and nobody could tell why.
// Once a run is enough for the tests at start: the certificate does not
// change between two of them. A connection the user asks for is told again.
void clRemoteDB::reportUntrustedServer(bool again)
{
    // exchange sets the flag on every call, so the first call always shows the warning; later
    // calls show it only with again set.
    if (m_bUntrustedReported.exchange(true) && !again)
        return;
    showUntrustedServer(m_pWorkers->sslTestReasons(), m_pWorkers->sslTestNameMismatch());
}

void clRemoteDB::showUntrustedServer(const QString &reasons, bool nameMismatch)
{
    clDB *db = clDB::instance();
    const QString settingsFile = db && db->settings() ? db->settings()->fileName() : QString();
    showMessage(untrustedServerText(m_Host, reasons, nameMismatch, settingsFile), QMessageBox::Warning,
                QMessageBox::Ok);
}

// Any answer of the server, or a failure of another kind, ends what the
// last refusal said.
void clRemoteDB::noteRefusedCertificate(const clDict &reply)
{
    std::lock_guard<QMutex> lock(m_StateMutex);
    m_RefusedCertificate = reply.value(NetworkClient::certificateRefusedField()).toString();
    m_bRefusedNameMismatch = reply.value(NetworkClient::certificateNameMismatchField()).toBool();
}

bool clRemoteDB::reportRefusedCertificate()
{
    QString reasons;
    bool nameMismatch = false;
    {
        std::lock_guard<QMutex> lock(m_StateMutex);
        reasons = m_RefusedCertificate;
        nameMismatch = m_bRefusedNameMismatch;
        // Only the text is cleared, which makes each refusal shown once; the name flag is read
        // only together with a non-empty text.
        m_RefusedCertificate.clear();
    }
    if (reasons.isEmpty())
        return false;
    showUntrustedServer(reasons, nameMismatch);
    // reconnect reads this with exchange(false) and skips its own error message.
    m_bRefusalTold = true;
    return true;
}

// After start a certificate can go bad (expired, replaced, another name):
// a failed connection is then told as what it is.
bool clRemoteDB::reportCertificateProblem()
{
    QString result;
    if (!certificateRefused(result))
        return false;
    // again is true: a check the user asked for is shown even after the first report.
    reportUntrustedServer(true);
    return true;
}

clDict clRemoteDB::GetHostelList(const QString &user, const QString &yubico)
{
    const clDict reply = SendRequest(QStringLiteral("hostellist.php"),
                                     {{QStringLiteral("user"), user},
                                      {QStringLiteral("yubico"), yubico}});
    // Any reply other than "ok" gives an empty dict.
    if (reply.value(QStringLiteral("res")).toString() == QLatin1String("ok"))
        return reply;
    return clDict();
}
