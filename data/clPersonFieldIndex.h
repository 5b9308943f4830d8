#pragma once

#include "clDict.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class clDB;
class clLocalTransaction;

// The index a person's own reservation fields (agreed prices by night, the
// interface's mark) are kept under: the bed she holds or waits for, plus a
// million for each person of the reservation with a smaller number on that
// bed. Two persons waiting for one bed, or one in it and one waiting, so
// keep their own values; the first person on a bed keeps the bed's number,
// as rows stored before named only the bed. The server keeps the same index.
class clPersonFieldIndex
{
public:
    // The stored persons of a record ("person_id"i on the bed of entry i); a
    // person not stored yet has no fields kept.
    static clPersonFieldIndex ofRecord(const clReservationDict &record);
    // The bed entry i of the record holds or waits for ("konflikt"i first).
    static int bedOf(const clReservationDict &record, const QString &i);

    // The persons of a reservation the replica holds, each on the bed she
    // holds or waits for.
    static clPersonFieldIndex stored(clDB &db, const QVariant &reservationId);
    // The persons of the reservation took new numbers (new number of old;
    // one not named keeps hers), as the server's for those numbered here:
    // the fields kept under the index each had before move to the one she
    // has now. before is stored() as it was.
    static void renumbered(clLocalTransaction &tx, clDB &db, const QVariant &reservationId,
                           const clPersonFieldIndex &before, const QMap<int, int> &newOfOld);

    void add(int personId, int bed);
    // 0 when the person neither holds the bed nor waits for it.
    int of(int personId, int bed) const;

private:
    // Bed -> its persons, by number.
    QMap<int, QList<int>> m_personsOfBed;
};
