#pragma once

#include <QMap>
#include <QObject>

class clDB;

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
    // The server's number of a reservation this run's replay stored that
    // was booked under the temporary number; 0 when none was.
    int serverNumber(int temporary) const { return m_serverNumbers.value(temporary); }
    // The number a typed one finds: itself while the replica holds a
    // reservation of it, else the server's number of the one stored from it.
    int numberFound(clDB &db, int typed) const;

signals:
    void signalReservationRenumbered(int temporary, int serverNumber);

private:
    clRenumbering() = default;

    QMap<int, int> m_serverNumbers;
};
