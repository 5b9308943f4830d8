#include "clOfflineConflict.h"

#include "clCombinedStay.h"
#include "clCurrentUser.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clExtraQuantities.h"
#include "clLocalTransaction.h"
#include "clMsgBox.h"
#include "clRemoteDB.h"
#include "clReplaySender.h"
#include "clRequestKey.h"
#include "clUpdateWaiter.h"
#include "clGuestMerge.h"
#include "clKeyIndex.h"
#include "clMovedCredit.h"
#include "clOfflineBase.h"
#include "clPaidSum.h"
#include "clRecordNames.h"
#include "clReservationChanges.h"
#include "clReservationMerge.h"
#include "moCommon.h"
#include "shownDate.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>

namespace {

const QString kConflictColumns = QStringLiteral("kind, element, other, base, theirs, mine, their_station,"
                                        " their_time, my_station, my_time, refusal");
// The last conflict the user was told of or saw in the list.
const QString kToldValue = QStringLiteral("OfflineConflictsTold");
// The reservations this station cancelled, as numbers separated by commas.
const QString kOwnCancellations = QStringLiteral("OwnCancellations");
// The remarks of this station's another station replaced by its choice, told
// already: "reservation_id:index" of the server's notes, separated by commas.
const QString kReplacedTold = QStringLiteral("ReplacedRemarksTold");
// The last of the server's notes of guest remarks a choice replaced that
// this station read.
const QString kGuestReplacedRead = QStringLiteral("ReplacedGuestRemarksRead");
// The reservation field in which the server keeps a remark a choice replaced.
constexpr int kReplacedFieldType = 21;
// The reservation field in which the server keeps who opened a cancelled
// reservation again, and when.
constexpr int kReopenedFieldType = 22;

QList<int> ownCancellations(clDB &db)
{
    QList<int> numbers;
    for (const QString &number : db.get_Value(kOwnCancellations).split(QLatin1Char(','), Qt::SkipEmptyParts))
        numbers << number.toInt();
    return numbers;
}

void keepOwnCancellations(clDB &db, const QList<int> &numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts << QString::number(number);
    db.SetValue(kOwnCancellations, texts.join(QLatin1Char(',')));
}

// What a choice's send that lists the choice again (another station changed
// a field chosen against once more) keeps in its sent record: the version it
// met and that station, so that the send's answer, read later from the key
// store, ends the choice as the send itself would have.
const QString kRelist = QStringLiteral("relist_");

clDict relistNote(const clDict &version, const QString &station)
{
    clDict note;
    if (version.isEmpty())
        return note;
    for (auto it = version.cbegin(); it != version.cend(); ++it)
        note.insert(kRelist + it.key(), it.value());
    note.insert(kRelist + QStringLiteral("station"), station);
    return note;
}

// Kept with a send of "take the other version", not sent: which of its
// sends it was (the probe of what the server holds, or the restore), read
// when its answer is read after it was lost.
const QString kTheirsSend = QStringLiteral("theirs");
const QString kProbe = QStringLiteral("probe");
const QString kRestore = QStringLiteral("restore");
// Kept with a send of the payments alone whose answer was lost: read again
// under its key before the entry's next choice, which then knows what it
// booked by the server's numbers.
const QString kPaymentsAloneSend = QStringLiteral("payments_alone");

// Kept with the deletion of a guest that a lost "store as a new guest" made,
// not sent: that guest as it was sent, so that a deletion whose answer was
// lost and read later as held still knows what the user chose to delete.
const QString kMade = QStringLiteral("made_");

clDict madeNote(const clDict &made)
{
    clDict note = {{kTheirsSend, kRestore}};
    for (auto it = made.cbegin(); it != made.cend(); ++it)
        note.insert(kMade + it.key(), it.value());
    return note;
}

// In a refusal when the choice refused was taking the other version.
const QString kRefusedTheirs = QStringLiteral("refused_theirs");
// In the version of a credit on a stay cancelled there: the amount of this
// station's payments booked on it.
const QString kCredit = QStringLiteral("credit");
const QString kHead = QStringLiteral("head");
// In the same version: the desk was told of that credit. Kept with the
// notice, not by its place in the list, so that going back from another
// entry or coming online again does not tell it once more.
const QString kToldCredit = QStringLiteral("told");
// In a refusal: the reason the server gave when it refused the replay's
// send of the change, which therefore stored none of it.
const QString kReplayRefused = QStringLiteral("replay_refused");
// Beside it: the station that sent it and when the refusal came.
const QString kReplayRefusedStation = QStringLiteral("replay_refused_station");
const QString kReplayRefusedAt = QStringLiteral("replay_refused_at");
// An entry of a choice refused before the refusal had a column of its own
// holds it in place of the other version, marked so, as a notice.
const QString kRefusedEarlier = QStringLiteral("refused_choice");

bool answerHeld(const clDict &reply)
{
    return reply.value(QStringLiteral("crosschange_held")).toBool();
}

// Whether the guest the server holds differs from the version listed only in
// fields that hold this station's version of them.
bool onlyOwnChangesSince(const clGuestDict &listed, const clGuestDict &server, const clGuestDict &mine)
{
    const QList<clRecordChange> againstMine = clGuestMerge::compare(listed, server, mine);
    for (const clRecordChange &change : clGuestMerge::compare(listed, server, server)) {
        const bool own = std::any_of(againstMine.cbegin(), againstMine.cend(), [&](const clRecordChange &other) {
            return other.field == change.field && other.changedThere() && other.theirs == other.mine;
        });
        if (!own)
            return false;
    }
    return true;
}

// The replay put this station's change onto the server's version but for
// what both changed: the rest is on the server as this station stored it.
// Keeping this version measures its change from there, so that what another
// station changed of the rest since (a stay shortened again, breakfasts
// taken back) stays as that station left it.
clReservationDict baseAsStored(const clOfflineConflict &conflict)
{
    if (conflict.kind != clOfflineConflict::Change || conflict.refusedWhenReplayed())
        return conflict.base;
    QStringList stored = clReservationMerge(conflict.base, conflict.mine, conflict.mine).changedThere();
    const QStringList disputed = clReservationMerge(conflict.base, conflict.theirs, conflict.mine).conflicts();
    for (const QString &unit : disputed)
        stored.removeAll(unit);
    return clReservationMerge::withUnits(conflict.base, conflict.mine, stored);
}

clGuestDict guestBaseAsStored(const clOfflineConflict &conflict)
{
    // Refused when the replay sent it, nothing of this station's change is
    // on the server: the whole of it is still to be sent.
    if (conflict.kind != clOfflineConflict::GuestChange || conflict.refusedWhenReplayed())
        return conflict.base;
    QStringList stored = clGuestMerge::changedFields(conflict.base, conflict.mine);
    const QStringList disputed = clGuestMerge(conflict.base, conflict.theirs, conflict.mine).conflicts();
    for (const QString &field : disputed)
        stored.removeAll(field);
    return clGuestMerge::withFields(conflict.base, conflict.mine, stored);
}

// A choice's send of a reservation the server no longer holds (deleted by
// an earlier send of this station's whose answer was lost, or elsewhere).
bool reservationGone(const clDict &reply)
{
    return clReplaySender::isRefused(reply)
        && reply.value(QStringLiteral("error")).toString() == QLatin1String("unknown reservation");
}

int bedCount(const clDict &reservation)
{
    int beds = 0;
    for (clKeyIndex i; reservation.contains(QLatin1String("id_bett") + i.text()); i++)
        ++beds;
    return beds;
}

// The key of the send the entry keeps, empty when it keeps none.
QString requestKeyOf(clDB &db, int conflictId)
{
    return db.QueryValue(QStringLiteral("SELECT request_key FROM ltconflict WHERE conflict_id=?"), {conflictId})
        .toString();
}

// A station's name as stored and sent: the name the hostel gave it, "_"
// and the 32 hexadecimal digits of its hash.
bool carriesStationHash(const QString &station)
{
    static const QRegularExpression whole(QStringLiteral("_[0-9a-f]{32}$"));
    return whole.match(station).hasMatch();
}

} // namespace

QString clOfflineConflict::title() const
{
    const QString reservation = isGuest() || kind == Duplicate || kind == GuestKept ? QString() : reservationNamed();
    switch (kind) {
    case Cancellation:
        return tr("OfflineConflictCancellation %1").arg(reservation);
    case Overwritten:
        return tr("OfflineConflictOverwritten %1").arg(reservation);
    // The other guest bears the same name: its number tells them apart.
    case Duplicate:
        return tr("OfflineConflictDuplicate %1 %2").arg(guestNamed()).arg(other);
    case GuestChange:
        if (refusedWhenReplayed())
            return tr("OfflineConflictGuestChangeRefused %1").arg(guestNamed());
        return tr("OfflineConflictGuestChange %1").arg(guestNamed());
    case GuestOverwritten:
        return tr("OfflineConflictGuestOverwritten %1").arg(guestNamed());
    case CancelledThere:
        if (theirStation.isEmpty())
            return tr("OfflineConflictCancelledThereUnknownStation %1").arg(reservation);
        return tr("OfflineConflictCancelledThere %1 %2").arg(reservation).arg(theirStation);
    case ReopenedThere:
        if (theirStation.isEmpty())
            return tr("OfflineConflictReopenedThereUnknownStation %1").arg(reservation);
        return tr("OfflineConflictReopenedThere %1 %2").arg(reservation, theirStation);
    case GuestDeletion:
        if (deletesMadeGuest())
            return tr("OfflineConflictMadeDeletion %1").arg(guestNamed());
        return tr("OfflineConflictGuestDeletion %1").arg(guestNamed());
    // The reservation names this guest: its number is enough beside her name.
    case GuestKept:
        return tr("OfflineConflictGuestKept %1 %2").arg(guestNamed()).arg(other);
    case GuestDeletedThere:
        return tr("OfflineConflictGuestDeletedThere %1").arg(guestNamed());
    case GuestReplacedThere:
        return tr("OfflineConflictGuestReplacedThere %1 %2").arg(guestNamed(), theirStation);
    case GuestMissing:
        // A change of a reservation the server knows went without her.
        if (number > 0 && other < 0)
            return tr("OfflineConflictGuestRefusedLeftOut %1 %2").arg(reservationNamed(), otherGuestNamed());
        if (number > 0)
            return tr("OfflineConflictGuestLeftOut %1 %2").arg(reservationNamed(), otherGuestNamed());
        if (other < 0)
            return tr("OfflineConflictGuestRefusedMissing %1 %2").arg(arrivalText()).arg(otherGuestNamed());
        return tr("OfflineConflictGuestMissing %1 %2").arg(arrivalText()).arg(otherGuestNamed());
    case Refused:
        return refusedTitle(reservation);
    case GuestRefused:
        return tr("OfflineConflictGuestRefused %1").arg(guestNamed());
    case ReplacedThere:
        return tr("OfflineConflictReplacedThere %1 %2").arg(reservation, theirStation);
    case RemarkCancelledThere:
        return tr("OfflineConflictRemarkCancelledThere %1 %2").arg(reservation, theirStation);
    case Deletion:
        return tr("OfflineConflictDeletion %1").arg(reservation);
    case CreditOnCancelled:
        return tr("OfflineConflictCreditOnCancelled %1 %2").arg(reservation, theirs.value(kCredit).toString());
    case Ungrouped:
        return tr("OfflineConflictUngrouped %1").arg(reservation);
    case Change:
        if (refusedWhenReplayed())
            return tr("OfflineConflictChangeRefused %1").arg(reservation);
        if (givesCreditSpentThere())
            return tr("OfflineConflictCreditSpentThere %1").arg(reservation);
        if (movedByCombination())
            return tr("OfflineConflictChangeCombined %1 %2").arg(reservation).arg(number);
        if (paymentsAlone() && paidThereSince())
            return tr("OfflineConflictChangePaidThere %1").arg(reservation);
        break;
    }
    return tr("OfflineConflictChange %1").arg(reservation);
}

// A refused change of a reservation the server holds leaves it standing
// as the server had it: a booking never stored, or one deleted there, is
// what is to be booked again.
QString clOfflineConflict::refusedTitle(const QString &reservation) const
{
    if (!refusedOnStored())
        return tr("OfflineConflictRefused %1 %2").arg(reservation).arg(arrivalText());
    if (mine.value(QStringLiteral("status")).toInt() == 5)
        return tr("OfflineConflictStoredCancellationRefused %1 %2").arg(reservation).arg(arrivalText());
    return tr("OfflineConflictStoredRefused %1 %2").arg(reservation).arg(arrivalText());
}

bool clOfflineConflict::refusedOnStored() const
{
    return kind == Refused && number > 0
        && theirs.value(QStringLiteral("error")).toString() != QLatin1String("unknown reservation");
}

// What happened, under the line that names the record.
QString clOfflineConflict::explanation() const
{
    if (!refusedChoice())
        return title() + QLatin1String("\n\n") + whatHappened() + heldPaymentLines();
    // Refused before the refusal kept both versions: nothing to choose
    // again, this station's version kept for reading.
    if (isNotice())
        return title() + QLatin1String("\n\n")
            + tr("OfflineConflictEarlierChoiceRefused %1 %2 %3")
                  .arg(refusal.value(QStringLiteral("error")).toString(), versionOf(theirStation, theirTime),
                       side(myStation, myTime));
    const QString told = title() + QLatin1String("\n\n") + choiceRefusedText() + QLatin1Char('\n') + whatHappened();
    // A guest kept as this station stored her has no other station's version.
    if (deletesMadeGuest() && storedHereOnly())
        return told;
    return told + QLatin1Char('\n') + tr("OfflineConflictOtherVersionValues") + otherVersionLines();
}

// A booking the server never stored, held here: the payments typed with
// it are booked nowhere, a line each, so that the desk books them again.
QString clOfflineConflict::heldPaymentLines() const
{
    if (!holdsData() || isGuest() || number >= 0)
        return QString();
    const QString payment = clReservationChanges::tr("Payment");
    QString lines;
    for (const clRecordChange &change : clReservationChanges::compare(clReservationDict(), clReservationDict(), mine)) {
        if (change.where == payment && !change.mine.isEmpty())
            lines += QLatin1Char('\n') + tr("OfflineConflictHeldPayment %1 %2").arg(change.field, change.mine);
    }
    return lines.isEmpty() ? lines : QLatin1Char('\n') + tr("OfflineConflictHeldPayments") + lines;
}

QList<clRecordChange> clOfflineConflict::choiceChanges() const
{
    return isGuest() ? clGuestMerge::compareChoice(shownBase(), theirs, theirsAsTaken(), mineAsKept())
                     : clReservationChanges::compareChoice(shownBase(), theirs, theirsAsTaken(), mineAsKept());
}

