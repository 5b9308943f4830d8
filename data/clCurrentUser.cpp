#include "clCurrentUser.h"

#include "clUserIdentity.h"

#include <QCoreApplication>
#include <QThread>

namespace {
thread_local bool t_granted = false;
}

clCurrentUser::Granted::Granted()
{
    t_granted = true;
}

clCurrentUser::Granted::~Granted()
{
    t_granted = false;
}

// The login may show its dialog to let another user log in, and dialogs live
// in the GUI thread: a worker thread (the editor's person worker saves too)
// asks there and waits for the answer.
bool clCurrentUser::mayChange()
{
    clUserIdentity *user = clUserIdentity::current();
    if (!user)
        return false;
    if (t_granted)
        return true;
    const auto ask = [user] { return user->CheckPrivilege(QStringLiteral("SaveResGuest")); };
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread())
        return ask();
    bool granted = false;
    QMetaObject::invokeMethod(application, ask, Qt::BlockingQueuedConnection, &granted);
    return granted;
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
