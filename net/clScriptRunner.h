#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

#include <functional>
#include <memory>

class QThread;
class clLocalDB;

// Runs the scripts of a database download one after the other in a thread
// of its own, on that thread's connection to the local database: the GUI
// thread keeps painting while a chunk runs, and one connection for all
// chunks keeps their order and a transaction that one chunk begins and a
// later one commits. Until a commit the other connections read the replica
// as it was before.
class clScriptRunner : public QObject
{
    Q_OBJECT

public:
    explicit clScriptRunner(clLocalDB *db);
    ~clScriptRunner() override;

    // Runs every statement of the script and waits for the end, the GUI
    // thread in a local event loop; the error text of a failed statement,
    // empty when all succeeded.
    QString run(const QString &script);
    // The same for a script in UTF-8, run from its bytes.
    QString runUtf8(const QByteArray &script);
    // Ends the thread: commits what ran so far when the download stopped
    // before its last chunk (the replica keeps it) and closes the thread's
    // connection; the GUI thread waits for it in a local event loop. The
    // destructor does it when nobody did.
    void finish();

signals:
    void signalRan();

private:
    // Hands the work to the thread and waits for it; its error text.
    QString runJob(const std::function<void()> &job);
    void serve();

    clLocalDB *m_db;
    QMutex m_mutex;
    QWaitCondition m_wake;
    std::function<void()> m_job;
    QString m_error;
    bool m_pending = false;
    bool m_done = false;
    bool m_stop = false;
    std::unique_ptr<QThread> m_thread;
};
