#include "DumpRangeQueue.h"

#include "DbConnection.h"

#include <QThread>

#include <memory>
#include <stdexcept>
#include <utility>

#if defined(Q_OS_LINUX)
#include <sched.h>
#endif

namespace server {

namespace {
// The processors this process may run on, which can be fewer than the
// machine has (a server pinned to some cores). A thread beyond them only
// waits for one, and touches the memory of its ranges for the first time
// again: each thread's memory is its own.
int usableProcessors()
{
#if defined(Q_OS_LINUX)
    cpu_set_t processors;
    CPU_ZERO(&processors);
    if (sched_getaffinity(0, sizeof(processors), &processors) == 0 && CPU_COUNT(&processors) > 0)
        return CPU_COUNT(&processors);
#endif
    return QThread::idealThreadCount();
}
} // namespace

DumpRangeQueue::DumpRangeQueue()
    : DumpRangeQueue(usableProcessors())
{
}

DumpRangeQueue::DumpRangeQueue(int threads)
{
    m_threads.setMaxThreadCount(threads);
    // A thread that ended would take its memory with it; the next download
    // would touch its statements' memory for the first time again.
    m_threads.setExpiryTimeout(-1);
}

std::shared_future<QByteArray> DumpRangeQueue::make(const QString &hostelFile, const ReplicaDump::Range &range,
                                                    const std::weak_ptr<void> &download)
{
    auto statements = std::make_shared<std::promise<QByteArray>>();
    m_threads.start([hostelFile, range, download, statements] {
        // A station that broke its download off and began again would
        // otherwise wait behind the old one's ranges.
        if (download.expired()) {
            statements->set_value(QByteArray());
            return;
        }
        DbConnection connection(hostelFile);
        bool ok = false;
        QByteArray script = ReplicaDump::rangeStatements(connection.db(), range, &ok);
        if (ok)
            statements->set_value(std::move(script));
        else
            statements->set_exception(std::make_exception_ptr(std::runtime_error("range not read")));
    });
    return statements->get_future().share();
}

} // namespace server
