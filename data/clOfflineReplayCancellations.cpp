#include "clOfflineReplay.h"

#include "clCombinedStay.h"
#include "clDB.h"
#include "clKeyIndex.h"
#include "clLocalTransaction.h"
#include "clOfflineBase.h"
#include "clPaidSum.h"
#include "clReadBeforeSave.h"
#include "clRemoteDB.h"
#include "clRenumbering.h"
#include "clReservationMerge.h"

#include <QSqlQuery>

namespace {

// An entry of one of the record's persons ("id_bett0", "pricePerNight2").
bool isPersonEntry(const QString &key)
{
    for (const QString &field : clDB::personKeys()) {
        bool indexed = false;
        if (key.startsWith(field) && key.size() > field.size())
            key.mid(field.size()).toInt(&indexed);
        if (indexed)
            return true;
    }
    return false;
}

} // namespace

// A cancellation of a reservation the server knows goes with the stamp of
// its base (without one, a queue of an earlier version, with the stamp of
// the record it cancelled): when another station changed the reservation
// meanwhile, it is kept aside for the user instead of undoing that change;
// when it was cancelled there too, nothing is left to do. A server that
// ignores the hold cancels and reports the change it undid, which is
// listed. Payments taken before it go first; what the server stored of them
// is the base the cancellation goes against. A cancellation the server
// refuses is listed with its reason.
bool clOfflineReplay::sendCancellation(Change &change)
{
    if (change.rows.size() > 1 && !sendBeforeCancellation(change.number))
        return false;
    const clReservationDict base = clOfflineBase::of(m_db, change.number);
    const QString stamp = stampOf(base.isEmpty() ? m_db.GetReservation(change.number) : base);
    clReplayRequest request;
    QStringList readKeys;
    clDict reply;
    for (const QString &key : keysOf(change.number, QStringLiteral("stornoreservation.php"), change.rows.last())) {
        request = clReplayRequest(QStringLiteral("stornoreservation.php"),
                                  {{QStringLiteral("res_nr"), change.number},
                                   {QStringLiteral("comment"), cancellationComment(change)}},
                                  change.number, key);
        request.holding(QStringLiteral("last_update"), stamp);
        reply = send(request);
        if (!clReplaySender::isAnswer(reply))
            return false;
        if (key != change.rows.last())
            readKeys << request.key;
        if (!clReplaySender::isHeld(reply) || (!request.lostReplyRead && key == change.rows.last()))
            break;
    }
    if (clReplaySender::isRefused(reply))
        return listRefused(change, m_db.GetReservation(change.number), reply, readKeys);
    const bool held = clReplaySender::isHeld(reply)
        && clOfflineConflict::serverVersion(reply, serverPrefix).value(QStringLiteral("status")).toInt() != 5;
    const bool overwritten = !clReplaySender::isHeld(reply) && !clReplaySender::isReplayed(reply)
        && reply.value(QStringLiteral("crosschange")).toString() == QLatin1String("1");
    if (held || overwritten) {
        logLine(QStringLiteral("cancellation of %1 met a change at another station").arg(change.number));
        if (held && !base.isEmpty() && !holdMoneyMovedAway(change.number, base, reply))
            return false;
        clOfflineConflict conflict =
            conflictOf(held ? clOfflineConflict::Cancellation : clOfflineConflict::Overwritten, change.number,
                       base, held ? cancelledWithRemarkSaved(change.number) : m_db.GetReservation(change.number),
                       reply, serverPrefix);
        const int madeHere = clCombinedStay::madeHereOf(m_db.GetReservation(change.number));
        clLocalTransaction tx(m_db);
        if (overwritten && madeHere < 0)
            tx.exec(QStringLiteral("INSERT OR REPLACE INTO ltcombinednote (res_nr, temporary) VALUES (?, ?)"),
                    {change.number, madeHere});
        conflict.keep(tx);
        clReplaySender::settle(tx, readKeys);
        return dropLocal(tx, change);
    }
    const QList<clOfflineConflict> notStored =
        clReplaySender::isHeld(reply) ? remarkNotStored(change.number, base, reply) : QList<clOfflineConflict>();
    clOfflineConflict::rememberOwnCancellation(m_db, change.number);
    m_cancelled.insert(change.number);
    clLocalTransaction tx(m_db);
    for (const clOfflineConflict &conflict : notStored)
        conflict.keep(tx);
    clOfflineBase::drop(tx, change.number);
    clReplaySender::settle(tx, readKeys);
    return dropRows(tx, change.rows, change.rows.size());
}

