#include "clResMarkCache.h"

namespace {

// What a load left in the map goes with the map at the end of the run.
struct CacheMap
{
    ~CacheMap() { qDeleteAll(entries); }
    QMap<int, clResMarkCache *> entries;
};

} // namespace

QMap<int, clResMarkCache *> &clResMarkCache::map()
{
    static CacheMap caches;
    return caches.entries;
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
