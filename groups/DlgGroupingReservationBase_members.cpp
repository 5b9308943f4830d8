/*
 * Runs the group dialog's actions: adding a reservation by number, separating, splitting,
 * combining two selected members and repricing every listed member. Each action works on the clDB
 * instance through clGroupMembership, clReservationCombine or clStayPricing, then rebuilds the
 * table with reloadGroup(true) and may signal the reservation editor. Add and reprice first hold a
 * reference on the editor holder, ask the editor to save its changes and set busy while they run.
 * Membership state is copied out of the dialog, changed by clGroupMembership and copied back, and
 * groupLocks is shared by all actions.
 */
#include "DlgGroupingReservationBase.h"

#include "DlgEditResPtr.h"
#include "DlgSplitReservation.h"
#include "ReservationGroupModel.h"
#include "ReservationStatus.h"
#include "clCrossChange.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clGroupMembership.h"
#include "clInterfacePayment.h"
#include "clMsgBox.h"
#include "clReservationCombine.h"
#include "clReservationEditor.h"
#include "clStayPricing.h"
#include "clRecordNames.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

namespace {

// One more reference on the editor's holder while an action runs, so that
// the editor stays while the action asks it and waits for saves.
class clEditorReference
{
public:
    // The constructor takes the reference and the destructor gives it back, so every return path
    // of an action releases it; callers test editor() for null before using it.
    explicit clEditorReference(DlgEditResPtr *holder)
        : m_holder(holder)
    {
        m_editor = m_holder->acquire(1);
    }
    ~clEditorReference() { m_holder->release(); }
    // Copying is deleted so each acquire is matched by exactly one release.
    clEditorReference(const clEditorReference &) = delete;
    clEditorReference &operator=(const clEditorReference &) = delete;

    clReservationEditor *editor() const { return m_editor; }

private:
    DlgEditResPtr *m_holder;
    clReservationEditor *m_editor;
};

} // namespace

// reservationId goes into the state, but takeMembershipState does not copy it back.
clGroupMembership::State DlgGroupingReservationBase::membershipState() const
{
    return {groupId, resNr, reservationId};
}

// Only groupId and resNr are taken back; reservationId stays as it was.
void DlgGroupingReservationBase::takeMembershipState(const clGroupMembership::State &state)
{
    groupId = state.groupId;
    resNr = state.resNr;
}

// Collects the number of every row in the table; with no model the list stays empty and that empty
// list is passed to keepOnly.
void DlgGroupingReservationBase::releaseLocksNotShown()
{
    QList<int> shown;
    if (ReservationGroupModel *model = groupModel())
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->resNr(row);
    groupLocks.keepOnly(shown);
}

// A cancelled question leaves the number in the field and the table as it is.
void DlgGroupingReservationBase::on_pushButtonAddReservation_clicked()
{
    // busy keeps a second action from starting while a membership add or a reprice is running.
    if (busy || !editorHolder)
        return;
    const clEditorReference reference(editorHolder);
    // Returning here also releases the editor reference through its destructor.
    if (!reference.editor() || !reference.editor()->askSaveChanges())
        return;
    busy = true;
    clGroupMembership::State state = membershipState();
    clGroupMembership membership(*clDB::instance(), groupLocks);
    const clGroupMembership::AddResult result =
        membership.add(lineEditSearchReservation()->text().trimmed().toInt(), state);
    // busy is cleared before the result is checked, so a cancel never leaves the dialog blocked.
    busy = false;
    // On Cancelled the local state copy is dropped, so groupId and resNr keep their values.
    if (result == clGroupMembership::Cancelled)
        return;
    takeMembershipState(state);
    lineEditSearchReservation()->clear();
    reloadGroup(true);
}

