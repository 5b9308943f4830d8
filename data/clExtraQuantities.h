#pragma once

#include "clDict.h"

#include <QList>
#include <QSet>
#include <QString>

// The quantities the extra services of a reservation take by the hostel's
// rules: the default of each extra (a base quantity, a rule how it scales
// per night, per person or with the prices, and conditions on nights,
// rooms, age groups and agents), what a person's removal leaves of the
// extras that follow the persons, and the shares of a split or the sums of
// a combination kept over another station's change.
class clExtraQuantities
{
public:
    // The default quantity of extra j of the reservation, as a decimal text.
    // With storedDefault an extra of no scaling type gives its stored base
    // quantity exactly as stored.
    static QString defaultQuantity(const clReservationDict &record, const QString &j, bool storedDefault);

    // After a person left the reservation (before: with it, after: without
    // it): an extra that counts persons or their prices and stood at its
    // default takes its default without the person. True when such an extra
    // off its default before is now off its new one, for the user to answer.
    static bool followRemovedPerson(const clReservationDict &before, clReservationDict &after);

    // After the stay changed (before: the stay as it was, after: the new
    // one, its persons priced for it): an extra booked at its default takes
    // its default for the new stay, so that the nights and the extras that
    // go with them are stored alike. True when an extra off its default
    // before is now off its new one, for the user to answer.
    static bool followStay(const clReservationDict &before, clReservationDict &after);

    // Mine, a change of base, is kept over another station's version
    // (theirs) as merged. When mine removed stored persons of base, the
    // extras take what the same removal leaves of the quantities theirs
    // holds, not of those base held; a quantity the user typed in mine, off
    // what the removal left of base, stays as typed. Without a removal
    // merged stays as it is.
    static void lowerAsTheirs(const clReservationDict &base, const clReservationDict &theirs,
                              const clReservationDict &mine, clReservationDict &merged);

    // The parts of a split, or a combination, take their extras from one
    // version of the reservation: as read, or kept over another station's
    // change, as the server holds it (held). Each extra the last record
    // holds (a new part holds only what was shared out) is shared out from
    // held's quantity of that service ("0" when held has none) by the
    // weights: records[c] takes share c, matched by service. A record
    // without the extra is left as it is.
    static void shareOut(const clReservationDict &held, const QList<int> &weights,
                         const QList<clReservationDict *> &records);

    // The index of the record's entry of the service; empty without one. An
    // extra booked twice answers with its first entry.
    static QString entryOf(const clReservationDict &record, const QVariant &service);

private:
    // An extra booked at its default before takes its default after; an
    // unbooked one stays unbooked. personsOnly: only the extras that count
    // persons or their prices.
    static bool followDefaults(const clReservationDict &before, clReservationDict &after, bool personsOnly);
    // The stored persons of base that mine no longer holds, by their number.
    static QSet<int> removedPersons(const clReservationDict &base, const clReservationDict &mine);
    static void addDefinitions(clReservationDict &record);
    static clReservationDict withoutPersons(clReservationDict record, const QSet<int> &persons);
};
