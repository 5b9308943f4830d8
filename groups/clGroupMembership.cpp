/*
 * Moves reservations in and out of groups by rewriting id_parent and saving each record through
 * clCrossChange and clHeldSave. A group is identified by the reservation_id of its head. add and
 * separate keep the caller's State in step with the database, and handOverGroup picks a new head
 * when the old one has left or is cancelled. Every query counts only members whose status is not
 * kStorno, except moveGroup, which takes cancelled members along.
 */
#include "clGroupMembership.h"

#include "clCrossChange.h"
#include "clDB.h"
#include "clGroupLocks.h"
#include "clGroupSplitMsgBox.h"
#include "clHeldSave.h"

#include <QCoreApplication>

namespace {

const QString kParent = QStringLiteral("id_parent");
// The status value that the membership queries leave out.
const int kStorno = 5;

} // namespace

clGroupMembership::clGroupMembership(clDB &db, clGroupLocks &locks)
    : m_db(db)
    , m_locks(locks)
{
}

bool clGroupMembership::saveWithParent(const clReservationDict &shown, int parent)
{
    // The changed copy and the record as read are both passed to storeReservation.
    clReservationDict record = shown;
    record.insert(kParent, parent);
    return clHeldSave::isSaved(clCrossChange::storeReservation(m_db, record, shown));
}

int clGroupMembership::groupOf(int resNr)
{
    // A missing reservation gives an invalid value, whose toInt is 0, the same as belonging to no
    // group.
    return m_db.QueryValue(QStringLiteral("SELECT id_parent FROM treservation WHERE res_nr=?"),
                           {resNr})
        .toInt();
}

QList<int> clGroupMembership::activeMembers(int group)
{
    QList<int> members;
    // The first member is the earliest arrival, with ties broken by reservation_id.
    QSqlQuery query = m_db.OpenQuery(QStringLiteral("SELECT res_nr FROM treservation"
                                                    " WHERE id_parent=? AND status!=?"
                                                    " ORDER BY ankunft, reservation_id"),
                                     {group, kStorno});
    while (query.next())
        members << query.value(0).toInt();
    return members;
}

// Cancelled members move too: they stay with the group they belonged to.
bool clGroupMembership::moveGroup(int oldGroup, int newGroup)
{
    QList<int> numbers;
    QSqlQuery query = m_db.OpenQuery(
        QStringLiteral("SELECT res_nr FROM treservation WHERE id_parent=?"), {oldGroup});
    while (query.next())
        numbers << query.value(0).toInt();
    // Stays false when no member could be read. On the first failed save it stops, and members
    // saved before it stay in the new group.
    bool saved = false;
    for (int number : qAsConst(numbers)) {
        const clReservationDict record = m_db.GetReservation(number);
        if (!record.contains(QStringLiteral("res_nr")))
            continue;
        if (!saveWithParent(record, newGroup))
            return false;
        saved = true;
    }
    return saved;
}

bool clGroupMembership::setParentAndSave(clReservationDict record, int newGroup)
{
    // The old group is read before the save. handOverGroup runs only if the save succeeded.
    const int oldGroup = record.value(kParent).toInt();
    return saveWithParent(record, newGroup) && handOverGroup(oldGroup);
}

// The head's lock is not given back here: the lock belongs to whoever took
// it, and the group dialog gives back its own when it no longer shows the
// reservation.
bool clGroupMembership::handOverGroup(int group)
{
    // 0 means no group, so there is nothing to hand over.
    if (group == 0)
        return true;
    // The head is the member whose reservation_id equals the group id. If it is still an active
    // member, the group keeps it.
    const int headActive =
        m_db.QueryValue(QStringLiteral("SELECT COUNT(*) FROM treservation"
                                       " WHERE id_parent=? AND reservation_id=? AND status!=?"),
                        {group, group, kStorno})
            .toInt();
    if (headActive > 0)
        return true;
    QList<clReservationDict> kept;
    QSqlQuery query = m_db.OpenQuery(QStringLiteral("SELECT res_nr FROM treservation"
                                                    " WHERE id_parent=? AND status!=?"
                                                    " ORDER BY reservation_id"),
                                     {group, kStorno});
    QList<int> numbers;
    while (query.next())
        numbers << query.value(0).toInt();
    for (int number : qAsConst(numbers)) {
        const clReservationDict record = m_db.GetReservation(number);
        if (record.value(QStringLiteral("res_nr")).toInt() == number)
            kept << record;
    }
    if (kept.isEmpty())
        return true;
    // With one member left, the group is dissolved. Otherwise the lowest reservation_id becomes
    // the head: with kept ids 41 and 57, both get parent 41.
    const int newGroup =
        kept.size() == 1 ? 0 : kept.first().value(QStringLiteral("reservation_id")).toInt();
    for (const clReservationDict &record : qAsConst(kept))
        if (!saveWithParent(record, newGroup))
            return false;
    return true;
}