// Action codes 0 to 3 select separate, split, combine and reprice; any other code does nothing.
// Combine and reprice ignore the clicked row.
void DlgGroupingReservationBase::runContextAction(int action, const QModelIndex &index)
{
    ReservationGroupModel *model = groupModel();
    if (!model || !index.isValid())
        return;
    const int row = index.row();
    switch (action) {
    case 0:
        separateMember(model->resNr(row));
        break;
    case 1:
        splitMember(model->resNr(row), model->arrival(row), model->nights(row));
        // The group is looked up again for the dialog's own resNr, not for the number that was
        // split, before the table reloads.
        groupId = clGroupMembership(*clDB::instance(), groupLocks).groupOf(resNr);
        reloadGroup(true);
        break;
    case 2:
        combineSelected();
        break;
    case 3:
        repriceAll();
        break;
    default:
        break;
    }
}

// The credit the split moved out of the member left this desk's own
// notice: the editor showing the member is told, so that it does not take
// it for a refund another station booked over the payments typed there.
void DlgGroupingReservationBase::splitMember(int number, const QDate &arrival, int nights)
{
    // An empty string, or one clDecimalString counts as zero, sends no signal.
    const QString moved = DlgSplitReservation::execSplit(number, arrival, nights);
    if (!moved.isEmpty() && !clDecimalString::isZero(moved))
        emit signalCreditMovedOut(number, moved);
}

// Every listed member is priced anew for its stay as it is, from the price
// tables or from what its interface paid, and saved as the editor saves.
// Cancelled and no-show members keep what they were charged.
void DlgGroupingReservationBase::repriceAll()
{
    ReservationGroupModel *model = groupModel();
    if (busy || !model || !editorHolder)
        return;
    const clEditorReference reference(editorHolder);
    if (!reference.editor() || !reference.editor()->askSaveChanges())
        return;
    // Members are gathered before the question, so the count shown is the number that will be
    // repriced; five rows with one Storno ask about four.
    QList<int> members;
    for (int row = 0; row < model->rowCount(); ++row) {
        const int state = memberStatus(model->resNr(row));
        if (state != ReservationStatus::NoShow && state != ReservationStatus::Storno)
            members << model->resNr(row);
    }
    // An empty list returns without any question.
    if (members.isEmpty()
        || !confirmChange(tr("RepriceGroupQuestion %1").arg(members.size()), QString(), QMessageBox::Yes,
                          QMessageBox::No))
        return;
    busy = true;
    QStringList failures;
    // Each member is repriced on its own, so one failure does not stop the others; every failure
    // is listed with its number and reason.
    for (int number : qAsConst(members)) {
        const QString failure = repriceMember(number);
        if (!failure.isEmpty())
            failures << tr("RepriceGroupMemberFailure %1 %2").arg(number).arg(failure);
    }
    busy = false;
    // The table reloads even when all members failed, before the warning is shown.
    reloadGroup(true);
    if (!failures.isEmpty())
        showMessage(tr("RepriceGroupFailed") + QStringLiteral("\n\n") + failures.join(QLatin1Char('\n')),
                    QMessageBox::Warning, QMessageBox::Ok);
}

// Why the member keeps its prices; empty once it is saved repriced.
QString DlgGroupingReservationBase::repriceMember(int number)
{
    clDB *db = clDB::instance();
    // The loaded version is kept unchanged and passed next to the edited copy to storeReservation.
    const clReservationDict shown = db->GetReservation(number);
    clReservationDict record = shown;
    const int nights = record.value(QStringLiteral("dauer")).toInt();
    // A missing or malformed arrival value gives an invalid date, which the next check turns into
    // RepriceNotLoaded.
    const QDate arrival =
        QDate::fromString(record.value(QStringLiteral("ankunft")).toString(), QStringLiteral("yyyyMMdd"));
    // A record without res_nr counts as not loaded, as do a stay of zero or fewer nights and an
    // invalid arrival.
    if (!record.contains(QStringLiteral("res_nr")) || nights <= 0 || !arrival.isValid())
        return tr("RepriceNotLoaded");
    const QString paymentText = clInterfacePayment::storedTextFor(record);
    if (clStayPricing::reprice(record, paymentText, arrival, nights, 0) == clStayPricing::NotPossible)
        return tr("RepriceInterfaceNetZero");
    const int saved = clCrossChange::storeReservation(*db, record, shown, this);
    // A result of 0 or -1 counts as not saved; any other value means success.
    return saved == 0 || saved == -1 ? tr("RepriceNotSaved") : QString();
}