// What the other version holds of each field it changed, a line each, as
// its column in the choice shows it.
QString clOfflineConflict::otherVersionLines() const
{
    QString lines;
    for (const clRecordChange &change : choiceChanges()) {
        if (!change.changedThere())
            continue;
        const QString field =
            change.where.isEmpty() ? change.field : change.where + QStringLiteral(", ") + change.field;
        lines += QLatin1Char('\n') + tr("OfflineConflictFieldValues %1 %2 %3").arg(field, change.before, change.theirs);
    }
    return lines;
}

QString clOfflineConflict::whatHappened() const
{
    const QString stations =
        tr("OfflineConflictSides %1 %2").arg(side(theirStation, theirTime), side(myStation, myTime));
    switch (kind) {
    case Cancellation:
        return tr("OfflineConflictCancellationText") + QLatin1Char('\n') + stations;
    case Overwritten:
        return tr("OfflineConflictOverwrittenText") + QLatin1Char('\n') + stations;
    case Duplicate:
        return tr("OfflineConflictDuplicateText") + QLatin1Char('\n') + documentsText();
    case GuestChange:
        if (refusedWhenReplayed())
            return tr("OfflineConflictGuestChangeRefusedText %1").arg(replayRefusedText()) + QLatin1Char('\n')
                + stations;
        return tr("OfflineConflictGuestChangeText") + QLatin1Char('\n') + stations;
    case GuestOverwritten:
        if (theirs.isEmpty())
            return tr("OfflineConflictGuestOverwrittenText");
        return tr("OfflineConflictGuestOverwrittenText") + QLatin1Char('\n') + stations + QLatin1Char('\n')
            + tr("OfflineConflictOverwrittenValues") + fieldLines(theirs, mine);
    case CancelledThere:
        return tr("OfflineConflictCancelledThereText") + QLatin1Char('\n') + stations;
    case ReopenedThere:
        // An entry of an earlier form kept no time either.
        if (theirStation.isEmpty() && theirTime.isEmpty())
            return tr("OfflineConflictReopenedThereTextUnknownReopening");
        if (theirStation.isEmpty())
            return tr("OfflineConflictReopenedThereTextUnknownStation %1").arg(timeText(theirTime));
        return tr("OfflineConflictReopenedThereText %1 %2").arg(theirStation, timeText(theirTime));
    case GuestDeletion:
        if (deletesMadeGuest())
            return madeDeletionText();
        return tr("OfflineConflictGuestDeletionText") + QLatin1Char('\n') + stations;
    case GuestKept:
        // Kept from a server that named neither, or before they were kept.
        if (theirTime.isEmpty())
            return tr("OfflineConflictGuestKeptText");
        if (theirStation.isEmpty())
            return tr("OfflineConflictGuestKeptTextUnknownStation %1").arg(timeText(theirTime));
        return tr("OfflineConflictGuestKeptText %1 %2").arg(theirStation, timeText(theirTime));
    case GuestDeletedThere:
        return tr("OfflineConflictGuestDeletedThereText") + QLatin1Char('\n')
            + tr("OfflineConflictDeletedSides %1 %2").arg(side(theirStation, theirTime), side(myStation, myTime));
    case GuestMissing:
        if (other < 0)
            return guestRefusedText();
        if (number > 0)
            return tr("OfflineConflictGuestLeftOutText");
        return tr("OfflineConflictGuestMissingText %1 %2")
            .arg(mine.value(QStringLiteral("dauer")).toInt())
            .arg(bedCount(mine));
    case Refused:
        if (mine.value(QStringLiteral("status")).toInt() == 5)
            return tr("OfflineConflictCancellationRefusedText %1").arg(theirs.value(QStringLiteral("error")).toString());
        if (refusedOnStored())
            return tr("OfflineConflictStoredRefusedText %1").arg(theirs.value(QStringLiteral("error")).toString());
        return tr("OfflineConflictRefusedText %1").arg(theirs.value(QStringLiteral("error")).toString());
    case GuestRefused:
        return tr("OfflineConflictGuestRefusedText %1").arg(theirs.value(QStringLiteral("error")).toString())
            + QLatin1Char('\n')
            + typedValuesHeading() + fieldLines(base, mine);
    case ReplacedThere:
        return tr("OfflineConflictReplacedThereText %1 %2 %3 %4 %5 %6")
            .arg(theirStation, timeText(theirTime), theirs.value(QStringLiteral("bemerkung")).toString(), myStation,
                 timeText(myTime), mine.value(QStringLiteral("bemerkung")).toString());
    case GuestReplacedThere:
        return tr("OfflineConflictGuestReplacedThereText %1 %2 %3 %4 %5 %6")
            .arg(theirStation, timeText(theirTime), theirs.value(QStringLiteral("bemerkungen")).toString(), myStation,
                 timeText(myTime), mine.value(QStringLiteral("bemerkungen")).toString());
    case RemarkCancelledThere:
        return tr("OfflineConflictRemarkCancelledThereText %1 %2 %3 %4 %5 %6")
            .arg(theirStation, timeText(theirTime), theirs.value(QStringLiteral("bemerkung")).toString(), myStation,
                 timeText(myTime), remarkNotStored());
    // When the deletion was made is not kept.
    case Deletion:
        return tr("OfflineConflictDeletionText") + QLatin1Char('\n')
            + tr("OfflineConflictDeletionSides %1 %2").arg(side(theirStation, theirTime), myStation);
    case CreditOnCancelled:
        if (theirStation.isEmpty() && theirTime.isEmpty())
            return tr("OfflineConflictCreditOnCancelledTextUnknownCancellation %1 %2")
                .arg(theirs.value(kCredit).toString(), myStation);
        if (theirStation.isEmpty())
            return tr("OfflineConflictCreditOnCancelledTextUnknownStation %1 %2 %3")
                .arg(theirs.value(kCredit).toString(), timeText(theirTime), myStation);
        return tr("OfflineConflictCreditOnCancelledText %1 %2 %3 %4")
            .arg(theirs.value(kCredit).toString(), theirStation, timeText(theirTime), myStation);
    case Ungrouped:
        return tr("OfflineConflictUngroupedText %1 %2").arg(headNamed(), myStation);
    case Change:
        if (refusedWhenReplayed())
            return tr("OfflineConflictChangeRefusedText %1").arg(replayRefusedText()) + QLatin1Char('\n')
                + stations;
        if (givesCreditSpentThere())
            return givenCreditText();
        if (movedByCombination())
            return tr("OfflineConflictChangeCombinedText %1").arg(number) + QLatin1Char('\n') + stations;
        if (paidThereSince())
            return paymentsAlone() ? paidThereText()
                                   : tr("OfflineConflictChangeText") + QLatin1Char('\n') + stations
                    + QLatin1Char('\n') + paidThereText();
        break;
    }
    return tr("OfflineConflictChangeText") + QLatin1Char('\n') + stations;
}

bool clOfflineConflict::givesCreditSpentThere() const
{
    return kind == Change && !refusedWhenReplayed() && clReservationMerge::creditSpentElsewhere(base, theirs, mine);
}

// Both sides of the move, what the other station booked and what keeping
// this version leaves the stay owing.
QString clOfflineConflict::givenCreditText() const
{
    QStringList ways;
    for (const clDict &given : clReservationMerge(base, base, mine).myCreditGiven())
        ways << clMovedCredit::way(*clDB::instance(), number, given.value(QStringLiteral("p_betrag")).toString(),
                                   given.value(QStringLiteral("p_datum")).toString(),
                                   given.value(QStringLiteral("p_text")).toString());
    return tr("OfflineConflictCreditSpentThereText %1 %2 %3 %4 %5")
        .arg(ways.join(QStringLiteral(", ")), side(myStation, myTime), side(theirStation, theirTime),
             paymentsBeyond(base, theirs), openAmountText(clDB::OpenAmount(mineAsKept())));
}

bool clOfflineConflict::takeBackGivenCredit(clDB &db, QWidget *parent) const
{
    bool stored = true;
    for (const clDict &given : clReservationMerge(base, base, mine).myCreditGiven())
        stored = clMovedCredit::takeBackMove(db, number, given, parent) && stored;
    return stored;
}

// Where an earlier answer took the credit back, it reaches the other side
// again before this side gives it.
bool clOfflineConflict::moveGivenCreditAgain(clDB &db) const
{
    for (const clDict &given : clReservationMerge(base, base, mine).myCreditGiven()) {
        if (!clMovedCredit::moveAgain(db, number, given, nullptr))
            return false;
    }
    return true;
}

// Money another station booked since this station's was typed, which may
// be the same money: the entry holds this station's back until the desk
// says, so it is told what each side booked, what keeping this version
// books beside the other's and what the stay then owes.
bool clOfflineConflict::paidThereSince() const
{
    return kind == Change && !refusedWhenReplayed() && clReservationMerge::paidElsewhereSince(base, theirs, mine);
}

QString clOfflineConflict::paidThereText() const
{
    const clReservationDict kept = mineAsKept();
    return tr("OfflineConflictPaidThereText %1 %2 %3 %4 %5")
        .arg(side(theirStation, theirTime), paymentsBeyond(base, theirs), side(myStation, myTime),
             paymentsBeyond(theirsAsTaken(), kept), openAmountText(clDB::OpenAmount(kept)));
}

// The payments to holds that from does not, as the choice's table names
// them (type, amount and text).
QString clOfflineConflict::paymentsBeyond(const clReservationDict &from, const clReservationDict &to)
{
    const QString payment = clReservationChanges::tr("Payment");
    QStringList booked;
    for (const clRecordChange &change : clReservationChanges::compare(from, from, to)) {
        if (change.where == payment && change.before.isEmpty() && !change.mine.isEmpty())
            booked << change.field + QLatin1Char(' ') + change.mine;
    }
    return booked.join(QStringLiteral(", "));
}

// What a stay with the open amount owes, or holds in credit.
QString clOfflineConflict::openAmountText(const QString &open)
{
    const QString rounded = clDecimalString::roundDefault(open);
    if (clDecimalString::isZero(rounded))
        return tr("OfflineConflictThenPaid");
    if (clDecimalString::isNegative(rounded))
        return tr("OfflineConflictThenCredit %1").arg(rounded.mid(1));
    return tr("OfflineConflictThenOwes %1").arg(rounded);
}

// The guest made here was refused: a booking made here waits listed
// beside her, a change of a reservation the server knows went without her.
QString clOfflineConflict::guestRefusedText() const
{
    const QString reason = theirs.value(QStringLiteral("error")).toString();
    if (number > 0)
        return tr("OfflineConflictGuestRefusedLeftOutText %1").arg(reason);
    // Cancelled here before it was ever sent: nothing is to be booked.
    if (mine.value(QStringLiteral("status")).toInt() == 5)
        return tr("OfflineConflictGuestRefusedCancelledText %1 %2")
            .arg(mine.value(QStringLiteral("dauer")).toInt())
            .arg(reason);
    return tr("OfflineConflictGuestRefusedBookingText %1 %2 %3")
        .arg(mine.value(QStringLiteral("dauer")).toInt())
        .arg(bedCount(mine))
        .arg(reason);
}

// The server kept what it held; both versions stay listed as they were
// before the choice, to be chosen from again.
QString clOfflineConflict::choiceRefusedText() const
{
    const QString reason = refusal.value(QStringLiteral("error")).toString();
    const QString theirSide = versionOf(theirStation, theirTime);
    const QString mySide = side(myStation, myTime);
    if (deletesMadeGuest() && !refusal.contains(kRefusedTheirs))
        return tr("OfflineConflictMadeDeleteRefused %1 %2 %3").arg(reason, theirSide, mySide);
    if (kind == GuestDeletion && !refusal.contains(kRefusedTheirs))
        return tr("OfflineConflictGuestDeleteRefused %1 %2 %3").arg(reason, theirSide, mySide);
    if (kind == Deletion && !refusal.contains(kRefusedTheirs))
        return tr("OfflineConflictDeleteRefused %1 %2 %3").arg(reason, theirSide, mySide);
    if (refusal.contains(kRefusedTheirs))
        return tr("OfflineConflictTakeTheirsRefused %1 %2 %3").arg(reason, theirSide, mySide);
    return tr("OfflineConflictKeepMineRefused %1 %2 %3").arg(reason, theirSide, mySide);
}

// This station stored the guest again as a new one after another station
// had deleted her, then chose to leave her deleted: the server keeps her as
// this station stored her, or as another station changed her since.
QString clOfflineConflict::madeDeletionText() const
{
    const QString theirSide = side(theirStation, theirTime);
    const QString mySide = side(myStation, myTime);
    if (storedHereOnly())
        return tr("OfflineConflictMadeDeletionText") + QLatin1Char('\n')
            + tr("OfflineConflictMadeSides %1 %2").arg(theirSide, mySide);
    return tr("OfflineConflictMadeChangedThereText") + QLatin1Char('\n')
        + tr("OfflineConflictMadeChangedSides %1 %2").arg(theirSide, mySide);
}

// No other station stored the version the entry names (or none is known
// but the one this station stored).
bool clOfflineConflict::storedHereOnly() const
{
    return theirStation.isEmpty() || theirStation == myStation;
}

// A guest's fields in which to differs from from, a line each: the field,
// its value in from and in to.
QString clOfflineConflict::fieldLines(const clGuestDict &from, const clGuestDict &to)
{
    QString lines;
    for (const clRecordChange &change : clGuestMerge::compare(from, from, to)) {
        if (change.before != change.mine)
            lines += QLatin1Char('\n')
                + tr("OfflineConflictFieldValues %1 %2 %3").arg(change.field, change.before, change.mine);
    }
    return lines;
}

// Both guests of a possible duplicate bear the same name and birth date:
// their documents are what the user compares.
QString clOfflineConflict::documentsText() const
{
    clDB &db = *clDB::instance();
    const QString document = QStringLiteral("pass_nummer");
    return tr("OfflineConflictDuplicateDocuments %1 %2")
        .arg(db.GetGast(number).value(document).toString(), db.GetGast(other).value(document).toString());
}

