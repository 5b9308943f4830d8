/*
 * Locks at once on construction; m_locked lets unlock, relock and the destructor each act only
 * when the lock state calls for it.
 */
#include "clMutexGuard.h"

#include <QMutex>
#include <QThread>

clMutexGuard::clMutexGuard(QMutex *mutex)
    : m_mutex(mutex)
{
    relock();
}

clMutexGuard::~clMutexGuard()
{
    if (m_locked)
        m_mutex->unlock();
}

void clMutexGuard::unlock()
{
    if (!m_locked)
        return;
    m_mutex->unlock();
    m_locked = false;
}

void clMutexGuard::relock()
{
    if (m_locked)
        return;
    // tryLock(0) never waits; the sleep paces the retries.
    while (!m_mutex->tryLock(0))
        QThread::msleep(10);
    m_locked = true;
}
