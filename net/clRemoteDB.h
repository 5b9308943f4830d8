#pragma once

#include "clDict.h"
#include "moreNetworkParameter.h"

#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QTemporaryFile;
class clNetworkWorkers;
class moCommon;

// The client's connection to the booking server: host, session of the
// station login, online flag and offline-reason log. Every request to a
// server endpoint goes through SendRequest. Session, online flag and
// offline-reason counter are read and written by several threads and are
// guarded.
class clRemoteDB : public QObject
{
    Q_OBJECT

public:
    explicit clRemoteDB(bool testSystem);
    ~clRemoteDB() override;

    void SetServer(bool testSystem);

    // Sends one request and returns the reply map; success is "res" = "ok".
    // Never shows a message and never changes the online state.
    clDict SendRequest(const QString &endpoint, const clDict &params, bool withoutUser = false,
                       bool download = false, const QString &fileName = QString(),
                       bool shortTimeout = false);
    // The same in two steps: the options (user, station name, time-out) are
    // read where the local database may be read, and a thread that must not
    // touch it sends with them; the session is the current one at each send.
    moreNetworkParameter RequestOptions(bool withoutUser = false, bool download = false,
                                        const QString &fileName = QString(),
                                        bool shortTimeout = false) const;
    clDict SendRequest(const QString &endpoint, const clDict &params, moreNetworkParameter more);
    // A change the server must not get twice (card charges and card or
    // token actions): sent once with a request key of its own, never
    // repeated. A reply without "res" means the outcome is unknown.
    clDict SendOnce(const QString &endpoint, const clDict &params);

    // Online and offline state
    bool IsOnline(int ask);
    void SetOffline(const QString &reason, const QString &data, const QString &result);
    void SetOnline();
    void FlushOfflineLog();

    // Station login (1 logged in, 0 refused, 2 server not reachable,
    // -2 anything else), logout, connection test, administrator's hostels.
    int Login(const QString &loginName, const QString &stationName, const QString &version,
              const QString &passwort);
    void Logout();
    // Why the server refused the last station login; empty when it did not.
    QString loginRefusal() const;
    // The server said at the last login that it keeps a save sent with the
    // hold over another station's change ("crosschange_hold"); a server of
    // an older kind says nothing and stores such a save.
    bool holdsChangedSaves() const { return m_bHoldsChangedSaves; }
    QString TestConnection();
    // The message for a server whose certificate is not trusted: a name
    // that does not match cannot be mended by a certificate file.
    static QString untrustedServerText(const QString &host, const QString &reasons, bool nameMismatch,
                                       const QString &settingsFile);
    clDict GetHostelList(const QString &user, const QString &yubico);
    // Tells the user, once, when the last request failed because the
    // server's certificate was refused, that this is why the station went
    // offline. False when it failed for another reason. GUI thread only.
    bool reportRefusedCertificate();

    // Structure hash of the server's database and one chunk of its dump.
    bool GetDbHash(QString &hash);
    clDict DownloadDump(int index, const QString &hashStructureTable);
    clDict DownloadDump(int index, const QString &hashStructureTable,
                        const moreNetworkParameter &options);

    // Signed parameters of a server page opened in the browser, the page
    // opened with them, and a file download into the local folder
    // (clRemoteDB_pages.cpp). DownloadFile returns the file's native path, or
    // the empty text when the transfer failed.
    void SignParameters(clDict &params, bool withoutUser);
    // A page whose signed fields carry what no address may (the session, and
    // on a card page what is typed): a private temporary file that the
    // browser opens and that posts them to the page at once. Its address,
    // empty when it could not be written. GUI thread only.
    QString SignedPagePost(const QString &page, const clDict &params);
    QString DownloadFile(const QString &url, QObject *progressReceiver);
    static QByteArray signatureOf(const clDict &params);
    static QString downloadFileName(const QString &url);

    QString host() const { return m_Host; }
    QString basePath() const { return m_BasePath; }
    QString session() const;
    bool firstLogin() const { return m_bFirstLogin; }
    void setFirstLogin(bool on) { m_bFirstLogin = on; }

    static constexpr int maxSends = 4;

signals:
    void signalSetConnection(bool online);

private:
    void setSession(const QString &session);
    void setLoginRefusal(const QString &reason);
    void applyConnectionSettings();
    void reportRetries(const QString &endpoint, const clDict &reply);
    void noteRefusedCertificate(const clDict &reply);
    void showUntrustedServer(const QString &reasons, bool nameMismatch);
    void reconnect();
    void reportUntrustedServer(bool again = false);
    bool reportCertificateProblem();
    // Tests the connection; true when the server's certificate is refused.
    bool certificateRefused(QString &result);
    bool inOwnThread() const;
    void dropPageFile();

    QString m_Host;
    QString m_BasePath;
    std::atomic<bool> m_bFirstLogin{true};
    QString m_Session;
    QString m_LoginRefusal;
    std::atomic<bool> m_bHoldsChangedSaves{false};
    std::atomic<bool> m_bOnline{false};
    std::atomic<bool> m_bUntrustedReported{false};
    // The refusal of the last failed request, under m_StateMutex.
    QString m_RefusedCertificate;
    bool m_bRefusedNameMismatch = false;
    // A reconnection's failed login has already been told as a refusal.
    std::atomic<bool> m_bRefusalTold{false};
    const QString m_DbVersion;
    moCommon *m_pCommon;
    std::unique_ptr<clNetworkWorkers> m_pWorkers;
    int m_OfflineLogId = -1000;
    mutable QMutex m_StateMutex;
    // Requests come from several threads; the certificate file last handed
    // to the workers is compared and replaced under this lock.
    QMutex m_CaMutex;
    QString m_CaFile;
    // The last page of SignedPagePost; it holds the session.
    std::unique_ptr<QTemporaryFile> m_PageFile;
};
