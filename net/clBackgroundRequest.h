#pragma once

#include "clDict.h"

#include <atomic>
#include <functional>
#include <memory>

class QThread;

// One server request sent from a thread of its own, so that the caller can
// do other work (run the previous chunk of a download) meanwhile. The
// request must not touch the local database: the caller's work may hold its
// write lock. The reply is collected once; the destructor waits for it.
class clBackgroundRequest
{
public:
    explicit clBackgroundRequest(std::function<clDict()> request);
    ~clBackgroundRequest();

    // Waits for the reply (the GUI thread in a local event loop) and hands
    // it over; a second call gets an empty one.
    clDict reply();

private:
    void wait();

    clDict m_reply;
    std::atomic<bool> m_bDone{false};
    std::unique_ptr<QThread> m_thread;
};