// The buttons of a choice say what each does: keeping this version, taking
// the other. Empty: the question's own "Save my version" and "Take the other
// version" say it.
QStringList clOfflineConflict::choiceTexts() const
{
    switch (kind) {
    case Cancellation:
        return {tr("ChoiceCancelAnyway"), tr("ChoiceKeepBooked")};
    case CancelledThere:
        return {tr("ChoiceOpenAgain"), tr("ChoiceKeepCancelled")};
    case GuestDeletion:
        return {tr("ChoiceDeleteGuestAnyway"), tr("ChoiceKeepGuest")};
    case Deletion:
        return {tr("ChoiceDeleteAnyway"), tr("ChoiceKeepReservation")};
    case GuestDeletedThere:
        return {tr("ChoiceStoreAsNewGuest"), tr("ChoiceLeaveDeleted")};
    case ReplacedThere:
    case GuestReplacedThere:
    case RemarkCancelledThere:
        return {tr("ChoicePutMineBack"), tr("ChoiceLeaveTheirs")};
    case Overwritten:
        if (mine.value(QStringLiteral("status")).toInt() == 5)
            return {tr("ChoiceKeepCancelled"), tr("ChoiceOpenAgain")};
        return {tr("ChoiceKeepMine"), tr("ChoicePutTheirsBack")};
    default:
        return {};
    }
}

clDict clOfflineConflict::mineAsKept() const
{
    if (kind == GuestChange) {
        const clGuestDict now = guestNow();
        return now.isEmpty() ? clGuestMerge(base, theirs, mine, theirs).merged()
                             : clGuestMerge(guestBaseAsStored(*this), now, mine, theirs).merged();
    }
    // Deleted anyway, nothing of the guest (or reservation) stays: shown
    // empty, as a guest deleted at the other station is.
    if (kind == GuestDeletion || kind == Deletion)
        return clDict();
    // Cancelled anyway, the server's version is cancelled with this
    // station's note (and the remark it saved) in front of its remark; its
    // payments stay.
    if (kind == Cancellation) {
        clDict cancelled = theirs;
        const QString remark = theirs.value(QStringLiteral("bemerkung")).toString();
        cancelled.insert(QStringLiteral("status"), 5);
        cancelled.insert(QStringLiteral("bemerkung"), remark.isEmpty()
                             ? cancellationComment()
                             : cancellationComment() + QLatin1Char('\n') + remark);
        return cancelled;
    }
    // A version the server took over the other one stays as it is.
    if (isGuest() || isNotice() || kind == Cancellation || kind == Overwritten)
        return mine;
    if (reopens())
        return clReservationMerge::reopened(base, theirs, mine);
    const clReservationDict now = kind == Change ? reservationNow() : clReservationDict();
    if (!now.isEmpty())
        return clReservationMerge(baseAsStored(*this), now, mine, theirs).merged();
    return clReservationMerge(base, theirs, mine, theirs).merged();
}

clDict clOfflineConflict::theirsAsTaken() const
{
    if (kind == GuestChange) {
        const clGuestDict now = guestNow();
        if (!now.isEmpty()) {
            const QStringList disputed = clGuestMerge(base, theirs, mine).conflicts();
            const clGuestMerge restored(mine, now, clGuestMerge::withFields(mine, theirs, disputed));
            if (restored.conflicts().isEmpty())
                return restored.merged();
        }
        return clGuestMerge(base, theirs, mine).merged();
    }
    // Of a change met there only what both changed goes back, onto the
    // reservation as the server holds it now; a third change of it since
    // is listed again instead, and shown as the entry lists it.
    const clReservationDict now = kind == Change ? reservationNow() : clReservationDict();
    if (!now.isEmpty()) {
        const QStringList disputed = clReservationMerge(base, theirs, mine).conflicts();
        const clReservationMerge restored(mine, now, clReservationMerge::withUnits(mine, theirs, disputed));
        if (restored.conflicts().isEmpty())
            return restored.merged();
    }
    // The server stored nothing of a change it refused: the other version
    // is what it holds.
    if (refusedWhenReplayed())
        return theirs;
    // The merge keeps the server's value where both changed, and puts on a
    // cancellation elsewhere only this station's payments: those the server
    // booked. One still under this station's own number waits for this
    // choice, for it may be the money the other station took: the other
    // version books none of it.
    if (kind == Change || kind == CancelledThere)
        return clReservationMerge(base, theirs, clReservationMerge::withoutUnbookedPayments(mine)).merged();
    return theirs;
}

// The choices go onto the record as the server holds it now: once the
// update pass brought it after the replay, the replica's version, with what
// this station saved of it since the entry was listed. Before that the
// replica still holds a version the entry lists (the other station's, or
// the base), while the server holds what the replay stored onto the other
// station's version: empty then, and the choices are shown onto that.
clDict clOfflineConflict::heldSinceListed(const clDict &held, const QString &stampKey) const
{
    const QString stamp = held.value(stampKey).toString();
    if (stamp.isEmpty() || stamp == theirs.value(stampKey).toString() || stamp == base.value(stampKey).toString())
        return clDict();
    return held;
}

clGuestDict clOfflineConflict::guestNow() const
{
    return heldSinceListed(clOfflineBase::guestWithCategories(*clDB::instance(), number),
                           QStringLiteral("last_change"));
}

clReservationDict clOfflineConflict::reservationNow() const
{
    return heldSinceListed(clDB::instance()->GetReservation(number), QStringLiteral("last_update"));
}

// Told when a choice is listed again: what the server holds now, and who
// stored it.
QString clOfflineConflict::listedAgainText() const
{
    // A server that deleted the guest before it kept who did names neither.
    if (kind == GuestDeletedThere && theirStation.isEmpty() && theirTime.isEmpty())
        return tr("OfflineConflictGuestGoneNowUnknownDeletion %1").arg(guestNamed());
    if (kind == GuestDeletedThere && theirStation.isEmpty())
        return tr("OfflineConflictGuestGoneNowUnknownStation %1 %2").arg(guestNamed(), timeText(theirTime));
    if (kind == GuestDeletedThere)
        return tr("OfflineConflictGuestGoneNow %1 %2 %3").arg(guestNamed(), theirStation, timeText(theirTime));
    const QString named = isGuest() ? guestNamed() : reservationNamed();
    // A server that does not name who stored its version is not made to.
    if (theirStation.isEmpty() && restoresState())
        return tr("OfflineConflictServerChangedSinceUnknownStation %1 %2").arg(named, timeText(theirTime));
    if (theirStation.isEmpty())
        return tr("OfflineConflictServerHoldsOtherUnknownStation %1 %2").arg(named, timeText(theirTime));
    if (restoresState())
        return tr("OfflineConflictServerChangedSince %1 %2 %3").arg(named, theirStation, timeText(theirTime));
    return tr("OfflineConflictServerHoldsOther %1 %2 %3").arg(named, theirStation, timeText(theirTime));
}

// By the name the hostel gave the station: the part behind it changes with
// the station's folder.
// Two machines the hostel gave one name are told apart by the hash behind
// it: a name the server kept whole is this station only with this station's
// hash. A name kept without its hash (as a note of an earlier form keeps
// it) is compared by the name the hostel gave.
bool clOfflineConflict::isThisStation(clDB &db, const QString &station)
{
    const QString here = db.GetValue(QStringLiteral("station_name"));
    if (station.isEmpty())
        return false;
    if (carriesStationHash(station) && carriesStationHash(here))
        return station == here;
    return (carriesStationHash(station) ? clDB::stationBaseName(station) : station) == clDB::stationBaseName(here);
}

// A guest made here keeps no time of her first save, and an entry of an
// earlier form not the station that typed it.
QString clOfflineConflict::typedValuesHeading() const
{
    if (myStation.isEmpty())
        return tr("OfflineConflictTypedValuesUnknownStation");
    if (myTime.isEmpty())
        return tr("OfflineConflictTypedValuesUntimed %1").arg(myStation);
    return tr("OfflineConflictTypedValues %1 %2").arg(myStation, timeText(myTime));
}

// A version the server keeps, by the station that saved it and when; an
// entry of the earlier form, or one whose reading got no answer, knows the
// station only.
QString clOfflineConflict::versionOf(const QString &station, const QString &stamp)
{
    if (station.isEmpty())
        return stamp.isEmpty() ? tr("OfflineConflictVersionUnknown")
                               : tr("OfflineConflictVersionStationUnknown %1").arg(timeText(stamp));
    return stamp.isEmpty() ? tr("OfflineConflictVersionUntimed %1").arg(station)
                           : tr("OfflineConflictVersionSaved %1 %2").arg(station, timeText(stamp));
}

// A station and the time of its version, as far as they are known; what is
// not known is said in words.
QString clOfflineConflict::side(const QString &station, const QString &stamp)
{
    if (station.isEmpty())
        return stamp.isEmpty() ? tr("OfflineConflictSideUnknown")
                               : tr("OfflineConflictSideStationUnknown %1").arg(timeText(stamp));
    return stamp.isEmpty() ? tr("OfflineConflictSideUntimed %1").arg(station)
                           : station + QStringLiteral(", ") + timeText(stamp);
}

// The head by its guest's name as the replica holds it now; the name it
// had when the notice was listed when the replica no longer holds it (or
// the notice is of the earlier form, which kept no number).
QString clOfflineConflict::headNamed() const
{
    const clReservationDict head = other == 0 ? clReservationDict() : clDB::instance()->GetReservation(other);
    return head.contains(QStringLiteral("res_nr")) ? clRecordNames::reservation(*clDB::instance(), other, head)
                                                   : theirs.value(kHead).toString();
}

// Money a combination moved is named by the stay it goes to when kept:
// the stay it was typed on is cancelled, its guest moved there, or on from
// there when another desk combined that stay too.
QString clOfflineConflict::reservationNamed() const
{
    clDB &db = *clDB::instance();
    if (movedByCombination())
        return clRecordNames::reservation(db, stayMovedTo(db));
    return clRecordNames::reservation(db, number, mine.isEmpty() ? theirs : mine);
}

// The versions kept name the guest; a guest deleted meanwhile has only those.
QString clOfflineConflict::guestNamed() const
{
    for (const clDict *version : {&mine, &theirs, &base}) {
        if (!clDB::guestName(*version).isEmpty())
            return clRecordNames::guest(*clDB::instance(), number, *version);
    }
    return clRecordNames::guest(*clDB::instance(), number);
}

// The other guest of a duplicate, or the guest a refused reservation names.
QString clOfflineConflict::otherGuestNamed() const
{
    // A guest made here that the server refused is named as typed.
    return clRecordNames::guest(*clDB::instance(), other, kind == Duplicate || other < 0 ? theirs : mine);
}

void clOfflineConflict::keep(clLocalTransaction &tx) const
{
    // Resumed, the replay meets the server's version as it is now (with
    // this station's payments sent before the stop, say): the same change
    // stays kept once, against the other station's version it met first.
    // Compared by value: a renumbered entry is kept in another form.
    const QString same = tx.value(QStringLiteral("SELECT GROUP_CONCAT(conflict_id) FROM ltconflict"
                                                 " WHERE kind=? AND element=?"),
                                  {int(kind), number})
                             .toString();
    for (const QString &conflictId : same.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QByteArray kept =
            tx.value(QStringLiteral("SELECT mine FROM ltconflict WHERE conflict_id=?"), {conflictId}).toByteArray();
        if (isGuest() ? clOfflineBase::unpack(kept) == mine
                      : clReservationMerge::sameVersion(clOfflineBase::unpack(kept), mine))
            return;
    }
    tx.exec(QStringLiteral("INSERT INTO ltconflict (") + kConflictColumns
                + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {int(kind), number, other, clOfflineBase::pack(base), clOfflineBase::pack(theirs),
             clOfflineBase::pack(mine), theirStation, theirTime, myStation, myTime, clOfflineBase::pack(refusal)});
}

QList<clOfflineConflict> clOfflineConflict::all(clDB &db)
{
    QList<clOfflineConflict> conflicts;
    QSqlQuery rows = db.OpenQuery(QStringLiteral("SELECT conflict_id, ") + kConflictColumns
                                  + QStringLiteral(" FROM ltconflict ORDER BY conflict_id"));
    while (rows.next()) {
        clOfflineConflict conflict;
        conflict.id = rows.value(0).toInt();
        conflict.kind = Kind(rows.value(1).toInt());
        conflict.number = rows.value(2).toInt();
        conflict.other = rows.value(3).toInt();
        conflict.base = clOfflineBase::unpack(rows.value(4).toByteArray());
        conflict.theirs = clOfflineBase::unpack(rows.value(5).toByteArray());
        conflict.mine = clOfflineBase::unpack(rows.value(6).toByteArray());
        conflict.theirStation = rows.value(7).toString();
        conflict.theirTime = rows.value(8).toString();
        conflict.myStation = rows.value(9).toString();
        conflict.myTime = rows.value(10).toString();
        conflict.refusal = clOfflineBase::unpack(rows.value(11).toByteArray());
        if (conflict.refusal.isEmpty() && conflict.isNotice() && conflict.theirs.contains(kRefusedEarlier)) {
            conflict.refusal = {{QStringLiteral("error"), conflict.theirs.value(QStringLiteral("error"))}};
            if (conflict.theirs.contains(kRefusedTheirs))
                conflict.refusal.insert(kRefusedTheirs, true);
        }
        if (conflict.isGuest()) {
            conflict.base = clOfflineBase::deciphered(db, conflict.base);
            conflict.theirs = clOfflineBase::deciphered(db, conflict.theirs);
            conflict.mine = clOfflineBase::deciphered(db, conflict.mine);
        }
        conflicts << conflict;
    }
    return conflicts;
}

void clOfflineConflict::forget(clDB &db, int id)
{
    clLocalTransaction tx(db);
    drop(tx, id);
    tx.commit();
    db.CountConflicts();
}

// With the record of the choice's last send, whose answer is read now.
void clOfflineConflict::drop(clLocalTransaction &tx, int id)
{
    tx.exec(QStringLiteral("DELETE FROM ltsent WHERE request_key=(SELECT request_key FROM ltconflict"
                           " WHERE conflict_id=?)"),
            {id});
    tx.exec(QStringLiteral("DELETE FROM ltconflict WHERE conflict_id=?"), {id});
}

void clOfflineConflict::rememberOwnCancellation(clDB &db, int resNr)
{
    QList<int> numbers = ownCancellations(db);
    if (resNr > 0 && !numbers.contains(resNr))
        keepOwnCancellations(db, numbers << resNr);
}

void clOfflineConflict::forgetOwnCancellation(clDB &db, int resNr)
{
    QList<int> numbers = ownCancellations(db);
    if (numbers.removeAll(resNr) > 0)
        keepOwnCancellations(db, numbers);
}

