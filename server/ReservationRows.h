#pragma once

#include <QtGlobal>

namespace server {

class CheckedSql;
class ReplicaChange;

// The rows of one reservation in a hostel file (head, persons, bed nights,
// extras, payments, field values) and how a change of them reaches the
// stations.
class ReservationRows
{
public:
    // Deletes the reservation's persons and their bed nights.
    static void deletePersons(CheckedSql &sql, qint64 reservationId);
    // Deletes the reservation with everything that belongs to it; its number
    // stays taken.
    static void deleteAll(CheckedSql &sql, qint64 reservationId);
    // The number for a new reservation: above every number stored or deleted.
    static int nextNumber(CheckedSql &sql);

    // Statements that make a station's replica hold the reservation as the
    // hostel file holds it now.
    static void describe(ReplicaChange &change, qint64 reservationId);
    // Statements that remove the reservation from a station's replica.
    static void describeRemoval(ReplicaChange &change, qint64 reservationId);
};

} // namespace server
