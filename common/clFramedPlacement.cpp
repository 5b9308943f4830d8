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

void clFramedPlacement::watch(QWidget *window)
{
    new clFramedPlacement(window);
}

void clFramedPlacement::showPlaced(QWidget *window)
{
    moCommon::keepBesideMainWindow(window);
    watch(window);
    window->show();
    moCommon::keepOnScreen(window);
}

// A window manager places a window before it activates it; while it
// reparents the window into its frame, Qt may report passing positions
// (the window at 0,0 of its frame). The place is checked when the window is
// activated, before the user can have moved it.
bool clFramedPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowActivate) {
        m_window->removeEventFilter(this);
        moCommon::keepOnScreen(m_window);
        deleteLater();
    }
    return QObject::eventFilter(watched, event);
}
