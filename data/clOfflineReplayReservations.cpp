#include "clOfflineReplay.h"

#include "clCombinedStay.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clExtraQuantities.h"
#include "clKeyIndex.h"
#include "clLocalTransaction.h"
#include "clOfflineBase.h"
#include "clOfflineReservationSave.h"
#include "clPaidSum.h"
#include "clRenumbering.h"
#include "clReservationMerge.h"
#include "clRequestKey.h"

#include <QSqlQuery>

// The server stored nothing and said why (a guest another station deleted
// meanwhile, a reservation deleted there, a stay it does not take, a change
// it could not write). The reservation as saved (or cancelled) here is
// listed with the reason and stays listed until the user drops it, so that
// it can be booked again; the replica gives up its version and the rest of
// the queue goes on.
bool clOfflineReplay::listRefused(Change &change, const clReservationDict &mine, const clDict &reply,
                                  const QStringList &readKeys)
{
    if (change.number < 0 && !nameCombinedStay(change.number, 0))
        return false;
    clLocalTransaction tx(m_db);
    refusalNotice(change.number, mine, reply).keep(tx);
    clReplaySender::settle(tx, readKeys);
    return dropLocal(tx, change);
}

bool clOfflineReplay::refusedInEntry(Change &change, const clDict &reply, const QString &readKey)
{
    const QString reason = reply.value(QStringLiteral("error")).toString();
    logLine(QStringLiteral("reservation %1 refused: %2").arg(change.number).arg(reason));
    const QString station = clDB::stationBaseName(m_db.GetValue(QStringLiteral("station_name")));
    clLocalTransaction tx(m_db);
    if (change.code == conflictResend) {
        clOfflineConflict::noteBedConflictRefused(tx, change.number, reason, station);
    } else {
        // The payments sent ahead of the refusal may have gone with the
        // guest of a stay combined away since the change was kept aside:
        // the entry offers them no more, but for the money typed here that
        // waits in it for the user's word (only moved money went then).
        if (m_sentWithTheGuest.contains(change.number))
            clOfflineConflict::leaveOutPaymentsSentOn(tx, clOfflineConflict::Change, change.number,
                                                      m_sentWithTheGuest.value(change.number));
        clOfflineConflict::noteRefusedWhenReplayed(tx, clOfflineConflict::Change, change.number, reason, station);
    }
    clReplaySender::settle(tx, readKey);
    return dropLocal(tx, change);
}

clOfflineConflict clOfflineReplay::refusalNotice(int number, const clReservationDict &mine, const clDict &reply)
{
    const QString reason = reply.value(QStringLiteral("error")).toString();
    logLine(QStringLiteral("reservation %1 refused: %2").arg(number).arg(reason));
    clOfflineConflict notice;
    notice.kind = clDB::namesUnknownGuest(reply) ? clOfflineConflict::GuestMissing : clOfflineConflict::Refused;
    notice.number = number;
    notice.other = reply.value(QStringLiteral("unknown_guest")).toInt();
    // Sent on with the guest, the payments made here are listed no more;
    // money typed here that went no further than a list (moved money alone
    // went) waits in that list already.
    notice.mine = m_sentWithTheGuest.contains(number)
        ? clReservationMerge::withoutPaymentsSince(clOfflineBase::of(m_db, number), mine)
        : mine;
    if (notice.kind == clOfflineConflict::Refused)
        notice.theirs = {{QStringLiteral("error"), reason}};
    // A guest made here that the server refused: her name and its reason,
    // since the replica keeps no copy of her.
    if (notice.other < 0) {
        const clGuestDict guest = guestRefusal(notice.other).mine;
        notice.theirs = {{QStringLiteral("error"), reason},
                         {QStringLiteral("name"), guest.value(QStringLiteral("name"))},
                         {QStringLiteral("vorname"), guest.value(QStringLiteral("vorname"))}};
    }
    notice.myStation = clDB::stationBaseName(m_db.GetValue(QStringLiteral("station_name")));
    notice.myTime = clOfflineBase::changedAt(m_db, number);
    return notice;
}

