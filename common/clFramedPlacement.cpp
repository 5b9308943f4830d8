#include "clFramedPlacement.h"

#include "moCommon.h"

#include <QEvent>
#include <QWidget>

clFramedPlacement::clFramedPlacement(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

// A window shown again keeps the watch it has.
void clFramedPlacement::watch(QWidget *window)
{
    if (!window->findChild<clFramedPlacement *>(QString(), Qt::FindDirectChildrenOnly))
        new clFramedPlacement(window);
}

void clFramedPlacement::showPlaced(QWidget *window)
{
    moCommon::keepBesideMainWindow(window);
    watch(window);
    window->show();
    moCommon::keepOnScreen(window);
}

// While a window manager reparents a window into its frame, Qt may report
// passing places (the window at 0,0 of a frame that does not hold it);
// those are not where the window stands and are left alone.
bool clFramedPlacement::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool placed = type == QEvent::Move || type == QEvent::Show || type == QEvent::Resize
                        || type == QEvent::WindowActivate;
    if (watched == m_window && placed && m_window->isVisible() && !m_window->isMaximized()
        && !moCommon::isPassingPlace(m_window))
        moCommon::keepBelowMenu(m_window);
    return QObject::eventFilter(watched, event);
}
