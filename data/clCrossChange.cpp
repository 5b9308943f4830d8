/*
 * Stores reservations, guests and cancellations only if the server still holds the version the
 * window read, and otherwise asks the user which version to keep. store, storeGuest and the cancel
 * methods send the read version's stamp; a refusal fills held with the server's version under
 * "server_" keys. resolve, cancelOverAsked and storeGuest then loop: rebuild the server version,
 * merge or compare it with this station's, ask, and send again against the new version until the
 * server takes it or the user gives way. Taken chooses which of this station's new payments are
 * booked onto the server's version when the user keeps that one: none, money typed here, or all
 * payments.
 */
#include "clCrossChange.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clGuestMerge.h"
#include "clKeyIndex.h"
#include "clMsgBox.h"
#include "clOfflineBase.h"
#include "clOfflineConflict.h"
#include "clPaidSum.h"
#include "clPaymentText.h"
#include "clRemoteDB.h"
#include "clReservationChanges.h"
#include "clRecordNames.h"
#include "clReservationMerge.h"
#include "clUpdateWaiter.h"

#include <QSqlQuery>

namespace {

// Every field of the server's refusal (held) carries this prefix; clOfflineConflict::serverVersion
// strips it to get the server's record.
const QString kServerPrefix = QStringLiteral("server_");
// Reservations and guests keep their version stamps under different keys; the key chosen decides
// which stamp ask() shows and which one a send compares against.
const QString kReservationStamp = QStringLiteral("last_update");
const QString kGuestStamp = QStringLiteral("last_change");
// Set on a stored record to name the field whose remark from the other station the chosen version
// replaced; "_station" appended names that station.
const QString kChosenOver = QStringLiteral("chosen_over");

} // namespace

// The version the server holds may be this station's own: a save whose
// answer was lost, read back since, that the window asking never saw. It is
// then told as this station's, never as another station's. A server that
// did not keep who stored its version names nobody, and that is said.
DlgRecordChanges::Choice clCrossChange::ask(QWidget *parent, const Explanation &explanation,
                                            const QList<clRecordChange> &changes, const clDict &held,
                                            const QString &stampKey, const QString &overwriteText,
                                            const QString &takeTheirsText)
{
    // The station name as the server stored it; it may be empty when the server did not keep it.
    const QString storedBy = held.value(kServerPrefix + QStringLiteral("station")).toString();
    const QString station = clDB::stationBaseName(storedBy);
    const QString stamp = held.value(kServerPrefix + stampKey).toString();
    // Decides which of the three texts below is shown and is passed on to the dialog, so that a
    // lost answer to this station's own save is never shown as another station's change.
    const bool storedHere = clOfflineConflict::isThisStation(*clDB::instance(), storedBy);
    const QString time = clOfflineConflict::timeText(stamp);
    // explanation.here is used for this station's own version, explanation.there otherwise; an
    // empty base name picks the unknown-station wording, which gives only the time.
    const QString text = storedHere ? explanation.here + QLatin1Char('\n')
                                          + tr("StoredHereSinceRead %1 %2").arg(station, time)
                         : station.isEmpty() ? explanation.there + QLatin1Char('\n')
                                                   + tr("ChangedAtUnknownStation %1").arg(time)
                                             : explanation.there + QLatin1Char('\n')
                                                   + tr("ChangedAtStation %1 %2").arg(station, time);
    // This station's side is named too: not saved yet, so no time.
    const QString mySide = thisStation().isEmpty() ? QString() : tr("ReopenUnsavedVersion %1").arg(thisStation());
    // The dialog's answer is returned as it stands; callers treat anything other than Overwrite as
    // keeping the server's version.
    return DlgRecordChanges::execChoose(parent, text, changes, clOfflineConflict::side(station, stamp), mySide,
                                        overwriteText, takeTheirsText, storedHere);
}

// The configured station_name reduced by stationBaseName, the same way the server's station names
// are reduced, so the two compare and read alike in the texts.
QString clCrossChange::thisStation()
{
    return clDB::stationBaseName(clDB::instance()->GetValue(QStringLiteral("station_name")));
}

