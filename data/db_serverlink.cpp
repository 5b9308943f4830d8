#include "clDB.h"

#include "clRemoteDB.h"

// Logs the station out and ends the server link before the local database
// goes; the update thread object itself is left alone.
void clDB::stopServerLink()
{
    if (m_pRemoteDB)
        m_pRemoteDB->Logout();
    delete m_pRemoteDB;
    m_pRemoteDB = nullptr;
}

void clDB::pointServerLink()
{
    if (m_pRemoteDB)
        m_pRemoteDB->SetServer(m_bTestDB);
}
