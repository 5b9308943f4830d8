/*
 * Keeps a stack of waits, each recording the visible top-level windows at its start and turning
 * their cursors busy, while an application-wide event filter swallows input aimed at any recorded
 * window. A single-shot timer shows a notice with the innermost wait's text after a second. Ending
 * a wait restores its cursors and hands the notice to the outer wait, or, once the stack is empty,
 * removes the filter and drops the notice.
 */
#include "clWaitInputFilter.h"

#include "clWaitNotice.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QShortcut>

#include <algorithm>

namespace {
bool isInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    case QEvent::MouseMove:
        // A move with a button held could start a drag.
        return static_cast<const QMouseEvent *>(event)->buttons() != Qt::NoButton;
    default:
        return false;
    }
}
} // namespace

clWaitInputFilter *clWaitInputFilter::instance()
{
    // A QPointer, so that after the application object deletes the filter a later call creates a
    // new one.
    static QPointer<clWaitInputFilter> filter;
    if (!filter)
        filter = new clWaitInputFilter(QCoreApplication::instance());
    return filter;
}

clWaitInputFilter::clWaitInputFilter(QObject *parent)
    : QObject(parent)
{
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(noticeDelayMs);
    connect(&m_noticeTimer, &QTimer::timeout, this, &clWaitInputFilter::showNotice);
}

void clWaitInputFilter::beginWait(const QString &what, int timeoutMs)
{
    Wait wait;
    // An empty text stays empty, so a nameless wait never gets the action prefix and showNotice
    // stays silent for it.
    wait.what = what.isEmpty() ? what : clWaitNotice::withAction(what);
    wait.timeoutMs = timeoutMs;
    wait.started.start();
    // The notice itself is never taken as the user's window, so a notice that became active is not
    // the one it stands over.
    if (QApplication::activeWindow() != m_notice)
        wait.userWindow = QApplication::activeWindow();
    // Only windows visible now are blocked; windows opened later, such as a question or a login
    // prompt, keep receiving input.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window != m_notice && !window->property(keepsInputProperty).toBool())
            wait.windows << window;
    }
    makeBusy(wait);
    if (m_waits.isEmpty())
        QCoreApplication::instance()->installEventFilter(this);
    // The timer runs only while no notice exists; when one is already shown, the new wait updates
    // it directly below.
    if (!m_notice && !m_noticeTimer.isActive())
        m_noticeTimer.start();
    m_waits << wait;
    if (m_notice)
        m_notice->setWait(wait.what, timeoutMs, wait.started);
}

void clWaitInputFilter::beginUserLoop()
{
    if (m_waits.isEmpty())
        QCoreApplication::instance()->installEventFilter(this);
    Wait loop;
    loop.started.start();
    m_waits << loop;
    hideNotice();
}

void clWaitInputFilter::endWait()
{
    if (m_waits.isEmpty())
        return;
    restoreCursors(m_waits.takeLast());
    if (!m_waits.isEmpty()) {
        const Wait &outer = m_waits.last();
        // The outer wait has no text, so the notice is dropped rather than left showing the inner
        // wait's text.
        if (outer.what.isEmpty())
            hideNotice();
        else if (m_notice)
            m_notice->setWait(outer.what, outer.timeoutMs, outer.started);
        return;
    }
    QCoreApplication::instance()->removeEventFilter(this);
    m_noticeTimer.stop();
    hideNotice();
}

void clWaitInputFilter::hideNotice()
{
    if (m_notice) {
        m_notice->hide();
        m_notice->deleteLater();
    }
    m_notice = nullptr;
}

bool clWaitInputFilter::blocked(const QWidget *window) const
{
    if (!window)
        return false;
    // Every wait on the stack blocks its windows, so a window recorded by an outer wait stays
    // blocked during inner ones.
    return std::any_of(m_waits.cbegin(), m_waits.cend(), [window](const Wait &wait) {
        return std::any_of(wait.windows.cbegin(), wait.windows.cend(),
                           [window](const QPointer<QWidget> &open) { return open == window; });
    });
}

// A shortcut's receiver is the action or shortcut object; it acts for the
// window that has the focus.
const QWidget *clWaitInputFilter::targetWindow(QObject *watched) const
{
    if (watched->isWidgetType())
        return static_cast<QWidget *>(watched)->window();
    if (auto *shortcut = qobject_cast<QShortcut *>(watched))
        return shortcut->parentWidget() ? shortcut->parentWidget()->window() : nullptr;
    if (qobject_cast<QAction *>(watched))
        return QApplication::activeWindow();
    return nullptr;
}

bool clWaitInputFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Non-input events, and input to windows no wait recorded (including those opened during the
    // wait), pass through untouched.
    if (!isInput(event) || !blocked(targetWindow(watched)))
        return false;
    // An accepted override keeps the key from being taken as a shortcut; a
    // close event left unaccepted refuses the close.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    else
        event->ignore();
    return true;
}

void clWaitInputFilter::makeBusy(Wait &wait) const
{
    for (const QPointer<QWidget> &window : qAsConst(wait.windows)) {
        // A window already made busy by an outer wait is skipped, so only the outermost wait
        // records its real cursor and ending an inner wait cannot reset it.
        const bool busyAlready = std::any_of(m_waits.cbegin(), m_waits.cend(), [&window](const Wait &outer) {
            return std::any_of(outer.cursors.cbegin(), outer.cursors.cend(),
                               [&window](const Wait::Cursor &cursor) { return cursor.window == window; });
        });
        if (busyAlready)
            continue;
        // own records whether the window had set a cursor itself; restoreCursors then either sets
        // the saved shape again or unsets it so that the parent's cursor shows.
        wait.cursors << Wait::Cursor{window, window->testAttribute(Qt::WA_SetCursor), window->cursor()};
        window->setCursor(Qt::BusyCursor);
    }
}

void clWaitInputFilter::restoreCursors(const Wait &wait)
{
    for (const Wait::Cursor &cursor : wait.cursors) {
        if (!cursor.window)
            continue;
        if (cursor.own)
            cursor.window->setCursor(cursor.shape);
        else
            cursor.window->unsetCursor();
    }
}

void clWaitInputFilter::showNotice()
{
    // A wait without a text (the user's own loop, a repaint) tells nothing.
    if (m_waits.isEmpty() || m_waits.last().what.isEmpty())
        return;
    if (!m_notice)
        m_notice = new clWaitNotice;
    const Wait &wait = m_waits.last();
    m_notice->setWait(wait.what, wait.timeoutMs, wait.started);
    // Stands over the user's window of the innermost wait that recorded one, searching outward
    // past waits that recorded none.
    const auto withWindow = std::find_if(m_waits.crbegin(), m_waits.crend(),
                                         [](const Wait &open) { return !open.userWindow.isNull(); });
    m_notice->standOver(withWindow != m_waits.crend() ? withWindow->userWindow.data() : nullptr);
    m_notice->show();
}
