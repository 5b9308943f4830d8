/*
 * Stores and looks up request keys in the srequestkey table inside the caller's transaction.
 * stored returns an earlier reply marked as replayed; remember removes keys older than keepDays
 * and then inserts the new one.
 */
#include "RequestKeys.h"

#include <QDateTime>

namespace server {

namespace {

// In the file of the change, so that the key is kept by the change's own
// transaction; files made before keys existed get the table on first use.
const char *const keyTable = "CREATE TABLE IF NOT EXISTS srequestkey ("
                             "request_key TEXT, endpoint TEXT, reply BLOB, stored TEXT,"
                             " PRIMARY KEY (request_key, endpoint))";

// This zero-padded format sorts as text in time order, which makes the "stored < ?" comparison
// correct.
const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

QString RequestKeys::requestKey(const EndpointCall &call)
{
    return call.form.value(QStringLiteral("request_key")).trimmed();
}

RecordReply RequestKeys::notStored()
{
    return RecordReply::failure(QStringLiteral("not stored"));
}

std::optional<RecordReply> RequestKeys::stored(CheckedSql &sql, const QString &key,
                                               const QString &endpoint)
{
    // The table is created on every lookup, so older files get it inside the same transaction.
    sql.exec(QString::fromLatin1(keyTable));
    QSqlQuery row = sql.query(QStringLiteral("SELECT reply FROM srequestkey"
                                             " WHERE request_key=? AND endpoint=?"),
                              {key, endpoint});
    if (!row.next())
        return std::nullopt;
    RecordReply reply = RecordReply::parse(row.value(0).toByteArray());
    reply.set(QStringLiteral("request_replayed"), QStringLiteral("1"));
    return reply;
}

void RequestKeys::remember(CheckedSql &sql, const QString &key, const QString &endpoint,
                           const RecordReply &reply)
{
    const QDateTime now = QDateTime::currentDateTime();
    // The cutoff is now minus 90 days. Old keys are pruned only when a new key is written.
    sql.exec(QStringLiteral("DELETE FROM srequestkey WHERE stored < ?"),
             {now.addDays(-keepDays).toString(timeFormat)});
    sql.exec(QStringLiteral("INSERT INTO srequestkey (request_key, endpoint, reply, stored)"
                            " VALUES (?, ?, ?, ?)"),
             {key, endpoint, reply.toUtf8(), now.toString(timeFormat)});
}

} // namespace server
