#pragma once

#include "clDict.h"

#include <QList>
#include <QString>

// What a reservation holds paid: the sum of its payments, refunds counted
// negative. A desk that books a payment typed against the dues it was shown
// measures another station's version by it: a rise since means payments
// were booked there meanwhile, which may be the same money; a fall, that a
// refund typed here may have been given there already.
class clPaidSum
{
public:
    static QString of(const clReservationDict &record);
    // The same of payment entries (keys without index, as a merge lists them).
    static QString of(const QList<clDict> &payments);
    // The record holds more paid than seen, the sum the desk saw; nothing
    // seen (empty) is no rise.
    static bool roseSince(const QString &seen, const clReservationDict &record);
    // The record's paid moved since seen the way the payments typed, of
    // the sum typed, move it: up for money taken, down for a refund.
    static bool movedAsTypedSince(const QString &seen, const clReservationDict &record, const QString &typed);
};
