#pragma once

#include <QObject>

// Tells the windows that a reservation booked at this station under a
// temporary number (below zero) is stored on the server under its own
// number now. The replay of the offline queue tells it once the replica
// names the reservation so, or has dropped its copy for the update pass to
// bring the server's; what a window keeps by number follows it.
class clRenumbering : public QObject
{
    Q_OBJECT

public:
    static clRenumbering *instance();

    void tellReservation(int temporary, int serverNumber);

signals:
    void signalReservationRenumbered(int temporary, int serverNumber);

private:
    clRenumbering() = default;
};
