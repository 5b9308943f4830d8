#include "clCurrentUser.h"

#include "clUserIdentity.h"

bool clCurrentUser::mayChange()
{
    clUserIdentity *user = clUserIdentity::current();
    return user && user->CheckPrivilege(QStringLiteral("SaveResGuest"));
}

int clCurrentUser::id()
{
    const clUserIdentity *user = clUserIdentity::current();
    return user ? user->GetUserId() : 0;
}

QString clCurrentUser::name()
{
    const clUserIdentity *user = clUserIdentity::current();
    return user ? user->GetUserName() : QString();
}
