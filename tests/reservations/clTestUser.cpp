/*
 * Stands in for the logged-in user: it makes itself the current user when built and grants a right
 * only when it may change and that check's number is not refused, recording each right and the
 * thread that asked.
 */
#include "clTestUser.h"

#include <QThread>

clTestUser::clTestUser(int id, const QString &name, bool mayChange)
    : mayChange(mayChange)
    , m_id(id)
    , m_name(name)
{
    setCurrent(this);
}

bool clTestUser::CheckPrivilege(const QString &right)
{
    rightsAsked.append(right);
    askedInThreads.append(QThread::currentThread());
    return mayChange && !refusedChecks.contains(rightsAsked.size());
}
