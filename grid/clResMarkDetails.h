#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

class clResMarkBase;
class clResMarkCache;

// The detail values of a reservation's bars that the grid's main statement
// does not carry: open amount, payment overdue, block title, room counts and
// extras codes. Worked out once per reservation and load and kept in the
// mark cache (clResMarkCache); every further bar of the reservation copies
// them from there. The room counts are read when first asked for, and so is
// the open amount (only the arrival colours and the overdue mark read it).
class clResMarkDetails
{
public:
    // The rules' values of a load, read by readRules.
    struct Rules;

    // What a bar knows of its reservation when it asks for the details.
    struct Inputs
    {
        int reservationId = 0;
        int resNr = 0;
        // The stored net and the payments' amounts as stored, joined by "|".
        QString netto;
        QString payments;
        int nights = 0;
        // The stay as yyyyMMdd numbers.
        int arrival = 0;
        int departure = 0;
        QDate businessDate;
        int parentId = 0;
    };

    // What the open amount needs beside the inputs, read with the other
    // details: the reservation's open-amount field (hasField false when it
    // has none), which the amount takes then, and its booked extras: the
    // extra's id and its quantity, one after the other (in a vector: a list
    // allocated each value on its own).
    struct AmountDetails
    {
        QString field;
        bool hasField = false;
        QVector<QVariant> extras;
    };

    // For a bar that works its open amount out when first asked for: the
    // other values from the cache, or worked out and stored in the cache for
    // the reservation's further bars, and what the amount needs.
    static void applyExceptAmount(clResMarkBase &mark, int reservationId, AmountDetails &amount);

    // The open amount of a bar that left it until now, and its overdue
    // mark: from the reservation's cache when one of its bars worked them
    // out in this load, else worked out and kept there.
    static void settle(const clResMarkBase &mark, const Inputs &inputs,
                       const AmountDetails &amount);

    // The open amount: the reservation's open-amount field where it has
    // one, otherwise what the reservation editor shows as open (clDB::
    // OpenAmount: the net, the extras at the prices of the stay's nights and
    // the payments, exact).
    static QString openAmount(const Inputs &inputs, const AmountDetails &amount);

    // For a bar that knows only the reservation id, the business date and
    // the parent id: the values from the cache, or worked out (the other
    // inputs from the reservation's record) and stored in the cache; the
    // inputs and what the amount needs for settle.
    static void applyForReservation(clResMarkBase &mark, Inputs &inputs, AmountDetails &amount);

    // The select-list part that lists a reservation's payments as stored,
    // joined by "|", as payments; for statements over treservation.
    static QString costColumns();

    // Reads the rules' values for the given reservations with a statement
    // per kind of value, keyed by reservation; until the next load (or
    // forgetLoad) the bars take them instead of running the statements of
    // one reservation, and gives the same values. withRecords also reads the
    // reservations' own inputs and fills the cache for all of them (for bars
    // that do not carry those inputs). False where a statement failed and
    // some values are missing.
    static bool preload(QVector<int> reservationIds, const QDate &businessDate,
                        bool withRecords, std::shared_ptr<Rules> rules = nullptr);
    // The rules' values preload reads, for every reservation of the nights
    // from firstKey up to lastKey (yyyyMMdd, the last night's end): those of
    // a bed view's bars and of the reservations its filters leave out, read
    // on the calling thread's connection before the bars are known.
    static std::shared_ptr<Rules> readRules(int firstKey, int lastKey);
    // The same for those reservations (in ascending order, each once).
    static std::shared_ptr<Rules> readRules(const QVector<int> &reservationIds);
    static void forgetLoad();

    // The payment-overdue rule: the open amount exceeds what the nights
    // still to come are worth (net / nights x nights left), exact.
    static bool isOverdue(const QString &openAmount, const Inputs &inputs);
    // -1, 0 or 1: the amount's sign, exact; a text that is no amount is 0.
    static int sign(const QString &amount);

    // The rooms the reservation's persons sleep in on its arrival night, and
    // the same for all reservations of a group on their arrival nights. Only
    // the selected reservation's bars show them, so they are read when asked
    // for, once per reservation (group) and load, not for every bar.
    static int roomCount(int reservationId);
    static int groupRoomCount(int parentId);

private:
    // The values from the cache when it holds the reservation: its entry,
    // else null.
    static const clResMarkCache *fromCache(clResMarkBase &mark, int reservationId);
    // The open-amount field, from the load's statement or the reservation's own.
    static void readAmountField(int reservationId, AmountDetails &amount);
    // The block title, the extras' codes and the booked extras, the same way.
    static void readBlockAndExtras(clResMarkBase &mark, int reservationId,
                                   AmountDetails &amount);
    static void store(int reservationId, const clResMarkBase &mark, const AmountDetails &amount,
                      const Inputs &inputs);
};