// Money typed here on the reservation and moved to another by a
// combination before it was sent may be what another station took on it
// since the base: then it waits in the list on this reservation, beside
// that station's payment, for the user's word, and leaves the one it was
// moved to, whose change goes on without it. The entry names that one
// (other): the guest is there now, and kept, the money goes there.
bool clOfflineReplay::holdMoneyMovedAway(int number, const clReservationDict &base, const clDict &reply)
{
    const QMap<int, QList<clDict>> moved = paymentsMovedAway(number);
    QList<clDict> typed;
    for (const QList<clDict> &payments : moved)
        typed << payments;
    const clReservationDict theirs = clOfflineConflict::serverVersion(reply, serverPrefix);
    if (typed.isEmpty() || !clPaidSum::movedAsTypedSince(clPaidSum::of(base), theirs, clPaidSum::of(typed)))
        return true;
    logLine(QStringLiteral("payments moved from reservation %1 kept aside: paid at another station").arg(number));
    clLocalTransaction tx(m_db);
    for (auto it = moved.cbegin(); it != moved.cend(); ++it) {
        clOfflineConflict conflict = conflictOf(clOfflineConflict::Change, number, base,
                                                clReservationMerge::withPayments(base, it.value()), reply,
                                                serverPrefix);
        conflict.other = it.key();
        conflict.keep(tx);
    }
    for (const clDict &payment : typed) {
        const QVariant id = payment.value(QStringLiteral("zahlung_id"));
        tx.exec(QStringLiteral("DELETE FROM tzahlung WHERE zahlung_id=?"), {id});
        tx.exec(QStringLiteral("DELETE FROM ltmovedpayment WHERE zahlung_id=?"), {id});
    }
    return tx.commit();
}

// The payments typed here on the reservation that a combination moved to
// another before they were sent, as that one holds them (keys without
// index), by the number of the reservation holding them.
QMap<int, QList<clDict>> clOfflineReplay::paymentsMovedAway(int number)
{
    QMap<int, QList<clDict>> payments;
    QSqlQuery rows = m_db.OpenQuery(QStringLiteral("SELECT m.zahlung_id, r.res_nr FROM ltmovedpayment m"
                                                   " JOIN tzahlung z ON z.zahlung_id=m.zahlung_id"
                                                   " JOIN treservation r ON r.reservation_id=z.id_reservation"
                                                   " WHERE m.res_nr=? AND r.res_nr<>?"),
                                    {number, number});
    while (rows.next()) {
        const int holderNumber = rows.value(1).toInt();
        const clReservationDict holder = m_db.GetReservation(holderNumber);
        for (clKeyIndex k; holder.contains(QLatin1String("p_art") + k.text()); k++) {
            if (holder.value(QLatin1String("zahlung_id") + k.text()).toLongLong() != rows.value(0).toLongLong())
                continue;
            clDict payment;
            for (const char *key : {"zahlung_id", "p_art", "p_artbez", "p_datum", "p_betrag", "p_text"})
                payment.insert(QLatin1String(key), holder.value(QLatin1String(key) + k.text()));
            payments[holderNumber] << payment;
        }
    }
    return payments;
}