// The choice is local and dropped: callers of this variant only learn the stored number (0 when
// the user kept the other version and no payments were booked).
int clCrossChange::storeReservation(clDB &db, clReservationDict &record, const clReservationDict &base,
                                    QWidget *parent)
{
    DlgRecordChanges::Choice choice = DlgRecordChanges::Overwrite;
    return store(db, record, base, reservationExplanation(base), Taken::Payments, choice, parent);
}

// Weighs only money typed here, against the dues the user saw (paidSeen), and gives the user's
// choice back to the caller through choice.
int clCrossChange::storeAsked(clDB &db, clReservationDict &record, const clReservationDict &base,
                              const Explanation &explanation, DlgRecordChanges::Choice &choice, QWidget *parent,
                              const MergeFix &fix, const QString &paidSeen)
{
    return store(db, record, base, explanation, Taken::Money, choice, parent, fix, paidSeen);
}

// For a refusal the caller already holds; tookTheirs, when given, is true only when the user
// pressed the take-theirs button, not for any other non-overwrite answer.
int clCrossChange::resolveReservation(clDB &db, clReservationDict &record, const clReservationDict &base,
                                      clDict held, QWidget *parent, bool *tookTheirs, const MergeFix &fix)
{
    DlgRecordChanges::Choice choice = DlgRecordChanges::Overwrite;
    const int number =
        resolve(db, record, base, held, reservationExplanation(base), Taken::Payments, choice, parent, fix);
    if (tookTheirs)
        *tookTheirs = choice == DlgRecordChanges::TakeTheirs;
    return number;
}

// Carries no payments over (Taken::None); otherKept tells the caller whether the server's version
// stayed.
int clCrossChange::storeStep(clDB &db, clReservationDict &record, const clReservationDict &base,
                             const Explanation &explanation, bool &otherKept, QWidget *parent, const MergeFix &fix)
{
    DlgRecordChanges::Choice choice = DlgRecordChanges::Overwrite;
    const int number = store(db, record, base, explanation, Taken::None, choice, parent, fix);
    otherKept = choice != DlgRecordChanges::Overwrite;
    return number;
}

int clCrossChange::resolveStep(clDB &db, clReservationDict &record, const clReservationDict &base, clDict held,
                               const Explanation &explanation, bool &otherKept, QWidget *parent)
{
    DlgRecordChanges::Choice choice = DlgRecordChanges::Overwrite;
    const int number = resolve(db, record, base, held, explanation, Taken::None, choice, parent);
    otherKept = choice != DlgRecordChanges::Overwrite;
    return number;
}

// The pair is {there, here}: the first is shown when another station changed the reservation, the
// second when this station's own earlier save is what the server holds.
clCrossChange::Explanation clCrossChange::reservationExplanation(const clReservationDict &base)
{
    const QString named =
        clRecordNames::reservation(*clDB::instance(), base.value(QStringLiteral("res_nr")).toInt(), base);
    return {tr("ReservationChangedAtOtherStation %1").arg(named),
            tr("ReservationChangedAtOtherStationStoredHere %1").arg(named)};
}

// choice is reset first, so a store the server takes at once reports Overwrite. The record is sent
// with base's stamp, so the server refuses it if anything stored since base was read.
int clCrossChange::store(clDB &db, clReservationDict &record, const clReservationDict &base,
                         const Explanation &explanation, Taken taken, DlgRecordChanges::Choice &choice,
                         QWidget *parent, const MergeFix &fix, const QString &paidSeen)
{
    choice = DlgRecordChanges::Overwrite;
    record.insert(kReservationStamp, base.value(kReservationStamp));
    clDict held;
    const int number = db.UpdateReservationUnlessChanged(record, held, base);
    return held.isEmpty()
               ? number
               : resolve(db, record, base, held, explanation, taken, choice, parent, fix, paidSeen);
}