// A reservation the server holds keeps the rest of this station's change:
// a guest the server no longer has is listed and left out, the person (or
// the head) naming the guest the base gave it, one guest at a time.
// The refused send stored nothing; the next goes under a key of its own.
clDict clOfflineReplay::sendNamingKnownGuests(const Change &change, clReplayRequest &request,
                                              const clReservationDict &base, const clReservationDict &mine)
{
    for (;;) {
        const clDict reply = send(request);
        if (request.lostReplyRead || !clDB::namesUnknownGuest(reply))
            return reply;
        const clReservationDict without =
            withoutGuest(request.params, base, reply.value(QStringLiteral("unknown_guest")).toInt());
        clLocalTransaction tx(m_db);
        refusalNotice(change.number, mine, reply).keep(tx);
        clReplaySender::settle(tx, request.key);
        if (without == request.params || !tx.commit())
            return clDict();
        request.params = without;
        request.key.clear();
    }
}

clReservationDict clOfflineReplay::withoutGuest(clReservationDict record, const clReservationDict &base, int guest)
{
    const QString head = QStringLiteral("id_gast");
    if (record.value(head).toInt() == guest)
        record.insert(head, base.value(head, 0));
    QMap<QString, QVariant> guestOfPerson;
    for (clKeyIndex i; base.contains(QLatin1String("id_bett") + i.text()); i++)
        guestOfPerson.insert(base.value(QLatin1String("person_id") + i.text()).toString(),
                             base.value(head + i.text()));
    for (clKeyIndex i; record.contains(QLatin1String("id_bett") + i.text()); i++) {
        if (record.value(head + i.text()).toInt() == guest)
            record.insert(head + i.text(),
                          guestOfPerson.value(record.value(QLatin1String("person_id") + i.text()).toString(), 0));
    }
    return record;
}

clReservationDict clOfflineReplay::reservationToSend(int number)
{
    clReservationDict record = withRemarkAsCancelled(number, m_db.GetReservation(number));
    if (!record.contains(QStringLiteral("res_nr")))
        return record;
    if (number < -1)
        record.insert(QStringLiteral("res_nr"), 0);
    if (namesHeadNotStored(record)) {
        clOfflineConflict::listUngrouped(m_db, number, headHere(record));
        record.insert(QStringLiteral("id_parent"), 0);
    }
    record.insert(QStringLiteral("allowKonflikt"), 1);
    record.insert(QStringLiteral("id_db_benutzer"), m_userId);
    return record;
}

// A member names a head made here by the server's number once the server
// stored the head and named it (takeHeadNumber). Still named by the
// replica's number, the head has none there: refused, or stored by a server
// that did not name it. The member goes in no group rather than name a
// number the server never gave it, which every station gives its own first
// head made offline. (A head kept for later holds its members back:
// sendHeadFirst.)
bool clOfflineReplay::namesHeadNotStored(const clReservationDict &record)
{
    const int parent = record.value(QStringLiteral("id_parent")).toInt();
    return parent >= clOfflineReservationSave::firstIdHere
        && parent != record.value(QStringLiteral("reservation_id")).toInt();
}

// The head's number here: the server's once it stored the head.
int clOfflineReplay::headHere(const clReservationDict &member)
{
    const int parent = member.value(QStringLiteral("id_parent")).toInt();
    const int head =
        m_db.QueryValue(QStringLiteral("SELECT res_nr FROM treservation WHERE reservation_id=?"), {parent}).toInt();
    return head != 0 ? head : m_storedHeads.value(parent);
}

