#pragma once

#include "clDict.h"

#include <QString>

class clDB;

// Where the guest of a stay combined away went. The combination cancels
// the stay it took over with the note naming the stay that kept the guest
// in front of the remark; that note is all any station, and the server,
// hold of the combination, so every desk reads the way on from it.
class clCombinedStay
{
public:
    // The note a combination puts in front of the remark of the stay it
    // cancels, naming the stay it combined it into.
    static QString note(int kept);
    // The stay the cancelled record was combined into; 0 when it is open
    // or was cancelled for another reason.
    static int keptOf(const clReservationDict &record);
    // The stay made here during a break, named by its temporary number,
    // that the cancelled record was combined into; 0 when there is none.
    static int madeHereOf(const clReservationDict &record);
    // The remark with the note in front of it naming the stay made here
    // under the temporary number named by serverNumber, the server's number
    // for it; with none (the server did not take that stay) without the
    // note, so that it names no number the server never gave. Any other
    // remark as it is.
    static QString renamed(const QString &remark, int temporary, int serverNumber);
    // The stay the guest of number is on now, as the replica holds it:
    // number itself unless it was combined away, then the stay it went
    // into, followed on while that one was combined away too.
    static int stayNow(clDB &db, int number);
    // The stay the guest of record is on now when another station combined
    // record away; 0 when it was not, or the replica does not hold that stay.
    static int guestStay(clDB &db, const clReservationDict &record);
};
