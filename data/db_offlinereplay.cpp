#include "clDB.h"

#include "clRemoteDB.h"
#include "moCommon.h"

#include <QSqlQuery>

namespace {
const QString errorReportAction = QStringLiteral("LE");

bool isOfflineReason(const QString &action)
{
    return action.startsWith(QLatin1String("Reason:"));
}
}

// Sends the queued error reports. Queued changes of reservations and guests
// are not sent by this build: while one is pending the replay fails, so the
// station stays offline and nothing of them is lost.
bool clDB::ReplayOfflineQueue()
{
    QSqlQuery rows = OpenQuery(QStringLiteral("SELECT queue_id, id_element, action FROM ltqueue "
                                              "ORDER BY queue_id"));
    QMap<QString, int> errorReports;
    qlonglong lastQueueId = 0;
    bool recordChanges = false;
    while (rows.next()) {
        lastQueueId = rows.value(0).toLongLong();
        const int element = rows.value(1).toInt();
        const QString action = rows.value(2).toString();
        if (action == errorReportAction)
            errorReports.insert(action + QString::number(element), element);
        else if (!isOfflineReason(action))
            recordChanges = true;
    }
    rows.finish();
    if (recordChanges) {
        m_pCommon->writeLog(QStringLiteral("ReplayOfflineQueue: record changes pending"));
        return false;
    }
    for (const int errorId : qAsConst(errorReports)) {
        if (!replayErrorReport(errorId))
            return false;
    }
    ExecSQL(QStringLiteral("DELETE FROM ltqueue WHERE queue_id <= ?"), {lastQueueId});
    return true;
}

// The row goes before the send; a failed send leaves its queue row, which a
// later replay sends with empty fields.
bool clDB::replayErrorReport(int errorId)
{
    const clDict row = QueryRecord(QStringLiteral("SELECT * FROM terror WHERE error_id=?"),
                                   {errorId});
    ExecSQL(QStringLiteral("DELETE FROM terror WHERE error_id=?"), {errorId});
    if (!m_pRemoteDB)
        return false;
    const clDict reply = m_pRemoteDB->SendRequest(
        QStringLiteral("logerror.php"),
        {{QStringLiteral("id_hostel"), row.value(QStringLiteral("id_hostel"))},
         {QStringLiteral("key"), row.value(QStringLiteral("key"))},
         {QStringLiteral("code"), row.value(QStringLiteral("code"))},
         {QStringLiteral("meldung"), row.value(QStringLiteral("meldung"))}},
        true);
    return !reply.contains(QStringLiteral("res"))
           || reply.value(QStringLiteral("res")).toString() == QLatin1String("ok");
}
