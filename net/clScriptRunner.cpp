#include "clScriptRunner.h"

#include "clLocalDB.h"
#include "clWaitGuard.h"
#include "moCommon.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

namespace {
// SQLite's own default.
const int downloadCacheKiB = 2000;
}

clScriptRunner::clScriptRunner(clLocalDB *db)
    : m_db(db)
    , m_thread(QThread::create([this] { serve(); }))
{
    m_thread->start();
}

clScriptRunner::~clScriptRunner()
{
    finish();
}

void clScriptRunner::finish()
{
    if (m_thread->isFinished())
        return;
    QEventLoop loop;
    connect(m_thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    {
        QMutexLocker lock(&m_mutex);
        m_stop = true;
        m_wake.wakeAll();
    }
    if (inGuiThread()) {
        const clWaitGuard guard(QCoreApplication::translate("clDB", "Download Database"));
        if (!m_thread->isFinished())
            loop.exec();
    }
    m_thread->wait();
}

QString clScriptRunner::run(const QString &script)
{
    return runJob([this, script] { m_db->SQLMultiQuery(script); });
}

QString clScriptRunner::runUtf8(const QByteArray &script)
{
    return runJob([this, script] { m_db->SQLMultiQueryUtf8(script); });
}

QString clScriptRunner::runJob(const std::function<void()> &job)
{
    QEventLoop loop;
    connect(this, &clScriptRunner::signalRan, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QMutexLocker lock(&m_mutex);
    m_job = job;
    m_pending = true;
    m_done = false;
    m_wake.wakeAll();
    if (inGuiThread()) {
        const clWaitGuard guard(QCoreApplication::translate("clDB", "Download Database"));
        while (!m_done) {
            lock.unlock();
            loop.exec();
            lock.relock();
        }
    } else {
        while (!m_done)
            m_wake.wait(&m_mutex);
    }
    return m_error;
}

void clScriptRunner::serve()
{
    // The download's pages stay in this connection's memory until the
    // commit instead of going to the file early, which would lock every
    // other connection out of the replica for the rest of the download.
    m_db->execStatement(QStringLiteral("PRAGMA cache_spill=OFF"));
    // The replica's large page cache is for the connections that read it
    // again and again. A download writes each page once, so here it would
    // only grow by every page of the replica, each one memory touched for
    // the first time; a small cache reuses the pages a commit has written
    // for the next chunk's.
    m_db->execStatement(QStringLiteral("PRAGMA cache_size=-%1").arg(downloadCacheKiB));
    QMutexLocker lock(&m_mutex);
    for (;;) {
        while (!m_pending && !m_stop)
            m_wake.wait(&m_mutex);
        if (!m_pending)
            break;
        const std::function<void()> job = std::move(m_job);
        m_job = nullptr;
        m_pending = false;
        lock.unlock();
        job();
        const QString error = m_db->takeLastError();
        lock.relock();
        m_error = error;
        m_done = true;
        m_wake.wakeAll();
        emit signalRan();
    }
    lock.unlock();
    // A download that ended early leaves its transaction open: the replica
    // keeps what ran so far.
    m_db->execStatement(QStringLiteral("COMMIT"));
    m_db->closeThreadConnection();
}
