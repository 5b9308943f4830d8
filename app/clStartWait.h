#pragma once

#include <Qt>

#include <functional>

// The short pause at start in which the user may ask for a fresh local
// database or for another database. Kept apart from the splash window so
// that its arithmetic and key rules can be checked without widgets.
class clStartWait
{
public:
    static constexpr int stepMs = 300;
    static constexpr int totalMs = 3000;
    static constexpr int totalIncrement = 10;

    // Progress still owed when the wait ends after elapsedMs: the bar always
    // advances by totalIncrement over the whole wait.
    static int remainingIncrement(int elapsedMs);

    // Runs the wait. endRequested tells whether a flag that ends the wait is
    // set; step waits at most one step and then advances the bar by one.
    // Returns the increment still to add when the wait ends.
    static int run(const std::function<bool()> &endRequested,
                   const std::function<void()> &step);

    // The splash window's key rule. The flags are updated in place; the
    // result tells whether the key ends the wait (and is consumed).
    struct KeyFlags
    {
        bool keyEndedWait = false;
        bool skipWait = false;
        bool newDb = false;
    };
    static bool applyKey(KeyFlags &flags, int key, Qt::KeyboardModifiers modifiers);
};
