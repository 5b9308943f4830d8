#pragma once

#include "clDict.h"
#include "clRecordChange.h"
#include "clReplayRequest.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class QJsonObject;
class clDB;
class clLocalTransaction;
class clRemoteDB;
class QWidget;

// A change this station made offline that the replay did not put on the
// server's record, because another station had changed the same thing or
// cancelled the reservation (or the other way round), or a guest the replay
// created beside one with the same name and birth date. It waits in the
// conflict list until the user chooses a version. A guest's versions are
// kept with their detail fields enciphered, as the replica keeps them.
struct clOfflineConflict
{
    Q_DECLARE_TR_FUNCTIONS(clOfflineConflict)

public:
    enum Kind {
        Change,       // this station's change met another station's change
        Cancellation, // this station's cancellation met another station's change
        Overwritten,  // a server without the check took the change over another station's
        Duplicate,    // a guest made here may be one the server already had
        GuestChange,     // this station's change of a guest met another station's
        GuestOverwritten, // a server without the check took it over another station's
        CancelledThere,   // this station's change met another station's cancellation
        ReopenedThere,    // another station opened again what this station cancelled
        GuestDeletion,    // this station's deletion of a guest met another station's change
        GuestKept,        // the server kept a guest deleted here: a reservation names it
        GuestDeletedThere, // this station's change of a guest met its deletion at another station
        GuestMissing,      // the server refused a reservation naming a guest deleted at another station
        Refused,           // the server refused this station's reservation for the reason it gave
        GuestRefused,      // the server refused this station's change of a guest for the reason it gave
        ReplacedThere,     // another station kept its remark over the one this station had stored
        GuestReplacedThere, // the same for a guest's remark
        Deletion,           // this station's deletion of a reservation met another station's change
        CreditOnCancelled,  // this station's payments booked on a stay another station cancelled
        Ungrouped,          // a member stored in no group: the server named no number of its head
        RemarkCancelledThere // the remark saved before this station's cancellation met the other's cancellation
    };

    int id = 0;
    Kind kind = Change;
    // The reservation, or the guest (for a duplicate the guest made here).
    int number = 0;
    // For a guest: the guest the server already had, or the reservation
    // that kept it; for the deletion of a guest this station stored again
    // as a new one after another station had deleted her, the number she
    // had before; for a member stored in no group, its head; for money
    // typed on the reservation that a combination moved away before it was
    // sent, the reservation it was moved to.
    int other = 0;
    clDict base;
    clDict theirs;
    clDict mine;
    // The times are stamps as stored (see timeText), shown in the
    // program's language only when shown.
    QString theirStation;
    QString theirTime;
    QString myStation;
    QString myTime;
    // The server's refusal of the user's last choice here (its reason, and
    // whether it was taking the other version); empty while none. The entry
    // stays the same choice, both versions as they were. Of a change the
    // replay put onto the other version and the server refused, also that
    // refusal's reason, kept while the entry is listed: nothing of the
    // change is on the server.
    clDict refusal;

