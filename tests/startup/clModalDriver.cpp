/*
 * Waits for a modal dialog of a given class by checking the application's active modal widget
 * every 20 ms on single-shot timers, then runs the caller's action on it once. whenShown starts a
 * shared clock and schedules the first check; each check either acts, gives up with a warning once
 * the timeout has passed, or schedules itself again.
 */
#include "clModalDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

namespace {

const int pollMs = 20;

void poll(const QString &className, const std::function<void(QWidget *)> &action,
          const std::shared_ptr<QElapsedTimer> &clock, int timeoutMs)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal->inherits(className.toLatin1().constData()) && modal->isVisible()) {
        action(modal);
        return;
    }
    if (clock->elapsed() > timeoutMs) {
        qWarning("no modal %s appeared", qPrintable(className));
        return;
    }
    // The next check copies the name, the action and the shared clock, so the elapsed time keeps
    // counting from whenShown.
    QTimer::singleShot(pollMs, [=] { poll(className, action, clock, timeoutMs); });
}

} // namespace

void clModalDriver::whenShown(const QString &className, std::function<void(QWidget *)> action, int timeoutMs)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QTimer::singleShot(0, [=] { poll(className, action, clock, timeoutMs); });
}
