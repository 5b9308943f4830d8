/*
 * Disables the given widgets for the guard's lifetime; at destruction it enables again only those
 * it disabled itself and that still exist.
 */
#include "clTriggerGuard.h"

clTriggerGuard::clTriggerGuard(std::initializer_list<QWidget *> triggers)
{
    for (QWidget *trigger : triggers) {
        if (trigger && trigger->isEnabled()) {
            trigger->setEnabled(false);
            m_disabled << trigger;
        }
    }
}

clTriggerGuard::~clTriggerGuard()
{
    for (const QPointer<QWidget> &trigger : qAsConst(m_disabled)) {
        if (trigger)
            trigger->setEnabled(true);
    }
}
