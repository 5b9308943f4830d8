#pragma once

#include "clDict.h"

#include <QList>
#include <QStringList>

// A person's agreed prices by night ("pricePerNight", entry k for night k of
// the stay, see clDB::ParsePriceList) belong to their nights. A split gives
// each part the entries of its own nights and a combination gives each night
// of the combined stay the entry of the stay that held it, so that no price
// moves onto another night. A night without an entry is priced from the
// tables when the record is priced.
class clNightPrices
{
public:
    // The entries of nights first .. first + count - 1 of a list, each at
    // its place: a night the list does not price stays empty.
    static QStringList slice(const QStringList &list, int first, int count);

    // The list text of prices by night; "[]" when none is given.
    static QString text(const QStringList &prices);

    // Copies person entry `from` of source into entry `to` of target, with
    // the agreed prices of target's nights: each the night of source on the
    // same date.
    static void takePerson(const clReservationDict &source, int from, clReservationDict &target, int to);

    // Person i of target takes the agreed price of each of target's nights
    // from the first of the stays that holds that night and has person i.
    static void join(clReservationDict &target, const QList<clReservationDict> &stays, const QString &i);
};
