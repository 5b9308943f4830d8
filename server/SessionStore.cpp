/*
 * Keeps station login sessions in the main database's ssession table, with each station registered
 * in sstation. open registers or refreshes the station, ends every earlier session of that station
 * and inserts a new one with a random id. find and isLive accept a session only while it is not
 * ended and was last used within idleHours; find also pushes last_used forward, and end closes it.
 * Each call opens its own DbConnection on the main path. Times are stored as fixed-width
 * "yyyy-MM-dd HH:mm:ss" text, so the SQL string comparison last_used>=? orders them as times.
 */
#include "SessionStore.h"

#include "DbConnection.h"
#include "ServerDatabase.h"
#include "SqlHelper.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace server {

namespace {

QString stampNow()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Sessions last used before this are no longer live.
QString oldestLive()
{
    // The cut-off lies 3600 * 24 = 86400 seconds before now. A session whose last_used is older is
    // treated as gone even though its ended flag is still 0.
    return QDateTime::currentDateTime()
        .addSecs(-3600 * SessionStore::idleHours)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString newSessionId()
{
    QString id;
    // Four 32-bit values from the system generator, each padded with zeros to 8 hex digits, give a
    // 32-character id. A small value such as 0x1f becomes "0000001f", so the length never varies.
    for (int i = 0; i < 4; ++i)
        id += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return id;
}

} // namespace

SessionStore::SessionStore(const ServerDatabase &database)
    : m_database(database)
{
}

StationSession SessionStore::open(int hostelId, bool admin, const QString &loginName,
                                  const QString &stationName, const QString &version) const
{
    // The station id must be known before the update and the insert below, and computing it also
    // registers the station or refreshes its version.
    StationSession session{newSessionId(), hostelId, stationId(hostelId, stationName, version),
                           loginName, stationName, admin};
    DbConnection connection(m_database.mainPath());
    // Earlier sessions of the station are ended before the insert. Run after it, the same update
    // would end the new session too.
    SqlHelper::run(connection.db(), QStringLiteral("UPDATE ssession SET ended=1 WHERE id_station=?"),
                   {session.stationId});
    SqlHelper::insert(connection.db(), QStringLiteral("ssession"),
                      {{QStringLiteral("session_id"), session.sessionId},
                       {QStringLiteral("id_station"), session.stationId},
                       {QStringLiteral("id_hostel"), hostelId},
                       {QStringLiteral("login_name"), loginName},
                       {QStringLiteral("admin"), admin ? 1 : 0},
                       {QStringLiteral("created"), stampNow()},
                       {QStringLiteral("last_used"), stampNow()}});
    return session;
}

// Only the insert sets first_login, so a repeated login keeps it. The update runs on every login,
// so version and last_login follow the latest one.
int SessionStore::stationId(int hostelId, const QString &stationName, const QString &version) const
{
    DbConnection connection(m_database.mainPath());
    SqlHelper::run(connection.db(),
                   QStringLiteral("INSERT OR IGNORE INTO sstation (id_hostel, station_name, first_login) "
                                  "VALUES (?, ?, ?)"),
                   {hostelId, stationName, stampNow()});
    SqlHelper::run(connection.db(),
                   QStringLiteral("UPDATE sstation SET version=?, last_login=? "
                                  "WHERE id_hostel=? AND station_name=?"),
                   {version, stampNow(), hostelId, stationName});
    // The id is read back by hostel and name, whether the row was just inserted or already there.
    // With no row, value gives an invalid variant and the result is 0.
    return SqlHelper::value(connection.db(),
                            QStringLiteral("SELECT station_id FROM sstation "
                                           "WHERE id_hostel=? AND station_name=?"),
                            {hostelId, stationName})
        .toInt();
}

std::optional<StationSession> SessionStore::find(const QString &sessionId) const
{
    // An empty id is rejected without opening a connection.
    if (sessionId.isEmpty())
        return std::nullopt;
    DbConnection connection(m_database.mainPath());
    QSqlQuery query = SqlHelper::run(
        connection.db(),
        QStringLiteral("SELECT ssession.id_hostel, id_station, login_name, admin, station_name FROM ssession "
                       "JOIN sstation ON station_id=id_station "
                       "WHERE session_id=? AND ended=0 AND last_used>=?"),
        {sessionId, oldestLive()});
    if (!query.next())
        return std::nullopt;
    // The select lists admin before station_name, so indices 3 and 4 are swapped relative to the
    // struct's field order.
    StationSession session{sessionId, query.value(0).toInt(), query.value(1).toInt(),
                           query.value(2).toString(), query.value(4).toString(),
                           query.value(3).toInt() != 0};
    // The select's result is released before the update runs on the same connection.
    query.finish();
    // Every successful find restarts the idle window, so a station that keeps sending requests
    // never times out.
    SqlHelper::run(connection.db(), QStringLiteral("UPDATE ssession SET last_used=? WHERE session_id=?"),
                   {stampNow(), sessionId});
    return session;
}

bool SessionStore::isLive(const QString &sessionId) const
{
    DbConnection connection(m_database.mainPath());
    // Counts matches under the same conditions as find but writes nothing, so checking does not
    // extend the session.
    return SqlHelper::value(connection.db(),
                            QStringLiteral("SELECT COUNT(*) FROM ssession "
                                           "WHERE session_id=? AND ended=0 AND last_used>=?"),
                            {sessionId, oldestLive()})
               .toInt()
           > 0;
}

void SessionStore::end(const QString &sessionId) const
{
    DbConnection connection(m_database.mainPath());
    // An unknown id updates no row. Once ended, a session is never returned by find or isLive
    // again.
    SqlHelper::run(connection.db(), QStringLiteral("UPDATE ssession SET ended=1 WHERE session_id=?"),
                   {sessionId});
}

} // namespace server
