/*
 * Keeps the set of reservation numbers whose treservation lock this object took through
 * clDB::ManageLock. Only members of the set are ever unlocked. keepOnly and releaseAll work over
 * the copy returned by held(), so release can remove from the set while they loop.
 */
#include "clGroupLocks.h"

#include "clDB.h"
#include "moCommon.h"

namespace {

const QString kTable = QStringLiteral("treservation");

} // namespace

clGroupLocks::~clGroupLocks()
{
    // Locks still held when the object goes are given back.
    releaseAll();
}

bool clGroupLocks::acquire(int resNr)
{
    // Already held here, or open in an editor: counts as changeable, but nothing is added to the
    // set.
    if (m_held.contains(resNr) || moCommon::instance()->isEditResOpen(resNr))
        return true;
    clDB *db = clDB::instance();
    // No database, or a refused lock, gives false with nothing recorded.
    if (!db || !db->ManageLock(true, kTable, resNr))
        return false;
    m_held.insert(resNr);
    return true;
}

void clGroupLocks::release(int resNr)
{
    // A number not in the set returns here, so a second release or an editor's lock is never
    // unlocked.
    if (!m_held.remove(resNr))
        return;
    if (clDB *db = clDB::instance())
        db->ManageLock(false, kTable, resNr);
}

void clGroupLocks::keepOnly(const QList<int> &shown)
{
    for (int resNr : held())
        if (!shown.contains(resNr))
            release(resNr);
}

void clGroupLocks::releaseAll()
{
    for (int resNr : held())
        release(resNr);
}