// A reservation the replica no longer holds is no longer watched.
bool clOfflineConflict::noteReopened(clDB &db)
{
    const QList<int> watched = ownCancellations(db);
    QList<int> still;
    QList<int> reopened;
    for (int number : watched) {
        const QVariant status = db.QueryValue(QStringLiteral("SELECT status FROM treservation WHERE res_nr=?"), {number});
        if (status.isNull())
            continue;
        (status.toInt() == 5 ? still : reopened) << number;
    }
    if (still.size() != watched.size())
        keepOwnCancellations(db, still);
    if (reopened.isEmpty())
        return false;
    clLocalTransaction tx(db);
    for (int number : qAsConst(reopened)) {
        clOfflineConflict notice;
        notice.kind = ReopenedThere;
        notice.number = number;
        // The latest opening; a server that keeps none names nobody, and
        // the version's stamp stands for the time.
        const QJsonObject opening =
            QJsonDocument::fromJson(db.QueryValue(QStringLiteral("SELECT wert FROM tresfeldwert"
                                                                 " JOIN treservation ON id_reservation=reservation_id"
                                                                 " WHERE res_nr=? AND id_resfeldtyp=?"
                                                                 " ORDER BY resfeldindex DESC LIMIT 1"),
                                                  {number, kReopenedFieldType})
                                        .toString()
                                        .toUtf8())
                .object();
        notice.theirStation = clDB::stationBaseName(opening.value(QStringLiteral("station")).toString());
        notice.theirTime = opening.value(QStringLiteral("at")).toString();
        if (notice.theirTime.isEmpty())
            notice.theirTime =
                db.QueryValue(QStringLiteral("SELECT last_update FROM treservation WHERE res_nr=?"), {number}).toString();
        notice.keep(tx);
    }
    tx.commit();
    db.CountConflicts();
    return true;
}

// Each replacement is listed once, whatever becomes of the entry.
bool clOfflineConflict::noteReplaced(clDB &db)
{
    const QStringList toldBefore = db.get_Value(kReplacedTold).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // A note the replica no longer holds is no longer watched.
    QStringList told;
    QList<clOfflineConflict> replaced;
    QSqlQuery rows = db.OpenQuery(QStringLiteral("SELECT res_nr, reservation_id, resfeldindex, wert, IFNULL(bemerkung, '')"
                                                 " FROM tresfeldwert"
                                                 " JOIN treservation ON id_reservation=reservation_id"
                                                 " WHERE id_resfeldtyp=?"),
                                  {kReplacedFieldType});
    while (rows.next()) {
        const QString key = rows.value(1).toString() + QLatin1Char(':') + rows.value(2).toString();
        const QJsonObject note = QJsonDocument::fromJson(rows.value(3).toString().toUtf8()).object();
        if (!isThisStation(db, note.value(QStringLiteral("station")).toString()))
            continue;
        told << key;
        // Put back since (the other station took this one's remark after
        // all): nothing of it is lost.
        if (toldBefore.contains(key) || note.value(QStringLiteral("replaced")).toString() == rows.value(4).toString())
            continue;
        clOfflineConflict entry;
        entry.kind = ReplacedThere;
        entry.number = rows.value(0).toInt();
        entry.theirStation = clDB::stationBaseName(note.value(QStringLiteral("chosen_by")).toString());
        entry.theirTime = note.value(QStringLiteral("chosen_at")).toString();
        entry.myStation = clDB::stationBaseName(db.GetValue(QStringLiteral("station_name")));
        entry.myTime = note.value(QStringLiteral("stamp")).toString();
        entry.mine.insert(QStringLiteral("bemerkung"), note.value(QStringLiteral("replaced")).toString());
        replaced << entry;
    }
    rows.finish();
    if (told != toldBefore)
        db.SetValue(kReplacedTold, told.join(QLatin1Char(',')));
    if (replaced.isEmpty())
        return false;
    clLocalTransaction tx(db);
    for (clOfflineConflict &entry : replaced) {
        // The server's version as the replica holds it; this station's is
        // that with its remark put back.
        const QVariant remark = entry.mine.value(QStringLiteral("bemerkung"));
        entry.theirs = db.GetReservation(entry.number);
        entry.base = entry.theirs;
        entry.mine = entry.theirs;
        entry.mine.insert(QStringLiteral("bemerkung"), remark);
        entry.keep(tx);
    }
    tx.commit();
    db.CountConflicts();
    return true;
}

// The server hands out its notes in order; a note of this station's waits
// (and those after it) while the replica does not yet hold the version the
// choice stored. A remark put back since, or a guest deleted since, leaves
// nothing to tell.
bool clOfflineConflict::noteGuestReplaced(clDB &db)
{
    clRemoteDB *remote = db.m_pRemoteDB;
    if (!remote || !remote->IsOnline(0))
        return false;
    const clDict reply = remote->SendRequest(QStringLiteral("gastreplaced.php"),
                                             {{QStringLiteral("after"), db.get_Value(kGuestReplacedRead).toInt()}});
    if (!clDB::ReplyOk(reply))
        return false;
    QString read;
    QList<clOfflineConflict> replaced;
    for (int k = 0; reply.contains(QStringLiteral("note%1").arg(k)); ++k) {
        const QJsonObject note =
            QJsonDocument::fromJson(reply.value(QStringLiteral("note%1").arg(k)).toString().toUtf8()).object();
        const clGuestDict held = clOfflineBase::guestWithCategories(db, note.value(QStringLiteral("gast_id")).toInt());
        if (isThisStation(db, note.value(QStringLiteral("station")).toString())
            && held.contains(QStringLiteral("gast_id"))) {
            if (held.value(QStringLiteral("last_change")).toString() < note.value(QStringLiteral("chosen_at")).toString())
                break;
            if (held.value(QStringLiteral("bemerkungen")).toString() != note.value(QStringLiteral("replaced")).toString())
                replaced << guestReplacedEntry(db, note, held);
        }
        read = QString::number(note.value(QStringLiteral("id")).toInt());
    }
    if (!read.isEmpty())
        db.SetValue(kGuestReplacedRead, read);
    if (replaced.isEmpty())
        return false;
    clLocalTransaction tx(db);
    for (const clOfflineConflict &entry : qAsConst(replaced))
        entry.keep(tx);
    tx.commit();
    db.CountConflicts();
    return true;
}

// The guest as the replica holds her is the other version; this station's
// is that with its remark put back. Kept as the replica keeps a guest: card
// fields enciphered.
clOfflineConflict clOfflineConflict::guestReplacedEntry(clDB &db, const QJsonObject &note, const clGuestDict &held)
{
    clOfflineConflict entry;
    entry.kind = GuestReplacedThere;
    entry.number = held.value(QStringLiteral("gast_id")).toInt();
    entry.theirStation = clDB::stationBaseName(note.value(QStringLiteral("chosen_by")).toString());
    entry.theirTime = note.value(QStringLiteral("chosen_at")).toString();
    entry.myStation = clDB::stationBaseName(db.GetValue(QStringLiteral("station_name")));
    entry.myTime = note.value(QStringLiteral("stamp")).toString();
    entry.theirs = db.withEncipheredFields(held);
    entry.base = entry.theirs;
    entry.mine = entry.theirs;
    entry.mine.insert(QStringLiteral("bemerkungen"), note.value(QStringLiteral("replaced")).toString());
    return entry;
}

// Money alone is marked on the stay it goes to when kept: a stay a
// combination cancelled has no bar left to mark.
QSet<int> clOfflineConflict::waitingReservations(clDB &db)
{
    static const QSet<Kind> waiting = {Change,        Cancellation, Overwritten,         CancelledThere,
                                       ReplacedThere, Deletion,     RemarkCancelledThere};
    QSet<int> numbers;
    for (const clOfflineConflict &listed : all(db)) {
        if (waiting.contains(listed.kind))
            numbers << (listed.paymentsAlone() ? listed.stayMovedTo(db) : listed.number);
    }
    return numbers;
}

QList<clOfflineConflict> clOfflineConflict::untold(clDB &db)
{
    const int told = db.get_Value(kToldValue).toInt();
    QList<clOfflineConflict> conflicts = all(db);
    conflicts.erase(std::remove_if(conflicts.begin(), conflicts.end(),
                                   [told](const clOfflineConflict &conflict) {
                                       return conflict.id <= told || conflict.creditTold();
                                   }),
                    conflicts.end());
    return conflicts;
}

void clOfflineConflict::markTold(clDB &db)
{
    const QVariant last = db.QueryValue(QStringLiteral("SELECT MAX(conflict_id) FROM ltconflict"));
    if (!last.isNull())
        db.SetValue(kToldValue, last.toString());
    db.ExecSQL(QStringLiteral("UPDATE ltbedrefusal SET told=1 WHERE told=0"));
}

bool clOfflineConflict::takeMine(clDB &db) const
{
    if (!readLostTheirs(db))
        return false;
    if (!db.QueryValue(QStringLiteral("SELECT COUNT(*) FROM ltconflict WHERE conflict_id=?"), {id}).toBool())
        return true;
    if (kind == GuestChange || kind == GuestReplacedThere)
        return takeMineOfGuest(db);
    if (kind == GuestDeletion)
        return deleteGuest(db);
    if (kind == Deletion)
        return deleteReservation(db);
    if (kind == GuestDeletedThere)
        return storeAsNewGuest(db);
    const bool online = db.m_pRemoteDB && db.m_pRemoteDB->IsOnline(0);
    if (givesCreditSpentThere() && !(online && moveGivenCreditAgain(db)))
        return false;
    // As listed now: a lost send read above may have named payments by the
    // server's numbers.
    return !isNotice() && listedNow(db).onStayMovedTo(db).takeMineOfReservation(db);
}

// Money a combination moved to another stay before it was sent, listed on
// the stay it was typed on beside the money booked there meanwhile, or
// waiting on a stay a combination at any desk took away since: kept, it
// goes where the combination put the guest, onto that stay as the replica
// holds it, never onto the stay the combination cancelled, where it would
// fall out of the takings the desk sees. The entry as it books then; as it
// is when the guest is still on its stay, or the replica holds the stay she
// went to no longer.
clOfflineConflict clOfflineConflict::onStayMovedTo(clDB &db) const
{
    if (!paymentsAlone())
        return *this;
    const int movedTo = stayMovedTo(db);
    if (movedTo == number)
        return *this;
    const clReservationDict stay = stayAsHeld(db, movedTo);
    if (!stay.contains(QStringLiteral("res_nr")))
        return *this;
    const QList<clDict> money = clReservationMerge(base, base, mine).myMoney();
    clOfflineConflict moved = *this;
    moved.number = movedTo;
    moved.other = 0;
    moved.base = stay;
    moved.theirs = stay;
    moved.mine = clReservationMerge(stay, stay, clReservationMerge::withPayments(stay, money)).theirsWithMyMoney();
    return moved;
}

// Cancelling anyway a stay this station combined into another: what the
// server holds paid on it now (another desk took money there after the
// combination read it) goes first with the guest to the stay she is on,
// moved as it was taken, so that it stands neither on a cancelled stay no
// list names nor twice in the takings. It goes as an entry of its own on
// that stay, which stays listed for the desk when that stay's server
// version does not take it as it is. False when the server was not
// reached: nothing is cancelled then.
bool clOfflineConflict::moneyFollowsTheGuest(clDB &db, const clReservationDict &server) const
{
    const int kept = clCombinedStay::keptOf(mine);
    const QList<clDict> paid = clReservationMerge::paymentsOf(server);
    if (kept == 0 || paid.isEmpty())
        return true;
    clOfflineConflict moving = *this;
    moving.kind = Change;
    moving.number = clCombinedStay::stayNow(db, kept);
    moving.other = 0;
    moving.base = stayAsHeld(db, moving.number);
    moving.theirs = moving.base;
    moving.mine = clReservationMerge::withPayments(moving.base, paid);
    moving.refusal.clear();
    if (!moving.base.contains(QStringLiteral("res_nr")))
        return false;
    clLocalTransaction tx(db);
    moving.keep(tx);
    if (!tx.commit())
        return false;
    // Kept once: the same move listed before (a choice stopped halfway) is
    // that entry.
    for (const clOfflineConflict &listed : all(db)) {
        if (listed.kind == Change && listed.number == moving.number
            && clReservationMerge::sameVersion(listed.mine, moving.mine))
            moving.id = listed.id;
    }
    if (moving.id == id)
        return false;
    if (moving.takeMine(db))
        return true;
    forget(db, moving.id);
    return false;
}

// The replay leaves a stay it stored to the update pass: one the replica
// does not hold yet is waited for, once.
clReservationDict clOfflineConflict::stayAsHeld(clDB &db, int number)
{
    const clReservationDict stay = db.GetReservation(number);
    if (stay.contains(QStringLiteral("res_nr")))
        return stay;
    clUpdateWaiter::waitForPass();
    return db.GetReservation(number);
}

// A combination at another desk is known here by the note on the stay it
// cancelled alone, as soon as the replica holds that stay: no entry names
// where it went before.
bool clOfflineConflict::movedByCombination() const
{
    return paymentsAlone() && stayMovedTo(*clDB::instance()) != number;
}

int clOfflineConflict::stayMovedTo(clDB &db) const
{
    return clCombinedStay::stayNow(db, other == 0 ? number : other);
}

bool clOfflineConflict::paymentsAlone() const
{
    return kind == Change && !refusedWhenReplayed() && clReservationMerge(base, theirs, mine).conflicts().isEmpty();
}

// Money that followed an earlier combination onto the stay combined away
// now follows the guest on: that stay is cancelled.
void clOfflineConflict::followCombination(clDB &db, int number, int kept)
{
    for (const clOfflineConflict &listed : all(db)) {
        const bool typedThere = listed.number == number && listed.other == 0;
        if ((typedThere || listed.other == number) && listed.paymentsAlone())
            db.ExecSQL(QStringLiteral("UPDATE ltconflict SET other=? WHERE conflict_id=?"), {kept, listed.id});
    }
}

void clOfflineConflict::nameCombinedStay(clDB &db, clLocalTransaction &tx, int temporary, int serverNumber)
{
    for (clOfflineConflict listed : all(db)) {
        const QString remark = listed.mine.value(QStringLiteral("bemerkung")).toString();
        const QString named = clCombinedStay::renamed(remark, temporary, serverNumber);
        if (listed.isGuest() || named == remark)
            continue;
        listed.mine.insert(QStringLiteral("bemerkung"), named);
        tx.exec(QStringLiteral("UPDATE ltconflict SET mine=? WHERE conflict_id=?"),
                {clOfflineBase::pack(listed.mine), listed.id});
    }
}

