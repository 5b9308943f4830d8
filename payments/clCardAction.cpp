/*
 * Reaches the remote database through the clDB singleton. Without that instance or its remote
 * link, isOnline is false and send returns an empty clDict.
 */
#include "clCardAction.h"

#include "clDB.h"
#include "clRemoteDB.h"

namespace {
clRemoteDB *link()
{
    clDB *db = clDB::instance();
    return db ? db->m_pRemoteDB : nullptr;
}
} // namespace

bool clCardAction::isOnline()
{
    clRemoteDB *remote = link();
    return remote && remote->IsOnline(0);
}

clDict clCardAction::send(const QString &endpoint, const clDict &fields)
{
    clRemoteDB *remote = link();
    return remote ? remote->SendOnce(endpoint, fields) : clDict();
}

bool clCardAction::replyLost(const clDict &reply)
{
    // An empty clDict counts as lost because it has no "res" key.
    return !reply.contains(QStringLiteral("res"));
}

bool clCardAction::replyOk(const clDict &reply)
{
    return reply.value(QStringLiteral("res")).toString() == QLatin1String("ok");
}
