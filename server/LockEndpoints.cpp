/*
 * Serves "managelock.php" from a table slock in the hostel's own database file, keyed by table
 * name and record id. Each call reads the current holder and then, inside one write transaction,
 * leaves the lock alone, takes or renews it, or deletes it. The holder's name is answered without
 * a station's hash suffix.
 */
#include "LockEndpoints.h"

#include "CheckedSql.h"
#include "DbConnection.h"
#include "EndpointRegistry.h"
#include "ServerContext.h"

#include <QDateTime>

namespace server {

namespace {

bool isTrue(const QString &text)
{
    // "1" or "true" in any letter case counts as true; anything else, including a missing field,
    // means release.
    return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// A station name ends in "_" and its 32-digit hash; people know the base.
QString holderName(const QString &stationName)
{
    // Example: "Desk_" followed by 32 digits has its cut at 4 and size 37, and 37 − 4 = 33, so
    // "Desk" is returned. A name with "_" at the start or with a tail of another length is
    // returned whole.
    const int cut = stationName.lastIndexOf(QLatin1Char('_'));
    return cut > 0 && stationName.size() - cut == 33 ? stationName.left(cut) : stationName;
}

} // namespace

LockEndpoints::LockEndpoints(const ServerContext &context)
    : m_context(context)
{
}

void LockEndpoints::registerEndpoints(EndpointRegistry &registry)
{
    registry.add(QStringLiteral("managelock.php"), EndpointRegistry::SessionRule::Required,
                 [this](const EndpointCall &call) { return manageLock(call); });
}

RecordReply LockEndpoints::manageLock(const EndpointCall &call) const
{
    const QString table = call.form.value(QStringLiteral("tabelle"));
    // Only these two tables take locks; any other name fails before the database is opened.
    if (table != QLatin1String("treservation") && table != QLatin1String("tgast"))
        return RecordReply::failure(QStringLiteral("unknown table"));
    // A missing or non-numeric element becomes 0 and is locked like any other id.
    const qint64 element = call.form.value(QStringLiteral("element")).toLongLong();
    const bool get = isTrue(call.form.value(QStringLiteral("get")));
    const QString station = call.session->stationName;

    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    QString holder;
    const bool done = sql.writeTransaction([&] {
        holder = sql.value(QStringLiteral("SELECT station_name FROM slock"
                                          " WHERE table_name=? AND record_id=?"),
                           {table, element})
                     .toString();
        // Another station holds the lock: nothing changes, and returning true lets the transaction
        // succeed, so the holder's name is answered under "ok".
        if (!holder.isEmpty() && holder != station)
            return true;
        // From here on, the lock is either free or the station's own, so no holder is reported.
        holder.clear();
        if (!get)
            return sql.exec(QStringLiteral("DELETE FROM slock WHERE table_name=? AND record_id=?"),
                            {table, element});
        // INSERT OR REPLACE renews the station's own lock with the current session, user and time.
        return sql.exec(QStringLiteral("INSERT OR REPLACE INTO slock (table_name, record_id,"
                                       " session_id, station_name, id_db_benutzer, since)"
                                       " VALUES (?, ?, ?, ?, ?, ?)"),
                        {table, element, call.session->sessionId, station,
                         call.form.value(QStringLiteral("id_db_benutzer")).toInt(),
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    });
    if (!done)
        return RecordReply::failure(QStringLiteral("lock not stored"));
    // An empty "error" means the station now holds, or has released, its lock.
    return RecordReply::ok().set(QStringLiteral("error"), holder.isEmpty() ? QString() : holderName(holder));
}

} // namespace server