clOfflineConflict::TheirsTaken clOfflineConflict::takeTheirs(clDB &db) const
{
    const QString chosen = requestKeyOf(db, id);
    if (kind == GuestDeletedThere && !chosen.isEmpty())
        return leaveDeleted(db, chosen);
    if (kind == Deletion && !chosen.isEmpty())
        return keepReservation(db);
    // Nothing of this station's can be on the server: the guest deleted
    // elsewhere stays deleted, a guest or reservation deleted here only by a
    // choice, the remark replaced at another station stays replaced unless a
    // put-back whose answer was lost stored this station's; of a version a
    // server overwrote without naming it nothing is known to put back.
    const bool replaced = kind == ReplacedThere || kind == GuestReplacedThere || kind == RemarkCancelledThere;
    if (isNotice() || kind == GuestDeletedThere || (replaced && chosen.isEmpty())
        || ((kind == GuestDeletion || kind == Deletion) && chosen.isEmpty())
        || (kind == Overwritten && theirs.isEmpty())) {
        forget(db, id);
        return TheirsTaken::Taken;
    }
    clRemoteDB *remote = db.m_pRemoteDB;
    if (!remote || !remote->IsOnline(0) || !clCurrentUser::mayChange())
        return TheirsTaken::NotReached;
    // The entry's send whose answer was lost goes again first, as it went and
    // under its key: the server answers what it did then (or does it now). A
    // restore of this choice the server took ends it, as that send would
    // have; what a "keep mine" booked is named by the server's numbers
    // afterwards, so that no later choice books it twice (a guest deleted by
    // a lost send is gone, which the probe tells).
    // A deletion of the guest chosen before is not sent again: it would
    // delete now the guest the user keeps; the probe tells whether it took.
    const clReplayRequest lost = clReplaySender(db, *remote, false).kept(chosen);
    if (lost.endpoint == QLatin1String("deletegast.php")) {
        renewChoiceKey(db);
    } else if (!lost.endpoint.isEmpty()) {
        clDict reply;
        if (!sendUnderKey(db, lost, reply))
            return TheirsTaken::NotReached;
        if (lost.note.value(kTheirsSend).toString() == kRestore && isStored(reply)) {
            theirsStored(db, lost);
            return TheirsTaken::Taken;
        }
        if (lost.endpoint == QLatin1String("stornoreservation.php") && isStored(reply))
            rememberOwnCancellation(db, number);
        renewChoiceKey(db);
        if (keptMineRenumbered(db, lost, reply))
            return listedNow(db).takeTheirs(db);
    }
    if (givesCreditSpentThere() && !takeBackGivenCredit(db))
        return TheirsTaken::NotReached;
    // The first send goes with a stamp older than any the server holds: held,
    // it is answered with what the server holds now (a server that ignores
    // the hold stores the replica's version, which it then holds). What the
    // other version puts back goes onto that, with its stamp and the hold,
    // until the server takes it. Each send goes under the entry's key, kept
    // until its answer is read.
    clReplayRequest request = probe(db);
    for (int attempt = 0; attempt < 5; ++attempt) {
        request.key = choiceKey(db);
        if (request.key.isEmpty())
            return TheirsTaken::NotReached;
        request.params.insert(QStringLiteral("id_db_benutzer"), clCurrentUser::id());
        const clDict reply = clReplaySender(db, *remote, false).send(request);
        // The deletion chosen before took: the guest the user keeps can only
        // be stored again as a new one, which is asked.
        if (isGuest() && clDB::guestUnknown(reply)) {
            listDeletedThere(db, reply, theirs);
            return TheirsTaken::ListedAgain;
        }
        if (!clDB::ReplyOk(reply)) {
            remote->SetOffline(request.endpoint, QString::number(number),
                               reply.value(QStringLiteral("rawData")).toString());
            return TheirsTaken::NotReached;
        }
        if (clReplaySender::isRefused(reply)) {
            listRefused(db, reply, false);
            return TheirsTaken::ListedAgain;
        }
        if (!answerHeld(reply) && attempt > 0) {
            theirsStored(db, request);
            return TheirsTaken::Taken;
        }
        renewChoiceKey(db);
        clDict server = answerHeld(reply) ? serverVersion(reply, QStringLiteral("server_")) : request.params;
        if (isGuest())
            server = clOfflineBase::deciphered(db, server);
        const bool storedHere = !answerHeld(reply) || isThisStation(db, reply.value(QStringLiteral("server_station")).toString());
        switch (theirsOnto(db, server, storedHere, request)) {
        case Restore::ChangedElsewhere:
            if (restoresState())
                listAgainOnto(db, server, reply.value(QStringLiteral("server_station")).toString());
            else
                listAgain(db, server, reply.value(QStringLiteral("server_station")).toString());
            return TheirsTaken::ListedAgain;
        case Restore::AlreadyThere:
            if (!isGuest())
                listCredit(db, number, server, theirStation, bookedSinceBase());
            clUpdateWaiter::waitForPass();
            forget(db, id);
            return TheirsTaken::Taken;
        case Restore::Send:
            break;
        }
    }
    return TheirsTaken::NotReached;
}

// A "keep mine" whose send went again after its answer was lost booked
// this station's new persons and payments: the entry names them by the
// server's numbers from now on. True when it renumbered any.
bool clOfflineConflict::keptMineRenumbered(clDB &db, const clReplayRequest &sent, const clDict &reply) const
{
    if (sent.endpoint != QLatin1String("updatereservation.php") || sent.note.contains(kTheirsSend)
        || !isStored(reply))
        return false;
    return renumberBooked(db, reply);
}

// The persons and payments a stored send of this choice booked are named by
// the server's numbers in every entry of the reservation from now on: a
// later choice (this one listed again, opening the stay again) knows them
// as the server's and books none of them a second time. True when it
// renumbered any.
bool clOfflineConflict::renumberBooked(clDB &db, const clDict &reply) const
{
    if (isGuest())
        return false;
    QList<QPair<int, int>> persons = renumberedEntries(reply, QStringLiteral("person_id"));
    QList<QPair<int, int>> payments = renumberedEntries(reply, QStringLiteral("zahlung_id"));
    if (persons.isEmpty() && payments.isEmpty())
        return false;
    clLocalTransaction tx(db);
    renumber(db, tx, number, QStringLiteral("person_id"), persons);
    renumber(db, tx, number, QStringLiteral("zahlung_id"), payments);
    return tx.commit();
}

// This entry as the list holds it now.
clOfflineConflict clOfflineConflict::listedNow(clDB &db) const
{
    for (const clOfflineConflict &listed : all(db)) {
        if (listed.id == id)
            return listed;
    }
    return *this;
}

// The replica's version (the other one when the replica no longer holds
// the record), with a stamp that every server version is newer than.
clReplayRequest clOfflineConflict::probe(clDB &db) const
{
    clReplayRequest request;
    if (isGuest()) {
        const clGuestDict replica = clOfflineBase::guestWithCategories(db, number);
        request = clReplayRequest(QStringLiteral("updategast.php"),
                                  db.withEncipheredFields(replica.contains(QStringLiteral("gast_id")) ? replica
                                                                                                       : theirs),
                                  number, QString());
        request.holding(QStringLiteral("last_change"), QStringLiteral("0"));
    } else {
        clReservationDict replica = db.GetReservation(number);
        if (!replica.contains(QStringLiteral("reservation_id")))
            replica = theirs;
        replica.insert(QStringLiteral("check_crosschange"), 1);
        request = clReplayRequest(QStringLiteral("updatereservation.php"), replica, number, QString());
        request.holding(QStringLiteral("last_update"), QStringLiteral("0"));
    }
    request.note = {{kTheirsSend, kProbe}};
    return request;
}

// The user's earlier "store as a new guest" may have stored her, its answer
// lost: that send goes again under its key, so that the server answers
// with the guest it made (or makes her now), and that guest is deleted, as
// the user now chose, unless another station changed her since.
clOfflineConflict::TheirsTaken clOfflineConflict::leaveDeleted(clDB &db, const QString &chosen) const
{
    clRemoteDB *remote = db.m_pRemoteDB;
    if (!remote || !remote->IsOnline(0) || !clCurrentUser::mayChange())
        return TheirsTaken::NotReached;
    const clReplayRequest sent = clReplaySender(db, *remote, false).kept(chosen);
    clDict reply = {{QStringLiteral("res"), QStringLiteral("ok")}};
    if (!sent.endpoint.isEmpty() && !sendUnderKey(db, sent, reply))
        return TheirsTaken::NotReached;
    clGuestDict made;
    if (sent.endpoint == QLatin1String("updategast.php") && clDB::ReplyOk(reply)
        && reply.value(QStringLiteral("gast_id")).toInt() > 0) {
        made = sent.params;
        made.insert(QStringLiteral("gast_id"), reply.value(QStringLiteral("gast_id")));
    } else if (sent.endpoint == QLatin1String("deletegast.php") && answerHeld(reply)) {
        // The deletion went before and its answer was lost: it stored nothing.
        made = serverVersion(sent.note, kMade);
    } else if (sent.endpoint == QLatin1String("deletegast.php") && clReplaySender::isRefused(reply)) {
        return madeDeletionRefused(db, clOfflineBase::deciphered(db, serverVersion(sent.note, kMade)), reply,
                                   clGuestDict(), QString());
    }
    if (!made.isEmpty()) {
        renewChoiceKey(db);
        return removeMade(db, made);
    }
    // The guest stays deleted: a store the server refused made nobody.
    clUpdateWaiter::waitForPass();
    forget(db, id);
    return TheirsTaken::Taken;
}

// The guest made is deleted only as it was made. The first deletion goes
// with a stamp older than any and the hold, so that the server answers with
// the version it holds; one that differs from what was sent in no field is
// deleted onto its stamp. Changed by another station since, the guest
// stays and the deletion is listed again against that version, naming who
// stored it. Each deletion goes under a key of its own, kept with the entry
// until its answer is read; lost, it is what goes again (and makes nobody).
clOfflineConflict::TheirsTaken clOfflineConflict::removeMade(clDB &db, const clGuestDict &made) const
{
    const int guest = made.value(QStringLiteral("gast_id")).toInt();
    const clGuestDict sent = clOfflineBase::deciphered(db, made);
    QString stamp = QStringLiteral("0");
    clGuestDict server;
    QString station;
    for (int attempt = 0; attempt < 5; ++attempt) {
        clReplayRequest removal(QStringLiteral("deletegast.php"),
                                {{QStringLiteral("gast_id"), guest},
                                 {QStringLiteral("id_db_benutzer"), clCurrentUser::id()}},
                                guest, choiceKey(db));
        removal.holding(QStringLiteral("last_change"), stamp).note = madeNote(made);
        clDict reply;
        if (removal.key.isEmpty() || !sendUnderKey(db, removal, reply))
            return TheirsTaken::NotReached;
        if (clReplaySender::isRefused(reply))
            return madeDeletionRefused(db, sent, reply, server, station);
        if (!answerHeld(reply)) {
            clUpdateWaiter::waitForPass();
            forget(db, id);
            return TheirsTaken::Taken;
        }
        renewChoiceKey(db);
        server = clOfflineBase::deciphered(db, serverVersion(reply, QStringLiteral("server_")));
        station = reply.value(QStringLiteral("server_station")).toString();
        if (!clGuestMerge::changedFields(sent, server).isEmpty()) {
            madeDeletion(sent).listAgain(db, server, station);
            return TheirsTaken::ListedAgain;
        }
        stamp = server.value(QStringLiteral("last_change")).toString();
    }
    return TheirsTaken::NotReached;
}

// The deletion of the guest a lost "store as a new guest" made, as an entry
// of its own: this station's version is the one it made.
clOfflineConflict clOfflineConflict::madeDeletion(const clGuestDict &made) const
{
    clOfflineConflict deletion = *this;
    deletion.kind = GuestDeletion;
    deletion.other = number;
    deletion.number = made.value(QStringLiteral("gast_id")).toInt();
    deletion.base = made;
    deletion.mine = made;
    // This station's side is the deletion the user chose just now.
    deletion.myTime = clOfflineBase::now();
    return deletion;
}

// The server refused to delete the guest made (a reservation names her
// now, or she is locked): she stays, and so does the user's answer, listed
// as the deletion of her with the server's reason, against the version the
// server last showed (server, stored by station; unknown: as made), to be
// given again or changed. Refused before the server showed any version,
// the one it holds is read, with who stored it and when.
clOfflineConflict::TheirsTaken clOfflineConflict::madeDeletionRefused(clDB &db, const clGuestDict &made,
                                                                      const clDict &reply, const clGuestDict &server,
                                                                      const QString &station) const
{
    clOfflineConflict deletion = madeDeletion(made);
    deletion.theirs = made;
    QString storedBy = station;
    const clGuestDict held = server.isEmpty() ? deletion.heldNow(db, storedBy) : server;
    if (!held.isEmpty())
        deletion.theirs = held;
    // Not read from the server: this station stored her, when is not known.
    else
        storedBy = deletion.myStation;
    deletion.theirStation = clDB::stationBaseName(storedBy);
    deletion.theirTime = held.value(QStringLiteral("last_change")).toString();
    deletion.listRefused(db, reply, true, held, storedBy);
    return TheirsTaken::ListedAgain;
}

// "Keep the reservation" after a "Delete it anyway" that got no answer:
// that deletion is not sent again, for it would delete now what the user
// keeps. The server is asked what it holds, with a stamp older than any and
// the hold (it stores nothing); whatever it holds is kept. A reservation no
// longer there (that deletion took, or another station deleted it) is told.
clOfflineConflict::TheirsTaken clOfflineConflict::keepReservation(clDB &db) const
{
    clRemoteDB *remote = db.m_pRemoteDB;
    if (!remote || !remote->IsOnline(0) || !clCurrentUser::mayChange())
        return TheirsTaken::NotReached;
    renewChoiceKey(db);
    clReplayRequest request = probe(db);
    request.key = choiceKey(db);
    request.params.insert(QStringLiteral("id_db_benutzer"), clCurrentUser::id());
    clDict reply;
    if (request.key.isEmpty() || !sendUnderKey(db, request, reply))
        return TheirsTaken::NotReached;
    // Refused for another reason, the server may hold it still: the answer
    // stays listed with that reason.
    if (clReplaySender::isRefused(reply) && !reservationGone(reply)) {
        listRefused(db, reply, false);
        return TheirsTaken::ListedAgain;
    }
    if (reservationGone(reply))
        showMessage(tr("OfflineConflictDeletedMeanwhile %1").arg(reservationNamed()), QMessageBox::Information,
                    QMessageBox::Ok);
    clUpdateWaiter::waitForPass();
    forget(db, id);
    return TheirsTaken::Taken;
}

