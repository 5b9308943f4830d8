/*
 * Forwards each guard's lifetime to the shared input filter as a wait or a user loop, but only
 * when a widget application runs on the GUI thread; the static queries read the filter's state.
 */
#include "clWaitGuard.h"

#include "clWaitInputFilter.h"
#include "moCommon.h"

#include <QApplication>
#include <QEventLoop>

namespace {
bool widgetApplication()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) && inGuiThread();
}
} // namespace

clWaitGuard::clWaitGuard(const QString &what, int timeoutMs)
    : m_active(widgetApplication())
{
    if (m_active)
        clWaitInputFilter::instance()->beginWait(what, timeoutMs);
}

clWaitGuard::clWaitGuard(UserLoop)
    : m_active(widgetApplication())
{
    if (m_active)
        clWaitInputFilter::instance()->beginUserLoop();
}

// Tests the stored flag rather than asking widgetApplication() again, so each endWait matches a
// begin made by this same guard.
clWaitGuard::~clWaitGuard()
{
    if (m_active)
        clWaitInputFilter::instance()->endWait();
}

void clWaitGuard::showNow()
{
    // An unnamed guard blocks input while pending non-input events, such as paints, are processed.
    const clWaitGuard guard{QString()};
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void clWaitGuard::keepInput(QWidget *window)
{
    window->setProperty(clWaitInputFilter::keepsInputProperty, true);
}

bool clWaitGuard::waiting()
{
    return widgetApplication() && clWaitInputFilter::instance()->waiting();
}

bool clWaitGuard::idle()
{
    if (!widgetApplication())
        return true;
    return !clWaitInputFilter::instance()->waiting() && !QApplication::activeModalWidget()
           && !QApplication::activePopupWidget();
}
