/*
 * Keeps one process-wide wait guarded by a mutex.
 */
#include "clUpdateWaiter.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex s_mutex;
clUpdateWaiter::Wait s_wait;
}

void clUpdateWaiter::setWait(const Wait &wait)
{
    QMutexLocker locker(&s_mutex);
    s_wait = wait;
}

bool clUpdateWaiter::waitForPass()
{
    // The wait is copied under the lock and run outside it, so it never holds the mutex.
    Wait wait;
    {
        QMutexLocker locker(&s_mutex);
        wait = s_wait;
    }
    if (!wait)
        return false;
    wait();
    return true;
}
