#include "clDB.h"

#include "clHostelLoginPrompt.h"
#include "clMsgBox.h"
#include "clRemoteDB.h"
#include "clStationIdentity.h"
#include "moCommon.h"

namespace {
// "_" and the 32 hash digits behind the station's base name.
const int stationHashSuffixLength = 33;
// Seconds between two "Offline Mode" questions.
const quint64 offlineWarningInterval = 300;
const QString demoLoginName = QStringLiteral("demo");
const QString demoStationMark = QStringLiteral("-DEMO-");
}

QString clDB::stationBaseName(const QString &storedStationName)
{
    if (storedStationName.size() < stationHashSuffixLength)
        return storedStationName;
    return storedStationName.left(storedStationName.size() - stationHashSuffixLength);
}

QString clDB::CalcStationNameHash()
{
    m_pCommon->writeLogTimed(QStringLiteral("CalcStationNameHash-Start"));
    const QString hash = clStationIdentity::hash(get_Value(QStringLiteral("login_name")),
                                                 m_LocalFolder, clStationIdentity::interfaces());
    m_pCommon->writeLogTimed(QStringLiteral("CalcStationNameHash-Ende"));
    return hash;
}

bool clDB::StationLogin()
{
    m_stationLoginState = 0;
    // Taken in one step: the GUI thread and the update thread may both try
    // to log in, and only one of them may send the login.
    if (!m_pRemoteDB || m_bStationLoginBusy.exchange(true)) {
        m_stationLoginState = 2;
        return false;
    }
    const QString password = get_Value(QStringLiteral("passwort"));
    const QString stationName = get_Value(QStringLiteral("station_name"));
    const QString loginName = get_Value(QStringLiteral("login_name"));
    const int result =
        m_pRemoteDB->Login(loginName, stationName, m_pCommon->displayVersion(), password);
    m_bStationLoginBusy = false;

    switch (result) {
    case 1:
        m_stationLoginState = 1;
        return true;
    case 2:
        m_stationLoginState = 3;
        return true;
    case 0:
        m_stationLoginState = 2;
        return false;
    default:
        m_stationLoginState = 4;
        return false;
    }
}

int clDB::StationLoginOrOffline()
{
    m_LastOfflineWarning = QDateTime::fromMSecsSinceEpoch(0);
    if (!StationLogin())
        return 1;
    if (m_stationLoginState != 3)
        return 0;
    return AskOfflineOrQuit() ? 2 : 3;
}

void clDB::StartupLogin(bool loggedIn, bool showDialog, bool offline)
{
    if (!offline) {
        bool firstPass = true;
        while ((showDialog && firstPass) || (!loggedIn && !m_pCommon->quitting())) {
            firstPass = false;
            clDict data = hostelLoginPreset();
            const clDict answer = clHostelLoginPrompt::run(data);
            // A dialog closed without OK stores nothing, so the stored login
            // and the proxy settings stay as they were.
            if (m_pCommon->quitting())
                break;
            const QString loginName = answer.value(QStringLiteral("login_name")).toString();
            const QString password = answer.value(QStringLiteral("passwort")).toString();
            if (loginName == demoLoginName && password == demoPassword()) {
                rememberStationName(answer.value(QStringLiteral("station_name")).toString());
                OpenLocalDB(demoDBName(), false, QString(), QString());
                // Demo data older than its limit is downloaded anew.
                CheckDemoStart();
            }
            // The hash covers the login name the station logs in with, as
            // the update thread's refresh of the name computes it later.
            set_Value(QStringLiteral("login_name"), loginName, false);
            set_Value(QStringLiteral("passwort"), password, true);
            set_Value(QStringLiteral("station_name"),
                      answer.value(QStringLiteral("station_name")).toString() + QLatin1Char('_')
                          + CalcStationNameHash(),
                      false);
            m_ProxyServer = answer.value(QStringLiteral("proxyServer")).toString();
            m_ProxyPort = answer.value(QStringLiteral("proxyPort")).toString();
            WriteSettings();
            loggedIn = StationLogin();
        }
    }
    m_pCommon->GetHostelId();
}

