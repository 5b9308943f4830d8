#pragma once

#include "clDict.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>

class clDB;

// A credit moved from one reservation of a group to another is no money
// taken or refunded: its entries carry no payment type (type 0), which the
// takings leave out and the lists name as moved. The giver's entry is
// negative, the taker's positive; together they add up to nothing.
class clMovedCredit
{
    Q_DECLARE_TR_FUNCTIONS(clMovedCredit)

public:
    // Appends one such entry of amount to the record's payments, stamped
    // as the payment that moves it (now when none is given): the entries of
    // one move share their stamp and text.
    static void append(clReservationDict &record, const QString &amount, const QString &text,
                       const QString &stamp = QString());

    // The way of the entry of amount, stamp and text on the reservation
    // resNr in words, with the reservations on its other side: from the
    // givers to the takers. The amount alone when no other side is known.
    static QString way(clDB &db, int resNr, const QString &amount, const QString &stamp, const QString &text);

    // A group payment books its members one by one, and a member's question
    // about another station's change may come before the other side of its
    // credit is stored: while this lives, the credits the payment (stamp,
    // text) moves are known by member, received above zero, given below.
    class Underway
    {
    public:
        Underway(const QString &stamp, const QString &text, const QMap<int, QString> &moved);
        ~Underway();
        Underway(const Underway &) = delete;
        Underway &operator=(const Underway &) = delete;
    };

    // After a split the payments stay with the reservation that took them,
    // which then holds more than its own share costs while the new parts
    // owe theirs whole. What it holds beyond its own total moves to the new
    // parts, in order, each as far as its due: every part then owes what
    // it owed within the whole. The source's total is that of its persons
    // and extras as the split left them. Returns the amount moved.
    static QString shareOutSplit(clReservationDict &source, const QList<clReservationDict *> &parts);
    // The same over the version a held save of the source met (theirs):
    // the source holds the payments the server holds, and the credit beyond
    // its own total is shared out anew, in place of the one shared out from
    // the version read before.
    static QString shareOutSplitAsHeld(const clReservationDict &theirs, clReservationDict &source,
                                       const QList<clReservationDict *> &parts);
    // A split of the reservation resNr not completed after it was stored
    // moves the credit back: the server keeps the entries that moved it, so
    // the way back is an entry of its own on each side, of amount: positive
    // on the reservation, negative on a part the credit had reached.
    static void moveBack(clReservationDict &record, int resNr, const QString &amount);

private:
    static QString splitText(int resNr);
    static QString numbersText(const QList<int> &numbers);
    static QList<int> otherSide(clDB &db, int resNr, bool received, const QString &stamp, const QString &text);
};
