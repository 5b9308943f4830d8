/*
 * Keeps a command table per station in a hostel file. queue() refuses a command whose texts hold a
 * comma and otherwise adds it as a row with sent 0. take() hands out all of a station's unsent
 * rows once, joined into the four list texts of a feed reply. Both create the table first when it
 * is missing, so neither depends on the other having run.
 */
#include "ServerCommandQueue.h"

#include "SqlHelper.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

namespace server {

bool ServerCommandQueue::ensureTable(const QSqlDatabase &db)
{
    return SqlHelper::run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS scommand ("
                                             "command_id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                             "station_name TEXT, cmd TEXT, data TEXT, datum TEXT, "
                                             "num TEXT, sent INTEGER DEFAULT 0)"))
        .isActive();
}

// The stations split the feed's command texts at ",", so a text holding one
// would shift the data of every later command of the batch.
bool ServerCommandQueue::isSendable(const Command &command)
{
    const QLatin1Char comma(',');
    return !command.cmd.contains(comma) && !command.data.contains(comma) && !command.num.contains(comma);
}

bool ServerCommandQueue::queue(const QSqlDatabase &db, const Command &command)
{
    // A refused command is not written at all, and the false return does not say which check
    // failed.
    if (!isSendable(command) || !ensureTable(db))
        return false;
    // The date is local time to the minute, in the day.month.year form kept in the datum column.
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    return SqlHelper::insert(db, QStringLiteral("scommand"),
                             {{QStringLiteral("station_name"), command.stationName},
                              {QStringLiteral("cmd"), command.cmd},
                              {QStringLiteral("data"), command.data},
                              {QStringLiteral("datum"), now},
                              {QStringLiteral("num"), command.num}});
}

ServerCommandQueue::Batch ServerCommandQueue::take(QSqlDatabase &db, const QString &stationName)
{
    Batch batch;
    if (!ensureTable(db))
        return batch;
    QStringList cmds, data, datums, nums;
    // Reading and marking run in one transaction, so a row is either handed out and marked, or
    // neither.
    const bool taken = SqlHelper::inTransaction(db, [&] {
        QSqlQuery rows = SqlHelper::run(
            db, QStringLiteral("SELECT cmd, data, datum, num FROM scommand "
                               "WHERE station_name = ? AND sent = 0 ORDER BY command_id"),
            {stationName});
        while (rows.next()) {
            cmds << rows.value(0).toString();
            data << rows.value(1).toString();
            datums << rows.value(2).toString();
            nums << rows.value(3).toString();
        }
        // Ends the reading query before the UPDATE runs on the same connection.
        rows.finish();
        return SqlHelper::run(db, QStringLiteral("UPDATE scommand SET sent = 1 "
                                                 "WHERE station_name = ? AND sent = 0"),
                              {stationName})
            .isActive();
    });
    // Commands not marked as sent come again with the next pass; handing
    // them out now as well would run them twice.
    if (!taken)
        return batch;
    // Example: rows "msg" and "restart" give cmd "msg,restart", while the dates alone are joined
    // with "|". With no unsent rows all four texts stay empty, which Batch::isEmpty reports.
    batch.cmd = cmds.join(QLatin1Char(','));
    batch.data = data.join(QLatin1Char(','));
    batch.datum = datums.join(QLatin1Char('|'));
    batch.num = nums.join(QLatin1Char(','));
    return batch;
}

} // namespace server
