#pragma once

#include "clDict.h"

#include <QString>
#include <QVariant>

// The mark of a person an online interface paid for ("paidByInterface"i):
// how many persons its payment covers. The payment is kept with the
// reservation the interface booked, and a plain count marks that
// reservation's own persons. A person moved out of that reservation into
// another one (a part of a split) carries a mark that names it,
// "<persons>@<reservation id>@<person id>": she shares that payment in the
// part, and again when she comes back into the reservation; she never
// shares the payment of a reservation she is combined into. The person id
// is the one she had in that reservation, so that she is known in every
// part wherever she sleeps; marks made before name no person. The marks of
// one reservation are all for one payment, its holder's.
class clInterfaceMark
{
public:
    // The reservation whose payment the record's marks are for: the one
    // they name, else the record's own.
    static QVariant holder(const clReservationDict &record);
    // The persons the holder's payment covers that entry i of the record
    // shares; 0 when she is not marked or her mark is for another payment.
    static int paidFor(const clReservationDict &record, const QString &i);
    // The persons the holder's payment covers, as the record's marks for it
    // say (0 when none is), and in `marked` how many persons of the record
    // carry such a mark: a guest who changes beds counts once, an empty bed
    // never.
    static int coverage(const clReservationDict &record, int &marked);
    // Whether any entry of the record carries a mark.
    static bool marksAny(const clReservationDict &record);
    // Whether the value is a mark, for this reservation's payment or for
    // the one it names.
    static bool isMark(const QString &value);
    // The person of the holder whom entry i of the record is: her own
    // number in the holder, the one her mark names in a part; 0 when her
    // mark names none or is for another payment.
    static int paidPerson(const clReservationDict &record, const QString &i);

    // Entry i of part left `holder`, whose payment she was marked for; her
    // person number is still the one she had there.
    static void leave(clReservationDict &part, const QString &i, const QVariant &holder);

    // Entry i of record came from the reservation `from` into a record
    // whose marks are for the payment of `holder`, her person number still
    // the one she had there: her mark stays when it is for that payment, as
    // a plain count when that is the record's own, else naming it and her
    // person of it; any other payment stayed behind.
    static void join(clReservationDict &record, const QString &i, const QVariant &holder, const QVariant &from);
};
