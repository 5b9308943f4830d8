#pragma once

#include <QtGlobal>

class QMutex;

// Holds a non-recursive mutex for one critical section. The lock is taken by
// polling (try, then sleep 10 ms) so that the waiting call itself never
// blocks inside the mutex. The guard may give the lock up early and take it
// again; at its end it releases the mutex only if it still holds it.
class clMutexGuard
{
public:
    explicit clMutexGuard(QMutex *mutex);
    ~clMutexGuard();

    void unlock();
    void relock();
    bool isLocked() const { return m_locked; }

private:
    Q_DISABLE_COPY(clMutexGuard)

    QMutex *m_mutex;
    bool m_locked = false;
};