// A save queued before the reservation's cancellation goes first, as an
// online save then the cancellation would have gone: what this station
// saved, onto its base with the hold; what the server stored of it is the
// base the cancellation goes against. Met by another station's change,
// only its payments go, and the group it joined here, as they do without
// the version saved (a queue of an earlier version): the cancellation then
// meets that change too and is listed with it for the user, so nothing of
// the other station's is overwritten and the user's version is not stored
// over a change no one has seen (a head made here has the server's number
// by then).
bool clOfflineReplay::sendBeforeCancellation(int number)
{
    const clReservationDict base = clOfflineBase::of(m_db, number);
    if (base.isEmpty())
        return true;
    const clReservationDict saved = savedBeforeCancellation(number);
    if (saved.isEmpty())
        return sendMyPayments(number, base, base, m_db.GetReservation(number), true, true);
    return !clReservationMerge(base, base, saved).changedHere() || sendSavedBeforeCancellation(number, base, saved);
}

// The reservation as this station saved it before cancelling it here: the
// replica's record, whose payments and group the replay names by the
// server's numbers, with the state, remark and persons the cancellation
// replaced.
clReservationDict clOfflineReplay::savedBeforeCancellation(int number)
{
    const clReservationDict saved = clOfflineBase::savedBeforeCancellation(m_db, number);
    clReservationDict record = m_db.GetReservation(number);
    if (saved.isEmpty() || !record.contains(QStringLiteral("res_nr")))
        return clReservationDict();
    for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
        if (it.key() == QLatin1String("status") || it.key() == QLatin1String("bemerkung") || isPersonEntry(it.key()))
            record.insert(it.key(), it.value());
    }
    record.insert(QStringLiteral("allowKonflikt"), 1);
    record.insert(QStringLiteral("id_db_benutzer"), m_userId);
    return record;
}

// The sends of the reservation's record onto the server's version, which
// read no earlier answer; what ends them is the caller's.
clOfflineReplay::Merging clOfflineReplay::reservationMerging(int number)
{
    Merging merging;
    merging.request = [this, number](const clDict &record, const QString &key, const QString &stamp) {
        return reservationRequest(record, number, key, stamp);
    };
    merging.send = [this](clReplayRequest &request) { return send(request); };
    merging.early = [](const clReplayRequest &, const clDict &, const QString &) -> std::optional<bool> {
        return std::nullopt;
    };
    return merging;
}

// Refused, its payments go all the same, and the save is listed with its
// reason (without the payments that went with the guest of a stay combined
// away meanwhile); held, its payments go onto the server's version, unless
// they may be the money booked there since (then they wait in the list,
// and only the credit a split moved on goes).
bool clOfflineReplay::sendSavedBeforeCancellation(int number, const clReservationDict &base,
                                                  const clReservationDict &mine)
{
    Merging merging = reservationMerging(number);
    merging.refused = [this, number, &base, &mine](const clDict &reply, const QString &readKey) {
        if (!sendMyPayments(number, base, base, mine, false, true))
            return false;
        clLocalTransaction tx(m_db);
        refusalNotice(number, mine, reply).keep(tx);
        clReplaySender::settle(tx, readKey);
        return tx.commit();
    };
    merging.stored = [this, number](const clDict &, const clReplayRequest &request, const clDict &reply,
                                    const QString &readKey) { return storedAhead(number, request, reply, readKey); };
    merging.held = [this, number, &base, &mine](const clDict &reply, clDict &, QString &) -> std::optional<bool> {
        const clReservationDict theirs = clOfflineConflict::serverVersion(reply, serverPrefix);
        if (theirs.value(QStringLiteral("status")).toInt() == 5)
            m_savedMetCancellation.insert(number, reply);
        const bool paidThere = clReservationMerge::paidElsewhereSince(base, theirs, mine);
        if (paidThere && !listPaymentsOnly(number, base, mine, reply))
            return false;
        return sendMyPayments(number, theirs, base, mine, true, true, paidThere);
    };
    return mergeOnto(QString(), mine, stampOf(base), merging);
}

