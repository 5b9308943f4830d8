/*
 * Serves a station's replica of its hostel database. dbhash reports a structure hash, dump hands
 * out a full copy in numbered chunks, getupdate sends the changes since the station's lastsync
 * together with commands queued for it, and queuecommand lets an administrator queue such a
 * command. Index 0 of a dump reads a plan and starts a per-session download in the context's
 * download list. Each later index reads its precomputed parts, and the index equal to the chunk
 * count is the last one, which finishes the download.
 */
#include "SyncEndpoints.h"

#include "DbConnection.h"
#include "EndpointRegistry.h"
#include "ReplicaDump.h"
#include "ServerCommandQueue.h"
#include "ServerContext.h"
#include "SqlHelper.h"
#include "UpdateFeed.h"

#include <QDateTime>


namespace server {

namespace {
QString serverTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A download the server cannot read fails: the station's copy stays as it
// was, and the station downloads again later.
RecordReply unreadableReplica()
{
    // A failure reply, so the station keeps its current copy.
    return RecordReply::failure(QStringLiteral("the replica cannot be read"));
}
} // namespace

SyncEndpoints::SyncEndpoints(const ServerContext &context)
    : m_context(context)
{
}

void SyncEndpoints::registerEndpoints(EndpointRegistry &registry)
{
    using Rule = EndpointRegistry::SessionRule;
    registry.add(QStringLiteral("dbhash.php"), Rule::Required,
                 [this](const EndpointCall &call) { return dbHash(call); });
    registry.add(QStringLiteral("dump.php"), Rule::Required,
                 [this](const EndpointCall &call) { return dump(call); });
    registry.add(QStringLiteral("getupdate.php"), Rule::Required,
                 [this](const EndpointCall &call) { return update(call); });
    registry.add(QStringLiteral("queuecommand.php"), Rule::Required,
                 [this](const EndpointCall &call) { return queueCommand(call); });
}

RecordReply SyncEndpoints::dbHash(const EndpointCall &) const
{
    return RecordReply::ok().set(QStringLiteral("hash"), ReplicaDump::structureHash());
}

RecordReply SyncEndpoints::dump(const EndpointCall &call)
{
    bool isNumber = false;
    const int index = call.form.value(QStringLiteral("index")).toInt(&isNumber);
    // Rejects text that is not a number, such as "abc", and negative indices.
    if (!isNumber || index < 0)
        return RecordReply::failure(QStringLiteral("index missing"));
    return dumpChunk(call, index);
}

RecordReply SyncEndpoints::dumpChunk(const EndpointCall &call, int index)
{
    const QString sessionId = call.session->sessionId;
    const QString hostelFile = m_context.database().hostelPath(call.session->hostelId);
    QByteArrayList sql;
    DumpDownloads::Download download;
    // Index 0 always starts a new download. Later indices continue whatever download the session
    // has.
    if (index == 0) {
        DbConnection connection(hostelFile);
        QVector<ReplicaDump::Chunk> plan;
        // The plan and lastsync come from one read, so that the feed picks
        // up exactly the changes the plan may have missed.
        const bool read = SqlHelper::inTransaction(connection.db(), [&] {
            // On an empty schange the maximum is NULL, which toLongLong turns into 0.
            const qint64 lastsync =
                SqlHelper::value(connection.db(), QStringLiteral("SELECT MAX(change_id) FROM schange"))
                    .toLongLong();
            plan = ReplicaDump::plan(connection.db());
            sql << ReplicaDump::schemaChunk(lastsync).toUtf8();
            return true;
        });
        // Without its plan the download would end at once as done.
        if (!read)
            return unreadableReplica();
        download = m_context.downloads().start(sessionId, hostelFile, plan);
    } else {
        download = m_context.downloads().find(sessionId);
    }
    const int chunks = download.plan.size();
    // With a 3-chunk plan, indices 0 to 3 are valid: 0 sends the schema, 1 to 3 send parts 0 to 2,
    // and 4 fails. Without a download, plan and parts are both empty, so any index above 0 fails
    // here.
    if (index > chunks || download.parts.size() != chunks)
        return RecordReply::failure(QStringLiteral("no download in progress"));
    // The last index equals the chunk count. With an empty plan, index 0 itself is last.
    const bool last = index == chunks;
    if (index > 0) {
        QByteArrayList parts;
        try {
            // get() waits for each part and rethrows an exception stored while it was being
            // produced.
            for (const std::shared_future<QByteArray> &part : download.parts.at(index - 1))
                parts << part.get();
        } catch (const std::exception &) {
            // Without its rows the chunk would leave the station a replica
            // that lacks them.
            return unreadableReplica();
        }
        sql = ReplicaDump::chunkParts(parts, last);
    }
    // max and max2 both carry the chunk count, so the station knows the highest index to ask for.
    RecordReply reply = RecordReply::ok()
                            .set(QStringLiteral("max"), QString::number(chunks))
                            .set(QStringLiteral("max2"), QString::number(chunks))
                            .set(QStringLiteral("serverzeit"), serverTime())
                            .setParts(QStringLiteral("sql"), sql);
    if (last) {
        reply.set(QStringLiteral("done"), QStringLiteral("1"));
        // A late last chunk of an earlier download leaves the session's new one.
        m_context.downloads().finish(sessionId, download);
    }
    return reply;
}

RecordReply SyncEndpoints::update(const EndpointCall &call) const
{
    bool isNumber = false;
    // Any parsed number passes, including 0. Only missing or non-numeric text fails.
    const qint64 lastsync = call.form.value(QStringLiteral("lastsync")).toLongLong(&isNumber);
    if (!isNumber)
        return RecordReply::failure(QStringLiteral("lastsync missing"));
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    const UpdateFeed feed(connection.db(), lastsync);
    RecordReply reply = RecordReply::ok().set(QStringLiteral("sql"), feed.script());
    // The reservation fields are sent only when the feed reports reservation changes.
    if (feed.reservationsChanged()) {
        reply.set(QStringLiteral("res_ids"), feed.resIds())
            .set(QStringLiteral("res_actions"), feed.resActions())
            .set(QStringLiteral("res_portale"), feed.resPortale())
            .set(QStringLiteral("res_alteankunft"), feed.resAlteAnkunft());
    }
    const ServerCommandQueue::Batch commands =
        ServerCommandQueue::take(connection.db(), call.session->stationName);
    if (!commands.isEmpty()) {
        reply.set(QStringLiteral("cmd_cmd"), commands.cmd)
            .set(QStringLiteral("cmd_data"), commands.data)
            .set(QStringLiteral("cmd_datum"), commands.datum)
            .set(QStringLiteral("cmd_num"), commands.num);
    }
    return reply;
}

// Only an administrator's login queues commands, and only for stations of
// the hostel it is logged in to.
RecordReply SyncEndpoints::queueCommand(const EndpointCall &call) const
{
    // The administrator check comes first, before any form field is read.
    if (!call.session->admin)
        return RecordReply::failure(QStringLiteral("administrator login required"));
    const ServerCommandQueue::Command command{call.form.value(QStringLiteral("station")),
                                              call.form.value(QStringLiteral("cmd")),
                                              call.form.value(QStringLiteral("data")),
                                              call.form.value(QStringLiteral("num"))};
    if (command.stationName.isEmpty() || command.cmd.isEmpty())
        return RecordReply::failure(QStringLiteral("station and cmd are needed"));
    // Texts that isSendable rejects fail before the hostel database is opened.
    if (!ServerCommandQueue::isSendable(command))
        return RecordReply::failure(QStringLiteral("command texts may not contain ','"));
    // The command goes into the hostel database of the administrator's own session, so it can only
    // reach stations of that hostel.
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    if (!ServerCommandQueue::queue(connection.db(), command))
        return RecordReply::failure(QStringLiteral("cannot queue the command"));
    return RecordReply::ok();
}

} // namespace server
