#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Watches the thread it lives in (the GUI thread) for stalls: a timer that
// should fire every few milliseconds, and the gap by which it fired late.
// A stall from the log threshold on is written to the program's log with
// what was running; the longest stall and the count over a given length
// are kept for measurements.
class clStallWatch : public QObject
{
    Q_OBJECT

public:
    // logFromMs: stalls of at least this length go to the log (0: none).
    explicit clStallWatch(int logFromMs, QObject *parent = nullptr);

    // Starts counting afresh; countFromMs is the length a stall must reach
    // to be counted.
    void reset(int countFromMs);
    qint64 longestMs() const { return m_longest; }
    int count() const { return m_count; }
    // The counted stalls together: how long the user waited in all.
    qint64 countedMs() const { return m_countedMs; }

    // Checks at once, as the timer does: a stall ends when control comes
    // back to the event loop, which measurements may not wait for.
    void check();
    // The same against a time of the caller's (milliseconds on the watch's
    // clock), so a stall can be measured without one.
    void checkAt(qint64 nowMs);
    qint64 lastTickMs() const { return m_lastTick; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    int m_logFromMs;
    int m_countFromMs = 50;
    qint64 m_longest = 0;
    int m_count = 0;
    qint64 m_countedMs = 0;
};
