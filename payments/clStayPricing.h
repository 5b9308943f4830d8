#pragma once

#include "clDict.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The prices of a reservation's persons for its stay, as the front desk sets
// them when a stay changes: a reservation an online interface paid keeps the
// interface's price per person and night for the persons it paid for; any
// other person, and any other reservation, is priced from the price tables.
// The reservation editor reprices a changed stay with it, the group dialog
// all its members at once.
class clStayPricing
{
public:
    enum Result { Priced, NotPossible };

    // Prices every person of the record for `nights` nights from `arrival`
    // and sets the record's stay to them. From the tables, the first
    // `agreedNights` nights of a person keep their agreed prices; with 0
    // every night comes from the tables. NotPossible leaves the record
    // untouched: the interface's price would be scaled by a net amount of 0.
    static Result reprice(clReservationDict &record, const QString &paymentText, const QDate &arrival,
                          int nights, int agreedNights);

private:
    // The persons who share what the interface paid, each with the indexes
    // of its entries.
    static QList<QStringList> payingPersons(const clReservationDict &record, const QDate &arrival, int nights);
    // The number of persons the interface paid for, as its mark on them
    // says, and in `marked` how many of them this stay holds; 0 when no
    // person is marked (a stay stored before the marks were kept).
    static int markedPersons(const clReservationDict &record, int &marked);
    // Takes out of `paying` the persons without the interface's mark, and
    // returns them.
    static QList<QStringList> takeUnmarkedPersons(const clReservationDict &record, QList<QStringList> &paying);
    // What the interface's payment gives the marked persons of `paying`,
    // `marked` of the `paidFor` it paid for, together for `nights`.
    static Result markedStayTotal(const clReservationDict &record, const QString &paymentText, int nights,
                                  const QList<QStringList> &paying, int marked, int paidFor, QString &total);
    // Takes out of `paying` the persons who joined the stay after the
    // interface paid for it, guessed from their prices, and returns them.
    static QList<QStringList> takeJoinedPersons(const clReservationDict &record, const QString &paymentText,
                                                QList<QStringList> &paying);
    // The persons of `paying` (indexes, `order` by person number) the
    // interface paid `paid` for over the first `nights` nights: the first
    // ones whose prices for them add up to it, else the first ones whose
    // prices are equal shares of it; every other person has a price. None
    // when no persons are found.
    static QList<int> paidPersons(const clReservationDict &record, const QList<QStringList> &paying,
                                  const QList<int> &order, const QString &paid, int nights);
    // Prices the record's persons from the tables for the stay.
    static void priceFromTables(clReservationDict &record, const QDate &arrival, int nights, int agreedNights);
    // What the interface's payment gives `persons` persons together for
    // `nights`, or an empty total when the tables decide.
    static Result interfaceStayTotal(const clReservationDict &record, const QString &paymentText, int nights,
                                     int persons, QString &total);
    // Shares the total out in whole cents, night by night, so that the
    // persons' nightly prices add up to it exactly.
    static void shareTotal(clReservationDict &record, const QList<QStringList> &paying, const QString &total,
                           int nights);
};