    // One line of the conflict list.
    QString title() const;
    static bool isGuestKind(int kind)
    {
        return kind == GuestChange || kind == GuestOverwritten || kind == GuestDeletion || kind == GuestDeletedThere
            || kind == GuestRefused || kind == GuestReplacedThere;
    }
    bool isGuest() const { return isGuestKind(kind); }
    // The deletion of a guest this station stored again as a new one: the
    // user chose to leave her deleted, and the server still keeps her.
    bool deletesMadeGuest() const { return kind == GuestDeletion && other > 0; }
    // Only to be read: no version is left to choose.
    bool isNotice() const
    {
        return kind == Duplicate || kind == GuestOverwritten || kind == ReopenedThere || kind == GuestKept
            || kind == GuestMissing || kind == Refused || kind == GuestRefused || kind == CreditOnCancelled
            || kind == Ungrouped;
    }
    // A notice that holds the only copy of this station's change, which the
    // server did not store: it stays listed until the user drops it.
    bool holdsData() const { return kind == GuestMissing || kind == Refused || kind == GuestRefused; }
    // A choice of the user's the server refused: it kept what it held.
    bool refusedChoice() const;
    // A change met there whose send the replay made onto the other version
    // was refused: the server stored none of it, and the entry lists it whole.
    bool refusedWhenReplayed() const;
    // The change of the reservation or guest number the replay kept aside
    // last (as kind) was refused for reason, sent from station just now.
    static void noteRefusedWhenReplayed(clLocalTransaction &tx, Kind kind, int number, const QString &reason,
                                        const QString &station);
    // The change of the reservation number the replay kept aside last (as
    // kind) no longer lists the payments made here since its base, which
    // went with the guest of a stay combined away meanwhile (movedOnly: only
    // the money moved between stays went; the money typed here still waits
    // in the entry for the user's word).
    static void leaveOutPaymentsSentOn(clLocalTransaction &tx, Kind kind, int number, bool movedOnly);
    // The server refused the replay's second send of the reservation
    // number, which it holds with a person's bed in conflict, for reason,
    // sent from station just now. Nothing of the change is lost (the first
    // send stored it); the refusal goes with that bed conflict, the change's
    // one entry in the list.
    static void noteBedConflictRefused(clLocalTransaction &tx, int number, const QString &reason,
                                       const QString &station);
    // Those refusals by reservation number, each told as sentRefusedText
    // tells it; a refusal whose bed conflict the replica no longer holds is
    // forgotten.
    static QMap<int, QString> bedConflictRefusals(clDB &db);
    // Those the desk was not told of yet (see markTold).
    static QMap<int, QString> untoldBedConflictRefusals(clDB &db);
    // A save of the reservation the server took since: no refusal is left
    // to tell, whether or not its bed is still in conflict.
    static void forgetBedConflictRefused(clDB &db, int number);
    // The reservations of numbers the server deleted (here or at another
    // station) leave no refusal behind; one the replica holds again is kept.
    static void forgetBedConflictRefusedOfDeleted(clDB &db, const QList<int> &numbers);
    // That the server refused a send of station at stamp, and its reason.
    static QString sentRefusedText(const QString &station, const QString &stamp, const QString &reason);
    // Whether station names this station (by the name the hostel gave it).
    static bool isThisStation(clDB &db, const QString &station);
    // A station and the time of its version, for a column's header or a
    // side named in brackets.
    static QString side(const QString &station, const QString &stamp);
    // The sum of this station's payments the entry holds that no server
    // stored yet; empty when it holds none.
    QString unbookedPayments() const;
    // Books those payments alone onto what the server holds, with the hold,
    // the rest of the entry staying listed: a refused change need not keep
    // money off the server. False when the server did not take them (or the
    // station is offline); the entry then stays as it was.
    bool bookPaymentsAlone(clDB &db) const;
    // The notice listed for this entry's reservation that this station's
    // money stands as a credit on a stay cancelled there, which the desk
    // was not told yet (a choice listed it, to be told at once); id 0 when
    // there is none.
    clOfflineConflict creditUntold(clDB &db) const;
    // The desk was told of this credit: it is not told again, nor listed
    // among the untold, until another amount or cancellation lists it anew.
    bool creditTold() const;
    void noteCreditTold(clDB &db) const;
    // This station's payments of amount were booked on the reservation
    // number as cancelled (by station): when it is cancelled, they stand
    // as a credit on it, listed as a notice of its own (returned; id 0
    // when none was listed).
    static clOfflineConflict listCredit(clDB &db, int number, const clDict &cancelled, const QString &station,
                                        const QString &amount);
    // The reservation member went to the server in no group: its head,
    // made here (head: its number here), has no number there to name.
    // Listed once, for the desk to join it to the group again.
    static void listUngrouped(clDB &db, int member, int head);
    // The fields the choice shows, with the base, the other version as
    // taking it stores it and this station's as keeping it stores it.
    QList<clRecordChange> choiceChanges() const;
    // What happened, with the station and time of each version.
    QString explanation() const;
    // The words of the choice's buttons, keeping this version and taking
    // the other, where they are the conflict's own (cancel anyway, delete
    // anyway, open again, ...); empty otherwise.
    QStringList choiceTexts() const;
    // This station's version as keeping it stores it onto the other one
    // (of a change met there: onto the record as this station holds it now,
    // with what it saved since the entry was listed), figures computed for
    // what is stored: what the choice shows as yours.
    clDict mineAsKept() const;
    // The version taking the other one stores, figures computed for what is
    // stored: what the choice shows as the other station's. Of a change met
    // there only what both changed goes back, onto the record as this
    // station holds it now, and this station's payments stay whatever is
    // chosen.
    clDict theirsAsTaken() const;
    // This station's change moved a credit on that the other station gave
    // back or spent meanwhile (clReservationMerge::creditSpentElsewhere):
    // the move stands on both sides or on neither. Keeping this version
    // books it on both, the other version and Back on neither, taking back
    // what reached the other side (see clMovedCredit).
    bool givesCreditSpentThere() const;
    // False when a reservation the move reached could not be stored.
    bool takeBackGivenCredit(clDB &db, QWidget *parent = nullptr) const;

    // This entry listed again after the user took the other version: what
    // the server holds now, said plainly.
    QString listedAgainText() const;