// A reservation made offline is created with its oldest row's key; a
// reservation the server knows is updated, also without the version its
// change started from (a queue of an earlier version) with the stamp of the
// record it was saved from. A reservation the replica no longer holds (its
// changes were taken by an earlier replay) needs nothing.
bool clOfflineReplay::sendReservation(Change &change)
{
    while (!change.rows.isEmpty()) {
        const clReservationDict record = reservationToSend(change.number);
        if (!record.contains(QStringLiteral("res_nr")))
            return done(change);
        const clReservationDict base = clOfflineBase::of(m_db, change.number);
        if (change.number > 0 && !base.isEmpty()) {
            if (!sendOntoServerVersion(change, base, record))
                return false;
            continue;
        }
        clReplayRequest request =
            change.number > 0
            ? reservationRequest(record, change.number, change.rows.first(), stampOf(record))
            : clReplayRequest(QStringLiteral("updatereservation.php"), record, change.number, change.rows.first());
        const clDict reply = change.number > 0 ? sendNamingKnownGuests(change, request, base, record) : send(request);
        if (clDB::namesUnknownGuest(reply))
            return listRefused(change, record, reply);
        if (!clReplaySender::isAnswer(reply))
            return false;
        if (clReplaySender::isHeld(reply) && !request.lostReplyRead)
            return sendHeldWithoutBase(change, record, reply,
                                       request.key != change.rows.first() ? request.key : QString());
        // What an earlier send under the key carried, with later saves queued
        // here: only its numbers are taken, and the next row's save goes on.
        const bool stale = (clReplaySender::isReplayed(reply) || request.lostReplyRead) && change.rows.size() > 1
            && reply.value(QStringLiteral("res_nr")).toInt() > 0;
        if (!storeReservationReply(change, reply, stale,
                                   request.key != change.rows.first() ? request.key : QString()))
            return false;
    }
    return true;
}

// A change without the version it started from met a later version on the
// server: another station's change, or this station's cancellation queued
// before it. What the change did cannot be told from what it was made
// from, so it is listed for the user and never sent over that version; only
// a change made on the reservation as this replay cancelled it (and nobody
// changed since) goes onto the cancellation, once.
bool clOfflineReplay::sendHeldWithoutBase(Change &change, const clReservationDict &record, const clDict &reply,
                                          const QString &readKey, bool ontoOwn)
{
    const clReservationDict theirs = clOfflineConflict::serverVersion(reply, serverPrefix);
    const bool cancelled = theirs.value(QStringLiteral("status")).toInt() == 5;
    const bool open = record.value(QStringLiteral("status")).toInt() != 5;
    const bool own = clOfflineConflict::isThisStation(m_db, reply.value(serverPrefix + QStringLiteral("station")).toString());
    if (ontoOwn && cancelled && !open && own && m_cancelled.contains(change.number)) {
        clReplayRequest onto = reservationRequest(record, change.number, QString(), stampOf(theirs));
        const clDict stored = sendNamingKnownGuests(change, onto, clReservationDict(), record);
        if (!clReplaySender::isAnswer(stored))
            return false;
        clLocalTransaction tx(m_db);
        clReplaySender::settle(tx, readKey);
        if (!tx.commit())
            return false;
        if (!clReplaySender::isHeld(stored))
            return storeReservationReply(change, stored, false, onto.key);
        return sendHeldWithoutBase(change, record, stored, onto.key, false);
    }
    logLine(QStringLiteral("reservation %1 kept aside: its change has no base and the server holds a later version")
                .arg(change.number));
    clOfflineConflict conflict =
        conflictOf(cancelled && open ? clOfflineConflict::CancelledThere : clOfflineConflict::Change, change.number,
                   clReservationDict(), record, reply, serverPrefix);
    clLocalTransaction tx(m_db);
    conflict.keep(tx);
    clReplaySender::settle(tx, readKey);
    return dropLocal(tx, change);
}