// What taking the other version sends onto the server's version: exactly
// what the other version holds of the fields it changed against the base
// (a cancellation: opened again; a reopening: cancelled again), this
// station's other changes and payments staying as the server holds them.
// Nothing is sent over a change another station made since the entry was
// listed to what the choice is about. A whole reservation (cancelled or
// opened again) is put back only when this station stored the version the
// server holds (storedHere), or when the entry names that version (listed
// again against it, the user has seen who stored it).
clOfflineConflict::Restore clOfflineConflict::theirsOnto(clDB &db, const clDict &server, bool storedHere,
                                                         clReplayRequest &restore) const
{
    restore = clReplayRequest(QStringLiteral("updatereservation.php"), clDict(), number, QString());
    restore.holding(QStringLiteral("last_update"), server.value(QStringLiteral("last_update")).toString());
    restore.note = {{kTheirsSend, kRestore}};
    if (kind == GuestDeletion)
        return Restore::AlreadyThere;
    if (isGuest()) {
        // Of a change met there, only what both changed goes back; what
        // the other station changed beside it the server holds already, or
        // as changed since. A remark replaced there goes back over this
        // station's, which a put-back whose answer was lost stored.
        QStringList fields = clGuestMerge::changedFields(base, theirs);
        if (kind == GuestChange)
            fields = clGuestMerge(base, theirs, mine).conflicts();
        else if (kind == GuestReplacedThere)
            fields = clGuestMerge::changedFields(mine, theirs);
        const clGuestMerge merge(mine, server, clGuestMerge::withFields(mine, theirs, fields));
        if (!merge.conflicts().isEmpty())
            return Restore::ChangedElsewhere;
        if (!clGuestMerge(server, server, merge.merged()).changedHere())
            return Restore::AlreadyThere;
        restore.endpoint = QStringLiteral("updategast.php");
        restore.params = db.withEncipheredFields(merge.merged());
        restore.holding(QStringLiteral("last_change"), server.value(QStringLiteral("last_change")).toString());
        return Restore::Send;
    }
    const bool cancelledThere = theirs.value(QStringLiteral("status")).toInt() == 5;
    const bool cancelledNow = server.value(QStringLiteral("status")).toInt() == 5;
    if (restoresState()) {
        if (cancelledNow == cancelledThere)
            return Restore::AlreadyThere;
        if (!storedHere && !names(server))
            return Restore::ChangedElsewhere;
        if (cancelledThere) {
            restore.endpoint = QStringLiteral("stornoreservation.php");
            restore.params = {{QStringLiteral("res_nr"), number},
                              {QStringLiteral("comment"), clDB::cancelledByLine(clCurrentUser::name())}};
            return Restore::Send;
        }
        restore.params = reopenedOnto(server);
    } else {
        QStringList units = clReservationMerge(base, theirs, theirs).changedThere();
        if (kind == Change)
            units = clReservationMerge(base, theirs, mine).conflicts();
        else if (kind == ReplacedThere)
            units = clReservationMerge(mine, theirs, theirs).changedThere();
        // Listed for its payments alone, the change has nothing to put
        // back: the other version books none of them, whatever the server
        // holds now (this station's own cancellation, say).
        if (kind == Change && units.isEmpty())
            return Restore::AlreadyThere;
        if (cancelledNow)
            return Restore::ChangedElsewhere;
        const clReservationMerge merge(mine, server, clReservationMerge::withUnits(mine, theirs, units));
        if (!merge.conflicts().isEmpty())
            return Restore::ChangedElsewhere;
        if (!clReservationMerge(server, server, merge.merged()).changedHere())
            return Restore::AlreadyThere;
        restore.params = merge.merged();
    }
    for (const QString &field : {QStringLiteral("check_crosschange"), QStringLiteral("allowKonflikt")})
        restore.params.insert(field, 1);
    return Restore::Send;
}

// The other version opened again onto what the server holds: the state and
// the persons and extras the cancellation took come back from it; what
// another station changed since, and the cancellation's note, stay.
clReservationDict clOfflineConflict::reopenedOnto(const clReservationDict &server) const
{
    QStringList units = {QStringLiteral("status")};
    const clReservationMerge cancelled(theirs, server, theirs);
    for (const QString &unit : cancelled.changedThere()) {
        if (unit.startsWith(QLatin1String("person ")) || unit.startsWith(QLatin1String("extra ")))
            units << unit;
    }
    return clReservationMerge::withUnits(server, theirs, units);
}

// The server holds the version the entry names as the other one: the
// other station's, or the one it was listed again against. An entry that
// kept no time (of an earlier form) names none.
bool clOfflineConflict::names(const clDict &server) const
{
    const QString stamp = isGuest() ? QStringLiteral("last_change") : QStringLiteral("last_update");
    return !theirTime.isEmpty() && server.value(stamp).toString() == theirTime;
}

bool clOfflineConflict::restoresState() const
{
    return !isGuest()
        && (theirs.value(QStringLiteral("status")).toInt() == 5 || kind == Cancellation
            || (kind == Overwritten && mine.value(QStringLiteral("status")).toInt() == 5));
}

// The server took what the other version put back: a cancellation is this
// station's own again, an opening again is not.
void clOfflineConflict::theirsStored(clDB &db, const clReplayRequest &restore) const
{
    stateRestored(db, restore);
    // Cancelled again as the other station cancelled it: the credit names
    // that station and when it cancelled.
    if (restore.endpoint == QLatin1String("stornoreservation.php"))
        listCredit(db, number, {{QStringLiteral("status"), 5}, {QStringLiteral("last_update"), theirTime}},
                   theirStation, bookedSinceBase());
    clUpdateWaiter::waitForPass();
    forget(db, id);
}

void clOfflineConflict::stateRestored(clDB &db, const clReplayRequest &restore) const
{
    if (restore.endpoint == QLatin1String("stornoreservation.php"))
        rememberOwnCancellation(db, number);
    else if (!isGuest())
        forgetOwnCancellation(db, number);
}

// "Keep mine" after a lost send of "take the other version": that send is
// read first under its key, and what it stored is the server's version
// this choice goes onto. False when the server could not be reached.
bool clOfflineConflict::readLostTheirs(clDB &db) const
{
    const QString key = requestKeyOf(db, id);
    if (key.isEmpty() || !db.m_pRemoteDB || !db.m_pRemoteDB->IsOnline(0))
        return true;
    const clReplayRequest lost = clReplaySender(db, *db.m_pRemoteDB, false).kept(key);
    if (lost.note.contains(kPaymentsAloneSend)) {
        clDict reply;
        if (!sendUnderKey(db, lost, reply))
            return false;
        renewChoiceKey(db);
        keptMineRenumbered(db, lost, reply);
        return true;
    }
    if (!lost.note.contains(kTheirsSend))
        return true;
    clDict reply;
    if (!sendUnderKey(db, lost, reply))
        return false;
    if (lost.note.value(kTheirsSend).toString() == kRestore && isStored(reply))
        stateRestored(db, lost);
    renewChoiceKey(db);
    // The guest a lost "store as a new guest" made was not deleted after
    // all (that deletion was held or refused): she is on the server as a
    // new guest, which is what the user chooses now; nothing goes again.
    if (lost.endpoint == QLatin1String("deletegast.php") && clDB::ReplyOk(reply) && !isStored(reply)
        && !serverVersion(lost.note, kMade).isEmpty()) {
        clUpdateWaiter::waitForPass();
        forget(db, id);
    }
    return true;
}

// A send of the choice under its key, kept before it goes; a kept send goes
// again exactly as it went, and the server answers from its key store what
// it did then (or does it now). False when the server could not be
// reached; the station then goes offline.
bool clOfflineConflict::sendUnderKey(clDB &db, clReplayRequest request, clDict &reply) const
{
    reply = clReplaySender(db, *db.m_pRemoteDB, false).send(request);
    if (clDB::ReplyOk(reply) || clDB::guestUnknown(reply))
        return true;
    db.m_pRemoteDB->SetOffline(request.endpoint, QString::number(number),
                               reply.value(QStringLiteral("rawData")).toString());
    return false;
}

bool clOfflineConflict::isStored(const clDict &reply)
{
    return clDB::ReplyOk(reply) && !answerHeld(reply) && !clReplaySender::isRefused(reply);
}

// The first send goes with the base's stamp, so that the server holds it and
// answers with the version it holds now and the station that stored it; the
// choice is put onto that version and sent with its stamp, again with the
// hold, until the server takes it. Each send of the choice has a key of its
// own, kept with the entry until its answer is read: the choice made again
// after a lost answer reads that answer first.
bool clOfflineConflict::takeMineOfReservation(clDB &db) const
{
    const bool cancels =
        kind == Cancellation || (kind == Overwritten && mine.value(QStringLiteral("status")).toInt() == 5);
    QString stamp = base.value(QStringLiteral("last_update")).toString();
    clReservationDict server = theirs;
    QString station;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QString key = choiceKey(db);
        if (key.isEmpty())
            return false;
        clDict params;
        QString endpoint = QStringLiteral("updatereservation.php");
        bool changedAgain = false;
        bool paidThereSince = false;
        QString booking;
        if (cancels) {
            if (attempt > 0 && !moneyFollowsTheGuest(db, server))
                return false;
            // Cancelled since (this station's own cancellation, stored over
            // the other version by a server without the check): nothing is
            // left to send.
            if (attempt > 0 && server.value(QStringLiteral("status")).toInt() == 5) {
                rememberOwnCancellation(db, number);
                forget(db, id);
                return true;
            }
            changedAgain = clReservationMerge(theirs, server, theirs).changedThereBesidesPayments();
            endpoint = QStringLiteral("stornoreservation.php");
            params = {{QStringLiteral("res_nr"), number}, {QStringLiteral("comment"), cancellationComment()}};
        } else {
            // Reopened, the cancelled version is what all of mine is measured
            // against, but for the payments read before it.
            const clReservationDict sent = reopens() ? clReservationMerge::withPaymentsNewSince(base, mine) : mine;
            const clReservationMerge merge(reopens() ? theirs : baseAsStored(*this), server, sent, theirs);
            // Listed for its payments alone, the choice books them onto what
            // the server holds, a stay cancelled since too: nothing else of
            // this station's waits there to open it again for.
            changedAgain = !paymentsAlone() && !merge.conflicts().isEmpty() && !names(server);
            // The answer was given for the dues the window showed: money
            // booked there since, as this station's was typed, may be the
            // same money again, so nothing is booked unasked. The credit
            // this station's replay moved onto the stay after it was listed
            // is its own step, not money booked there.
            const QList<clDict> typedHere = clReservationMerge(theirs, server, mine).myPayments();
            paidThereSince = attempt > 0 && clReservationMerge::paidElsewhereSince(theirs, server, mine);
            booking = typedHere.isEmpty() ? QString() : clPaidSum::of(typedHere);
            params = merge.merged();
            // The other station is told that its remark was replaced by this choice.
            if (!reopens() && (merge.replacesTheirRemark() || kind == ReplacedThere)) {
                params.insert(QStringLiteral("chosen_over"), QStringLiteral("bemerkung"));
                params.insert(QStringLiteral("chosen_over_station"), theirStation);
            }
            // A removal queued here lowered the extras from the base's
            // quantities; kept, it lowers those the server holds instead.
            if (reopens())
                params = clReservationMerge::withCancellationNote(params, base, server);
            else
                clExtraQuantities::lowerAsTheirs(base, server, mine, params);
            params.insert(QStringLiteral("check_crosschange"), 1);
            params.insert(QStringLiteral("allowKonflikt"), 1);
        }
        if (attempt > 0 && ((changedAgain && cancels) || paidThereSince)) {
            listAgain(db, server, station);
            return true;
        }
        const clDict relist = attempt > 0 && changedAgain ? server : clDict();
        const clDict reply = sendMine(db, endpoint, params, QStringLiteral("last_update"), stamp, key,
                                      relistNote(relist, station));
        if (reply.isEmpty())
            return false;
        if (clReplaySender::isRefused(reply)) {
            listRefused(db, reply, true, attempt > 0 ? server : clDict(), station);
            return true;
        }
        if (!answerHeld(reply)) {
            // Stored onto a stay cancelled there, with nothing left to
            // choose that could open it again, this station's money stands
            // as a credit on it.
            if (relist.isEmpty() && reply.value(QStringLiteral("request_replayed")).toString() != QLatin1String("1"))
                listCredit(db, number, params, station.isEmpty() ? theirStation : station, booking);
            finish(db, reply, key, relist, station);
            return true;
        }
        server = serverVersion(reply, QStringLiteral("server_"));
        station = reply.value(QStringLiteral("server_station")).toString();
        stamp = server.value(QStringLiteral("last_update")).toString();
        // Combined away at another desk since the replica last heard: the
        // money follows the guest as the server names her stay.
        if (!cancels && paymentsAlone() && clCombinedStay::keptOf(server) > 0) {
            clOfflineConflict following = *this;
            following.other = clCombinedStay::keptOf(server);
            following = following.onStayMovedTo(db);
            if (following.number != number)
                return following.takeMineOfReservation(db);
        }
    }
    return false;
}

// As a reservation's choice, field by field.
bool clOfflineConflict::takeMineOfGuest(clDB &db) const
{
    QString stamp = base.value(QStringLiteral("last_change")).toString();
    clGuestDict server = theirs;
    QString station;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QString key = choiceKey(db);
        if (key.isEmpty())
            return false;
        const clGuestMerge merge(guestBaseAsStored(*this), server, mine, theirs);
        const clGuestDict relist = attempt > 0 && !merge.conflicts().isEmpty() ? server : clGuestDict();
        // Kept as the replica keeps a guest: card fields enciphered.
        clDict params = db.withEncipheredFields(merge.merged());
        // The other station is told that its remark was replaced by this choice.
        if (merge.replacesTheirRemark() || kind == GuestReplacedThere) {
            params.insert(QStringLiteral("chosen_over"), QStringLiteral("bemerkungen"));
            params.insert(QStringLiteral("chosen_over_station"), theirStation);
        }
        const clDict reply = sendMine(db, QStringLiteral("updategast.php"), params,
                                      QStringLiteral("last_change"), stamp, key,
                                      relistNote(relist.isEmpty() ? relist : db.withEncipheredFields(relist), station));
        if (reply.isEmpty())
            return false;
        if (clDB::guestUnknown(reply)) {
            listDeletedThere(db, reply, mine);
            return true;
        }
        if (clReplaySender::isRefused(reply)) {
            listRefused(db, reply, true, attempt > 0 ? server : clDict(), station);
            return true;
        }
        if (!answerHeld(reply)) {
            finish(db, reply, key, relist, station);
            return true;
        }
        server = clOfflineBase::deciphered(db, serverVersion(reply, QStringLiteral("server_")));
        station = reply.value(QStringLiteral("server_station")).toString();
        stamp = server.value(QStringLiteral("last_change")).toString();
    }
    return false;
}

