#include "clBackgroundRequest.h"

#include "clServerWaitText.h"
#include "clWaitGuard.h"
#include "moCommon.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

clBackgroundRequest::clBackgroundRequest(std::function<clDict()> request)
    : m_thread(QThread::create([this, request] {
        m_reply = request();
        m_bDone = true;
    }))
{
    m_thread->start();
}

clBackgroundRequest::~clBackgroundRequest()
{
    wait();
}

clDict clBackgroundRequest::reply()
{
    wait();
    // Handed over, not shared: a dump chunk's reply is megabytes that would
    // stay until this request is dropped.
    return std::move(m_reply);
}

// The thread's end is announced after the flag is set, so a wait that
// starts before the flag is set always gets the announcement.
void clBackgroundRequest::wait()
{
    if (inGuiThread()) {
        const clWaitGuard guard(clServerWaitText::general());
        QEventLoop loop;
        QObject::connect(m_thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
        if (!m_bDone)
            loop.exec();
    }
    m_thread->wait();
}
