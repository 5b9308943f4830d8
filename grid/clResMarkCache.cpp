#include "clResMarkCache.h"

std::unordered_map<int, clResMarkCache> &clResMarkCache::map()
{
    static std::unordered_map<int, clResMarkCache> caches;
    return caches;
}

void clResMarkCache::clearAll()
{
    map().clear();
}

clResMarkCache *clResMarkCache::find(int reservationId)
{
    const auto it = map().find(reservationId);
    return it == map().end() ? nullptr : &it->second;
}

void clResMarkCache::insert(int reservationId, clResMarkCache &&cache)
{
    map().emplace(reservationId, std::move(cache));
}
