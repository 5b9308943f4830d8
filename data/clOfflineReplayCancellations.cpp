#include "clOfflineReplay.h"

#include "clDB.h"
#include "clLocalTransaction.h"
#include "clOfflineBase.h"

#include <QSqlQuery>

// A cancellation of a reservation the server knows goes with the stamp of
// its base: when another station changed the reservation meanwhile, it is
// kept aside for the user instead of undoing that change; when it was
// cancelled there too, nothing is left to do. A server that ignores the
// hold cancels and reports the change it undid, which is listed. Payments
// taken before it go first; what the server stored of them is the base the
// cancellation goes against.
bool clOfflineReplay::sendCancellation(Change &change)
{
    clReservationDict base = clOfflineBase::of(m_db, change.number);
    if (!base.isEmpty() && change.rows.size() > 1
        && !sendMyPayments(change.number, base, base, m_db.GetReservation(change.number)))
        return false;
    base = clOfflineBase::of(m_db, change.number);
    clReplayRequest request;
    QString readKey;
    clDict reply;
    // A key that carried another cancellation of it whose answer was never
    // read: that answer is read first; when it stored nothing, this one goes
    // under a key of its own.
    for (const QString &key : {change.rows.last(), QString()}) {
        request = clReplayRequest(QStringLiteral("stornoreservation.php"),
                                  {{QStringLiteral("res_nr"), change.number},
                                   {QStringLiteral("comment"), cancellationComment(change)}},
                                  change.number, key);
        if (!base.isEmpty())
            request.holding(QStringLiteral("last_update"), stampOf(base));
        reply = send(request);
        if (!clDB::ReplyOk(reply))
            return false;
        if (key.isEmpty())
            readKey = request.key;
        if (!request.lostReplyRead || !clReplaySender::isHeld(reply))
            break;
    }
    const bool held = clReplaySender::isHeld(reply)
        && clOfflineConflict::serverVersion(reply, serverPrefix).value(QStringLiteral("status")).toInt() != 5;
    const bool overwritten = !clReplaySender::isHeld(reply) && !clReplaySender::isReplayed(reply)
        && reply.value(QStringLiteral("crosschange")).toString() == QLatin1String("1");
    if (held || overwritten) {
        logLine(QStringLiteral("cancellation of %1 met a change at another station").arg(change.number));
        clOfflineConflict conflict =
            conflictOf(held ? clOfflineConflict::Cancellation : clOfflineConflict::Overwritten, change.number,
                       base, m_db.GetReservation(change.number), reply, serverPrefix);
        clLocalTransaction tx(m_db);
        conflict.keep(tx);
        clReplaySender::settle(tx, readKey);
        return dropLocal(tx, change);
    }
    clOfflineConflict::rememberOwnCancellation(m_db, change.number);
    clLocalTransaction tx(m_db);
    clOfflineBase::drop(tx, change.number);
    clReplaySender::settle(tx, readKey);
    return dropRows(tx, change.rows, change.rows.size());
}

// The comment is what the offline cancellation put in front of its line
// "cancelled local", so that the server stores the note an online
// cancellation stores (with its "cancelled by" line whole); a remark of an
// earlier version without that line gives the part before its first "|".
QString clOfflineReplay::cancellationComment(const Change &change)
{
    const QString remark =
        m_db.QueryValue(QStringLiteral("SELECT bemerkung FROM treservation WHERE res_nr=?"), {change.number})
            .toString();
    const int local = remark.indexOf(QLatin1String("\ncancelled local: "));
    return local >= 0 ? remark.left(local) : remark.section(QLatin1Char('|'), 0, 0);
}