// Loops once per refusal: each pass rebuilds theirs from the newest held, asks again and resends;
// it returns only when a send goes through or the user keeps the other version.
int clCrossChange::resolve(clDB &db, clReservationDict &record, const clReservationDict &base, clDict held,
                           const Explanation &explanation, Taken taken, DlgRecordChanges::Choice &choice,
                           QWidget *parent, const MergeFix &fix, const QString &paidSeen)
{
    // As first sent: its new payments keep the numbers they were sent under.
    clReservationDict mine = record;
    for (;;) {
        // Rebuilt on every pass, because a resend that is refused refills held with an even newer
        // server version.
        const clReservationDict theirs = clOfflineConflict::serverVersion(held, kServerPrefix);
        // The question shows as this version what keeping it stores: the
        // other station's changes it does not touch, and the figures.
        const bool cancelledThere = clReservationMerge::cancelledElsewhere(base, theirs, mine);
        // Passing theirs as the fourth argument is what makes this version (kept) and the one
        // shown depend on the server's current fields; replacesTheirRemark is read from it below.
        const clReservationMerge kept(base, theirs, mine, theirs);
        clReservationDict shown = cancelledThere ? clReservationMerge::reopened(base, theirs, mine) : kept.merged();
        if (fix)
            fix(theirs, shown);
        // Merged against shown, not mine, so that the payments weighed are those that storing
        // shown would book.
        const clReservationMerge paying(base, theirs, shown);
        // Payments the other station booked since the user saw the dues may
        // be the money typed here, a refund there the refund typed here:
        // then only keeping this version books it. A credit moved here is
        // no money typed here and is not weighed.
        const QList<clDict> money = takenPayments(paying, Taken::Money);
        // Only when payments are carried, money was typed here, and the other station's payments
        // since paidSeen look like the same sum; then taking theirs books nothing more, so nothing
        // is paid twice.
        const bool paidThere = taken != Taken::None && !money.isEmpty()
                               && clPaidSum::movedAsTypedSince(paidSeen, theirs, clPaidSum::of(money));
        const QString total = paymentsTotal(money);
        const Explanation asked =
            paidThere ? withNote(explanation, {tr("NewPaymentsMayBePaidThere %1").arg(total),
                                               tr("NewPaymentsMayBePaidHere %1").arg(total)})
                      : withPaymentsNote(explanation, takenPayments(paying, taken));
        // Taking the other version books this change's new payments on it
        // all the same: its column shows them as that button stores them.
        const clReservationDict withPayments =
            paidThere ? clReservationDict() : theirsWithTaken(clReservationMerge(base, theirs, mine), taken);
        // Without payments to add (or when they may be paid already) the take-theirs column shows
        // the server's version unchanged.
        const clReservationDict takingTheirs = withPayments.isEmpty() ? theirs : withPayments;
        choice = ask(parent, asked, clReservationChanges::compareChoice(base, theirs, takingTheirs, shown), held,
                     kReservationStamp);
        // Keeping this version of a reservation cancelled elsewhere opens it
        // again, which is asked in those words; otherwise it stays cancelled.
        if (choice == DlgRecordChanges::Overwrite && cancelledThere
            && !reopenAsked(held, theirs, clReservationChanges::compare(base, theirs, mine)))
            choice = DlgRecordChanges::TakeTheirs;
        // Any answer but Overwrite keeps the server's version; only this station's new payments
        // may still be booked onto it.
        if (choice != DlgRecordChanges::Overwrite) {
            // The sum of the payments carried over, from the merge of mine, for the credit listing
            // below.
            const QString booking = clPaidSum::of(takenPayments(clReservationMerge(base, theirs, mine), taken));
            // Skipped when paidThere, so money that may already be booked there is not booked a
            // second time.
            const bool paid = !paidThere && storePaymentsOnly(db, base, theirs, mine, taken);
            // Left on a stay cancelled there, they stand as a credit on it,
            // told at once and listed until the desk has read it.
            const clOfflineConflict credit =
                paid ? clOfflineConflict::listCredit(db, base.value(QStringLiteral("res_nr")).toInt(), theirs,
                                                     held.value(kServerPrefix + QStringLiteral("station")).toString(),
                                                     booking)
                     : clOfflineConflict();
            // A credit already told (id from an earlier listing) is not shown again; id 0 means
            // nothing was listed.
            if (credit.id != 0 && !credit.creditTold()) {
                credit.noteCreditTold(db);
                showMessage(credit.explanation(), QMessageBox::Warning, QMessageBox::Ok);
            }
            // The caller gets this station's version back, with payment numbers updated by
            // storePaymentsOnly where it booked them.
            record = mine;
            clUpdateWaiter::waitForPass();
            // The reservation's number only when payments were stored on the server's version; 0
            // tells the caller that nothing of this change was stored.
            return paid ? base.value(QStringLiteral("res_nr")).toInt() : 0;
        }
        // Keeping this version stores the merge shown in the question, so the other station's
        // untouched changes survive.
        record = shown;
        // The other station is told that its remark was replaced by a choice.
        if (!cancelledThere && kept.replacesTheirRemark()) {
            record.insert(kChosenOver, QStringLiteral("bemerkung"));
            record.insert(kChosenOver + QStringLiteral("_station"),
                          clDB::stationBaseName(held.value(kServerPrefix + QStringLiteral("station")).toString()));
        }
        // The conflict permit of the first send is carried over, because the merged record is
        // built without it.
        if (mine.contains(QStringLiteral("allowKonflikt")))
            record.insert(QStringLiteral("allowKonflikt"), mine.value(QStringLiteral("allowKonflikt")));
        // Resent against base again; a further change meanwhile refills held and the loop asks
        // once more.
        const int number = db.UpdateReservationUnlessChanged(record, held, base);
        if (held.isEmpty())
            return number;
    }
}

