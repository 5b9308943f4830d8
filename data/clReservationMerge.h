#pragma once

#include "clDict.h"

#include <QStringList>

// Puts what this station changed in a reservation against the version it
// started from (base) onto the version the server holds now (theirs):
// fields this station did not change keep the server's values; persons and
// booked extras added, changed or removed here are added, changed or
// removed there, the others stay; payments made here are added. Where both
// sides changed the same field (or person, or extra) differently, the
// server's value stays and the field is named as a conflict. A cancellation
// on one side and any change on the other is a conflict as a whole: nothing
// of this station's change is put on.
//
// When the user chose this station's version against the other station's
// (chosenAgainst), a field the server still holds as in that version takes
// this station's value; one changed again since is a conflict as before, so
// a third change is never overwritten unseen. A cancellation at the other
// station is never undone by a merge, chosen against or not: the merged
// version is the cancelled one with this station's new payments. Reopening
// is a choice of its own (reopened).
class clReservationMerge
{
public:
    clReservationMerge(const clReservationDict &base, const clReservationDict &theirs,
                       const clReservationDict &mine,
                       const clReservationDict &chosenAgainst = clReservationDict());

    // Theirs with this station's changes, ready to be sent.
    const clReservationDict &merged() const { return m_merged; }
    // The fields both sides changed, in words of the record ("bemerkung",
    // "person 4711", "extra 3").
    const QStringList &conflicts() const { return m_conflicts; }
    bool cancellationMet() const { return m_cancellationMet; }
    bool changedHere() const { return m_changedHere; }
    // The server's version differs from base in more than payments added.
    bool changedThereBesidesPayments() const { return m_changedThere; }
    // The merged version replaces a remark the server's version changed:
    // a choice of this station's remark over another station's.
    bool replacesTheirRemark() const;
    // The fields (persons, extras) the server's version changed against
    // base, named as conflicts() names them.
    const QStringList &changedThere() const { return m_changedThereUnits; }

    // Theirs with only the payments this station made since base added:
    // payments go to the server with the first send, whatever becomes of the
    // rest of the change. Empty when there are none.
    clReservationDict theirsWithMyPayments() const;
    // The same with only the money this station took or gave back. Money
    // the server holds already and this station moved between stays took
    // none: a credit its split or group payment moved on (no payment type),
    // a payment its combination took over from the other stay (booked under
    // the server's number). It goes with the rest of the change.
    clReservationDict theirsWithMyMoney() const;
    // The same with only that moved money: the other stay was stored with
    // its side of the move, so this side goes even while the money taken
    // here waits for the user.
    clReservationDict theirsWithMovedMoney() const;
    // The other station cancelled what this one changed.
    static bool cancelledElsewhere(const clReservationDict &base, const clReservationDict &theirs,
                                   const clReservationDict &mine);
    // The reservation cancelled elsewhere (theirs) opened again as this
    // station holds it: measured against the cancelled version, all of mine
    // is its change, except that the other station's cancellation note stays
    // in front of the remark, and a payment base held that the server's
    // version no longer holds stays where it went (base: the version before
    // that cancellation).
    static clReservationDict reopened(const clReservationDict &base, const clReservationDict &theirs,
                                      const clReservationDict &mine);
    // The payments the record holds (keys without index).
    static QList<clDict> paymentsOf(const clReservationDict &record);
    // record with the payments (keys without index) after its own.
    static clReservationDict withPayments(const clReservationDict &record, const QList<clDict> &payments);
    // record without those of its payments (keys without index).
    static clReservationDict withoutPayments(const clReservationDict &record, const QList<clDict> &payments);
    // mine with only the payments base does not hold.
    static clReservationDict withPaymentsNewSince(const clReservationDict &base, const clReservationDict &mine);
    // mine without the payments made here since base (movedOnly: without
    // only the money moved between stays), once they went elsewhere.
    static clReservationDict withoutPaymentsSince(const clReservationDict &base, const clReservationDict &mine,
                                                  bool movedOnly = false);
    // record without the payments still under this station's own numbers:
    // those the server has not booked.
    static clReservationDict withoutUnbookedPayments(const clReservationDict &record);
    // record's remark with the note the cancellation (theirs) put in front
    // of base's remark, unless it holds that note already.
    static clReservationDict withCancellationNote(clReservationDict record, const clReservationDict &base,
                                                  const clReservationDict &theirs);

    // record with the fields (persons, extras) named as conflicts() names
    // them as from holds them; everything else as record holds it.
    static clReservationDict withUnits(const clReservationDict &record, const clReservationDict &from,
                                       const QStringList &units);
    // The payments theirs holds that base did not and that mine holds under
    // the same server number: stored by this station's own sends since base
    // (a credit its split moved on, say), not booked at another station.
    static QList<clDict> storedFromHereSince(const clReservationDict &base, const clReservationDict &theirs,
                                             const clReservationDict &mine);

    // Money booked at another station since base may be the money taken
    // here (a refund there the money given back here): then this station's
    // money is not booked unasked. Money this station only moved between
    // stays took none and is not weighed; what its own sends stored since
    // base (a credit sent ahead while the money waits) was booked at no
    // other station and counts as seen.
    static bool paidElsewhereSince(const clReservationDict &base, const clReservationDict &theirs,
                                   const clReservationDict &mine);

    // A credit this station moved away from the stay since base (a group
    // payment gave it to another member) that the server's version no longer
    // holds: given back or spent at another station since, so that the move
    // would leave the stay owing there, where it owes nothing here. Such a
    // move is not booked unasked.
    static bool creditSpentElsewhere(const clReservationDict &base, const clReservationDict &theirs,
                                     const clReservationDict &mine);

    // The same version, whatever the order its payments are listed in.
    static bool sameVersion(const clReservationDict &one, const clReservationDict &other);

    // The payments this station made since base, as it holds them.
    const QList<clDict> &myPayments() const { return m_myPayments; }
    // Those of them that took or gave back money.
    QList<clDict> myMoney() const { return myPaymentsMoving(false); }
    // Those of them that only moved money the server holds between stays.
    QList<clDict> myMovedMoney() const { return myPaymentsMoving(true); }
    // Those of them that moved a credit away to another stay.
    QList<clDict> myCreditGiven() const;

private:
    // The payments made here that moved stored money (or that took money).
    QList<clDict> myPaymentsMoving(bool stored) const;
    clReservationDict theirsWith(const QList<clDict> &myPayments) const;
    bool chosenOver(const QString &theirText, const QString &againstText) const;
    clDict withKnownNames(clDict entry) const;
    void mergeHead();
    void mergePersons();
    void mergeExtras();
    void mergePayments();

    const clReservationDict m_base;
    const clReservationDict &m_theirs;
    const clReservationDict &m_mine;
    const clReservationDict m_against;
    clReservationDict m_merged;
    QList<clDict> m_myPayments;
    QStringList m_conflicts;
    QStringList m_changedThereUnits;
    bool m_cancellationMet = false;
    bool m_changedHere = false;
    bool m_changedThere = false;
};
