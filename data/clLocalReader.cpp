/*
 * Runs one job at a time on a worker thread. m_mutex guards m_job, m_busy and m_stop. The single
 * m_wake wakes both the worker waiting for work and callers waiting for a job to finish, so every
 * change calls wakeAll.
 */
#include "clLocalReader.h"

#include "clLocalDB.h"

#include <QThread>

clLocalReader::clLocalReader(clLocalDB *db)
    : m_db(db)
    , m_thread(QThread::create([this] { serve(); }))
{
    m_thread->start();
}

clLocalReader::~clLocalReader()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stop = true;
        m_wake.wakeAll();
    }
    m_thread->wait();
}

bool clLocalReader::tryStart(std::function<void()> job)
{
    QMutexLocker lock(&m_mutex);
    if (m_busy || m_stop)
        return false;
    m_job = std::move(job);
    m_busy = true;
    m_wake.wakeAll();
    return true;
}

void clLocalReader::wait()
{
    QMutexLocker lock(&m_mutex);
    while (m_busy)
        m_wake.wait(&m_mutex);
}

void clLocalReader::serve()
{
    QMutexLocker lock(&m_mutex);
    for (;;) {
        while (!m_busy && !m_stop)
            m_wake.wait(&m_mutex);
        // When a stop comes with a job pending, the job still runs first; the loop only ends once
        // nothing is busy.
        if (!m_busy)
            break;
        const std::function<void()> job = std::move(m_job);
        m_job = nullptr;
        // Unlocked while the job runs, so tryStart can answer false at once and wait() can block.
        lock.unlock();
        job();
        lock.relock();
        m_busy = false;
        m_wake.wakeAll();
    }
    lock.unlock();
    // Called on the worker thread itself, since the connection belongs to that thread.
    m_db->closeThreadConnection();
}
