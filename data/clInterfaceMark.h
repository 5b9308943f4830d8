#pragma once

#include "clDict.h"

#include <QString>
#include <QVariant>

// The mark of a person an online interface paid for ("paidByInterface"i):
// how many persons its payment covers. The payment is kept with the
// reservation the interface booked, and the mark counts for that payment
// only. A person moved out of that reservation into another one (a part of
// a split) carries a mark that names it, "<persons>@<reservation id>": she
// shares the payment again when she comes back into it, and never shares
// the payment of a reservation she is combined into.
class clInterfaceMark
{
public:
    // The persons the payment covers that entry i of the record shares; 0
    // when she is not marked or her mark names another reservation.
    static int paidFor(const clReservationDict &record, const QString &i);
    // Whether the value is a mark, for this reservation's payment or for
    // the one it names.
    static bool isMark(const QString &value);

    // Entry i of part left `holder`, whose payment she was marked for.
    static void leave(clReservationDict &part, const QString &i, const QVariant &holder);

    // Entry i of record came from another reservation: her mark stays only
    // when it names the record's own reservation, whose payment she shares
    // again; any other payment stayed behind.
    static void join(clReservationDict &record, const QString &i);
};
