#include "clRenumbering.h"

clRenumbering *clRenumbering::instance()
{
    static clRenumbering renumbering;
    return &renumbering;
}

void clRenumbering::tellReservation(int temporary, int serverNumber)
{
    if (temporary < 0 && serverNumber > 0)
        emit signalReservationRenumbered(temporary, serverNumber);
}
