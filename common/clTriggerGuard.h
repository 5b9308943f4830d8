#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <initializer_list>

// Disables the triggers of an action that books money or sends a one-shot
// request for the action's length, so that a second click cannot start it
// again; the triggers that were enabled before come back at the end, as far
// as they still exist.
class clTriggerGuard
{
public:
    clTriggerGuard(std::initializer_list<QWidget *> triggers);
    ~clTriggerGuard();

    clTriggerGuard(const clTriggerGuard &) = delete;
    clTriggerGuard &operator=(const clTriggerGuard &) = delete;

private:
    QList<QPointer<QWidget>> m_disabled;
};
