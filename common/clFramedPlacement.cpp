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

bool clFramedPlacement::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool placed = type == QEvent::Move || type == QEvent::Show || type == QEvent::Resize;
    if (watched == m_window && placed && m_window->isVisible() && !m_window->isMaximized())
        moCommon::keepBelowMenu(m_window);
    return QObject::eventFilter(watched, event);
}