// The reservation as cancelling it here stores it: the replica's cancelled
// record with the remark saved before the cancellation behind its note, as
// a group member's offline cancellation keeps its own remark. Kept aside,
// the entry shows that remark, and cancelling anyway stores it.
clReservationDict clOfflineReplay::cancelledWithRemarkSaved(int number)
{
    clReservationDict record = m_db.GetReservation(number);
    const QString saved =
        clOfflineBase::savedBeforeCancellation(m_db, number).value(QStringLiteral("bemerkung")).toString();
    if (!saved.isEmpty() && record.contains(QStringLiteral("res_nr")))
        record.insert(QStringLiteral("bemerkung"), record.value(QStringLiteral("bemerkung")).toString() + saved);
    return record;
}

// Cancelled at another station too, the reservation stays as that station
// cancelled it; a remark this station saved before its own cancellation
// went nowhere (the save met that cancellation): the user is told, with
// both remarks, and may add its own to the server's. The entry to list, if
// any.
QList<clOfflineConflict> clOfflineReplay::remarkNotStored(int number, const clReservationDict &base,
                                                          const clDict &reply)
{
    const QString saved =
        clOfflineBase::savedBeforeCancellation(m_db, number).value(QStringLiteral("bemerkung")).toString();
    clOfflineConflict conflict =
        conflictOf(clOfflineConflict::RemarkCancelledThere, number, clDict(), clDict(), reply, serverPrefix);
    const QString theirs = conflict.theirs.value(QStringLiteral("bemerkung")).toString();
    if (saved.isEmpty() || saved == base.value(QStringLiteral("bemerkung")).toString() || theirs.contains(saved))
        return {};
    logLine(QStringLiteral("remark of %1 not stored: cancelled at another station").arg(number));
    conflict.base = conflict.theirs;
    conflict.mine = conflict.theirs;
    conflict.mine.insert(QStringLiteral("bemerkung"), theirs.isEmpty() ? saved : theirs + QLatin1Char('\n') + saved);
    return {conflict};
}

// A reservation cancelled here goes with its remark as an online
// cancellation leaves it: the note, then the remark it had. The local
// cancellation put its line between them (a group member's own remark
// stays behind it) or replaced the remark (a single reservation's, the one
// saved before the cancellation). Any other remark goes as it is.
clReservationDict clOfflineReplay::withRemarkAsCancelled(int number, clReservationDict record)
{
    const QStringList parts =
        clOfflineBase::splitAtLocalCancellation(record.value(QStringLiteral("bemerkung")).toString());
    if (parts.isEmpty())
        return record;
    const QString own = parts.last().isEmpty()
        ? clOfflineBase::savedBeforeCancellation(m_db, number).value(QStringLiteral("bemerkung")).toString()
        : parts.last();
    const QString note = parts.first();
    record.insert(QStringLiteral("bemerkung"), own.isEmpty() ? note : note + QLatin1Char('\n') + own);
    return record;
}