// The server does not know a reservation made offline: it is sent whole in
// its cancelled state first. The group is cancelled through a member the
// server knows, naming every member this station knew with the stamp of its
// base: a member another station changed meanwhile, put in the group or took
// out of it is left as it is and its cancellation kept aside for the user,
// as a single one's would be. Saves of the members still queued here are
// part of the cancellation: their lost answers are read and their payments
// go first, so that the server's version of a member is this station's own.
// A key whose first send named fewer members (a replay stopped after it)
// is read as that send's, and the others go under a key of their own. The
// members cancelled here are watched as a single cancellation is: opened
// again at another station, they are reported.
bool clOfflineReplay::sendGroupCancellation(Change &change)
{
    if (change.number < 0) {
        const clReservationDict record = reservationToSend(change.number);
        clReplayRequest request(QStringLiteral("updatereservation.php"), record, change.number, change.rows.first());
        if (record.contains(QStringLiteral("res_nr")) && !clDB::ReplyOk(send(request)))
            return false;
    }
    QList<int> members = knownMembers(change.number);
    if (change.number > 0 && !members.contains(change.number))
        members.prepend(change.number);
    for (int member : qAsConst(members)) {
        if (member != change.number && !readLostSaves(member))
            return false;
    }
    if (!sendOwnCancellations(members))
        return false;
    QList<clOfflineConflict> conflicts;
    QStringList readKeys;
    QList<int> cancelled;
    QList<int> rest = members;
    for (const QString &key : {change.rows.first(), QString()}) {
        if (rest.isEmpty())
            break;
        const int through = rest.contains(change.number) ? change.number : rest.first();
        clReplayRequest request(QStringLiteral("stornogroupreservation.php"),
                                {{QStringLiteral("res_nr"), through},
                                 {QStringLiteral("comment"), cancellationComment(change)},
                                 {QStringLiteral("crosschange_hold"), 1}},
                                change.number, key);
        for (int k = 0; k < rest.size(); ++k) {
            if (!sendMemberPayments(rest.at(k)))
                return false;
            const clReservationDict base = clOfflineBase::of(m_db, rest.at(k));
            request.params.insert(QStringLiteral("member%1").arg(k), rest.at(k));
            request.params.insert(QStringLiteral("member_update%1").arg(k), base.isEmpty() ? QString() : stampOf(base));
        }
        const clDict reply = send(request);
        if (!clDB::ReplyOk(reply))
            return false;
        if (key.isEmpty())
            readKeys << request.key;
        const QList<int> named = namedMembers(request.params);
        const QList<clOfflineConflict> met = groupConflicts(change, named, reply);
        for (int member : named) {
            const bool kept = std::any_of(met.cbegin(), met.cend(), [member](const clOfflineConflict &conflict) {
                return conflict.number == member && conflict.kind == clOfflineConflict::Cancellation;
            });
            if (!kept)
                cancelled << member;
            rest.removeAll(member);
        }
        conflicts << met;
        if (!request.lostReplyRead)
            break;
    }
    clLocalTransaction tx(m_db);
    for (clOfflineConflict &conflict : conflicts) {
        conflict.keep(tx);
        m_db.DeleteReservationLocal(conflict.number);
    }
    for (int member : qAsConst(members)) {
        clOfflineBase::drop(tx, member);
        for (const QString &code : {reservationSave, conflictResend}) {
            auto queued = m_pending.find(code + QString::number(member));
            if (queued == m_pending.end())
                continue;
            for (auto row = queued->rows.cbegin(); row != queued->rows.cend(); ++row)
                change.rows.insert(row.key(), row.value());
            queued->rows.clear();
        }
    }
    for (const QString &key : qAsConst(readKeys))
        clReplaySender::settle(tx, key);
    if (change.number < 0)
        m_db.DeleteReservationLocal(change.number);
    if (!dropRows(tx, change.rows, change.rows.size()))
        return false;
    for (int member : qAsConst(cancelled))
        clOfflineConflict::rememberOwnCancellation(m_db, member);
    return true;
}

// The members a group cancellation's send names.
QList<int> clOfflineReplay::namedMembers(const clDict &params)
{
    QList<int> members;
    for (int k = 0; params.contains(QStringLiteral("member%1").arg(k)); ++k)
        members << params.value(QStringLiteral("member%1").arg(k)).toInt();
    return members;
}

