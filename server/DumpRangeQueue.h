#pragma once

#include "ReplicaDump.h"

#include <QByteArray>
#include <QString>
#include <QThreadPool>

#include <future>
#include <memory>

namespace server {

// Makes the INSERT statements of the downloads' ranges on a few threads of
// its own, one range after the other in the order they were asked for: a
// download's first chunk is ready before its later chunks' ranges are
// begun, instead of sharing the processors with all of them. The threads
// stay for the next download, and with them the memory their ranges used.
class DumpRangeQueue
{
public:
    // As many threads as processors this process may run on.
    DumpRangeQueue();
    explicit DumpRangeQueue(int threads);

    // Queued behind every range asked for before. A range whose download
    // has gone when its turn comes (download expired) is skipped: empty. A
    // range that cannot be read in full throws from get().
    std::shared_future<QByteArray> make(const QString &hostelFile, const ReplicaDump::Range &range,
                                        const std::weak_ptr<void> &download);

private:
    QThreadPool m_threads;
};

} // namespace server