    // Kept beside every other unresolved conflict; the same change kept
    // again (a replay resumed after a stop) stays kept once, as first kept.
    void keep(clLocalTransaction &tx) const;
    static QList<clOfflineConflict> all(clDB &db);
    static void forget(clDB &db, int id);
    // This station cancelled the reservation and the server took it. When
    // the replica later holds it open again (another station reopened it),
    // noteReopened lists a notice once; a save of this station's own that
    // opens it again is no such news (forgetOwnCancellation).
    static void rememberOwnCancellation(clDB &db, int resNr);
    static void forgetOwnCancellation(clDB &db, int resNr);
    // True when a notice was listed.
    static bool noteReopened(clDB &db);
    // Another station kept its own remark over one this station had stored
    // (the server keeps the replaced remark with the reservation): listed
    // once, with both remarks, for the user to put this station's back.
    // True when an entry was listed.
    static bool noteReplaced(clDB &db);
    // The same for a guest's remark, which the server keeps apart and this
    // station reads from it (online only). True when an entry was listed.
    static bool noteGuestReplaced(clDB &db);

    // The reservation number was combined into kept: money of its that
    // waits in the list alone, or money that was to go to it, goes, when
    // kept, where the combination put the guest.
    static void followCombination(clDB &db, int number, int kept);
    // A stay made here under the temporary number was stored under
    // serverNumber (0: refused): a cancellation kept here names it so in
    // its combination's note, which a choice sends and follows.
    static void nameCombinedStay(clDB &db, clLocalTransaction &tx, int temporary, int serverNumber);

    // The reservations whose change waits in the list for a choice.
    static QSet<int> waitingReservations(clDB &db);
    // Those kept since the user was last told of the list or saw it, and
    // the mark that the user now has (of them and of the refused second
    // sends of stays in bed conflict).
    static QList<clOfflineConflict> untold(clDB &db);
    static void markTold(clDB &db);
    // The server stored persons or payments (key "person_id" or
    // "zahlung_id") of a reservation under its own numbers: a kept version
    // names them so too, so that a choice stores none of them twice.
    static void renumber(clDB &db, clLocalTransaction &tx, int number, const QString &key,
                         const QList<QPair<int, int>> &numbers);
    // (server's number, number sent) of the entries named key whose number
    // the server's answer to a send of a reservation changed.
    static QList<QPair<int, int>> renumberedEntries(const clDict &reply, const QString &key);
    // Who deleted a guest and when, as the user reads them (the server
    // asked); empty when the server cannot be asked or does not know.
    static QStringList deletionNamed(clDB &db, int gastId);
    // A change stamp as the local time the user reads in the program's
    // language: an instant with its zone as the server and this station
    // store them now, or a local time without zone ("yyyy-MM-dd hh:mm:ss"
    // as earlier versions kept it). Any other text stays as it is.
    static QString timeText(const QString &stamp);
    // The record behind prefix in a server's answer.
    static clDict serverVersion(const clDict &reply, const QString &prefix);

