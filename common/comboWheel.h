#pragma once

#include <QComboBox>
#include <QEvent>

// Search dialogs filter their combo boxes' events through this, so that
// turning the mouse wheel over a box never changes its choice.
inline bool swallowComboWheel(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel || !qobject_cast<QComboBox *>(watched))
        return false;
    event->ignore();
    return true;
}
