#pragma once

#include "clSplitParts.h"

#include <QList>

class clDB;

// Splits one stored reservation into parts and saves them: the new parts
// first (their persons waiting in conflict on the beds the reservation
// still holds), then the reservation shortened to its own part, and last
// the new parts' persons settle on their beds. A failure before the
// reservation was shortened cancels the new parts again, so the reservation
// stays as it was.
class clReservationSplitter
{
public:
    enum Outcome {
        Done,
        NotFound,
        DateOutsideStay,
        SingleNight,
        NoPersons,
        PartNotSaved,     // the reservation is unchanged
        SourceNotSaved,   // the reservation is unchanged, the new parts cancelled
        PartsInConflict   // split, but conflictNumbers() wait for their beds
    };

    explicit clReservationSplitter(clDB &db);

    Outcome split(int resNr, clSplitParts::Mode mode, const QDate &date);

    // The numbers of the new parts saved by the last split, and those of
    // them whose persons could not take their beds.
    QList<int> newNumbers() const { return m_newNumbers; }
    QList<int> conflictNumbers() const { return m_conflictNumbers; }

private:
    void price(clReservationDict &part);
    void cancelNewParts(int resNr);

    clDB &m_db;
    QList<clReservationDict> m_savedParts;
    QList<int> m_newNumbers;
    QList<int> m_conflictNumbers;
};
