#pragma once

#include "DlgRecordChanges.h"
#include "clDict.h"
#include "clRecordChange.h"

#include <QCoreApplication>
#include <QList>

#include <functional>

class clDB;
class clReservationMerge;
class QWidget;

// A change of a stored reservation or guest goes to the server with the
// stamp of the version it was made on (its base) and the hold. When another
// station changed the record since, the server stores nothing and the user
// is asked, as the reservation editor asks, naming that station and the time
// of its change. "Save mine" puts this change onto the other version as the
// replay does, measured against the base: what only the other station
// changed keeps its value, where both changed this station's value is
// stored. It goes with the hold again, so that a change made meanwhile is
// asked about in turn. "Take theirs" and "Back" store nothing of the change
// but its new payments, which are facts, unless the other station booked
// payments since the user saw the dues (see storeAsked); the replica then
// holds the other version. A credit the editor's change moves (a split's)
// is no such fact: its other side is made only after this change is kept.
class clCrossChange
{
    Q_DECLARE_TR_FUNCTIONS(clCrossChange)

public:
    // Applied to a change kept over another station's version, once merged
    // and before it is stored: a change whose figures follow from the
    // version it was made on takes them again from theirs.
    using MergeFix = std::function<void(const clReservationDict &theirs, clReservationDict &merged)>;

    // A question's explanation in its two forms: for a version another
    // station stored, and for one this station stored itself after the
    // window read the record (a save whose answer was lost). The second
    // never speaks of another station.
    struct Explanation {
        QString there;
        QString here;
    };

    // The question about a held answer (the server's reply behind held):
    // the explanation, the station and time of the other change, and the
    // fields that differ.
    // The buttons' texts, when given, say what keeping this version and
    // taking the other do here.
    static DlgRecordChanges::Choice ask(QWidget *parent, const Explanation &explanation,
                                        const QList<clRecordChange> &changes, const clDict &held,
                                        const QString &stampKey, const QString &overwriteText = QString(),
                                        const QString &takeTheirsText = QString());

    // The saved number; 0 when nothing was stored (the user kept the other
    // station's version, or the save was refused), -1 for a record without
    // number. When the user kept the other version, the change's new
    // payments are stored all the same, and the number is returned. record
    // is what was sent last.
    static int storeReservation(clDB &db, clReservationDict &record, const clReservationDict &base,
                                QWidget *parent = nullptr);
    // As storeReservation, asked with the caller's explanation. choice is
    // what the user chose, Overwrite when nobody was asked. After any other
    // choice record is the change as first sent, its new payments under the
    // numbers the server booked them with. paidSeen is what the
    // reservation held paid as the user saw it when typing or confirming
    // the change's new payments (empty: no such payment). When the other
    // station's version holds more, it booked payments meanwhile that may
    // be the same money (less, for new payments that refund: it may have
    // given that money back already): then only keeping this version books
    // the new payments. A credit the change moves is neither weighed nor
    // booked but with this version.
    static int storeAsked(clDB &db, clReservationDict &record, const clReservationDict &base,
                          const Explanation &explanation, DlgRecordChanges::Choice &choice, QWidget *parent,
                          const MergeFix &fix = MergeFix(), const QString &paidSeen = QString());
    // As storeReservation, for a record already sent with the hold and held
    // by the server (its answer in held): a change saved where the user
    // cannot be asked is resolved here. tookTheirs tells whether the user
    // chose the other station's version.
    static int resolveReservation(clDB &db, clReservationDict &record, const clReservationDict &base,
                                  clDict held, QWidget *parent = nullptr, bool *tookTheirs = nullptr,
                                  const MergeFix &fix = MergeFix());
    // One write of a change made of several (a split, a combination): the
    // question gives the explanation, and when the user keeps the other
    // station's version nothing at all is stored, not even payments, which
    // such a change only moves; otherKept then tells the caller to leave
    // the other records of the change as they are. The result as with
    // storeReservation.
    static int storeStep(clDB &db, clReservationDict &record, const clReservationDict &base,
                         const Explanation &explanation, bool &otherKept, QWidget *parent = nullptr,
                         const MergeFix &fix = MergeFix());
    // As storeStep, for a record already sent with the hold and held by the
    // server (its answer in held).
    static int resolveStep(clDB &db, clReservationDict &record, const clReservationDict &base, clDict held,
                           const Explanation &explanation, bool &otherKept, QWidget *parent = nullptr);
    // Cancels the reservation base shows; false when it was not cancelled.
    static bool cancelReservation(clDB &db, const clReservationDict &base, const QString &comment,
                                  QWidget *parent = nullptr);
    // Cancels the group of resNr: the server cancels each member no other
    // station changed since the version the user saw (shown; the replica's
    // for a member not shown), and the user is asked about each other one.
    // False when the group's cancellation failed.
    static bool cancelGroup(clDB &db, int resNr, const QString &comment, QWidget *parent = nullptr,
                            const QMap<int, clReservationDict> &shown = QMap<int, clReservationDict>());
    // The saved guest's number; 0 when nothing was stored. tookTheirs tells
    // whether the user chose the other station's version.
    static int storeGuest(clDB &db, clGuestDict &record, const clGuestDict &base, const Explanation &explanation,
                          QWidget *parent = nullptr, bool *tookTheirs = nullptr);
    // The question's explanation for a guest saved from the guest editor
    // and from a reservation's editor.
    static Explanation guestExplanation(const clGuestDict &base);
    static Explanation reservationGuestExplanation(const clGuestDict &base);
    // The question before this station's version opens again a reservation
    // another station cancelled, with that station and the time, this
    // station's version (mySide: its station and time), and the changes of
    // this station that keeping it cancelled drops.
    static QString reopenQuestion(int resNr, const clReservationDict &theirs, const QString &station,
                                  const QString &stamp, const QList<clRecordChange> &changes,
                                  const QString &mySide);
    // The same question in the conflict list, where No changes nothing.
    static QString listedReopenQuestion(int resNr, const clReservationDict &theirs, const QString &station,
                                        const QString &stamp, const QString &mySide);

private:
    // What a choice other than keeping this version books of the change's
    // new payments: none (a step of a split or combination), the money
    // typed here alone (a credit the change moves goes only with the change
    // that makes its other side), or every one, moved credits too (the
    // other side of the move is stored already).
    enum class Taken { None, Money, Payments };

