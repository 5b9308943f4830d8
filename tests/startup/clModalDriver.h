#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// Acts on a modal dialog instead of a person: waits (in the event loop)
// until a modal widget of the class is active, then runs the action on it.
class clModalDriver
{
public:
    static void whenShown(const QString &className, std::function<void(QWidget *)> action,
                          int timeoutMs = 10000);
};
