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

bool clFramedPlacement::eventFilter(QObject *watched, QEvent *event)
{
    const bool placed = event->type() == QEvent::Move || event->type() == QEvent::Show;
    if (watched == m_window && placed && m_window->frameGeometry() != m_window->geometry()) {
        m_window->removeEventFilter(this);
        moCommon::keepOnScreen(m_window);
        deleteLater();
    }
    return QObject::eventFilter(watched, event);
}
