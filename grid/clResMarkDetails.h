#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

class clResMarkBase;

// The detail values of a reservation's bars that the grid's main statement
// does not carry: open amount, payment overdue, block title, room counts and
// extras codes. Worked out once per reservation and load and kept in the
// mark cache (clResMarkCache); every further bar of the reservation copies
// them from there.
class clResMarkDetails
{
public:
    // What a bar knows of its reservation when it asks for the details.
    struct Inputs
    {
        int reservationId = 0;
        QString nettoText;
        double nettoValue = 0;
        QString serviceCosts;
        QString paidAmount;
        double nightsValue = 0;
        int nights = 0;
        QString arrivalText;
        QString departureText;
        QDate businessDate;
        int parentId = 0;
    };

    // The values from the cache, or worked out with the reservation's own
    // statements and stored in the cache.
    static void apply(clResMarkBase &mark, const Inputs &inputs);

    // The same for a bar that knows only the reservation id, the business
    // date and the parent id: on a miss the other inputs come from the
    // reservation's record.
    static void applyForReservation(clResMarkBase &mark, Inputs inputs);

    // The select-list part that sums a reservation's extras (in the price
    // group of its arrival day) as service_costs and its payments as
    // paid_amount; for statements over treservation.
    static QString costColumns();

    // Reads the rules' values for every reservation that overlaps the nights
    // from first to (not including) end, with one statement per rule for all
    // of them; until the next load (or forgetLoad) apply() takes them instead
    // of running the statements of one reservation, and gives the same
    // values. withRecords also reads the reservations' own inputs and fills
    // the cache for all of them (for bars that do not carry those inputs).
    static void preload(const QDate &first, const QDate &end, const QDate &businessDate,
                        bool withRecords);
    // The same for the reservations that meet a condition on treservation's
    // columns (a fixed text with placeholders for the values).
    static void preload(const QString &shown, const QVariantList &values,
                        const QDate &businessDate, bool withRecords);
    static void forgetLoad();

    // The payment-overdue rule: the open amount exceeds what the nights
    // still to come are worth.
    static bool isOverdue(const QString &openAmount, const Inputs &inputs);

private:
    static bool fromCache(clResMarkBase &mark, int reservationId);
    static void compute(clResMarkBase &mark, const Inputs &inputs);
    static void store(int reservationId, const clResMarkBase &mark);
};