// The change goes with the base's stamp, and the server stores it only when
// nobody changed the reservation since. Otherwise its answer carries the
// server's version, and what this station changed against the base is put
// onto that; a field both changed keeps the server's value and the change is
// kept aside for the user, as is all of it when a cancellation meets a
// change. The conflict is written before the merged change is sent, so a
// replay stopped in between finds it kept; the merged change goes with a
// key of its own.
bool clOfflineReplay::sendOntoServerVersion(Change &change, const clReservationDict &base,
                                            const clReservationDict &mine)
{
    // The second send of a reservation the server put in conflict: what it
    // met was listed with the first.
    const bool resend = change.code == conflictResend;
    // Nothing left since the base: a lost save read first took it all.
    if (!resend && !clReservationMerge(base, base, mine).changedHere())
        return done(change);
    Merging merging;
    merging.request = [this, &change](const clDict &record, const QString &key, const QString &stamp) {
        return reservationRequest(record, change.number, key, stamp);
    };
    merging.send = [this, &change, &base, &mine](clReplayRequest &request) {
        return sendNamingKnownGuests(change, request, base, mine);
    };
    // The key had carried a save whose answer was never read: that answer
    // moves the base, and the change goes again from there.
    merging.early = [this, &change](const clReplayRequest &request, const clDict &reply,
                                    const QString &) -> std::optional<bool> {
        if (!request.lostReplyRead || !clReplaySender::isAnswer(reply))
            return std::nullopt;
        return takeLostSave(request, reply, change.number);
    };
    // The payments taken with the refused change are booked all the same,
    // unless they wait in the list with it (paid there, too). Kept aside
    // already, the change is refused in its entry: the desk meets the
    // refusal and what both changed (or the payments held) in one entry;
    // a second send, in the entry of the bed conflict the first stored.
    bool paymentsListed = false;
    bool keptAside = false;
    merging.refused = [this, &change, resend, &paymentsListed, &keptAside](const clDict &reply,
                                                                         const QString &readKey) {
        if (!sendPaymentsOntoBase(change.number, false, paymentsListed))
            return false;
        if (keptAside || resend)
            return refusedInEntry(change, reply, readKey);
        return listRefused(change, m_db.GetReservation(change.number), reply, QStringList(readKey));
    };
    merging.stored = [this, &change, &base, &mine, resend](const clDict &, const clReplayRequest &,
                                                            const clDict &reply, const QString &readKey) {
        if (resend) {
            clOfflineConflict::forgetBedConflictRefused(m_db, change.number);
            return dropLocal(change, readKey);
        }
        if (reply.value(QStringLiteral("crosschange")).toString() == QLatin1String("1")
            && !clReplaySender::isReplayed(reply)) {
            clOfflineConflict conflict =
                conflictOf(clOfflineConflict::Overwritten, change.number, base, mine, reply, serverPrefix);
            if (!keepAside(change, conflict, false))
                return false;
        }
        return storeReservationReply(change, reply, false, readKey);
    };
    merging.held = [this, &change, &base, &mine, resend, &paymentsListed, &keptAside](
                       const clDict &reply, clDict &record, QString &stamp) -> std::optional<bool> {
        const clReservationDict theirs = clOfflineConflict::serverVersion(reply, serverPrefix);
        const clReservationMerge merge(base, theirs, mine);
        const bool cancelledThere = clReservationMerge::cancelledElsewhere(base, theirs, mine);
        clOfflineConflict conflict =
            conflictOf(cancelledThere ? clOfflineConflict::CancelledThere : clOfflineConflict::Change, change.number,
                       base, mine, reply, serverPrefix);
        if (merge.cancellationMet()) {
            logLine(QStringLiteral("reservation %1 kept aside: changed at another station").arg(change.number));
            // Combined away there: the payments made here go with the guest,
            // and the entry keeps the rest of the change without them, so
            // that opening the stay again from the list books them no second
            // time.
            const int stay = cancelledThere ? guestCombinedInto(change.number, base, theirs) : 0;
            if (stay != 0) {
                conflict.mine = clReservationMerge::withoutPaymentsSince(base, mine);
                return (resend || keepAside(change, conflict, false))
                    && sendMoneyWithTheGuest(change.number, stay, base, mine) && dropLocal(change);
            }
            // Its payments go all the same, but for those that may be the
            // money booked there: the entry holds them for the user's word.
            return (resend || keepAside(change, conflict, false))
                && sendMyPayments(change.number, theirs, base, mine, true, false,
                                  clReservationMerge::paidElsewhereSince(base, theirs, mine))
                && dropLocal(change);
        }
        if (!merge.changedHere())
            return done(change);
        // A credit given here that the other station gave back or spent
        // meanwhile waits in the list with the change, one entry for both
        // sides of the move (the other side went with its own stay); the
        // rest of the change goes without it.
        const bool creditSpent = clReservationMerge::creditSpentElsewhere(base, theirs, mine);
        const clReservationDict sent =
            creditSpent ? clReservationMerge::withoutPayments(mine, merge.myCreditGiven()) : mine;
        const clReservationMerge rest(base, theirs, sent);
        if (creditSpent && !resend) {
            logLine(QStringLiteral("reservation %1 kept aside: its credit was spent at another station")
                        .arg(change.number));
            if (!keepAside(change, conflict, false))
                return false;
            keptAside = true;
        }
        if (creditSpent && !rest.changedHere())
            return dropLocal(change);
        // This station's payments wait in the list for the user's word, the
        // rest of its change goes (base and mine then hold the same payments).
        const bool paidThere = clReservationMerge::paidElsewhereSince(base, theirs, mine);
        paymentsListed = paidThere;
        const clReservationMerge unpaid(clReservationMerge(base, base, mine).theirsWithMyMoney(), theirs, sent);
        if (paidThere && !unpaid.changedHere()) {
            logLine(QStringLiteral("reservation %1 kept aside: paid at another station").arg(change.number));
            return (resend || keepAside(change, conflict, false)) && dropLocal(change);
        }
        QStringList both = merge.conflicts();
        if (paidThere)
            both << QStringLiteral("payments");
        if (!both.isEmpty() && !resend) {
            logLine(QStringLiteral("reservation %1: %2 changed at both stations")
                        .arg(change.number)
                        .arg(both.join(QStringLiteral(", "))));
            if (!keepAside(change, conflict, false))
                return false;
            keptAside = true;
        }
        record = paidThere ? unpaid.merged() : rest.merged();
        // Removals made here and there each lowered the extras from the
        // base: this station's lowers what the server holds.
        clExtraQuantities::lowerAsTheirs(base, theirs, mine, record);
        record.insert(QStringLiteral("allowKonflikt"), 1);
        record.insert(QStringLiteral("id_db_benutzer"), m_userId);
        stamp = stampOf(theirs);
        return std::nullopt;
    };
    return mergeOnto(change.rows.first(), mine, stampOf(base), merging);
}