    static QString thisStation();
    // choice is Overwrite when the record was stored without a question.
    static int store(clDB &db, clReservationDict &record, const clReservationDict &base,
                     const Explanation &explanation, Taken taken, DlgRecordChanges::Choice &choice,
                     QWidget *parent, const MergeFix &fix = MergeFix(), const QString &paidSeen = QString());
    static int resolve(clDB &db, clReservationDict &record, const clReservationDict &base, clDict held,
                       const Explanation &explanation, Taken taken, DlgRecordChanges::Choice &choice,
                       QWidget *parent, const MergeFix &fix = MergeFix(), const QString &paidSeen = QString());
    static Explanation reservationExplanation(const clReservationDict &base);
    // Asks about the other station's version in held and cancels over it
    // when the user says so, until no further change comes between.
    static bool cancelOverAsked(clDB &db, const clReservationDict &base, const QString &comment, clDict held,
                                QWidget *parent);
    // True when there were payments and they were stored; mine then names
    // them by the numbers the server gave them.
    static bool storePaymentsOnly(clDB &db, const clReservationDict &base, clReservationDict theirs,
                                  clReservationDict &mine, Taken taken);
    static bool reopenAsked(const clDict &held, const clReservationDict &theirs,
                            const QList<clRecordChange> &changes);
    static void takeBookedNumbers(clReservationDict &record, const clReservationDict &sent,
                                  const clReservationDict &stored);
    // The question's explanation, with the payments that are booked whatever
    // the user chooses.
    static Explanation withPaymentsNote(const Explanation &explanation, const QList<clDict> &payments);
    // Each form followed by its note.
    static Explanation withNote(const Explanation &explanation, const Explanation &note);
    // The change's new payments that the choice books.
    static QList<clDict> takenPayments(const clReservationMerge &merge, Taken taken);
    // The other station's version with them; empty when there are none.
    static clReservationDict theirsWithTaken(const clReservationMerge &merge, Taken taken);
    static QString paymentsTotal(const QList<clDict> &payments);
};
