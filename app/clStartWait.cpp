/*
 * Counts the start pause in fixed steps and decides which key presses end it, without any widgets.
 */
#include "clStartWait.h"

int clStartWait::remainingIncrement(int elapsedMs)
{
    // Elapsed time is always a multiple of stepMs. After 900 ms the result is (3000 - 900) * 10 /
    // 3000 = 7, and the three steps already added 1 each, so the bar gains 10 in total.
    return (totalMs - elapsedMs) * totalIncrement / totalMs;
}

int clStartWait::run(const std::function<bool()> &endRequested,
                     const std::function<void()> &step)
{
    if (endRequested())
        return totalIncrement;
    int elapsed = 0;
    for (;;) {
        step();
        elapsed += stepMs;
        if (endRequested())
            return remainingIncrement(elapsed);
        if (elapsed >= totalMs)
            return 0;
    }
}

bool clStartWait::applyKey(KeyFlags &flags, int key, Qt::KeyboardModifiers modifiers)
{
    // Once a key has ended the wait, later keys leave the flags alone but are still consumed.
    if (!flags.keyEndedWait) {
        flags.skipWait = key == Qt::Key_Escape;
        flags.newDb = modifiers.testFlag(Qt::ShiftModifier) && modifiers.testFlag(Qt::ControlModifier);
    }
    if (flags.skipWait || flags.newDb || flags.keyEndedWait) {
        flags.keyEndedWait = true;
        return true;
    }
    return false;
}