    // Stores this station's version onto the server's current one: what it
    // changed against the base, and the fields of the version the user chose
    // against, sent with the hold (a guest's deletion: deletes the version
    // the user chose against; a guest deleted at another station: stores
    // this station's version as a new guest). A field another station changed again
    // since is kept and listed again (the conflict stays, with that version
    // as theirs). False when the server did not take it (or the station is
    // offline), and the conflict stays listed as it was.
    bool takeMine(clDB &db) const;
    // Takes the other version onto what the server holds now, read first
    // (a send with the hold that stores nothing): exactly the fields the
    // other version changed against the base go back to its values (a
    // cancellation is opened again, a reopening cancelled again), whatever
    // an earlier "keep mine" whose answer was lost stored of them; this
    // station's other changes and its payments stay. When another station
    // changed those fields since the entry was listed (a whole reservation:
    // stored anything since), nothing is sent and the entry is listed again
    // against what the server holds now (a guest deleted since: to be stored
    // again as a new guest; a whole reservation keeps the other version,
    // put back then onto the version named), for the user to be told and
    // asked again. A
    // guest stored as a new one by an earlier choice is deleted again.
    // Every send goes under the entry's key, kept until its answer is read:
    // one whose answer was lost goes again under that key before anything
    // else goes for the entry (either choice), and a restore the server took
    // ends this choice as it would have.
    enum class TheirsTaken { Taken, ListedAgain, NotReached };
    TheirsTaken takeTheirs(clDB &db) const;
    // Keeping this station's version opens again what the other station
    // cancelled: asked as a choice of its own.
    bool reopens() const { return kind == CancelledThere; }
    // The version before the other one as the choice shows it: for a
    // replaced remark, this station's as the server held it.
    const clDict &shownBase() const { return kind == ReplacedThere || kind == GuestReplacedThere ? mine : base; }

private:
    bool takeMineOfReservation(clDB &db) const;
    bool moveGivenCreditAgain(clDB &db) const;
    QString givenCreditText() const;
    // What taking the other version sends onto the server's version.
    enum class Restore { Send, AlreadyThere, ChangedElsewhere };
    clReplayRequest probe(clDB &db) const;
    bool keptMineRenumbered(clDB &db, const clReplayRequest &sent, const clDict &reply) const;
    bool renumberBooked(clDB &db, const clDict &reply) const;
    clOfflineConflict listedNow(clDB &db) const;
    clOfflineConflict onStayMovedTo(clDB &db) const;
    bool moneyFollowsTheGuest(clDB &db, const clReservationDict &server) const;
    static clReservationDict stayAsHeld(clDB &db, int number);
    // Listed for this station's payments alone: nothing else of its change
    // waits.
    bool paymentsAlone() const;
    // Those payments, typed on a stay a combination at any desk moved into
    // another since: kept, they go there.
    bool movedByCombination() const;
    // The stay the guest of the entry's stay is on now: where its money,
    // kept, is booked.
    int stayMovedTo(clDB &db) const;
    Restore theirsOnto(clDB &db, const clDict &server, bool storedHere, clReplayRequest &restore) const;
    void theirsStored(clDB &db, const clReplayRequest &restore) const;
    void stateRestored(clDB &db, const clReplayRequest &restore) const;
    bool readLostTheirs(clDB &db) const;
    bool sendUnderKey(clDB &db, clReplayRequest request, clDict &reply) const;
    // Taken: neither held nor refused.
    static bool isStored(const clDict &reply);
    // Taking the other version cancels the reservation again or opens it again.
    bool restoresState() const;
    clReservationDict reopenedOnto(const clReservationDict &server) const;
    bool names(const clDict &server) const;
    TheirsTaken leaveDeleted(clDB &db, const QString &chosen) const;
    TheirsTaken removeMade(clDB &db, const clGuestDict &made) const;
    clOfflineConflict madeDeletion(const clGuestDict &made) const;
    TheirsTaken madeDeletionRefused(clDB &db, const clGuestDict &made, const clDict &reply,
                                    const clGuestDict &server, const QString &station) const;
    TheirsTaken keepReservation(clDB &db) const;
    bool takeMineOfGuest(clDB &db) const;
    bool deleteGuest(clDB &db) const;
    bool deleteReservation(clDB &db) const;
    bool storeAsNewGuest(clDB &db) const;
    QString choiceKey(clDB &db) const;
    void renewChoiceKey(clDB &db) const;
    clDict sendMine(clDB &db, const QString &endpoint, clDict params, const QString &stampKey,
                    const QString &stamp, const QString &key, const clDict &relistKept) const;
    void finish(clDB &db, const clDict &reply, const QString &key, clDict relist, QString station) const;
    static void drop(clLocalTransaction &tx, int id);
    void listAgain(clDB &db, const clDict &theirsNow, const QString &station) const;
    Kind kindAgainst(const clDict &theirsNow) const;
    void listAgainOnto(clDB &db, const clDict &server, const QString &station) const;
    QString bookedSinceBase() const;
    void keepLostPaymentsSend(clDB &db, int aloneId) const;
    void listRefused(clDB &db, const clDict &reply, bool keptMine, const clDict &heard = clDict(),
                     const QString &heardStation = QString()) const;
    clDict heldNow(clDB &db, QString &station) const;
    void listDeletedThere(clDB &db, const clDict &reply, const clDict &kept) const;
    static void listInstead(clDB &db, int id, clOfflineConflict again);
    static clOfflineConflict guestReplacedEntry(clDB &db, const QJsonObject &note, const clGuestDict &held);
    QString cancellationNote() const;
    QString remarkSavedBeforeCancelling() const;
    QString cancellationComment() const;
    QString remarkNotStored() const;
    static QString fieldLines(const clGuestDict &from, const clGuestDict &to);
    QString documentsText() const;
    QString arrivalText() const;
    QString refusedTitle(const QString &reservation) const;
    // The server refused a change of a reservation it holds (and still holds).
    bool refusedOnStored() const;
    QString whatHappened() const;
    bool paidThereSince() const;
    QString paidThereText() const;
    static QString paymentsBeyond(const clReservationDict &from, const clReservationDict &to);
    static QString openAmountText(const QString &open);
    QString choiceRefusedText() const;
    QString madeDeletionText() const;
    bool storedHereOnly() const;
    QString guestRefusedText() const;
    QString otherVersionLines() const;
    QString heldPaymentLines() const;
    clOfflineConflict listedAnew() const;
    clDict heldSinceListed(const clDict &held, const QString &stampKey) const;
    clGuestDict guestNow() const;
    clReservationDict reservationNow() const;
    QString typedValuesHeading() const;
    static QString versionOf(const QString &station, const QString &stamp);
    // The refusal of the replay's send, told by sentRefusedText.
    QString replayRefusedText() const;
    QString reservationNamed() const;
    QString headNamed() const;
    QString guestNamed() const;
    QString otherGuestNamed() const;
};