// The payments this station took since base, put onto the server's version
// (onto) with the hold, each once: a payment is a fact, whatever becomes of
// the change it came with. Held by a version paid there since the base,
// the money waits in the list instead (paidElsewhereSince), or waits there
// already (moneyListed). Money this station only moved between stays (a
// split's credit, a combined stay's payments) goes either way: the other
// stay is stored with its side of the move, and this reservation would
// hold it as well, or lack it. The replica and the kept conflicts name them by
// the server's numbers afterwards, and what the server stored is the base
// of what follows (the cancellation after them, say). withGroup: the group
// this station put it in goes with its money. Combined away at another
// station since base, the reservation keeps none of them: they go with the
// guest, on every path that sends them ahead (sendMoneyWithTheGuest).
bool clOfflineReplay::sendMyPayments(int number, clReservationDict onto, const clReservationDict &base,
                                     const clReservationDict &mine, bool listRefusal, bool withGroup,
                                     bool moneyListed)
{
    const auto withMyPayments = [this, &base, &mine, withGroup, &moneyListed](const clReservationDict &server) {
        const clReservationMerge merge(base, server, mine);
        clReservationDict record = moneyListed ? merge.theirsWithMovedMoney() : merge.theirsWithMyPayments();
        if (withGroup && !moneyListed && joinedHere(base, mine)) {
            if (record.isEmpty())
                record = server;
            record.insert(QStringLiteral("id_parent"), mine.value(QStringLiteral("id_parent")));
        }
        if (!record.isEmpty()) {
            record.insert(QStringLiteral("allowKonflikt"), 1);
            record.insert(QStringLiteral("id_db_benutzer"), m_userId);
        }
        return record;
    };
    if (const int stay = guestCombinedInto(number, base, onto))
        return sendMoneyWithTheGuest(number, stay, base, mine, moneyListed);
    clDict sent = withMyPayments(onto);
    if (sent.isEmpty())
        return true;
    Merging merging;
    merging.request = [this, number, &sent](const clDict &record, const QString &key, const QString &stamp) {
        sent = record;
        return reservationRequest(record, number, key, stamp);
    };
    merging.send = [this](clReplayRequest &request) { return send(request); };
    // Every send goes under a key of its own: no earlier answer is read.
    merging.early = [](const clReplayRequest &, const clDict &, const QString &) -> std::optional<bool> {
        return std::nullopt;
    };
    // What is listed is what was refused: the payments on the server's version.
    merging.refused = [this, number, &sent, listRefusal](const clDict &reply, const QString &readKey) {
        clLocalTransaction tx(m_db);
        if (listRefusal)
            refusalNotice(number, sent, reply).keep(tx);
        clReplaySender::settle(tx, readKey);
        return tx.commit();
    };
    merging.stored = [this, number](const clDict &, const clReplayRequest &request, const clDict &reply,
                                    const QString &readKey) { return storedAhead(number, request, reply, readKey); };
    merging.held = [this, number, &withMyPayments, &onto, &base, &mine, &moneyListed](
                       const clDict &reply, clDict &record, QString &stamp) -> std::optional<bool> {
        onto = clOfflineConflict::serverVersion(reply, serverPrefix);
        if (const int stay = guestCombinedInto(number, base, onto))
            return sendMoneyWithTheGuest(number, stay, base, mine, moneyListed);
        if (!moneyListed && clReservationMerge::paidElsewhereSince(base, onto, mine)) {
            if (!listPaymentsOnly(number, base, mine, reply))
                return false;
            moneyListed = true;
        }
        record = withMyPayments(onto);
        if (record.isEmpty())
            return true;
        stamp = stampOf(onto);
        return std::nullopt;
    };
    return mergeOnto(QString(), sent, stampOf(onto), merging);
}