// Asks Yes or No; No makes resolve take the server's cancelled version instead.
bool clCrossChange::reopenAsked(const clDict &held, const clReservationDict &theirs,
                                const QList<clRecordChange> &changes)
{
    return confirmChange(reopenQuestion(theirs.value(QStringLiteral("res_nr")).toInt(), theirs,
                                        held.value(kServerPrefix + QStringLiteral("station")).toString(),
                                        theirs.value(kReservationStamp).toString(), changes,
                                        tr("ReopenUnsavedVersion %1").arg(thisStation())),
                         QString(), QMessageBox::Yes, QMessageBox::No);
}

// Builds the reopen question listing what reopening drops: each change whose value here differs
// from the base's, apart from payments and the paid mark.
QString clCrossChange::reopenQuestion(int resNr, const clReservationDict &theirs, const QString &station,
                                     const QString &stamp, const QList<clRecordChange> &changes,
                                     const QString &mySide)
{
    // Payments (each one named by its kind) are booked either way, and the
    // paid mark follows them: neither is dropped.
    QStringList dropped;
    for (const clRecordChange &change : changes) {
        // Matched by the translated labels clReservationChanges gives payment lines and the paid
        // field, so these strings must stay equal to the ones it uses.
        const bool booked = change.where == clReservationChanges::tr("Payment")
            || change.field == clReservationChanges::tr("Paid");
        if (change.mine != change.before && !booked)
            dropped << change.where + QLatin1String(", ") + change.field + QLatin1String(": ") + change.mine;
    }
    const QString reservation = clRecordNames::reservation(*clDB::instance(), resNr, theirs);
    const QString when = clOfflineConflict::timeText(stamp);
    const QString drops = dropped.isEmpty() ? tr("ReopenDropsNothing") : dropped.join(QLatin1Char('\n'));
    // A server that does not name who cancelled is not made to.
    const QString name = clDB::stationBaseName(station);
    // With no station name, the unknown-station text takes four arguments and has no slot for a
    // name.
    if (name.isEmpty())
        return tr("ReopenCancelledReservationUnknownStation %1 %2 %3 %4").arg(reservation, when, drops, mySide);
    // A cancellation of this station's own, whose answer was lost, is told
    // as this station's.
    const QString question = clOfflineConflict::isThisStation(*clDB::instance(), station)
                                 ? tr("ReopenCancelledReservationStoredHere %1 %2 %3 %4 %5")
                                 : tr("ReopenCancelledReservation %1 %2 %3 %4 %5");
    return question.arg(reservation).arg(name, when, drops, mySide);
}

// For a reopen kept in a list, where no field changes are at hand, so the question names no
// dropped values.
QString clCrossChange::listedReopenQuestion(int resNr, const clReservationDict &theirs, const QString &station,
                                           const QString &stamp, const QString &mySide)
{
    const QString reservation = clRecordNames::reservation(*clDB::instance(), resNr, theirs);
    const QString when = clOfflineConflict::timeText(stamp);
    const QString name = clDB::stationBaseName(station);
    // An entry of an earlier form kept neither who cancelled nor when.
    if (name.isEmpty() && when.isEmpty())
        return tr("ReopenCancelledReservationListedUnknownCancellation %1 %2").arg(reservation, mySide);
    if (name.isEmpty())
        return tr("ReopenCancelledReservationListedUnknownStation %1 %2 %3").arg(reservation, when, mySide);
    const QString question = clOfflineConflict::isThisStation(*clDB::instance(), station)
                                 ? tr("ReopenCancelledReservationListedStoredHere %1 %2 %3 %4")
                                 : tr("ReopenCancelledReservationListed %1 %2 %3 %4");
    return question.arg(reservation).arg(name, when, mySide);
}

