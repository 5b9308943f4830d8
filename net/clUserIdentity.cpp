/*
 * An atomic pointer holds the registered identity; a destroyed identity clears it only while it is
 * still the registered one.
 */
#include "clUserIdentity.h"

#include <atomic>

namespace {
std::atomic<clUserIdentity *> s_current{nullptr};
}

clUserIdentity::~clUserIdentity()
{
    clUserIdentity *self = this;
    s_current.compare_exchange_strong(self, nullptr);
}

clUserIdentity *clUserIdentity::current()
{
    return s_current;
}

void clUserIdentity::setCurrent(clUserIdentity *identity)
{
    s_current = identity;
}
