#include "clDB.h"

#include "clRemoteDB.h"
#include "clRequestKey.h"
#include "moCommon.h"

#include <QDateTime>
#include <QThread>

namespace {
// A passport scan arrives enciphered; the log file keeps no enciphered value.
QString loggableText(const QString &key, const QString &text)
{
    if (key == QLatin1String("PassReader"))
        return QStringLiteral("[enciphered scan, %1 characters]").arg(text.size());
    return text;
}

// Kept per thread: a report that causes a report in its own thread is cut
// short, while two threads may report at the same moment.
thread_local bool reportRunning = false;
}

void clDB::LogError(const QString &key, int code, const QString &text, const QString &givenKey)
{
    if (reportRunning) {
        m_pCommon->writeLog(QStringLiteral("LogError() call with m_bInLogError=%1:").arg(1)
                            + loggableText(key, text));
        return;
    }
    reportRunning = true;
    const QString meldung = m_pCommon->displayVersion() + QLatin1Char('|') + text;
    const QString requestKey = givenKey.isEmpty() ? clRequestKey::create() : givenKey;
    if (m_pRemoteDB && m_pRemoteDB->IsOnline(0))
        m_pRemoteDB->SendRequest(QStringLiteral("logerror.php"),
                                 {{QStringLiteral("key"), key},
                                  {QStringLiteral("code"), QString::number(code)},
                                  {QStringLiteral("meldung"), meldung},
                                  {clRequestKey::field(), requestKey}});
    const bool online = m_pRemoteDB && m_pRemoteDB->IsOnline(0);
    if (!online && key != QLatin1String("SQL"))
        storeErrorReport(key, code, meldung, requestKey);
    m_pCommon->writeLog(
        QStringLiteral("LogError: threadId=%1:")
            .arg(reinterpret_cast<quintptr>(QThread::currentThreadId()))
        + loggableText(key, text));
    reportRunning = false;
}

// Kept in terror and queued as "LE" until the replay sends it. Without its
// row the queue entry would later send an empty report, so it is queued only
// when the row was stored.
void clDB::storeErrorReport(const QString &key, int code, const QString &meldung,
                            const QString &requestKey)
{
    const int errorId = QueryValue(QStringLiteral("SELECT MAX(error_id) FROM terror")).toInt() + 1;
    const bool stored = ExecSQL(
        QStringLiteral("INSERT INTO terror (error_id, id_hostel, datum, key, code, meldung) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {errorId, m_pCommon->hostelId(),
         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), key,
         QString::number(code), meldung});
    if (stored)
        ExecSQL(clRequestKey::queueStatement(),
                clRequestKey::queueValues(errorId, QStringLiteral("LE"), requestKey));
}