// The keys a cancellation of number to endpoint goes under, in turn: first
// those of its earlier sends under keys of their own whose answers were
// lost, read as those sends (what they stored is the answer), then the
// queue row's own (none when another request of the record went under it),
// then a new one. The next key goes only while what went under the last
// stored nothing: held, or left over by an earlier send under the key.
QStringList clOfflineReplay::keysOf(int number, const QString &endpoint, const QString &own)
{
    QStringList keys = m_sender.lostFollowUps(number, endpoint);
    if (!own.isEmpty())
        keys << own;
    keys << QString();
    return keys;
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

// A stay combined here into one made during the break was cancelled with
// a note naming that one by its temporary number, which no other station
// reads. Once the server has stored that stay under serverNumber (0: it
// refused it), the note names it so: in the replica, in the entries of the
// list and, where the cancellation went first (cancellations go before
// saves, so that money booked elsewhere on the cancelled stay is met
// before the combined stay takes any), on the server: also where a server
// of the older kind cancelled it over another station's change. The
// server's number is kept with those first: a replay stopped before their
// notes name it names them the next time (nameOwedNotes).
bool clOfflineReplay::nameCombinedStay(int temporary, int serverNumber)
{
    m_db.ExecSQL(QStringLiteral("UPDATE ltcombinednote SET kept=? WHERE temporary=?"), {serverNumber, temporary});
    QMap<int, QString> named;
    QSqlQuery rows = m_db.OpenQuery(
        QStringLiteral("SELECT res_nr, bemerkung FROM treservation WHERE status=5 AND bemerkung LIKE ?"),
        {QLatin1Char('%') + QString::number(temporary) + QLatin1Char('%')});
    while (rows.next()) {
        const QString remark = rows.value(1).toString();
        const QString renamed = clCombinedStay::renamed(remark, temporary, serverNumber);
        if (renamed != remark)
            named.insert(rows.value(0).toInt(), renamed);
    }
    rows.finish();
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        const bool sent = it.key() > 0
            && m_db.QueryValue(QStringLiteral("SELECT COUNT(*) FROM ltqueue WHERE id_element=? AND action='RS'"),
                               {it.key()})
                       .toInt()
                == 0;
        if (sent && !nameCombinedStayOnServer(it.key(), temporary, serverNumber))
            return false;
    }
    for (const int number : cancelledOver(temporary)) {
        if (!named.contains(number) && !nameCombinedStayOnServer(number, temporary, serverNumber))
            return false;
    }
    clLocalTransaction tx(m_db);
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        tx.exec(QStringLiteral("UPDATE treservation SET bemerkung=? WHERE res_nr=?"), {it.value(), it.key()});
    tx.exec(QStringLiteral("DELETE FROM ltcombinednote WHERE temporary=?"), {temporary});
    clOfflineConflict::nameCombinedStay(m_db, tx, temporary, serverNumber);
    return tx.commit();
}

QList<int> clOfflineReplay::cancelledOver(int temporary)
{
    QList<int> numbers;
    QSqlQuery rows =
        m_db.OpenQuery(QStringLiteral("SELECT res_nr FROM ltcombinednote WHERE temporary=?"), {temporary});
    while (rows.next())
        numbers << rows.value(0).toInt();
    return numbers;
}

// The notes a replay stopped on the way left naming a stay by its temporary
// number, where the server's number for it is known: named before anything
// else goes.
bool clOfflineReplay::nameOwedNotes()
{
    QList<QPair<int, int>> owed;
    QSqlQuery rows = m_db.OpenQuery(
        QStringLiteral("SELECT DISTINCT temporary, kept FROM ltcombinednote WHERE kept IS NOT NULL"));
    while (rows.next())
        owed << qMakePair(rows.value(0).toInt(), rows.value(1).toInt());
    rows.finish();
    for (const QPair<int, int> &named : qAsConst(owed)) {
        if (!nameCombinedStay(named.first, named.second))
            return false;
    }
    return true;
}

