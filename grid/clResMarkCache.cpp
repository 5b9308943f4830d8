#include "clResMarkCache.h"

QMap<int, clResMarkCache *> &clResMarkCache::map()
{
    static QMap<int, clResMarkCache *> caches;
    return caches;
}

void clResMarkCache::clearAll()
{
    for (clResMarkCache *cache : qAsConst(map()))
        cache->deleteLater();
    map().clear();
}

clResMarkCache *clResMarkCache::find(int reservationId)
{
    return map().value(reservationId, nullptr);
}

void clResMarkCache::insert(int reservationId, clResMarkCache *cache)
{
    if (map().contains(reservationId)) {
        cache->deleteLater();
        return;
    }
    map().insert(reservationId, cache);
}