// The guest goes as the user saw it in the list; when another station
// changed it once more, the deletion is listed again against that version.
// A change since that only stored this station's own values (what its
// replay or a choice of its user put onto the guest) is no such change: the
// deletion goes again against the version the server holds.
bool clOfflineConflict::deleteGuest(clDB &db) const
{
    QString stamp = theirs.value(QStringLiteral("last_change")).toString();
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QString key = choiceKey(db);
        if (key.isEmpty())
            return false;
        const clDict reply = sendMine(db, QStringLiteral("deletegast.php"), {{QStringLiteral("gast_id"), number}},
                                      QStringLiteral("last_change"), stamp, key, clDict());
        if (reply.isEmpty())
            return false;
        // Refused, nothing is deleted: the choice stays listed with the reason.
        if (clReplaySender::isRefused(reply)) {
            listRefused(db, reply, true);
            return true;
        }
        if (!answerHeld(reply)) {
            finish(db, reply, key, clDict(), QString());
            return true;
        }
        const clGuestDict server = clOfflineBase::deciphered(db, serverVersion(reply, QStringLiteral("server_")));
        if (!onlyOwnChangesSince(theirs, server, mine)) {
            listAgain(db, server, reply.value(QStringLiteral("server_station")).toString());
            return true;
        }
        stamp = server.value(QStringLiteral("last_change")).toString();
    }
    return false;
}

// The reservation goes as the user saw it in the list, with that version's
// stamp and the hold; when another station changed it once more, nothing is
// deleted and the deletion is listed again against that version.
bool clOfflineConflict::deleteReservation(clDB &db) const
{
    const QString key = choiceKey(db);
    if (key.isEmpty())
        return false;
    const clDict reply = sendMine(db, QStringLiteral("deletereservation.php"), {{QStringLiteral("res_nr"), number}},
                                  QStringLiteral("last_update"), theirs.value(QStringLiteral("last_update")).toString(),
                                  key, clDict());
    if (reply.isEmpty())
        return false;
    if (answerHeld(reply)) {
        listAgain(db, serverVersion(reply, QStringLiteral("server_")),
                  reply.value(QStringLiteral("server_station")).toString());
        return true;
    }
    // Refused, the reservation stays as the server holds it, listed with
    // the reason, also when what the server holds could not be read then;
    // one the server no longer holds is gone as the user chose.
    if (clReplaySender::isRefused(reply) && !reservationGone(reply)) {
        listRefused(db, reply, true);
        return true;
    }
    finish(db, reply, key, clDict(), QString());
    return true;
}

// This station's version goes as a new guest, exactly as it was saved, with
// the choice's key: a choice made again after a lost answer stores nothing
// twice.
bool clOfflineConflict::storeAsNewGuest(clDB &db) const
{
    const QString key = choiceKey(db);
    if (key.isEmpty())
        return false;
    clDict params = db.withEncipheredFields(mine);
    params.insert(QStringLiteral("gast_id"), 0);
    const clDict reply = sendMine(db, QStringLiteral("updategast.php"), params, QStringLiteral("last_change"),
                                  QString(), key, clDict());
    if (reply.isEmpty())
        return false;
    if (clReplaySender::isRefused(reply))
        listRefused(db, reply, true);
    else
        finish(db, reply, key, clDict(), QString());
    return true;
}

// A held send stored nothing: the next send of the choice is another
// request and goes under a key of its own.
void clOfflineConflict::renewChoiceKey(clDB &db) const
{
    const QString key = choiceKey(db);
    clLocalTransaction tx(db);
    clReplaySender::settle(tx, key);
    tx.exec(QStringLiteral("UPDATE ltconflict SET request_key=NULL WHERE conflict_id=?"), {id});
    tx.commit();
}

// Made once and kept with the entry before the first send.
QString clOfflineConflict::choiceKey(clDB &db) const
{
    const QString kept = requestKeyOf(db, id);
    if (!kept.isEmpty())
        return kept;
    const QString key = clRequestKey::create();
    return db.ExecSQL(QStringLiteral("UPDATE ltconflict SET request_key=? WHERE conflict_id=?"), {key, id})
        ? key
        : QString();
}

// Empty when the station is offline or the server did not answer; the
// station then goes offline as after any failed save. What the send
// carries is kept under its key before it goes.
clDict clOfflineConflict::sendMine(clDB &db, const QString &endpoint, clDict params, const QString &stampKey,
                                   const QString &stamp, const QString &key, const clDict &relistKept) const
{
    clRemoteDB *remote = db.m_pRemoteDB;
    if (!remote || !remote->IsOnline(0) || !clCurrentUser::mayChange())
        return clDict();
    params.insert(QStringLiteral("id_db_benutzer"), clCurrentUser::id());
    clReplayRequest request(endpoint, params, number, key);
    request.holding(stampKey, stamp).note = relistKept;
    const clDict reply = clReplaySender(db, *remote, false).send(request);
    // The choice's key carried an earlier send whose answer is read now:
    // the choice ends as that send left it (finish).
    if (request.lostReplyRead && clDB::ReplyOk(reply) && !answerHeld(reply))
        return reply;
    if (clDB::ReplyOk(reply) && answerHeld(reply))
        renewChoiceKey(db);
    if (clDB::ReplyOk(reply) || clDB::guestUnknown(reply))
        return reply;
    remote->SetOffline(endpoint, QString::number(number), reply.value(QStringLiteral("rawData")).toString());
    return clDict();
}

// The server took the choice. An answer from the key store is that of a
// send whose answer was lost: the choice ends as that send left it, which
// its sent record tells, never as the version this station holds now.
void clOfflineConflict::finish(clDB &db, const clDict &reply, const QString &key, clDict relist,
                               QString station) const
{
    if (reply.value(QStringLiteral("request_replayed")).toString() == QLatin1String("1")) {
        const clDict sent = clReplaySender(db, *db.m_pRemoteDB, false).kept(key).note;
        relist = serverVersion(sent, kRelist);
        station = sent.value(kRelist + QStringLiteral("station")).toString();
        if (isGuest())
            relist = clOfflineBase::deciphered(db, relist);
    }
    if (kind == Cancellation)
        rememberOwnCancellation(db, number);
    renumberBooked(db, reply);
    clUpdateWaiter::waitForPass();
    if (relist.isEmpty())
        forget(db, id);
    else
        listedNow(db).listAgain(db, relist, station);
}

// Another station changed what the user chose against once more: the
// choice is listed again against that version, never stored over it.
void clOfflineConflict::listAgain(clDB &db, const clDict &theirsNow, const QString &station) const
{
    clOfflineConflict again = listedAnew();
    again.theirs = theirsNow;
    again.kind = kindAgainst(theirsNow);
    again.theirStation = clDB::stationBaseName(station);
    again.theirTime =
        theirsNow.value(isGuest() ? QStringLiteral("last_change") : QStringLiteral("last_update")).toString();
    listInstead(db, id, again);
}

// The choice against the version the server holds now: opened again
// since, what the other station cancelled is a version like any other;
// cancelled since, keeping this station's change opens it again, which is
// asked.
clOfflineConflict::Kind clOfflineConflict::kindAgainst(const clDict &theirsNow) const
{
    if (kind == CancelledThere && !clReservationMerge::cancelledElsewhere(base, theirsNow, mine))
        return Change;
    if (kind == Change && clReservationMerge::cancelledElsewhere(base, theirsNow, mine))
        return CancelledThere;
    return kind;
}

// Another station changed the reservation since this station's earlier
// answer opened it again or cancelled it: listed again naming that station
// and the time of what the server holds. Taking the other version still
// puts back its state, then onto that version.
void clOfflineConflict::listAgainOnto(clDB &db, const clDict &server, const QString &station) const
{
    clOfflineConflict again = listedAnew();
    again.theirStation = clDB::stationBaseName(station);
    again.theirTime = server.value(QStringLiteral("last_update")).toString();
    listInstead(db, id, again);
}

// The server refused the choice and stored nothing: the entry stays the
// same choice with the server's reason and which choice it refused, so that
// the user may choose again. Its other version is the one the server keeps:
// the one it held when the user chose (heard in this choice, or read now by
// the record's number), when another station stored one since the entry was
// listed.
void clOfflineConflict::listRefused(clDB &db, const clDict &reply, bool keptMine, const clDict &heard,
                                    const QString &heardStation) const
{
    clOfflineConflict again = listedAnew();
    again.refusal.insert(QStringLiteral("error"), reply.value(QStringLiteral("error")).toString());
    QString station = heardStation;
    const clDict held = heard.isEmpty() ? heldNow(db, station) : heard;
    // What this station stored since (the replay's save onto the other
    // version) is no other version: the entry keeps naming the one listed.
    if (!held.isEmpty() && !isThisStation(db, station)) {
        again.theirStation = clDB::stationBaseName(station);
        again.theirTime =
            held.value(isGuest() ? QStringLiteral("last_change") : QStringLiteral("last_update")).toString();
        // Taking the other version puts its state (cancelled, or open as
        // the other station left it) back onto the version the server
        // holds, as the choice would have done had the server taken it:
        // the entry stays that choice. So does any choice against the
        // version the entry named already (it was listed again against it).
        if (!names(held) && (keptMine || !restoresState())) {
            again.theirs = held;
            again.kind = kindAgainst(held);
        }
    }
    if (!keptMine)
        again.refusal.insert(kRefusedTheirs, true);
    listInstead(db, id, again);
}

// The version the server holds now and the station that stored it, asked
// with a send that stores nothing (held: its stamp is older than any);
// empty when the server holds none or could not be asked. The refused
// send's key is settled first: it was answered.
clDict clOfflineConflict::heldNow(clDB &db, QString &station) const
{
    renewChoiceKey(db);
    // A guest deleted at another station has none: the entry names who
    // deleted her and when.
    if (kind == GuestDeletedThere)
        return clDict();
    clReplayRequest request = probe(db);
    request.key = choiceKey(db);
    request.params.insert(QStringLiteral("id_db_benutzer"), clCurrentUser::id());
    clDict reply;
    if (request.key.isEmpty() || !sendUnderKey(db, request, reply) || !answerHeld(reply))
        return clDict();
    renewChoiceKey(db);
    station = reply.value(QStringLiteral("server_station")).toString();
    const clDict server = serverVersion(reply, QStringLiteral("server_"));
    return isGuest() ? clOfflineBase::deciphered(db, server) : server;
}

// A notice of its own, beside what the entry lists, told at once by the
// window that made the choice and kept in the list, so that the money is
// given back (or booked where it belongs) and not left unnamed.
clOfflineConflict clOfflineConflict::listCredit(clDB &db, int number, const clDict &cancelled, const QString &station,
                                                const QString &amount)
{
    clOfflineConflict credit;
    if (cancelled.value(QStringLiteral("status")).toInt() != 5 || amount.isEmpty()
        || clDecimalString::isZero(amount, true))
        return credit;
    // A notice of the stay listed already names this station's money on it
    // with the amount booked now (a refund lowers it); never more than the
    // stay holds beyond what it owes as cancelled, as the server stored it.
    QString named = amount;
    QList<clOfflineConflict> earlier;
    for (const clOfflineConflict &listed : all(db)) {
        if (listed.kind == CreditOnCancelled && listed.number == number) {
            named = clDecimalString::add(named, listed.theirs.value(kCredit).toString());
            earlier << listed;
        }
    }
    clUpdateWaiter::waitForPass();
    const clReservationDict stay = db.GetReservation(number);
    const QString held = clDecimalString::subtract(QStringLiteral("0"), clDB::OpenAmount(stay));
    if (stay.value(QStringLiteral("status")).toInt() == 5
        && clDecimalString::isNegative(clDecimalString::subtract(held, named)))
        named = held;
    credit.kind = CreditOnCancelled;
    credit.number = number;
    credit.theirs = {{kCredit, clDecimalString::roundDefault(named)}};
    credit.theirStation = clDB::stationBaseName(station);
    credit.theirTime = cancelled.value(QStringLiteral("last_update")).toString();
    credit.myStation = clDB::stationBaseName(db.GetValue(QStringLiteral("station_name")));
    // The same credit of the same cancellation, told already, is no news.
    for (const clOfflineConflict &listed : qAsConst(earlier)) {
        if (listed.creditTold() && listed.theirs.value(kCredit) == credit.theirs.value(kCredit)
            && listed.theirStation == credit.theirStation && listed.theirTime == credit.theirTime)
            credit.theirs.insert(kToldCredit, true);
    }
    const bool inCredit = !clDecimalString::isNegative(named, true) && !clDecimalString::isZero(named, true);
    clLocalTransaction tx(db);
    for (const clOfflineConflict &listed : qAsConst(earlier))
        drop(tx, listed.id);
    if (inCredit)
        credit.keep(tx);
    tx.commit();
    db.CountConflicts();
    if (inCredit)
        credit.id = db.QueryValue(QStringLiteral("SELECT MAX(conflict_id) FROM ltconflict WHERE kind=? AND element=?"),
                                  {int(CreditOnCancelled), number})
                        .toInt();
    return credit;
}

void clOfflineConflict::listUngrouped(clDB &db, int member, int head)
{
    for (const clOfflineConflict &listed : all(db)) {
        if (listed.kind == Ungrouped && listed.number == member)
            return;
    }
    clOfflineConflict notice;
    notice.kind = Ungrouped;
    notice.number = member;
    notice.other = head;
    notice.mine = db.GetReservation(member);
    notice.theirs = {{kHead, clRecordNames::reservation(db, head, db.GetReservation(head))}};
    notice.myStation = clDB::stationBaseName(db.GetValue(QStringLiteral("station_name")));
    clLocalTransaction tx(db);
    notice.keep(tx);
    tx.commit();
    db.CountConflicts();
}

// This station's payments since the base that the server holds: those
// with the server's numbers.
QString clOfflineConflict::bookedSinceBase() const
{
    const clReservationDict withMine = clReservationMerge(base, base, mine).theirsWithMyPayments();
    if (withMine.isEmpty())
        return QString();
    return clDecimalString::subtract(clPaidSum::of(clReservationMerge::withoutUnbookedPayments(withMine)),
                                     clPaidSum::of(base));
}

clOfflineConflict clOfflineConflict::creditUntold(clDB &db) const
{
    for (const clOfflineConflict &listed : all(db)) {
        if (listed.kind == CreditOnCancelled && listed.number == number && !listed.creditTold())
            return listed;
    }
    return clOfflineConflict();
}