// The note goes onto the version the server holds, whatever else changed
// there: the first send, without a stamp, asks for it. A server of the
// older kind would store that send as it is, over what changed there and
// with the note as it was: the stay is read from it instead, and the note
// goes onto that. Not read, nothing goes: the read's failure ends the
// replay as a failed send's would.
bool clOfflineReplay::nameCombinedStayOnServer(int number, int temporary, int serverNumber)
{
    const auto settled = [this](const QString &readKey) {
        clLocalTransaction tx(m_db);
        clReplaySender::settle(tx, readKey);
        return tx.commit();
    };
    Merging merging = reservationMerging(number);
    merging.refused = [settled](const clDict &, const QString &readKey) { return settled(readKey); };
    merging.stored = [settled](const clDict &, const clReplayRequest &, const clDict &, const QString &readKey) {
        return settled(readKey);
    };
    merging.held = [this, temporary, serverNumber](const clDict &reply, clDict &record,
                                                    QString &stamp) -> std::optional<bool> {
        const clReservationDict theirs = clOfflineConflict::serverVersion(reply, serverPrefix);
        const QString remark = theirs.value(QStringLiteral("bemerkung")).toString();
        const QString renamed = clCombinedStay::renamed(remark, temporary, serverNumber);
        if (renamed == remark)
            return true;
        record = theirs;
        record.insert(QStringLiteral("bemerkung"), renamed);
        record.insert(QStringLiteral("id_db_benutzer"), m_userId);
        stamp = stampOf(theirs);
        return std::nullopt;
    };
    clReservationDict asked = withRemarkAsCancelled(number, m_db.GetReservation(number));
    QString stamp = stampOf(clReservationDict());
    clReservationDict read;
    bool feedFailed = false;
    if (!m_remote.holdsChangedSaves() && clReadBeforeSave::serverStay(m_db, m_remote, number, read, &feedFailed)) {
        if (const std::optional<bool> ended = merging.held(clReadBeforeSave::heldBy(m_db, read), asked, stamp))
            return *ended;
    }
    if (feedFailed) {
        logLine(QStringLiteral("the note of reservation %1 waits: the server's feed could not be read").arg(number));
        return false;
    }
    // Not in the replica, and not read: nothing of it is known to send.
    if (!asked.contains(QStringLiteral("res_nr")))
        return true;
    asked.insert(QStringLiteral("id_db_benutzer"), m_userId);
    return mergeOnto(QString(), asked, stamp, merging);
}

