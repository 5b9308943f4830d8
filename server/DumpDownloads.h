#pragma once

#include "DumpRangeQueue.h"
#include "ReplicaDump.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QVector>

#include <functional>
#include <future>
#include <memory>

namespace server {

class SessionStore;

// The stations' downloads in progress, by session: each one's plan and the
// statements of its data chunks, queued in plan order when it starts and
// made while the station runs the first chunks. A download is dropped with
// its ranges not yet begun when its session starts another one, when its
// session has ended (the station logged out or logged in again: the old
// session can fetch no further chunk) and when nobody asked for a chunk of
// it in time.
class DumpDownloads
{
public:
    struct Download
    {
        QVector<ReplicaDump::Chunk> plan;
        // Per chunk, the statements of each of its ranges, in UTF-8.
        QVector<QVector<std::shared_future<QByteArray>>> parts;
        // Lives as long as the download is kept or a request of it runs;
        // the ranges of a dropped one are not made.
        std::shared_ptr<void> kept = std::make_shared<bool>();
        // When it started, or its station last asked for one of its chunks.
        qint64 askedMs = 0;
    };

    // The time in milliseconds since the epoch.
    using Clock = std::function<qint64()>;

    // Ranges are made on as many threads as this process has processors.
    explicit DumpDownloads(const SessionStore &sessions);
    DumpDownloads(const SessionStore &sessions, int threads, Clock clock = &QDateTime::currentMSecsSinceEpoch);

    // The session's new download of the hostel file by this plan, its
    // ranges queued behind those of the downloads still kept.
    Download start(const QString &sessionId, const QString &hostelFile, const QVector<ReplicaDump::Chunk> &plan);
    // Empty when the session has no download in progress. A download
    // asked for is kept for another while.
    Download find(const QString &sessionId);
    // Ends this download of the session; a newer one the session started
    // meanwhile stays.
    void finish(const QString &sessionId, const Download &download);
    // Drops the downloads of sessions that are no longer live.
    void dropEnded();

    // A download nobody asked for a chunk of within this time is dropped
    // when the next one starts; a slow station still asking keeps its own.
    static constexpr qint64 abandonedAfterMs = 15 * 60 * 1000;

private:
    void dropGone(const QString &startingSessionId, qint64 nowMs);

    const SessionStore &m_sessions;
    const Clock m_clock = &QDateTime::currentMSecsSinceEpoch;
    DumpRangeQueue m_rangeQueue;
    QMutex m_mutex;
    QHash<QString, Download> m_downloads;
};

} // namespace server