void DlgGroupingReservationBase::separateMember(int number)
{
    clGroupMembership::State state = membershipState();
    // separate returns the number the editor is told to show afterwards.
    const int first =
        clGroupMembership(*clDB::instance(), groupLocks).separate(number, state);
    takeMembershipState(state);
    reloadGroup(true);
    emit signalUpdateEditResDialog(first, false);
}

void DlgGroupingReservationBase::combineSelected()
{
    ReservationGroupModel *model = groupModel();
    const QModelIndexList rows = tableViewReservationGroup()->selectionModel()->selectedRows();
    // Exactly two rows must be selected; the first selected row is read as a and the second as b.
    if (rows.size() != 2) {
        showMessage(tr("Please select exactly 2 reservations."));
        return;
    }
    clDB *db = clDB::instance();
    const clReservationDict a = db->GetReservation(model->resNr(rows.at(0).row()));
    const clReservationDict b = db->GetReservation(model->resNr(rows.at(1).row()));
    if (!a.contains(QStringLiteral("res_nr")) || !b.contains(QStringLiteral("res_nr"))) {
        showMessage(tr("The selected reservations cannot be loaded."));
        return;
    }
    // A nonzero result is the number of the cancelled reservation, and it is refused before the
    // dates are compared.
    const int cancelled = clReservationCombine::cancelledOf(a, b);
    if (cancelled != 0) {
        showMessage(combineRefusedCancelled(cancelled));
        return;
    }
    if (!combineAccepted(a, b))
        return;

    clReservationCombine combine(*db);
    const clReservationCombine::Step step = combine.combine(a, b);
    // NegativePrice and CombinedNotSaved return without a reload because nothing was changed;
    // OtherNotCancelled reloads because the kept reservation was already saved.
    switch (step) {
    case clReservationCombine::ChangedElsewhere:
        showMessage(tr("CombineNotDoneChangedElsewhere %1")
                        .arg(clRecordNames::reservation(*clDB::instance(), combine.changedNumber())));
        reloadGroup(true);
        // The editor shows the other station's version too.
        emit signalUpdateEditResDialog(editorResNr(), false);
        return;
    case clReservationCombine::NegativePrice:
    case clReservationCombine::CombinedNotSaved:
        showMessage(tr("The selected reservations could not be combined.") + QLatin1String("\n\n")
                    + combineFailure(step, combine.keptNumber(), combine.otherNumber()));
        return;
    case clReservationCombine::OtherNotCancelled:
        showMessage(tr("The selected reservations could not be combined.") + QLatin1String("\n\n")
                    + combineFailure(step, combine.keptNumber(), combine.otherNumber()));
        reloadGroup(true);
        return;
    case clReservationCombine::MemberCancelled:
        showMessage(combineRefusedCancelled(combine.cancelledNumber()));
        reloadGroup(true);
        return;
    // Conflicting persons are only reported; the combine counts as done and continues below like
    // Combined.
    case clReservationCombine::PersonsInConflict:
        showMessage(combineFailure(step, combine.keptNumber(), combine.otherNumber()));
        break;
    case clReservationCombine::Combined:
        break;
    }
    const int kept = combine.keptNumber();
    // The payments moved in are this desk's own doing, no payment another
    // station booked over those typed in the editor: a credit moved out by
    // minus their sum.
    if (!clDecimalString::isZero(combine.movedPaid()))
        emit signalCreditMovedOut(kept, clDecimalString::subtract(QStringLiteral("0"), combine.movedPaid()));
    // The other reservation is no longer a member, so its lock is released; the kept one may be
    // left alone in its group and is dissolved if so, and the dialog then switches to it.
    groupLocks.release(combine.otherNumber());
    clGroupMembership membership(*clDB::instance(), groupLocks);
    membership.dissolveIfAlone(kept);
    resNr = kept;
    groupId = membership.groupOf(kept);
    reloadGroup(true);
    emit signalUpdateEditResDialog(kept, false);
}

