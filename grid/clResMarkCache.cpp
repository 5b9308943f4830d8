#include "clResMarkCache.h"

namespace {

// What a load left in the map goes with the map at the end of the run.
struct CacheMap
{
    ~CacheMap() { qDeleteAll(entries); }
    QHash<int, clResMarkCache *> entries;
};

} // namespace

QHash<int, clResMarkCache *> &clResMarkCache::map()
{
    static CacheMap caches;
    return caches.entries;
}

// No bar keeps a pointer to a cache object (each copies the values), so
// they go at once; deferring thousands of deletions to the event loop cost
// more than the deletions themselves.
void clResMarkCache::clearAll()
{
    qDeleteAll(map());
    map().clear();
}

clResMarkCache *clResMarkCache::find(int reservationId)
{
    return map().value(reservationId, nullptr);
}

void clResMarkCache::insert(int reservationId, clResMarkCache *cache)
{
    clResMarkCache *&stored = map()[reservationId];
    if (stored) {
        delete cache;
        return;
    }
    stored = cache;
}
