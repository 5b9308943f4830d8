#pragma once

#include "clDict.h"
#include "clRecordChange.h"

#include <QCoreApplication>
#include <QList>

// Compares versions of one reservation record field by field: the head,
// every person, every extra service and every payment. The versions are
// the one both sides started from (base), the one another station stored
// (theirs) and the one this station is about to store (mine).
class clReservationChanges
{
    Q_DECLARE_TR_FUNCTIONS(clReservationChanges)

public:
    // The fields in which theirs and mine differ, and those theirs changed
    // since base; without a base only the first. In record order.
    static QList<clRecordChange> compare(const clReservationDict &base,
                                         const clReservationDict &theirs,
                                         const clReservationDict &mine);
    // For a choice between what taking the other version stores (theirsTaken)
    // and what keeping this one stores (mineKept): the fields in which the two
    // differ, and those the other station changed (theirs against base)
    // where the choices store them changed, each shown as the choices store
    // it. A field both choices leave as it was, or that this station
    // changed alone and both keep, is no choice and not shown.
    static QList<clRecordChange> compareChoice(const clReservationDict &base, const clReservationDict &theirs,
                                               const clReservationDict &theirsTaken,
                                               const clReservationDict &mineKept);
};