// The payments taken here wait in the list as a change of their own, onto
// the server's version in the reply: keeping it books them, the other
// version books none of them. The rest of the change goes its own way.
bool clOfflineReplay::listPaymentsOnly(int number, const clReservationDict &base, const clReservationDict &mine,
                                       const clDict &reply)
{
    logLine(QStringLiteral("payments of reservation %1 kept aside: paid at another station").arg(number));
    const clReservationDict payments = clReservationMerge(base, base, mine).theirsWithMyMoney();
    clLocalTransaction tx(m_db);
    conflictOf(clOfflineConflict::Change, number, base, payments, reply, serverPrefix).keep(tx);
    return tx.commit();
}

// The payments taken here since the base, onto it (and, held, onto what the
// server holds now). Without a base nothing tells them from the server's.
// Sent ahead of a refused change, a refusal of theirs too is that change's,
// listed with it (listRefusal false).
bool clOfflineReplay::sendPaymentsOntoBase(int number, bool listRefusal, bool moneyListed)
{
    const clReservationDict base = clOfflineBase::of(m_db, number);
    return base.isEmpty()
        || sendMyPayments(number, base, base, m_db.GetReservation(number), listRefusal, false, moneyListed);
}

// The payments made here on number, a stay another desk combined into stay
// since, onto stay as this station last read it (the base of its own
// change, if one waits), with the payments the combination carried over
// counted as seen: money booked there beyond those may be the same money,
// and the money typed here then waits in the list on that stay. Money that
// waits in the list already (moneyListed) is left there; only what this
// station moved between stays goes. A send of stay whose answer was lost
// (an earlier replay's send of this same money, say) is read first, as
// before any change of stay, and leaves nothing queued: what it stored is
// named by the server's numbers then, also in mine, and goes no second
// time. Sent on, the money is no longer number's: a refusal of number's
// change lists none of it.
bool clOfflineReplay::sendMoneyWithTheGuest(int number, int stay, const clReservationDict &base,
                                            const clReservationDict &mine, bool moneyListed)
{
    if (!readLostSaves(stay))
        return false;
    clReservationDict read = clOfflineBase::of(m_db, stay);
    if (read.isEmpty())
        read = m_db.GetReservation(stay);
    const clReservationDict seen = clReservationMerge::withPayments(read, clReservationMerge::paymentsOf(base));
    const clReservationMerge here(base, base,
                                  clOfflineBase::renumbered(mine, QStringLiteral("zahlung_id"), m_paymentsNamed));
    const QList<clDict> money = moneyListed ? here.myMovedMoney() : here.myPayments();
    if (!money.isEmpty()
        && !sendMyPayments(stay, read, seen, clReservationMerge::withPayments(seen, money), true, false, moneyListed))
        return false;
    m_sentWithTheGuest.insert(number, m_sentWithTheGuest.value(number, true) && moneyListed);
    return true;
}