// The server does not know a reservation made offline: it is sent whole in
// its cancelled state first. The group is cancelled through a member the
// server knows, naming every member this station knew with the stamp of its
// base: a member another station changed meanwhile, put in the group or took
// out of it is left as it is and its cancellation kept aside for the user,
// as a single one's would be. Saves of the members still queued here are
// part of the cancellation: their lost answers are read and their payments
// and the group they joined here go first, so that the server's version of
// a member is this station's own.
// A key whose first send named fewer members (a replay stopped after it)
// is read as that send's, and the others go under a key of their own. The
// members cancelled here are watched as a single cancellation is: opened
// again at another station, they are reported.
bool clOfflineReplay::sendGroupCancellation(Change &change)
{
    // Its create goes under the row's key; the group's cancellation then
    // goes under keys of its own.
    QString ownKey = change.rows.first();
    QList<clOfflineConflict> conflicts;
    clDict created;
    if (change.number < 0) {
        const clReservationDict record = reservationToSend(change.number);
        clReplayRequest request(QStringLiteral("updatereservation.php"), record, change.number, ownKey);
        created = record.contains(QStringLiteral("res_nr")) ? send(request) : clDict();
        if (record.contains(QStringLiteral("res_nr")) && !clReplaySender::isAnswer(created))
            return false;
        if (clReplaySender::isRefused(created))
            conflicts << refusalNotice(change.number, m_db.GetReservation(change.number), created);
        ownKey.clear();
        // Its members name it by the server's number before their saves go.
        clLocalTransaction tx(m_db);
        takeHeadNumber(tx, change.number, created);
        const int stored = takeLostCreate(tx, change.number, request, created);
        if (!tx.commit())
            return false;
        clRenumbering::instance()->tellReservation(change.number, created.value(QStringLiteral("res_nr")).toInt());
        if (!created.isEmpty() && !nameCombinedStay(change.number, created.value(QStringLiteral("res_nr")).toInt()))
            return false;
        if (stored > 0)
            change.number = stored;
        if (stored > 0 && !sendBeforeCancellation(stored))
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
    QStringList readKeys;
    QList<int> cancelled;
    QList<int> rest = members;
    // A key whose send named fewer members than are left (a replay stopped
    // after it) is read as that send's; the others go under the next key.
    for (const QString &key : keysOf(change.number, QStringLiteral("stornogroupreservation.php"), ownKey)) {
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
            request.params.insert(QStringLiteral("member_update%1").arg(k),
                                  stampOf(base.isEmpty() ? m_db.GetReservation(rest.at(k)) : base));
        }
        const clDict reply = send(request);
        if (!clReplaySender::isAnswer(reply))
            return false;
        if (key.isEmpty() || key != ownKey)
            readKeys << request.key;
        const QList<int> named = namedMembers(request.params);
        const QList<clOfflineConflict> met = clReplaySender::isRefused(reply)
            ? refusalNotices(named, reply)
            : groupConflicts(change, named, reply);
        for (int member : named) {
            const bool kept = std::any_of(met.cbegin(), met.cend(), [member](const clOfflineConflict &conflict) {
                return conflict.number == member
                    && (conflict.kind == clOfflineConflict::Cancellation || conflict.kind == clOfflineConflict::Refused);
            });
            if (!kept)
                cancelled << member;
            rest.removeAll(member);
        }
        conflicts << met;
    }
    // A member cancelled at another station is left as it is there; a
    // remark saved here before the group's cancellation is listed, as a
    // single reservation's is.
    QList<clOfflineConflict> notStored;
    for (int member : qAsConst(cancelled)) {
        if (m_savedMetCancellation.contains(member))
            notStored << remarkNotStored(member, clOfflineBase::of(m_db, member), m_savedMetCancellation.value(member));
    }
    clLocalTransaction tx(m_db);
    for (clOfflineConflict &conflict : conflicts) {
        conflict.keep(tx);
        m_db.DeleteReservationLocal(conflict.number);
    }
    for (const clOfflineConflict &conflict : qAsConst(notStored))
        conflict.keep(tx);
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
    clReplaySender::settle(tx, readKeys);
    if (change.number < 0)
        m_db.DeleteReservationLocal(change.number);
    if (!dropRows(tx, change.rows, change.rows.size()))
        return false;
    for (int member : qAsConst(cancelled)) {
        clOfflineConflict::rememberOwnCancellation(m_db, member);
        m_cancelled.insert(member);
    }
    return true;
}

// The head's create went under the key of one whose answer was lost, and
// that create was read instead: the server holds the head open, as it was
// first sent. From here it is a reservation the server knows, its base what
// that create carried, cancelled with its group (what was saved of it since
// goes first). Its number; 0 when the create went as it is now.
int clOfflineReplay::takeLostCreate(clLocalTransaction &tx, int temporary, const clReplayRequest &sent,
                                    const clDict &reply)
{
    const int serverNumber = reply.value(QStringLiteral("res_nr")).toInt();
    if (!sent.lostReplyRead || clReplaySender::isRefused(reply) || serverNumber <= 0)
        return 0;
    renumberReservation(tx, temporary, serverNumber);
    writeBackNumbers(tx, serverNumber, reply);
    takeSentAsBase(tx, sent.key, serverNumber, reply);
    return serverNumber;
}

// The server refused the group's cancellation: each member named is listed
// with the reason, as cancelled here.
QList<clOfflineConflict> clOfflineReplay::refusalNotices(const QList<int> &members, const clDict &reply)
{
    QList<clOfflineConflict> notices;
    for (int member : members)
        notices << refusalNotice(member, m_db.GetReservation(member), reply);
    return notices;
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

// Payments a member took before the group's cancellation go first, with the
// group it joined here, onto the member's base (the server's version of it,
// once its lost saves are read).
bool clOfflineReplay::sendMemberPayments(int member)
{
    const auto queued = m_pending.constFind(reservationSave + QString::number(member));
    return queued == m_pending.cend() || queued->rows.isEmpty() || sendBeforeCancellation(member);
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
