#pragma once

#include "clCrossChange.h"
#include "clDict.h"

#include <QSet>

class clDB;

// Saving reservations whose persons take beds that another reservation of
// the same change still holds (a part split off a reservation, two
// reservations combined into one). The new record is saved first with its
// persons waiting in conflict on those beds, so that nothing is lost when a
// later step fails; once the other reservation has let the beds go, the
// persons settle on them.
class clHeldSave
{
public:
    // A data-layer result that names a saved reservation.
    static bool isSaved(int result);

    // Saves the record, its persons going into conflict on beds that are
    // still taken; a stored reservation as one step of a change of shown,
    // the version it was made on (clCrossChange::storeStep, asking with the
    // explanation; otherKept is set when the user keeps another station's
    // version; fix as there). On success the record carries its number and
    // stamp. Returns the saved number, 0 on failure.
    static int saveHeld(clDB &db, clReservationDict &record,
                        const clReservationDict &shown = clReservationDict(),
                        const clCrossChange::Explanation &explanation = clCrossChange::Explanation(),
                        bool *otherKept = nullptr,
                        const clCrossChange::MergeFix &fix = clCrossChange::MergeFix());

    // The beds the record's persons are to sleep in (entries not in conflict).
    static QSet<int> bedsOf(const clReservationDict &record);

    // Moves the persons of the stored reservation that wait in conflict on
    // one of the beds onto it and saves. True when nobody had to move or the
    // save succeeded.
    static bool settle(clDB &db, int resNr, const QSet<int> &beds);
};
