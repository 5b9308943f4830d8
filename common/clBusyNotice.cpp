/*
 * Scoped notice: the constructor decides from the last duration whether to show the wait cursor
 * and status text, and the destructor records this run's duration and undoes what it showed.
 */
#include "clBusyNotice.h"

#include <QApplication>
#include <QStatusBar>

clBusyNotice::clBusyNotice(QStatusBar *bar, const QString &text, qint64 &lastMs)
    : m_bar(bar)
    , m_text(text)
    , m_lastMs(lastMs)
{
    m_clock.start();
    // With noticeFromMs 250, a lastMs of 120 shows nothing, while 400 or -1 shows the notice.
    if (m_lastMs >= 0 && m_lastMs < noticeFromMs)
        return;
    m_shown = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_bar && m_bar->isVisible()) {
        m_bar->showMessage(m_text);
        // No event is handled before the work ends: the text is painted now.
        m_bar->repaint();
    }
}

clBusyNotice::~clBusyNotice()
{
    m_lastMs = m_clock.elapsed();
    if (!m_shown)
        return;
    QApplication::restoreOverrideCursor();
    if (m_bar && m_bar->currentMessage() == m_text)
        m_bar->clearMessage();
}