// The station starts with its own database at the next start, never with
// the demo database: that database offers the station name typed for the
// demo, without the demo button's mark, in the login dialog.
void clDB::rememberStationName(QString stationName)
{
    if (stationName.endsWith(demoStationMark))
        stationName.chop(demoStationMark.size());
    set_Value(QStringLiteral("station_name"), stationName + QLatin1Char('_') + CalcStationNameHash(), false);
}

// The login dialog shows what was typed last; after a refusal it says why
// and leaves out the refused password.
clDict clDB::hostelLoginPreset()
{
    const QString loginName = get_Value(QStringLiteral("login_name"));
    QString stationName = stationBaseName(get_Value(QStringLiteral("station_name")));
    // The demo button adds the mark to the typed name and adds it anew.
    if (loginName == demoLoginName && stationName.endsWith(demoStationMark))
        stationName.chop(demoStationMark.size());
    clDict data{{QStringLiteral("login_name"), loginName},
                {QStringLiteral("passwort"), get_Value(QStringLiteral("passwort"))},
                {QStringLiteral("station_name"), stationName}};
    const QString refusal = m_pRemoteDB ? m_pRemoteDB->loginRefusal() : QString();
    if (!refusal.isEmpty()) {
        data.insert(QStringLiteral("passwort"), QString());
        showMessage(tr("HostelLoginRefused %1").arg(refusal), QMessageBox::Warning,
                    QMessageBox::Ok);
    }
    return data;
}

bool clDB::AskStartOffline()
{
    const QString host = m_pRemoteDB ? m_pRemoteDB->host() : QString();
    const QString text = tr("Connection problems to server") + QStringLiteral(" (") + host
                         + QStringLiteral(")") + QStringLiteral("\n\n")
                         + tr("Do you want to start in Offline-Mode?") + QStringLiteral("\n\n");
    // Working on offline loses nothing; Enter and Escape keep the desk working.
    const int answer = showMessage(text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QString(),
                                   QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return false;
    if (m_pRemoteDB) {
        m_pRemoteDB->setFirstLogin(false);
        m_pRemoteDB->SetOffline(QStringLiteral("login.php"), QStringLiteral("firstLogin"),
                                QStringLiteral("ConnectionProblem"));
    }
    return true;
}

bool clDB::AskOfflineOrQuit()
{
    if (AskStartOffline())
        return true;
    m_pCommon->Quit();
    return false;
}

void clDB::WarnOfflineStored()
{
    askGoOnline(tr("WarnOfflineLocalyStored?"), tr("WarnOfflineLocalyStoredEditorsOpen"));
}

void clDB::WarnOfflineEditing()
{
    askGoOnline(tr("WarnOfflineEditing?"), tr("WarnOfflineEditingEditorsOpen"));
}

bool clDB::offlineWarningDue()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime last = m_LastOfflineWarning.isValid() ? m_LastOfflineWarning
                                                          : QDateTime::fromMSecsSinceEpoch(0);
    if (quint64(last.secsTo(now)) <= offlineWarningInterval)
        return false;
    m_LastOfflineWarning = now;
    return true;
}

void clDB::askGoOnline(const QString &question, const QString &told)
{
    if (!offlineWarningDue())
        return;
    if (m_pCommon && m_pCommon->hasOpenEditDialogs()) {
        showMessage(told, QMessageBox::Information, QMessageBox::Ok, tr("Offline Mode"));
        return;
    }
    const int answer = showMessage(question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                   tr("Offline Mode"), QMessageBox::No);
    if (answer == QMessageBox::Yes && m_pRemoteDB)
        m_pRemoteDB->SetOnline();
}

void clDB::Logout()
{
    if (m_pRemoteDB)
        m_pRemoteDB->Logout();
}