// Adds a line giving the total of the new payments that are booked whichever version is kept;
// moved credits are left out of the total.
clCrossChange::Explanation clCrossChange::withPaymentsNote(const Explanation &explanation,
                                                           const QList<clDict> &payments)
{
    // A credit moved is no money paid: its line in the table shows it.
    QList<clDict> money;
    for (const clDict &payment : payments) {
        if (payment.value(QStringLiteral("p_art")).toString() != clPaymentText::movedCreditType)
            money << payment;
    }
    // Only moved credits, or none: the explanation is returned without the note.
    if (money.isEmpty())
        return explanation;
    // The same note is shown whether the other version came from another station or from this one.
    const QString note = tr("NewPaymentsBookedAnyway %1").arg(paymentsTotal(money));
    return withNote(explanation, {note, note});
}

// Appends each note line below the matching text: there with there, here with here.
clCrossChange::Explanation clCrossChange::withNote(const Explanation &explanation, const Explanation &note)
{
    return {explanation.there + QLatin1Char('\n') + note.there, explanation.here + QLatin1Char('\n') + note.here};
}

// Money keeps only money typed here; Payments keeps every new payment, moved credits included.
QList<clDict> clCrossChange::takenPayments(const clReservationMerge &merge, Taken taken)
{
    return taken == Taken::None ? QList<clDict>() : taken == Taken::Money ? merge.myMoney() : merge.myPayments();
}

// An empty record means there is nothing to book onto the server's version; callers read it as
// "show and store theirs unchanged".
clReservationDict clCrossChange::theirsWithTaken(const clReservationMerge &merge, Taken taken)
{
    return taken == Taken::None ? clReservationDict()
           : taken == Taken::Money ? merge.theirsWithMyMoney()
                                   : merge.theirsWithMyPayments();
}

// Sums the payments and rounds them the default way for the texts.
QString clCrossChange::paymentsTotal(const QList<clDict> &payments)
{
    return clDecimalString::roundDefault(clPaidSum::of(payments));
}

// The payments go onto the version the server holds, each once; another
// change meanwhile only moves them onto that one.
bool clCrossChange::storePaymentsOnly(clDB &db, const clReservationDict &base, clReservationDict theirs,
                                      clReservationDict &mine, Taken taken)
{
    // Loops until a send is taken: each refusal brings a newer server version, and the same new
    // payments are merged onto that one.
    for (;;) {
        clReservationDict payments = theirsWithTaken(clReservationMerge(base, theirs, mine), taken);
        // No payment of this station to add: nothing is sent, and false tells the caller that
        // nothing was booked.
        if (payments.isEmpty())
            return false;
        // Lets this send through even where the server would otherwise report a conflict for it.
        payments.insert(QStringLiteral("allowKonflikt"), 1);
        // Copied before the send, which may write the stored payment numbers into payments; the
        // copy keeps the numbers the payments were sent under.
        const clReservationDict sent = payments;
        clDict held;
        const int number = db.UpdateReservationUnlessChanged(payments, held, theirs);
        if (held.isEmpty()) {
            takeBookedNumbers(mine, sent, payments);
            // Both 0 and -1 count as not stored.
            return number != 0 && number != -1;
        }
        theirs = clOfflineConflict::serverVersion(held, kServerPrefix);
    }
}

// The numbers a send gave its payments, for the same payments in record.
void clCrossChange::takeBookedNumbers(clReservationDict &record, const clReservationDict &sent,
                                      const clReservationDict &stored)
{
    // Maps each payment number as sent to the number it was stored under, keyed by its text.
    // Example: sent zahlung_id1 read 7 and stored zahlung_id1 read 12, so every payment in record
    // numbered 7 becomes 12.
    QMap<QString, QVariant> numbers;
    // Payments are numbered by clKeyIndex suffixes and stop at the first suffix with no p_art.
    for (clKeyIndex k; sent.contains(QStringLiteral("p_art") + k.text()); k++) {
        const QString key = QStringLiteral("zahlung_id") + k.text();
        // Only payments whose number changed are mapped; the others stay as they are in record.
        if (sent.value(key) != stored.value(key))
            numbers.insert(sent.value(key).toString(), stored.value(key));
    }
    for (clKeyIndex k; record.contains(QStringLiteral("p_art") + k.text()); k++) {
        const QString key = QStringLiteral("zahlung_id") + k.text();
        if (numbers.contains(record.value(key).toString()))
            record.insert(key, numbers.value(record.value(key).toString()));
    }
}

