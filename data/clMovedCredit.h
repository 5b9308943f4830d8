#pragma once

#include "clDict.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <utility>

class clDB;
class QWidget;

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

    // What taking a credit back stored: the entries ("number: amount")
    // taken back, and those that could not be stored.
    struct TakenBack
    {
        QStringList stored;
        QStringList kept;
    };
    // The credit that reached the reservations credited (each with what it
    // received) but did not leave the one paid over (unbacked) goes back,
    // from the last of them it reached: each of them then owes what the
    // credit would have paid. The way back is an entry of its own, as the
    // move was, stamped as given (now when no stamp is given), and is stored
    // whatever another station changed meanwhile: it only undoes what the
    // move wrote.
    static TakenBack takeBack(clDB &db, const QList<std::pair<int, QString>> &credited, QString unbacked,
                              QWidget *parent, const QString &stamp = QString());
    // A move of giver's credit whose entry on giver (given: its stamp, text
    // and amount) is held back: what reached the others is taken back under
    // the move's stamp, or it is given to them again where it was, so that
    // the move stands on both sides or on neither. Each holds of it what the
    // replica shows after an update pass, so either may be done again
    // without booking anything twice. False when a reservation could not be
    // stored.
    static bool takeBackMove(clDB &db, int giver, const clDict &given, QWidget *parent);
    static bool moveAgain(clDB &db, int giver, const clDict &given, QWidget *parent);

private:
    // A reservation a move reached: what it received, and what it holds of
    // that now.
    struct Reached
    {
        int number;
        QString received;
        QString held;
    };
    static QList<Reached> reached(clDB &db, int giver, const clDict &given);
    static QString splitText(int resNr);
    static QString numbersText(const QList<int> &numbers);
    static QList<int> otherSide(clDB &db, int resNr, bool received, const QString &stamp, const QString &text);
};