// The stay the guest of number is on, as far as this station knows it,
// when another station combined number away since base (onto: the
// server's version); 0 when it did not, or that stay is unknown here.
int clOfflineReplay::guestCombinedInto(int number, const clReservationDict &base, const clReservationDict &onto)
{
    const int kept = clCombinedStay::keptOf(onto);
    if (kept == 0 || clCombinedStay::keptOf(base) != 0)
        return 0;
    const int stay = clCombinedStay::stayNow(m_db, kept);
    return stay != number && m_db.GetReservation(stay).contains(QStringLiteral("res_nr")) ? stay : 0;
}

// What a send ahead of a change stored: the replica names its persons and
// payments by the server's numbers, and a send onto the base is the base of
// what follows.
bool clOfflineReplay::storedAhead(int number, const clReplayRequest &request, const clDict &reply,
                                  const QString &readKey)
{
    clLocalTransaction tx(m_db);
    writeBackNumbers(tx, number, reply);
    moveBase(tx, request, number, reply);
    clReplaySender::settle(tx, readKey);
    return tx.commit();
}

// The reservation joined or left a group here, one the server knows: a head
// made here that the server did not store has no number there.
bool clOfflineReplay::joinedHere(const clReservationDict &base, const clReservationDict &mine)
{
    const int group = mine.value(QStringLiteral("id_parent")).toInt();
    return group != base.value(QStringLiteral("id_parent")).toInt()
        && group < clOfflineReservationSave::firstIdHere;
}