// Cancels against the stamp of the version read; true as soon as the server takes it.
bool clCrossChange::cancelReservation(clDB &db, const clReservationDict &base, const QString &comment,
                                      QWidget *parent)
{
    clDict held;
    if (db.StornoReservationUnlessChanged(base.value(QStringLiteral("res_nr")).toInt(), comment,
                                          base.value(kReservationStamp).toString(), held, base))
        return true;
    // A refusal without a server version (empty held) fails at once without asking.
    return !held.isEmpty() && cancelOverAsked(db, base, comment, held, parent);
}

// Loops like resolve: each refusal shows the newest server version cancelled and asks again, until
// the cancel goes through, the user keeps the booking, or a refusal brings no version.
bool clCrossChange::cancelOverAsked(clDB &db, const clReservationDict &base, const QString &comment, clDict held,
                                    QWidget *parent)
{
    const int resNr = base.value(QStringLiteral("res_nr")).toInt();
    for (;;) {
        const clReservationDict theirs = clOfflineConflict::serverVersion(held, kServerPrefix);
        // Cancelled anyway, the server's version is cancelled with the
        // comment in front of its remark: the question shows that, not the
        // fields as this window read them.
        clReservationDict mine = theirs;
        // Status and remark are set here as the cancel stores them, so the question shows the
        // server's version as cancelling it would leave it.
        mine.insert(QStringLiteral("status"), 5);
        const QString remark = theirs.value(QStringLiteral("bemerkung")).toString();
        mine.insert(QStringLiteral("bemerkung"), remark.isEmpty() ? comment : comment + QLatin1Char('\n') + remark);
        const QString named = clRecordNames::reservation(db, resNr, base);
        const DlgRecordChanges::Choice choice =
            ask(parent,
                {tr("CancelledReservationChangedAtOtherStation %1").arg(named),
                 tr("CancelledReservationChangedAtOtherStationStoredHere %1").arg(named)},
                clReservationChanges::compare(base, theirs, mine), held, kReservationStamp,
                clOfflineConflict::tr("ChoiceCancelAnyway"), clOfflineConflict::tr("ChoiceKeepBooked"));
        // Keeping the booking stores nothing; false tells the caller the reservation stays open.
        if (choice != DlgRecordChanges::Overwrite) {
            clUpdateWaiter::waitForPass();
            return false;
        }
        // Resent against the server's stamp just shown, so the cancel covers exactly the version
        // the user agreed to.
        if (db.StornoReservationUnlessChanged(resNr, comment, theirs.value(kReservationStamp).toString(), held,
                                              theirs))
            return true;
        // Refused without a server version: the loop stops with false rather than asking with
        // nothing to show.
        if (held.isEmpty())
            return false;
    }
}

