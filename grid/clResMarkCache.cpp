#include "clResMarkCache.h"

#include <algorithm>

namespace {
using IndexEntry = std::pair<int, clResMarkCache *>;

bool idBelow(const IndexEntry &entry, int id)
{
    return entry.first < id;
}
} // namespace

clResMarkCache::Store &clResMarkCache::store()
{
    static Store caches;
    return caches;
}

void clResMarkCache::clearAll()
{
    Store &caches = store();
    for (size_t i = 0; i < caches.used; ++i)
        caches.blocks[i / blockSize][i % blockSize] = clResMarkCache();
    caches.used = 0;
    caches.index.clear();
}

clResMarkCache *clResMarkCache::find(int reservationId)
{
    const auto &index = store().index;
    // A load's bars ask for their reservations in about the order they are
    // stored: mostly for the one stored last, or for one not yet stored.
    if (index.empty() || index.back().first < reservationId)
        return nullptr;
    if (index.back().first == reservationId)
        return index.back().second;
    const auto it = std::lower_bound(index.cbegin(), index.cend(), reservationId, idBelow);
    return it == index.cend() || it->first != reservationId ? nullptr : it->second;
}

clResMarkCache *clResMarkCache::insert(int reservationId)
{
    Store &caches = store();
    // A load stores its reservations mostly in id order: most go at the end.
    const bool last = caches.index.empty() || caches.index.back().first < reservationId;
    const auto at = last ? caches.index.end()
                         : std::lower_bound(caches.index.begin(), caches.index.end(),
                                            reservationId, idBelow);
    if (at != caches.index.end() && at->first == reservationId)
        return nullptr;
    if (caches.used == caches.blocks.size() * blockSize)
        caches.blocks.push_back(std::make_unique<clResMarkCache[]>(blockSize));
    // Emptied by clearAll, or new.
    clResMarkCache *stored = &caches.blocks[caches.used / blockSize][caches.used % blockSize];
    ++caches.used;
    caches.index.insert(at, {reservationId, stored});
    return stored;
}
