#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

class clResMarkBase;

// The detail values of a reservation's bars that the grid's main statement
// does not carry: open amount, payment overdue, block title, room counts and
// extras codes. Worked out once per reservation and load and kept in the
// mark cache (clResMarkCache); every further bar of the reservation copies
// them from there. The room counts are read when first asked for, and so is
// the open amount of a bed view's bar (from its own inputs).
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
        QString departureText;
        QDate businessDate;
        int parentId = 0;
    };

    // For a bar that works its open amount out when first asked for: the
    // other values from the cache, or worked out and stored in the cache for
    // the reservation's further bars, and the reservation's open-amount field
    // (hasAmountField false when it has none), which the amount takes then.
    static void applyExceptAmount(clResMarkBase &mark, int reservationId, QString &amountField,
                                  bool &hasAmountField);

    // The open amount: the reservation's open-amount field where it has
    // one, otherwise its gross less its payments, exact.
    static QString openAmount(const QString &amountField, bool hasAmountField,
                              const Inputs &inputs);

    // For a bar that knows only the reservation id, the business date and
    // the parent id: all values from the cache, or worked out (the other
    // inputs from the reservation's record) and stored in the cache.
    static void applyForReservation(clResMarkBase &mark, Inputs inputs);

    // The select-list part that sums a reservation's extras (in the price
    // group of its arrival day) as service_costs and its payments as
    // paid_amount; for statements over treservation.
    static QString costColumns();

    // Reads the rules' values for the given reservations with a statement
    // per kind of value, keyed by reservation; until the next load (or
    // forgetLoad) the bars take them instead of running the statements of one reservation, and
    // gives the same values. withRecords also reads the reservations' own
    // inputs and fills the cache for all of them (for bars that do not
    // carry those inputs).
    static void preload(const QList<int> &reservationIds, const QDate &businessDate,
                        bool withRecords);
    static void forgetLoad();

    // The payment-overdue rule: the open amount exceeds what the nights
    // still to come are worth.
    static bool isOverdue(const QString &openAmount, const Inputs &inputs);

    // The rooms the reservation's persons sleep in on its arrival night, and
    // the same for all reservations of a group on their arrival nights. Only
    // the selected reservation's bars show them, so they are read when asked
    // for, once per reservation (group) and load, not for every bar.
    static int roomCount(int reservationId);
    static int groupRoomCount(int parentId);

    // The values from the cache when it holds the reservation; a bar that
    // finds them there needs no inputs worked out.
    static bool fromCache(clResMarkBase &mark, int reservationId);

private:
    static void compute(clResMarkBase &mark, const Inputs &inputs);
    // The open-amount field, from the load's statement or the reservation's own.
    static QString readAmountField(int reservationId, bool &hasField);
    // The block title and the extras' codes, the same way.
    static void readBlockAndExtras(clResMarkBase &mark, int reservationId);
    static void store(int reservationId, const clResMarkBase &mark,
                      const QString &amountField = QString(), bool hasAmountField = false);
};