// Cancels every reservation of resNr's group (id_parent above 0), or only resNr when it is in
// none; each member is sent with the stamp of the version the caller showed, or else of the
// replica's.
bool clCrossChange::cancelGroup(clDB &db, int resNr, const QString &comment, QWidget *parent,
                                const QMap<int, clReservationDict> &seen)
{
    const int group = db.QueryValue(QStringLiteral("SELECT id_parent FROM treservation WHERE res_nr=?"), {resNr}).toInt();
    QSqlQuery rows = db.OpenQuery(group > 0 ? QStringLiteral("SELECT res_nr FROM treservation WHERE id_parent=?")
                                            : QStringLiteral("SELECT res_nr FROM treservation WHERE res_nr=?"),
                                  {group > 0 ? group : resNr});
    QList<int> numbers;
    while (rows.next())
        numbers << rows.value(0).toInt();
    // Releases the result before the replica is read again below.
    rows.finish();
    QMap<int, clReservationDict> shown;
    QMap<int, QString> stamps;
    for (int number : qAsConst(numbers)) {
        shown.insert(number, seen.contains(number) ? seen.value(number) : db.GetReservation(number));
        stamps.insert(number, shown.value(number).value(kReservationStamp).toString());
    }
    clDict answer;
    // False only when the group cancel itself fails; members the server refused are handled below
    // and do not change the result.
    if (!db.StornoGroupReservation(resNr, comment, stamps, &answer, shown))
        return false;
    // The answer numbers each refused member: "held0" holds its reservation number and
    // "held0_status", "held0_last_update" and so on its fields, which are renamed to server_status
    // and so forth for serverVersion.
    for (int k = 0; answer.contains(QStringLiteral("held%1").arg(k)); ++k) {
        const QString prefix = QStringLiteral("held%1_").arg(k);
        clDict held;
        for (auto it = answer.cbegin(); it != answer.cend(); ++it)
            if (it.key().startsWith(prefix))
                held.insert(kServerPrefix + it.key().mid(prefix.size()), it.value());
        const int number = answer.value(QStringLiteral("held%1").arg(k)).toInt();
        // A member another station put into the group is measured against itself.
        const clReservationDict base = shown.contains(number)
                                           ? shown.value(number)
                                           : clOfflineConflict::serverVersion(held, kServerPrefix);
        // Each refused member is asked about on its own; its answer does not change what this
        // method returns.
        cancelOverAsked(db, base, comment, held, parent);
    }
    return true;
}

// The pair is {there, here}, as for reservations.
clCrossChange::Explanation clCrossChange::guestExplanation(const clGuestDict &base)
{
    const QString named = clRecordNames::guest(*clDB::instance(), base.value(QStringLiteral("gast_id")).toInt(), base);
    return {tr("GuestChangedAtOtherStation %1").arg(named),
            tr("GuestChangedAtOtherStationStoredHere %1").arg(named)};
}

// Same as guestExplanation, in words for a guest edited from a reservation.
clCrossChange::Explanation clCrossChange::reservationGuestExplanation(const clGuestDict &base)
{
    const QString named = clRecordNames::guest(*clDB::instance(), base.value(QStringLiteral("gast_id")).toInt(), base);
    return {tr("ReservationGuestChangedAtOtherStation %1").arg(named),
            tr("ReservationGuestChangedAtOtherStationStoredHere %1").arg(named)};
}

// Stores a guest only if unchanged since base; on each refusal the user chooses, and keeping this
// version stores the merge with the other station's changes and resends.
int clCrossChange::storeGuest(clDB &db, clGuestDict &record, const clGuestDict &base, const Explanation &explanation,
                              QWidget *parent, bool *tookTheirs)
{
    // Sent with base's change stamp, so any change stored since base was read makes the server
    // refuse.
    record.insert(kGuestStamp, base.value(kGuestStamp));
    const clGuestDict mine = record;
    clDict held;
    int number = db.UpdateGastUnlessChanged(record, held, base);
    while (!held.isEmpty()) {
        // The server's guest fields are deciphered before they are compared and shown.
        const clGuestDict theirs = clOfflineBase::deciphered(db, clOfflineConflict::serverVersion(held, kServerPrefix));
        const DlgRecordChanges::Choice choice =
            ask(parent, explanation, clGuestMerge::compare(base, theirs, mine), held, kGuestStamp);
        // Keeping the other version stores nothing and returns 0; tookTheirs is set only on this
        // path.
        if (choice != DlgRecordChanges::Overwrite) {
            clUpdateWaiter::waitForPass();
            if (tookTheirs)
                *tookTheirs = choice == DlgRecordChanges::TakeTheirs;
            return 0;
        }
        const clGuestMerge kept(base, theirs, mine, theirs);
        // The merge keeps the other station's changes to fields this station did not touch.
        record = kept.merged();
        // The other station is told that its remark was replaced by a choice.
        if (kept.replacesTheirRemark()) {
            record.insert(kChosenOver, QStringLiteral("bemerkungen"));
            record.insert(kChosenOver + QStringLiteral("_station"),
                          clDB::stationBaseName(held.value(kServerPrefix + QStringLiteral("station")).toString()));
        }
        // Still sent against base; another refusal loops back to the question with the newer
        // version.
        number = db.UpdateGastUnlessChanged(record, held, base);
    }
    return number;
}
