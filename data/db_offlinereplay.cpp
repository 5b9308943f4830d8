#include "clDB.h"

#include "clOfflineReplay.h"

bool clDB::ReplayOfflineQueue()
{
    if (!m_pRemoteDB)
        return false;
    return clOfflineReplay(*this, *m_pRemoteDB).run();
}
