#include "clRenumbering.h"

#include "clDB.h"

clRenumbering *clRenumbering::instance()
{
    static clRenumbering renumbering;
    return &renumbering;
}

// The desk may still type the temporary number it noted, so it is kept for
// the rest of the run; a later booking offline under the same number
// replaces it when that one is stored.
void clRenumbering::tellReservation(int temporary, int serverNumber)
{
    if (temporary >= 0 || serverNumber <= 0)
        return;
    m_serverNumbers.insert(temporary, serverNumber);
    emit signalReservationRenumbered(temporary, serverNumber);
}

int clRenumbering::numberFound(clDB &db, int typed) const
{
    const int stored = serverNumber(typed);
    return stored == 0 || db.HoldsReservation(typed) ? typed : stored;
}
