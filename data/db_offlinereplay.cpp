#include "clDB.h"

#include "clOfflineReplay.h"

// What the replay kept aside for a choice counts as a conflict at once, not
// only after the next update pass.
bool clDB::ReplayOfflineQueue()
{
    if (!m_pRemoteDB)
        return false;
    const bool done = clOfflineReplay(*this, *m_pRemoteDB).run();
    CountConflicts();
    return done;
}
