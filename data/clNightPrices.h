#pragma once

#include "clDict.h"

#include <QList>
#include <QStringList>

// A person's agreed prices by night belong to their nights: the entries of
// its list ("pricePerNight", entry k for night k of the stay, see
// clDB::ParsePriceList) where its price is their mean, else its price for
// each night, as the stay's net counts them. A split gives each part the
// prices of its own nights and a combination gives each night of the
// combined stay the price of the stay that held it, so that no price moves
// onto another night and the parts cost what the whole did. A night without
// a price is priced from the tables when the record is priced.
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

    // Every person's list names the price agreed for each night of the
    // stay: a price set for the whole stay is written out night by night,
    // so that pricing the record for another stay keeps it on the nights
    // the stays share, not a list it replaced.
    static void spellOut(clReservationDict &record);
};
