#pragma once

#include <QMutex>
#include <QWaitCondition>

#include <functional>
#include <memory>

class QThread;
class clLocalDB;

// A thread of its own, with its own connection to the local file, for reads
// that need not wait for the caller's: while the GUI thread reads the grid's
// bars, the day columns and the bars' details are read here. One job at a
// time; the thread closes its connection when it ends.
//
// Its connection sees the file as committed: a caller with changes of its
// own not yet committed reads on its own connection instead (clLocalDB::
// hasOpenTransaction).
class clLocalReader
{
public:
    explicit clLocalReader(clLocalDB *db);
    // Waits for the job that runs, then ends the thread.
    ~clLocalReader();
    clLocalReader(const clLocalReader &) = delete;
    clLocalReader &operator=(const clLocalReader &) = delete;

    // Runs the job on the thread unless it runs one already; false then,
    // and the caller reads on its own connection.
    bool tryStart(std::function<void()> job);
    // Returns once no job runs.
    void wait();

private:
    void serve();

    clLocalDB *m_db;
    QMutex m_mutex;
    QWaitCondition m_wake;
    std::function<void()> m_job;
    bool m_busy = false;
    bool m_stop = false;
    std::unique_ptr<QThread> m_thread;
};