bool clOfflineConflict::creditTold() const
{
    return kind == CreditOnCancelled && theirs.value(kToldCredit).toBool();
}

void clOfflineConflict::noteCreditTold(clDB &db) const
{
    clDict told = theirs;
    told.insert(kToldCredit, true);
    db.ExecSQL(QStringLiteral("UPDATE ltconflict SET theirs=? WHERE conflict_id=? AND kind=?"),
               {clOfflineBase::pack(told), id, int(CreditOnCancelled)});
}

bool clOfflineConflict::refusedChoice() const
{
    return refusal.contains(QStringLiteral("error"));
}

bool clOfflineConflict::refusedWhenReplayed() const
{
    return refusal.contains(kReplayRefused);
}

// The latest entry of the change is the one the replay kept with it (or,
// resumed, kept first).
void clOfflineConflict::noteRefusedWhenReplayed(clLocalTransaction &tx, Kind kind, int number, const QString &reason,
                                                const QString &station)
{
    const QVariant latest = tx.value(
        QStringLiteral("SELECT MAX(conflict_id) FROM ltconflict WHERE kind=? AND element=?"), {int(kind), number});
    clDict refusal =
        clOfflineBase::unpack(tx.value(QStringLiteral("SELECT refusal FROM ltconflict WHERE conflict_id=?"), {latest})
                                  .toByteArray());
    refusal.insert(kReplayRefused, reason);
    refusal.insert(kReplayRefusedStation, station);
    refusal.insert(kReplayRefusedAt, clOfflineBase::now());
    tx.exec(QStringLiteral("UPDATE ltconflict SET refusal=? WHERE conflict_id=?"),
            {clOfflineBase::pack(refusal), latest});
}

void clOfflineConflict::leaveOutPaymentsSentOn(clLocalTransaction &tx, Kind kind, int number, bool movedOnly)
{
    const QVariant latest = tx.value(
        QStringLiteral("SELECT MAX(conflict_id) FROM ltconflict WHERE kind=? AND element=?"), {int(kind), number});
    const clDict base =
        clOfflineBase::unpack(tx.value(QStringLiteral("SELECT base FROM ltconflict WHERE conflict_id=?"), {latest})
                                  .toByteArray());
    const clDict mine =
        clOfflineBase::unpack(tx.value(QStringLiteral("SELECT mine FROM ltconflict WHERE conflict_id=?"), {latest})
                                  .toByteArray());
    tx.exec(QStringLiteral("UPDATE ltconflict SET mine=? WHERE conflict_id=?"),
            {clOfflineBase::pack(clReservationMerge::withoutPaymentsSince(base, mine, movedOnly)), latest});
}

void clOfflineConflict::noteBedConflictRefused(clLocalTransaction &tx, int number, const QString &reason,
                                               const QString &station)
{
    tx.exec(QStringLiteral("INSERT OR REPLACE INTO ltbedrefusal (res_nr, reason, told, station, refused_at)"
                           " VALUES (?, ?, 0, ?, ?)"),
            {number, reason, station, clOfflineBase::now()});
}

void clOfflineConflict::forgetBedConflictRefused(clDB &db, int number)
{
    db.ExecSQL(QStringLiteral("DELETE FROM ltbedrefusal WHERE res_nr=?"), {number});
}

// A reservation the replica does not hold yet (the update pass after the
// replay brings it) keeps its reason.
QMap<int, QString> clOfflineConflict::bedConflictRefusals(clDB &db)
{
    db.ExecSQL(QStringLiteral("DELETE FROM ltbedrefusal WHERE res_nr IN (SELECT res_nr FROM treservation)"
                              " AND res_nr NOT IN (SELECT r.res_nr FROM treservation r JOIN tperson p"
                              " ON p.id_reservation=r.reservation_id WHERE p.konflikt>0)"));
    QMap<int, QString> refusals;
    QSqlQuery rows = db.OpenQuery(QStringLiteral("SELECT res_nr, reason, station, refused_at FROM ltbedrefusal"));
    while (rows.next())
        refusals.insert(rows.value(0).toInt(), sentRefusedText(rows.value(2).toString(), rows.value(3).toString(),
                                                               rows.value(1).toString()));
    return refusals;
}

// Called after the update pass ran the server's script: a number that the
// same script stored again is kept.
void clOfflineConflict::forgetBedConflictRefusedOfDeleted(clDB &db, const QList<int> &numbers)
{
    for (int number : numbers) {
        if (!db.QueryValue(QStringLiteral("SELECT COUNT(*) FROM treservation WHERE res_nr=?"), {number}).toBool())
            forgetBedConflictRefused(db, number);
    }
}

// A refusal kept before its station and time were kept names neither,
// and says so in words.
QString clOfflineConflict::sentRefusedText(const QString &station, const QString &stamp, const QString &reason)
{
    if (station.isEmpty() && stamp.isEmpty())
        return tr("OfflineConflictSendRefusedSenderUnknown %1").arg(reason);
    return tr("OfflineConflictSendRefusedFor %1 %2").arg(side(station, stamp), reason);
}

QString clOfflineConflict::replayRefusedText() const
{
    return sentRefusedText(refusal.value(kReplayRefusedStation).toString(), refusal.value(kReplayRefusedAt).toString(),
                           refusal.value(kReplayRefused).toString());
}

QMap<int, QString> clOfflineConflict::untoldBedConflictRefusals(clDB &db)
{
    QMap<int, QString> reasons = bedConflictRefusals(db);
    QSqlQuery told = db.OpenQuery(QStringLiteral("SELECT res_nr FROM ltbedrefusal WHERE told=1"));
    while (told.next())
        reasons.remove(told.value(0).toInt());
    return reasons;
}

// Listed again for another reason than a refusal: an earlier refusal of a
// choice is no longer what the entry tells. The replay's refusal still is,
// with where and when it came: nothing of the change is on the server.
clOfflineConflict clOfflineConflict::listedAnew() const
{
    clOfflineConflict again = *this;
    again.refusal.clear();
    if (refusedWhenReplayed()) {
        for (const QString &key : {kReplayRefused, kReplayRefusedStation, kReplayRefusedAt})
            again.refusal.insert(key, refusal.value(key));
    }
    return again;
}

QString clOfflineConflict::unbookedPayments() const
{
    if (isGuest())
        return QString();
    const QString unbooked = clDecimalString::subtract(
        clPaidSum::of(mine), clPaidSum::of(clReservationMerge::withoutUnbookedPayments(mine)));
    return clDecimalString::isZero(unbooked) ? QString() : clDecimalString::roundDefault(unbooked);
}

// As an entry of the payments alone, kept beside this one while it is
// chosen: what that choice books is named by the server's numbers in this
// entry too, and this entry stays listed for the rest.
bool clOfflineConflict::bookPaymentsAlone(clDB &db) const
{
    clOfflineConflict alone = *this;
    alone.mine = clReservationMerge(base, base, mine).theirsWithMyPayments();
    alone.refusal.clear();
    if (alone.mine.isEmpty())
        return false;
    clLocalTransaction tx(db);
    alone.keep(tx);
    if (!tx.commit())
        return false;
    alone.id = db.QueryValue(QStringLiteral("SELECT MAX(conflict_id) FROM ltconflict WHERE element=?"), {number})
                   .toInt();
    if (alone.id <= id)
        return false;
    const bool booked = alone.takeMine(db);
    if (!booked)
        keepLostPaymentsSend(db, alone.id);
    // Not taken as it went (refused, or listed again over money booked there
    // since): this entry still holds the payments.
    bool listedStill = false;
    for (const clOfflineConflict &listed : all(db)) {
        if (listed.number == number && listed.id >= alone.id && listed.kind != CreditOnCancelled) {
            forget(db, listed.id);
            listedStill = true;
        }
    }
    return booked && !listedStill;
}

// The answer of the payments' send was lost (the server may have stored
// them): the send stays kept under its key with this entry, so that its
// next choice reads it first and books none of them a second time.
void clOfflineConflict::keepLostPaymentsSend(clDB &db, int aloneId) const
{
    const QString key = requestKeyOf(db, aloneId);
    const QString own = requestKeyOf(db, id);
    if (key.isEmpty() || !own.isEmpty() || !db.m_pRemoteDB)
        return;
    clReplaySender sender(db, *db.m_pRemoteDB, false);
    clReplayRequest lost = sender.kept(key);
    if (lost.endpoint.isEmpty())
        return;
    lost.note.insert(kPaymentsAloneSend, 1);
    sender.keep(lost);
    clLocalTransaction tx(db);
    tx.exec(QStringLiteral("UPDATE ltconflict SET request_key=NULL WHERE conflict_id=?"), {aloneId});
    tx.exec(QStringLiteral("UPDATE ltconflict SET request_key=? WHERE conflict_id=?"), {key, id});
    tx.commit();
}

// The guest is deleted on the server now: nothing was stored, and the
// version the user keeps waits to be stored as a new guest.
void clOfflineConflict::listDeletedThere(clDB &db, const clDict &reply, const clDict &kept) const
{
    clOfflineConflict again = listedAnew();
    again.kind = GuestDeletedThere;
    again.mine = kept;
    again.theirs.clear();
    again.theirStation = clDB::stationBaseName(reply.value(QStringLiteral("deleted_by")).toString());
    again.theirTime = reply.value(QStringLiteral("deleted_at")).toString();
    listInstead(db, id, again);
}

void clOfflineConflict::listInstead(clDB &db, int id, clOfflineConflict again)
{
    if (again.isGuest()) {
        again.base = db.withEncipheredFields(again.base);
        again.theirs = db.withEncipheredFields(again.theirs);
        again.mine = db.withEncipheredFields(again.mine);
    }
    clLocalTransaction tx(db);
    drop(tx, id);
    again.keep(tx);
    tx.commit();
    db.CountConflicts();
}

// The note before the user line, which the cancellation adds again, and
// before the line of the group's offline cancellation.
QString clOfflineConflict::cancellationNote() const
{
    // The reason may hold a bar of its own: only a remark without the line
    // of the local cancellation (a queue of an earlier version) is cut at
    // its first one.
    const QString remark = mine.value(QStringLiteral("bemerkung")).toString();
    const int local = remark.indexOf(QLatin1String("\ncancelled local: "));
    QString note = local >= 0 ? remark.left(local) : remark.section(QLatin1Char('|'), 0, 0);
    for (const QString &marker : clDB::cancelledByMarkers())
        note = note.section(marker, 0, 0);
    note = note.trimmed();
    if (clCurrentUser::id() > 0)
        note += QLatin1Char('\n') + clDB::cancelledByLine(clCurrentUser::name());
    return note;
}

// The remark this station saved before cancelling offline: what its
// cancelled record holds behind the line of that cancellation (a group
// member's own remark, or the save's the replay put there); empty when
// that remark is the base's, which the other station's version holds or
// changed.
QString clOfflineConflict::remarkSavedBeforeCancelling() const
{
    const QStringList parts =
        clOfflineBase::splitAtLocalCancellation(mine.value(QStringLiteral("bemerkung")).toString());
    const QString saved = parts.isEmpty() ? QString() : parts.last().trimmed();
    return saved == base.value(QStringLiteral("bemerkung")).toString().trimmed() ? QString() : saved;
}

// What cancelling anyway puts in front of the server's remark: the note,
// then the remark saved before cancelling, so that it is not lost.
QString clOfflineConflict::cancellationComment() const
{
    const QString saved = remarkSavedBeforeCancelling();
    if (saved.isEmpty() || theirs.value(QStringLiteral("bemerkung")).toString().contains(saved))
        return cancellationNote();
    return cancellationNote() + QLatin1Char('\n') + saved;
}

// The remark this station saved that the server's version lacks: what the
// entry adds behind the server's remark.
QString clOfflineConflict::remarkNotStored() const
{
    const QString held = theirs.value(QStringLiteral("bemerkung")).toString();
    const QString remark = mine.value(QStringLiteral("bemerkung")).toString();
    return (remark.startsWith(held) ? remark.mid(held.size()) : remark).trimmed();
}

// A reservation the server never stored has no number the user knows.
QString clOfflineConflict::arrivalText() const
{
    return shownDateOfKey(mine.value(QStringLiteral("ankunft")).toString());
}

void clOfflineConflict::renumber(clDB &db, clLocalTransaction &tx, int number, const QString &key,
                                 const QList<QPair<int, int>> &numbers)
{
    if (numbers.isEmpty())
        return;
    QSqlQuery rows = db.OpenQuery(QStringLiteral("SELECT conflict_id, mine FROM ltconflict WHERE element=?"
                                                 " AND kind IN (?, ?, ?, ?)"),
                                  {number, int(Change), int(Cancellation), int(Overwritten), int(CancelledThere)});
    QList<QPair<int, clDict>> renumbered;
    while (rows.next())
        renumbered.append({rows.value(0).toInt(),
                           clOfflineBase::renumbered(clOfflineBase::unpack(rows.value(1).toByteArray()), key,
                                                     numbers)});
    rows.finish();
    for (const auto &row : qAsConst(renumbered))
        tx.exec(QStringLiteral("UPDATE ltconflict SET mine=? WHERE conflict_id=?"),
                {clOfflineBase::pack(row.second), row.first});
}

QList<QPair<int, int>> clOfflineConflict::renumberedEntries(const clDict &reply, const QString &key)
{
    QList<QPair<int, int>> entries;
    for (clKeyIndex i; reply.contains(key + i.text()); i++) {
        const int server = reply.value(key + i.text()).toInt();
        const int local = reply.value(QLatin1String("sent_") + key + i.text()).toInt();
        const QPair<int, int> numbers(server, local);
        if (local != 0 && server > 0 && local != server && !entries.contains(numbers))
            entries.append(numbers);
    }
    return entries;
}

QStringList clOfflineConflict::deletionNamed(clDB &db, int gastId)
{
    const clDict deletion = db.guestDeletion(gastId);
    if (deletion.isEmpty())
        return QStringList();
    return {deletion.value(QStringLiteral("deleted_by")).toString(),
            timeText(deletion.value(QStringLiteral("deleted_at")).toString())};
}

QString clOfflineConflict::timeText(const QString &stamp)
{
    QDateTime time = QDateTime::fromString(stamp, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return time.isValid() ? shownDateTime(time) : stamp;
}

clDict clOfflineConflict::serverVersion(const clDict &reply, const QString &prefix)
{
    clDict record;
    for (auto it = reply.cbegin(); it != reply.cend(); ++it) {
        if (it.key().startsWith(prefix))
            record.insert(it.key().mid(prefix.size()), it.value());
    }
    record.remove(QStringLiteral("station"));
    return record;
}
