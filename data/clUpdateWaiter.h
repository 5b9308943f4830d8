#pragma once

#include <functional>

// After a change the server accepted, the saving call waits for one update
// pass so that the replica holds the server's version before it returns. The
// update thread registers the wait while it runs; without it (before the
// start, in tools) nothing is waited for. A registered wait called in the
// GUI thread must wait in a local event loop, never block it outright.
class clUpdateWaiter
{
public:
    using Wait = std::function<void()>;

    static void setWait(const Wait &wait);

    // Runs one registered wait; false when none is registered.
    static bool waitForPass();
};