// What the group's answer held or cancelled over another station's change.
QList<clOfflineConflict> clOfflineReplay::groupConflicts(const Change &change, const QList<int> &members,
                                                         const clDict &reply)
{
    QList<clOfflineConflict> conflicts;
    for (int k = 0; reply.contains(QStringLiteral("held%1").arg(k)); ++k) {
        const int member = reply.value(QStringLiteral("held%1").arg(k)).toInt();
        const QString prefix = QStringLiteral("held%1_").arg(k);
        logLine(QStringLiteral("cancellation of %1 kept aside: changed at another station").arg(member));
        if (members.contains(member)) {
            conflicts << conflictOf(clOfflineConflict::Cancellation, member, clOfflineBase::of(m_db, member),
                                    m_db.GetReservation(member), reply, prefix);
            continue;
        }
        // Cancelled on its own before, met by the change and listed then
        // (also by a replay stopped before the group's answer was read).
        if (ownCancellationListed(member))
            continue;
        // Put in the group at another station: this station's version is
        // the server's, cancelled with the group's note.
        clReservationDict mine = clOfflineConflict::serverVersion(reply, prefix);
        mine.insert(QStringLiteral("status"), 5);
        mine.insert(QStringLiteral("bemerkung"), cancellationComment(change) + QLatin1Char('|')
                                                    + mine.value(QStringLiteral("bemerkung")).toString());
        conflicts << conflictOf(clOfflineConflict::Cancellation, member, clReservationDict(), mine, reply, prefix);
        conflicts.last().myTime = clOfflineBase::changedAt(m_db, change.number);
    }
    // A server that ignores the hold cancels them all and names those it
    // cancelled over another station's change.
    for (int k = 0; !clReplaySender::isReplayed(reply) && reply.contains(QStringLiteral("overwritten%1").arg(k));
         ++k) {
        const int member = reply.value(QStringLiteral("overwritten%1").arg(k)).toInt();
        logLine(QStringLiteral("cancellation of %1 overwrote a change at another station").arg(member));
        conflicts << conflictOf(clOfflineConflict::Overwritten, member, clOfflineBase::of(m_db, member),
                                m_db.GetReservation(member), reply, QStringLiteral("overwritten%1_").arg(k));
    }
    return conflicts;
}

// A member cancelled on its own goes first, as any single cancellation
// with its note, base and hold, whatever the order of the queue; the group's
// cancellation leaves it out.
bool clOfflineReplay::sendOwnCancellations(QList<int> &members)
{
    const QList<int> known = members;
    for (int member : known) {
        const auto own = m_pending.find(QStringLiteral("RS") + QString::number(member));
        if (own == m_pending.end() || own->rows.isEmpty())
            continue;
        if (!sendCancellation(*own))
            return false;
        members.removeOne(member);
    }
    return true;
}

// Payments a member took before the group's cancellation go first, onto the
// member's base (the server's version of it, once its lost saves are read).
bool clOfflineReplay::sendMemberPayments(int member)
{
    const auto queued = m_pending.constFind(reservationSave + QString::number(member));
    const clReservationDict base = clOfflineBase::of(m_db, member);
    if (queued == m_pending.cend() || queued->rows.isEmpty() || base.isEmpty())
        return true;
    return sendMyPayments(member, base, base, m_db.GetReservation(member));
}

bool clOfflineReplay::ownCancellationListed(int member)
{
    return m_db
               .QueryValue(QStringLiteral("SELECT COUNT(*) FROM ltconflict WHERE element=? AND kind=?"),
                           {member, int(clOfflineConflict::Cancellation)})
               .toInt()
        > 0;
}

// The members of the reservation's group (or the reservation alone) that
// the server knows.
QList<int> clOfflineReplay::knownMembers(int number)
{
    QList<int> members;
    QSqlQuery rows = m_db.OpenQuery(QStringLiteral("SELECT m.res_nr FROM treservation m JOIN treservation r"
                                                   " ON (r.id_parent>0 AND m.id_parent=r.id_parent)"
                                                   " OR m.reservation_id=r.reservation_id"
                                                   " WHERE r.res_nr=? AND m.res_nr>0 ORDER BY m.res_nr"),
                                    {number});
    while (rows.next())
        members << rows.value(0).toInt();
    return members;
}
