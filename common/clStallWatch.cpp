/*
 * Measures stalls of the thread it runs in with a 10 ms timer: each tick compares the clock with
 * the previous tick, and any excess over the interval is a stall that is tracked as longest,
 * counted from a threshold on, and logged from another.
 */
#include "clStallWatch.h"

#include "moCommon.h"

namespace {
const int watchTickMs = 10;
}

clStallWatch::clStallWatch(int logFromMs, QObject *parent)
    : QObject(parent)
    , m_logFromMs(logFromMs)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(watchTickMs);
    connect(&m_timer, &QTimer::timeout, this, &clStallWatch::check);
    m_clock.start();
    m_timer.start();
}

void clStallWatch::reset(int countFromMs)
{
    m_countFromMs = countFromMs;
    m_longest = 0;
    m_count = 0;
    m_countedMs = 0;
    m_lastTick = m_clock.elapsed();
}

void clStallWatch::check()
{
    checkAt(m_clock.elapsed());
}

void clStallWatch::checkAt(qint64 now)
{
    // Example: ticks at 100 and 135 ms give 135 - 100 - 10 = 25 ms of stall; a tick on time gives
    // zero or less and returns early.
    const qint64 stall = now - m_lastTick - watchTickMs;
    m_lastTick = now;
    if (stall <= 0)
        return;
    m_longest = qMax(m_longest, stall);
    if (stall >= m_countFromMs) {
        ++m_count;
        m_countedMs += stall;
    }
    if (m_logFromMs > 0 && stall >= m_logFromMs)
        moCommon::instance()->writeLog(
            QStringLiteral("GUI thread blocked %1 ms, last started: %2")
                .arg(stall)
                .arg(moCommon::instance()->lastActivity()));
}
