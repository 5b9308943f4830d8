/*
 * Keeps one download per session in a hash guarded by m_mutex. start() first drops the session's
 * earlier download and any abandoned ones, then queues every range of the new plan on the range
 * queue and stores the result. find() refreshes the download's askedMs on each chunk request, and
 * finish() removes it only if it is still the same download. Dropping a download releases the
 * map's copy of its kept pointer. Once no running request holds another copy, its ranges still
 * waiting find their weak pointer expired and are skipped.
 */
#include "DumpDownloads.h"

#include "SessionStore.h"

#include <QStringList>

#include <mutex>
#include <utility>

namespace server {

DumpDownloads::DumpDownloads(const SessionStore &sessions)
    : m_sessions(sessions)
{
}

DumpDownloads::DumpDownloads(const SessionStore &sessions, int threads, Clock clock)
    : m_sessions(sessions)
    , m_clock(std::move(clock))
    , m_rangeQueue(threads)
{
}

DumpDownloads::Download DumpDownloads::start(const QString &sessionId, const QString &hostelFile,
                                             const QVector<ReplicaDump::Chunk> &plan)
{
    Download download;
    download.plan = plan;
    // The start counts as the first request, and dropGone below measures abandonment against this
    // same time.
    download.askedMs = m_clock();
    // Before the new ranges are queued, so that none of the dropped ones
    // is begun while they wait.
    dropGone(sessionId, download.askedMs);
    for (const ReplicaDump::Chunk &chunk : plan) {
        QVector<std::shared_future<QByteArray>> parts;
        for (const ReplicaDump::Range &range : chunk)
            parts << m_rangeQueue.make(hostelFile, range, download.kept);
        download.parts << parts;
    }
    std::lock_guard<QMutex> lock(m_mutex);
    m_downloads.insert(sessionId, download);
    return download;
}

DumpDownloads::Download DumpDownloads::find(const QString &sessionId)
{
    const qint64 nowMs = m_clock();
    std::lock_guard<QMutex> lock(m_mutex);
    const auto it = m_downloads.find(sessionId);
    if (it == m_downloads.end())
        return Download();
    // The map entry is refreshed, not just the returned copy, so a slow station that keeps asking
    // is never counted as abandoned.
    it->askedMs = nowMs;
    return *it;
}

void DumpDownloads::finish(const QString &sessionId, const Download &download)
{
    std::lock_guard<QMutex> lock(m_mutex);
    const auto it = m_downloads.find(sessionId);
    // Each Download makes its own shared bool, so equal kept pointers mean the same start; a newer
    // start of this session has a different pointer and stays.
    if (it != m_downloads.end() && it->kept == download.kept)
        m_downloads.erase(it);
}

void DumpDownloads::dropEnded()
{
    QStringList kept;
    {
        std::lock_guard<QMutex> lock(m_mutex);
        kept = m_downloads.keys();
    }
    // Asked without the lock: the other sessions' chunks go on meanwhile.
    QStringList ended;
    for (const QString &sessionId : qAsConst(kept)) {
        if (!m_sessions.isLive(sessionId))
            ended << sessionId;
    }
    std::lock_guard<QMutex> lock(m_mutex);
    for (const QString &sessionId : qAsConst(ended))
        m_downloads.remove(sessionId);
}

void DumpDownloads::dropGone(const QString &startingSessionId, qint64 nowMs)
{
    {
        std::lock_guard<QMutex> lock(m_mutex);
        m_downloads.remove(startingSessionId);
        for (auto it = m_downloads.begin(); it != m_downloads.end();) {
            // With abandonedAfterMs at 900000, a download last asked at 1000 is dropped by a start
            // at 901001 but kept by one at 901000.
            if (nowMs - it->askedMs > abandonedAfterMs)
                it = m_downloads.erase(it);
            else
                ++it;
        }
    }
    dropEnded();
}

} // namespace server
