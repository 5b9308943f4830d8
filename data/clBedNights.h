#pragma once

#include "clDict.h"

#include <QCoreApplication>
#include <QDate>
#include <QList>

class clDB;

// Whether a bed can take a person of a reservation for the whole stay, read
// from the replica. A window shows some nights of a stay only (the grid its
// columns), and a list of free beds is read before the user chooses; a move
// or a new bed asks for every night before anything is sent, so that no save
// leaves a person without the nights another reservation holds there.
class clBedNights
{
    Q_DECLARE_TR_FUNCTIONS(clBedNights)

public:
    // The nights from the record's arrival up to its departure on which
    // another reservation than the record's holds the bed. A night whose
    // person is gone counts as taken: the bed is refused rather than booked
    // twice.
    static QList<QDate> takenElsewhere(clDB &db, const clReservationDict &record, int bedId);
    // True when the bed is free for the record on every night of its stay;
    // otherwise the user is told which nights are taken and that nothing
    // was stored.
    static bool freeForStay(clDB &db, const clReservationDict &record, int bedId);
    // The beds a refused save asked for that another station booked
    // meanwhile ("taken_beds" of the server's refusal); none in any other
    // answer.
    static QList<int> bookedElsewhere(const clDict &reply);
    // Brings the replica up to date, so that the grid shows the other
    // booking, and tells the user which beds and nights were booked at
    // another station and that nothing was stored.
    static void tellBookedElsewhere(clDB &db, const clReservationDict &record, const QList<int> &beds);
};
