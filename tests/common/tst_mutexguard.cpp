/*
 * Checks clMutexGuard, a scope guard over a QMutex. It locks on construction, can give the lock up
 * and take it again, and at scope end releases the mutex only if it still holds it. Tests call
 * tryLock from their own thread to see whether the mutex is held. Worker threads, paced by
 * semaphores or a short wait, order the steps between holders.
 */
#include "clMutexGuard.h"

#include <QAtomicInt>
#include <QMutex>
#include <QThread>
#include <QtTest>

#include <memory>

class tst_MutexGuard : public QObject
{
    Q_OBJECT

private slots:
    void holdsUntilScopeEnds();
    void unlockAndRelock();
    void earlyUnlockLeavesOtherHolderAlone();
    void waitsForOtherHolder();
    void repeatedUnlockAndRelockAreHarmless();
};

void tst_MutexGuard::holdsUntilScopeEnds()
{
    QMutex mutex;
    {
        clMutexGuard guard(&mutex);
        QVERIFY(guard.isLocked());
        // tryLock failing here shows the guard holds the mutex, since QMutex is not recursive.
        QVERIFY(!mutex.tryLock());
    }
    QVERIFY(mutex.tryLock());
    mutex.unlock();
}

void tst_MutexGuard::unlockAndRelock()
{
    QMutex mutex;
    clMutexGuard guard(&mutex);
    guard.unlock();
    QVERIFY(!guard.isLocked());
    QVERIFY(mutex.tryLock());
    mutex.unlock();
    guard.relock();
    QVERIFY(guard.isLocked());
    QVERIFY(!mutex.tryLock());
}

// A guard that gave its lock up must not release a lock that another thread
// has taken since.
void tst_MutexGuard::earlyUnlockLeavesOtherHolderAlone()
{
    QMutex mutex;
    QSemaphore taken;
    QSemaphore release;
    // The worker holds the mutex until it is told to release it, so it still holds it when the
    // guard goes out of scope.
    std::unique_ptr<QThread> holder(QThread::create([&] {
        mutex.lock();
        taken.release();
        release.acquire();
        mutex.unlock();
    }));
    {
        clMutexGuard guard(&mutex);
        guard.unlock();
        holder->start();
        // Waiting on taken makes sure the other thread owns the mutex before the guard is
        // destroyed.
        taken.acquire();
    }
    // The mutex still being locked shows the destructor left the other thread's lock in place.
    QVERIFY(!mutex.tryLock());
    release.release();
    QVERIFY(holder->wait(5000));
    QVERIFY(mutex.tryLock());
    mutex.unlock();
}

void tst_MutexGuard::waitsForOtherHolder()
{
    QMutex mutex;
    QAtomicInt acquired(0);
    mutex.lock();
    std::unique_ptr<QThread> waiter(QThread::create([&] {
        clMutexGuard guard(&mutex);
        acquired = 1;
    }));
    waiter->start();
    // The 60 ms wait gives the worker time to reach the guard; acquired still being 0 shows the
    // guard's constructor is blocked.
    QTest::qWait(60);
    QCOMPARE(int(acquired), 0);
    mutex.unlock();
    QVERIFY(waiter->wait(5000));
    QCOMPARE(int(acquired), 1);
    QVERIFY(mutex.tryLock());
    mutex.unlock();
}

void tst_MutexGuard::repeatedUnlockAndRelockAreHarmless()
{
    QMutex mutex;
    {
        clMutexGuard guard(&mutex);
        // Relocking while already held must do nothing, or the non-recursive mutex would block
        // here for good.
        guard.relock();
        guard.unlock();
        // A second unlock must not touch the mutex again.
        guard.unlock();
        QVERIFY(mutex.tryLock());
        mutex.unlock();
    }
    // The guard ended unlocked, so its destructor must leave the mutex free.
    QVERIFY(mutex.tryLock());
    mutex.unlock();
}

QTEST_GUILESS_MAIN(tst_MutexGuard)
#include "tst_mutexguard.moc"
