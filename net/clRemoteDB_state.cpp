#include "clRemoteDB.h"

#include "clConnectingDialog.h"
#include "clDB.h"
#include "clRequestKey.h"
#include "clMsgBox.h"
#include "clWaitGuard.h"
#include "moCommon.h"

#include <QSqlQuery>
#include <QTime>
#include <QVariant>

#include <mutex>

namespace {
QString nowText()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
}
}

bool clRemoteDB::IsOnline(int ask)
{
    if (m_bOnline || ask != 1)
        return m_bOnline;
    showMessage(tr("OfflineFuncNotAvail."), QMessageBox::Information, QMessageBox::Ok);
    return m_bOnline;
}

void clRemoteDB::SetOffline(const QString &reason, const QString &data, const QString &result)
{
    const QString text = QStringLiteral("Reason:") + reason + QStringLiteral("|Data:") + data
                         + QStringLiteral("|Result:") + result + QStringLiteral("|TS1:")
                         + nowText();
    int logId = 0;
    {
        // Each row gets its own number, whichever thread goes offline.
        std::lock_guard<QMutex> lock(m_StateMutex);
        logId = m_OfflineLogId--;
    }
    if (clDB *db = clDB::instance())
        db->ExecSQL(clRequestKey::queueStatement(), clRequestKey::queueValues(logId, text, QString()));
    m_bOnline = false;
    emit signalSetConnection(false);
}

// Only the rows read here are deleted: a row that another thread writes in
// the meantime waits for the next reconnection instead of vanishing. Reason
// rows are known by their text: after a long offline day queued records
// reach the numbers of the reason rows.
void clRemoteDB::FlushOfflineLog()
{
    clDB *db = clDB::instance();
    if (!db)
        return;
    QSqlQuery rows = db->OpenQuery(QStringLiteral(
        "SELECT queue_id, action, request_key FROM ltqueue WHERE substr(action, 1, 7) = 'Reason:'"
        " ORDER BY queue_id"));
    QStringList actions;
    QStringList requestKeys;
    qlonglong lastQueueId = 0;
    while (rows.next()) {
        lastQueueId = rows.value(0).toLongLong();
        actions << rows.value(1).toString();
        requestKeys << rows.value(2).toString();
    }
    rows.finish();
    // A reconnection stopped before the rows were deleted reports them again
    // under the same keys, which the server has seen.
    for (int i = 0; i < actions.size(); ++i) {
        const QString &action = actions.at(i);
        const QString key = action.contains(QLatin1String("manuell"))
                                ? QStringLiteral("OfflineManuell")
                                : QStringLiteral("Offline");
        db->LogError(key, 0, action + QStringLiteral("|TS2:") + nowText(), requestKeys.at(i));
    }
    if (!actions.isEmpty())
        db->ExecSQL(
            QStringLiteral("DELETE FROM ltqueue WHERE substr(action, 1, 7) = 'Reason:'"
                           " AND queue_id <= ?"),
            {lastQueueId});
    std::lock_guard<QMutex> lock(m_StateMutex);
    m_OfflineLogId = -1000;
}

// Shows a progress dialog, so it runs in the GUI thread; a worker thread
// has it run there and waits until it has finished.
void clRemoteDB::SetOnline()
{
    // A replay may renumber or delete a reservation that an open editor
    // shows. The user who asked is told; the update pass's own attempt
    // just waits for the editors to close instead of asking every pass.
    if (moCommon::instance()->hasOpenEditDialogs()) {
        if (inOwnThread())
            showMessage(tr("SetOnlineOpenDialogs."), QMessageBox::Information, QMessageBox::Ok);
        return;
    }
    if (!inOwnThread()) {
        QMetaObject::invokeMethod(this, [this] { SetOnline(); }, Qt::BlockingQueuedConnection);
        return;
    }
    reconnect();
}

void clRemoteDB::reconnect()
{
    clDB *db = clDB::instance();
    if (!db)
        return;
    clConnectingDialog progress(m_Host);
    progress.setValue(clConnectingDialog::Started);
    clWaitGuard::showNow();

    m_bRefusalTold = false;
    const bool loggedIn = db->StationLogin();
    if (db->m_stationLoginState == 3) {
        progress.setValue(clConnectingDialog::Done);
        SetOffline(QStringLiteral("clRemoteDB::SetOnline"), QString(),
                   QStringLiteral("ConnectionProblem"));
    } else if (loggedIn) {
        progress.setValue(clConnectingDialog::LoggedIn);
        if (!progress.wasCanceled()) {
            FlushOfflineLog();
            progress.setValue(clConnectingDialog::LogSent);
        }
        if (!progress.wasCanceled() && db->ReplayOfflineQueue()) {
            progress.setValue(clConnectingDialog::QueueReplayed);
            m_bOnline = true;
            emit signalSetConnection(true);
        }
        progress.setValue(clConnectingDialog::Done);
        progress.close();
        return;
    }
    progress.setValue(clConnectingDialog::Done);
    progress.close();
    // Going offline, the login has told a refused certificate already.
    if (m_bRefusalTold.exchange(false))
        return;
    if (!reportCertificateProblem())
        showMessage(tr("Connection error. Please try again later."), QMessageBox::Critical,
                    QMessageBox::Ok);
}
