#pragma once

#include "clDict.h"

#include <QList>
#include <QString>
#include <QVariant>

// The quantities of extra services a change derives from the reservation as
// it read it: shared out over the parts of a split, added up in a
// combination. Kept over another station's change, such a change derives
// them again from the quantities that station stored, so that what is
// stored holds exactly what the server held, never a share of an older
// quantity.
class clExtraShares
{
public:
    // Each extra the last record holds (a new part holds only what was
    // shared out) is shared out again from held's quantity of that service
    // ("0" when held has none) by the weights: records[c] takes share c,
    // matched by service. A record without the extra is left as it is.
    static void shareAsHeld(const clReservationDict &held, const QList<int> &weights,
                            const QList<clReservationDict *> &records);
};