QString DlgGroupingReservationBase::combineRefusedCancelled(int number)
{
    return tr("CombineRefusedCancelled %1").arg(clRecordNames::reservation(*clDB::instance(), number));
}

// Equal stays combine without a question; other stays only when they join
// with the same persons, or when the user takes the first one's persons.
bool DlgGroupingReservationBase::combineAccepted(const clReservationDict &a,
                                                 const clReservationDict &b)
{
    // Equal dates return at once, without any of the other checks.
    if (clReservationCombine::sameDates(a, b))
        return true;
    QStringList messages;
    const bool joining = clReservationCombine::datesJoin(a, b);
    // All three checks always run, with no short-circuit, so messages collects the details of each
    // one.
    const bool beds = clReservationCombine::sameBeds(a, b, &messages);
    const bool ages = clReservationCombine::sameAgeCategories(a, b, &messages);
    const bool genders = clReservationCombine::sameGenders(a, b, &messages);
    if (joining && beds && ages && genders)
        return true;

    const QString newLine = QStringLiteral("\n");
    // For example, dates that do not join, different beds, equal ages and different genders give
    // "…OR start and end dates are not joining", then "the beds are not the same" and "genders are
    // not the same" on their own lines.
    QString reasons = newLine + newLine + tr("Start and end date are not the same \nOR ");
    if (!joining)
        reasons += tr("start and end dates are not joining");
    if (!beds)
        reasons += (joining ? QString() : newLine) + tr("the beds are not the same");
    for (const auto &test : {qMakePair(ages, tr("age categories are not the same")),
                             qMakePair(genders, tr("genders are not the same"))}) {
        if (test.first)
            continue;
        if (!reasons.endsWith(newLine + newLine))
            reasons += newLine;
        reasons += test.second;
    }
    if (!messages.isEmpty())
        reasons += newLine + newLine + messages.join(newLine);
    // When ages and genders match, any remaining difference in dates or beds is refused outright;
    // the user is only asked to inherit the values when the ages or the genders differ.
    if (ages && genders) {
        showMessage(tr("The selected reservations cannot be combined.") + reasons);
        return false;
    }
    return confirmChange(tr("There is a problem combining the two reservations:") + reasons + newLine
                             + newLine
                             + tr("Do you want to inherit the values from the first reservation (by "
                                  "date) and continue?"),
                         tr("Combine"), QMessageBox::Yes, QMessageBox::No);
}

// default covers PersonsInConflict and any other step value, all reported as step 3 failing.
QString DlgGroupingReservationBase::combineFailure(int step, int kept, int other)
{
    switch (step) {
    case clReservationCombine::NegativePrice:
        return tr("The combined reservation would have a negative price. Nothing was changed.");
    case clReservationCombine::CombinedNotSaved:
        return tr("Step 1 of 3 failed: the combined reservation %1 could not be saved. Nothing was "
                  "changed.")
            .arg(kept);
    case clReservationCombine::OtherNotCancelled:
        return tr("Step 2 of 3 failed: reservation %2 could not be cancelled. Reservation %1 holds "
                  "the combined stay and the payments of %2.")
            .arg(kept)
            .arg(other);
    default:
        return tr("Step 3 of 3 failed: the persons of reservation %1 could not take their beds and "
                  "are listed as conflicts. Reservation %2 was cancelled.")
            .arg(kept)
            .arg(other);
    }
}