void clGroupMembership::dissolveIfAlone(int resNr)
{
    const int group = groupOf(resNr);
    // Acts only when exactly one active member remains.
    if (group == 0 || activeMembers(group).size() != 1)
        return;
    const clReservationDict record = m_db.GetReservation(resNr);
    if (record.contains(QStringLiteral("res_nr")))
        saveWithParent(record, 0);
}

clGroupMembership::AddResult clGroupMembership::add(int number, State &state)
{
    const clReservationDict record = m_db.GetReservation(number);
    if (!record.contains(QStringLiteral("res_nr")))
        return NotFound;
    // A member shown already keeps its lock whatever the user answers.
    const bool heldBefore = m_locks.holds(number);
    if (!m_locks.acquire(number))
        return LockRefused;

    const int ownGroup = record.value(kParent).toInt();
    const bool ownJoins = state.groupId == 0;
    // For example, if the dialog has no group and the added reservation is in group 88, the group
    // is 88. If neither has a group, the dialog's own reservation_id becomes the group id.
    const int group = state.groupId != 0 ? state.groupId
                      : ownGroup != 0    ? ownGroup
                                         : state.reservationId;
    bool saved = false;
    if (ownGroup != 0) {
        const QString question =
            QCoreApplication::translate("DlgGroupingReservationBase",
                                        "Reservation %1 already belongs to another group.\n\n"
                                        "Do you want to add the whole group or split the "
                                        "reservation and add it to the current group?")
                .arg(number);
        // Answer 1 moves the whole other group, answer 2 moves only this reservation, and any
        // other answer cancels.
        switch (askGroupOrSplit(question, QMessageBox::Warning, QString(), 3)) {
        case 1:
            saved = moveGroup(ownGroup, group);
            break;
        case 2:
            saved = setParentAndSave(record, group);
            break;
        default:
            if (!heldBefore)
                m_locks.release(number);
            return Cancelled;
        }
    } else {
        saved = saveWithParent(record, group);
    }
    // The dialog's own reservation joins only when it had no group. If its save fails, the result
    // is NotSaved even though the added reservation was already saved.
    if (saved && ownJoins) {
        const clReservationDict own = m_db.GetReservation(state.resNr);
        saved = own.contains(QStringLiteral("res_nr")) && saveWithParent(own, group);
    }
    // Read back from the database rather than set to group, so the state follows whatever was
    // actually stored.
    state.groupId = groupOf(state.resNr);
    return saved ? Added : NotSaved;
}

int clGroupMembership::separate(int resNr, State &state)
{
    const clReservationDict record = m_db.GetReservation(resNr);
    // An unreadable reservation changes nothing and leaves the dialog on its current reservation.
    if (!record.contains(QStringLiteral("res_nr")))
        return state.resNr;
    // The lock is given back whether or not the save succeeded.
    saveWithParent(record, 0);
    m_locks.release(resNr);

    const QList<int> remaining =
        state.groupId != 0 ? activeMembers(state.groupId) : QList<int>();
    if (remaining.isEmpty()) {
        state.groupId = 0;
        state.resNr = resNr;
        return resNr;
    }
    const int first = remaining.first();
    // A last remaining member is taken out of the group as well.
    if (remaining.size() == 1) {
        const clReservationDict last = m_db.GetReservation(first);
        if (last.contains(QStringLiteral("res_nr")))
            saveWithParent(last, 0);
    }
    // Gives the group a new head if the separated reservation was its head; with no active members
    // left, it changes nothing.
    handOverGroup(state.groupId);
    // The dialog moves on to the earliest remaining member.
    state.resNr = first;
    state.groupId = groupOf(first);
    return first;
}
