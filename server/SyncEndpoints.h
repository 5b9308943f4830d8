#pragma once

#include "DumpRangeQueue.h"
#include "EndpointCall.h"
#include "EndpointGroup.h"
#include "RecordReply.h"
#include "ReplicaDump.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QVector>

#include <future>
#include <memory>

namespace server {

class ServerContext;

// A station's copy of its hostel: "dbhash.php" (structure hash), "dump.php"
// (the whole replica in numbered chunks), "getupdate.php" (changes since the
// station's lastsync and the commands queued for it) and
// "queuecommand.php", with which an administrator's login queues a command
// for a station.
class SyncEndpoints : public EndpointGroup
{
public:
    explicit SyncEndpoints(const ServerContext &context);
    void registerEndpoints(EndpointRegistry &registry) override;

private:
    RecordReply dbHash(const EndpointCall &call) const;
    RecordReply dump(const EndpointCall &call);
    RecordReply update(const EndpointCall &call) const;
    RecordReply queueCommand(const EndpointCall &call) const;
    RecordReply dumpChunk(const EndpointCall &call, int index);

    // A download in progress: its plan and the statements of its data chunks,
    // queued from the start, made while the station runs the first ones.
    struct Download
    {
        QVector<ReplicaDump::Chunk> plan;
        // Per chunk, the statements of each of its ranges, in UTF-8.
        QVector<QVector<std::shared_future<QByteArray>>> parts;
        // Lives as long as the download is kept; the ranges of a dropped
        // one are not made.
        std::shared_ptr<void> kept = std::make_shared<bool>();
        qint64 startedMs = 0;
    };
    // A download nobody finished within this time is dropped with its
    // scripts when the next one starts.
    static constexpr qint64 abandonedAfterMs = 15 * 60 * 1000;
    void prepareScripts(Download &download, const QString &hostelFile);

    const ServerContext &m_context;
    // One for all downloads: their ranges are made in the order asked for.
    DumpRangeQueue m_rangeQueue;
    // Downloads in progress, by session.
    QMutex m_downloadsMutex;
    QHash<QString, Download> m_downloads;
};

} // namespace server
