#pragma once

#include "clDict.h"

#include <QDate>
#include <QList>

// The records of the parts one reservation is split into, built from its
// record alone. The first part is the reservation itself and keeps its
// number and payments; every further part is a new reservation of the same
// group with persons of its own (fresh person numbers), without payments.
// A person's entries (beds, guest, prices) move with the person, its prices
// those of the part's nights (see clNightPrices), and the parts' quantities
// of every extra service add up to the reservation's quantity (by nights,
// persons or room sizes, with the quantity's own decimals), the last part
// taking what is left.
class clSplitParts
{
public:
    enum Mode { ByArrival, ByPersons, ByRooms, ByNights };
    enum Refusal { Accepted, DateOutsideStay, SingleNight, NoPersons };

    // date: the first night of the second part (ByArrival only).
    // partWeights, when given, gets each part's weight in the sharing of the
    // extras (its nights, 1 for a person, its persons for a room).
    static Refusal build(const clReservationDict &record, Mode mode, const QDate &date,
                         QList<clReservationDict> &parts, QList<int> *partWeights = nullptr);

    // The entry indexes of each person, in order: entries with the same
    // non-zero person number are one person listed once per bed.
    static QList<QList<int>> persons(const clReservationDict &record);

    // Gives the persons of the entries from `firstEntry` on numbers of their
    // own, below every person number of the record, so that a save creates
    // them as new persons and never takes them for another reservation's.
    static void renumberNewPersons(clReservationDict &record, int firstEntry);

    // The record without persons or without payments.
    static void removePersons(clReservationDict &record);
    static void removePayments(clReservationDict &record);
    // The keys of the payment entries.
    static bool isPaymentKey(const QString &key);

    // A further part: no number, no stamp, no payments and new persons.
    static clReservationDict newPart(const clReservationDict &record);
};