// In conflict, the local rows stay under the server's numbers and an "RK"
// row asks for the second send after everything else, against the base the
// first send started from (for a reservation made here: what was sent, with
// the server's stamp); otherwise they go, and the update pass brings the
// server's version. An answer from the key store with later saves still
// queued only writes the numbers in, so that the next row's send updates
// what the server created. Kept conflicts name the server's numbers either way.
bool clOfflineReplay::storeReservationReply(Change &change, const clDict &reply, bool stale, const QString &readKey)
{
    if (clReplaySender::isRefused(reply))
        return sendPaymentsOntoBase(change.number, false)
            && listRefused(change, m_db.GetReservation(change.number), reply, QStringList(readKey));
    const int serverNumber = reply.value(QStringLiteral("res_nr")).toInt();
    const bool conflict = !stale && serverNumber > 0
        && reply.value(QStringLiteral("konflikt")).toString() == QLatin1String("1");
    // Stored open, a reservation this station cancelled is opened again by
    // this station: nothing to tell it later, as after an online save.
    const bool storedOpen = !stale && serverNumber > 0
        && m_db.QueryValue(QStringLiteral("SELECT status FROM treservation WHERE res_nr=?"), {change.number}).toInt()
            != 5;

    if (change.number < 0 && serverNumber > 0 && !nameCombinedStay(change.number, serverNumber))
        return false;
    clLocalTransaction tx(m_db);
    clReplaySender::settle(tx, readKey);
    if (serverNumber > 0)
        takeHeadNumber(tx, change.number, reply);
    if (stale || conflict) {
        if (change.number < -1)
            renumberReservation(tx, change.number, serverNumber);
        writeBackNumbers(tx, serverNumber, reply);
        if (stale)
            takeSentAsBase(tx, change.rows.first(), serverNumber, reply);
        if (conflict) {
            tx.exec(clRequestKey::queueStatement(),
                    clRequestKey::queueValues(serverNumber, conflictResend, QString()));
            if (clOfflineBase::of(m_db, serverNumber).isEmpty()) {
                clReservationDict sent = m_db.GetReservation(serverNumber);
                sent.insert(QStringLiteral("last_update"), reply.value(QStringLiteral("updatetime")));
                clOfflineBase::keepRecord(tx, serverNumber, sent);
            }
        }
    } else {
        if (serverNumber > 0)
            writeBackNumbers(tx, serverNumber, reply);
        m_db.DeleteReservationLocal(change.number);
        clOfflineBase::drop(tx, change.number);
    }
    if (!dropRows(tx, change.rows, stale ? 1 : change.rows.size()))
        return false;
    clRenumbering::instance()->tellReservation(change.number, serverNumber);
    if (storedOpen)
        clOfflineConflict::forgetOwnCancellation(m_db, serverNumber);
    // Taken, it leaves no earlier refusal of a second send to tell.
    if (serverNumber > 0)
        clOfflineConflict::forgetBedConflictRefused(m_db, serverNumber);
    if (serverNumber > 0)
        change.number = serverNumber;
    return true;
}

// Also the "RK" rows an earlier, stopped replay left: the reservations the
// server put in conflict, renumbered already, each sent once more.
bool clOfflineReplay::sendConflicts()
{
    QSqlQuery rows = m_db.OpenQuery(QStringLiteral(
        "SELECT queue_id, id_element, request_key FROM ltqueue WHERE action=?"
        " ORDER BY CAST(id_element AS TEXT), queue_id"),
        {conflictResend});
    QList<QVariantList> conflicts;
    while (rows.next())
        conflicts.append({rows.value(0), rows.value(1), rows.value(2)});
    rows.finish();
    for (const QVariantList &conflict : qAsConst(conflicts)) {
        m_notStored = false;
        if (!sendConflict(conflict.at(0).toLongLong(), conflict.at(1).toInt(), conflict.at(2).toString())
            && !keptForLater({conflictResend, conflict.at(1).toInt(), {}})) {
            logLine(QStringLiteral("conflict of reservation %1 not taken").arg(conflict.at(1).toInt()));
            return false;
        }
    }
    return true;
}

// Through the same merge as the first send, so that nothing another
// station stored since its base is undone. Without a base (a row an older
// version queued) the server keeps what it stored.
bool clOfflineReplay::sendConflict(qlonglong row, int number, const QString &key)
{
    // A merged send of a stopped replay is read first; the row may have got
    // a new key for it.
    if (!readLostSaves(number))
        return false;
    const QString renewed =
        m_db.QueryValue(QStringLiteral("SELECT request_key FROM ltqueue WHERE queue_id=?"), {row}).toString();
    Change change{conflictResend, number, {{row, renewed.isEmpty() ? key : renewed}}};
    const clReservationDict record = reservationToSend(number);
    const clReservationDict base = clOfflineBase::of(m_db, number);
    if (!record.contains(QStringLiteral("res_nr")) || base.isEmpty())
        return dropLocal(change);
    return sendOntoServerVersion(change, base, record);
}
