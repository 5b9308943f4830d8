#include "clOfflineReplay.h"

#include "clCurrentUser.h"
#include "clDB.h"
#include "clGuestMerge.h"
#include "clKeyIndex.h"
#include "clLocalDB.h"
#include "clLocalTransaction.h"
#include "clOfflineBase.h"
#include "clRemoteDB.h"
#include "clReservationMerge.h"
#include "clRequestKey.h"
#include "moCommon.h"

#include <QSqlQuery>

namespace {

const QString guestSave = QStringLiteral("GU");
const QString reservationSave = QStringLiteral("RU");
const QString conflictResend = QStringLiteral("RK");
// A send of a reservation's change after its first, with a key of its own.
const QString followUp = QStringLiteral("RF");

void logLine(const QString &text)
{
    moCommon::instance()->writeLog(QStringLiteral("ReplayOfflineQueue: ") + text);
}

// The server answered from its key store: the change was taken by an
// earlier send whose reply was lost, and the answer tells what that send
// carried, which may be older than the record now.
bool isReplayed(const clDict &reply)
{
    return reply.value(QStringLiteral("request_replayed")).toString() == QLatin1String("1");
}

// Another station changed the reservation since the stamp sent, and the
// server stored nothing.
bool isHeld(const clDict &reply)
{
    return reply.value(QStringLiteral("crosschange_held")).toString() == QLatin1String("1");
}

// The change stamp of the base, as the save and the cancellation send it to
// ask the server to store nothing over another station's change. A base
// without a stamp still asks: any stamp the server holds is later.
QString stampOf(const clReservationDict &record)
{
    const QString stamp = record.value(QStringLiteral("last_update")).toString();
    return stamp.isEmpty() ? QStringLiteral("0") : stamp;
}

const QString serverPrefix = QStringLiteral("server_");

} // namespace

clOfflineReplay::clOfflineReplay(clDB &db, clRemoteDB &remote)
    : m_db(db)
    , m_remote(remote)
{
}

bool clOfflineReplay::run()
{
    m_userId = clCurrentUser::id();
    if (!fold() || !sendGuests() || !sendOthers() || !sendConflicts()) {
        logLine(QStringLiteral("stopped, the rest of the queue is kept"));
        return false;
    }
    m_db.CleanOccupancy();
    m_db.ExecSQL(QStringLiteral("DELETE FROM ltbase WHERE res_nr NOT IN (SELECT id_element FROM ltqueue)"));
    m_db.ExecSQL(QStringLiteral("DELETE FROM ltgastbase WHERE gast_id NOT IN (SELECT id_element FROM ltqueue)"));
    m_db.ExecSQL(QStringLiteral("DELETE FROM ltsent WHERE request_key NOT IN"
                                " (SELECT request_key FROM ltqueue WHERE request_key IS NOT NULL)"
                                " AND request_key NOT IN"
                                " (SELECT request_key FROM ltconflict WHERE request_key IS NOT NULL)"));
    return true;
}

// A later cancellation or deletion makes earlier saves of the same record
// pointless; repeated rows of one kind and number collapse into one change.
// Rows queued by an earlier version have no key yet: they get one, stored
// before anything is sent, so that every later send carries the same.
bool clOfflineReplay::fold()
{
    QSqlQuery rows = m_db.OpenQuery(QStringLiteral(
        "SELECT queue_id, id_element, action, request_key FROM ltqueue ORDER BY queue_id"));
    QMap<qlonglong, QString> newKeys;
    while (rows.next()) {
        const qlonglong row = rows.value(0).toLongLong();
        const QString number = rows.value(1).toString();
        const QString action = rows.value(2).toString();
        QString key = rows.value(3).toString();
        // Read by the change of their reservation, before it is sent.
        if (action == followUp)
            continue;
        if (key.isEmpty()) {
            key = clRequestKey::create();
            newKeys.insert(row, key);
        }
        Change &change = m_pending[action + number];
        change.code = action.left(2);
        change.number = number.toInt();
        if (action == QLatin1String("RD") || action == QLatin1String("RS")) {
            absorb(change, reservationSave + number);
            absorb(change, conflictResend + number);
        } else if (action == QLatin1String("GD")) {
            absorb(change, guestSave + number);
        } else if (action == reservationSave && isBookedAgain(change.number)) {
            absorb(change, QStringLiteral("RS") + number);
        }
        change.rows.insert(row, key);
    }
    rows.finish();
    if (newKeys.isEmpty())
        return true;
    clLocalTransaction tx(m_db);
    for (auto it = newKeys.cbegin(); it != newKeys.cend(); ++it)
        tx.exec(QStringLiteral("UPDATE ltqueue SET request_key=? WHERE queue_id=?"),
                {it.value(), it.key()});
    return tx.commit();
}

// Cancelled offline and booked again since: the cancellation is part of the
// save, which goes against the version before it. Without that version (a
// queue of an earlier version) both go, in key order.
bool clOfflineReplay::isBookedAgain(int number)
{
    return number > 0 && m_pending.contains(QStringLiteral("RS") + QString::number(number))
        && m_db.QueryValue(QStringLiteral("SELECT status FROM treservation WHERE res_nr=?"), {number}).toInt() != 5
        && !clOfflineBase::of(m_db, number).isEmpty();
}

// The rows of the pending change under key now belong to change.
void clOfflineReplay::absorb(Change &change, const QString &key)
{
    const QMap<qlonglong, QString> rows = m_pending.take(key).rows;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        change.rows.insert(it.key(), it.value());
}

bool clOfflineReplay::sendGuests()
{
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it.key().startsWith(guestSave) && !sendGuest(it.value()))
            return false;
    }
    return true;
}

// Keys are walked as text: by action, then by the number's text.
bool clOfflineReplay::sendOthers()
{
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (!sendChange(it.value())) {
            logLine(it.key() + QStringLiteral(" not taken"));
            return false;
        }
    }
    return true;
}

bool clOfflineReplay::sendChange(Change &change)
{
    const QString &code = change.code;
    if (change.rows.isEmpty() || code == guestSave || code == conflictResend)
        return true;
    if (code == reservationSave || (code == QLatin1String("RS") && change.number < 0))
        return sendReservation(change);
    if (code == QLatin1String("GD"))
        return sendGuestDeletion(change);
    if (code == QLatin1String("RS"))
        return sendCancellation(change);
    if (code == QLatin1String("RD"))
        return sendRemoval(change, QStringLiteral("deletereservation.php"), QStringLiteral("res_nr"));
    if (code == QLatin1String("MS"))
        return sendGroupCancellation(change);
    if (code == QLatin1String("LE"))
        return sendErrorReport(change);
    // Offline reasons left over: nothing to send.
    return done(change);
}

// A guest made offline is created with its oldest row's key and renumbered
// at once; the server links it to a guest another station sent meanwhile
// with the same name, birth date and document number (or without one), and
// names one with another document number as a possible duplicate, which is
// listed with the conflicts. When the server answers from its key store and later saves of
// the guest are queued, those go as an update with the next row's key.
bool clOfflineReplay::sendGuest(Change &change)
{
    while (!change.rows.isEmpty()) {
        clGuestDict record = clOfflineBase::guestWithCategories(m_db, change.number);
        if (!record.contains(QStringLiteral("gast_id")))
            return done(change);
        const clGuestDict base = clOfflineBase::ofGuest(m_db, change.number);
        if (change.number > 0 && !base.isEmpty()) {
            if (!sendGuestOntoServerVersion(change, base, record))
                return false;
            continue;
        }
        if (change.number < 0) {
            record.insert(QStringLiteral("gast_id"), 0);
            record.insert(QStringLiteral("link_same_guest"), 1);
        }
        const clDict reply = send(QStringLiteral("updategast.php"), m_db.withEncipheredFields(record),
                                  change.rows.first());
        if (clDB::guestUnknown(reply))
            return listDeletedThere(change, clGuestDict(), record, reply);
        const int serverNumber = reply.value(QStringLiteral("gast_id")).toInt();
        if (!clDB::ReplyOk(reply) || serverNumber <= 0) {
            logLine(QStringLiteral("guest %1 not taken").arg(change.number));
            return false;
        }
        clLocalTransaction tx(m_db);
        if (change.number < 0)
            renumberGuest(tx, change.number, serverNumber);
        const QPair<qlonglong, QString> twinRow = reply.value(QStringLiteral("guest_linked")).toString()
                == QLatin1String("1")
            ? queueTwinDetails(tx, serverNumber)
            : QPair<qlonglong, QString>();
        const int duplicate = reply.value(QStringLiteral("possible_duplicate")).toInt();
        if (duplicate > 0) {
            clOfflineConflict conflict;
            conflict.kind = clOfflineConflict::Duplicate;
            conflict.number = serverNumber;
            conflict.other = duplicate;
            conflict.keep(tx);
        }
        const int rows = isReplayed(reply) ? 1 : change.rows.size();
        if (!dropRows(tx, change.rows, rows))
            return false;
        if (twinRow.first > 0)
            change.rows.insert(twinRow.first, twinRow.second);
        change.number = serverNumber;
    }
    return true;
}

// The server took the guest for one another station sent meanwhile and kept
// that guest's details. This station's details go onto it field by field, as
// a change against a guest without any: a field the other left empty takes
// this station's value, one both filled differently is listed. The save is
// queued with a key of its own (the linking send's key is used up).
QPair<qlonglong, QString> clOfflineReplay::queueTwinDetails(clLocalTransaction &tx, int serverNumber)
{
    const QString key = clRequestKey::create();
    tx.exec(clRequestKey::queueStatement(), clRequestKey::queueValues(serverNumber, guestSave, key));
    const qlonglong row = tx.lastInsertId();
    clOfflineBase::dropGuest(tx, serverNumber);
    clOfflineBase::keepGuestRecord(
        tx, serverNumber, clGuestMerge::emptied(clOfflineBase::guestWithCategories(m_db, serverNumber)));
    return {row, key};
}

// As a reservation's change: it goes with the base's stamp, and when another
// station changed the guest since, what this station changed is put onto
// the server's guest field by field; a field both changed keeps the
// server's value and is kept aside for the user, written before the merged
// change is sent.
bool clOfflineReplay::sendGuestOntoServerVersion(Change &change, const clGuestDict &base,
                                                 const clGuestDict &mine)
{
    clGuestDict record = mine;
    QString stamp = base.value(QStringLiteral("last_change")).toString();
    for (int attempt = 0; attempt < 5; ++attempt) {
        clDict params = m_db.withEncipheredFields(record);
        params.insert(QStringLiteral("last_change"), stamp.isEmpty() ? QStringLiteral("0") : stamp);
        params.insert(QStringLiteral("crosschange_hold"), 1);
        const clDict reply = send(QStringLiteral("updategast.php"), params, change.rows.first());
        if (clDB::guestUnknown(reply))
            return listDeletedThere(change, base, mine, reply);
        if (!clDB::ReplyOk(reply) || reply.value(QStringLiteral("gast_id")).toInt() <= 0)
            return false;
        if (!isHeld(reply)) {
            const int rows = isReplayed(reply) ? 1 : change.rows.size();
            clLocalTransaction tx(m_db);
            if (!isReplayed(reply) && reply.value(QStringLiteral("crosschange")).toString() == QLatin1String("1"))
                conflictOf(clOfflineConflict::GuestOverwritten, change.number, m_db.withEncipheredFields(base),
                           m_db.withEncipheredFields(record), reply, serverPrefix)
                    .keep(tx);
            if (rows == change.rows.size())
                clOfflineBase::dropGuest(tx, change.number);
            return dropRows(tx, change.rows, rows);
        }
        const clGuestDict theirs = clOfflineBase::deciphered(m_db, clOfflineConflict::serverVersion(reply, serverPrefix));
        const clGuestMerge merge(base, theirs, mine);
        if (!merge.conflicts().isEmpty()) {
            logLine(QStringLiteral("guest %1: %2 changed at both stations")
                        .arg(change.number)
                        .arg(merge.conflicts().join(QStringLiteral(", "))));
            clOfflineConflict conflict =
                conflictOf(clOfflineConflict::GuestChange, change.number, m_db.withEncipheredFields(base),
                           m_db.withEncipheredFields(mine), reply, serverPrefix);
            clLocalTransaction tx(m_db);
            conflict.keep(tx);
            if (!tx.commit())
                return false;
        }
        if (!merge.changedHere()) {
            clLocalTransaction tx(m_db);
            clOfflineBase::dropGuest(tx, change.number);
            return dropRows(tx, change.rows, change.rows.size());
        }
        record = merge.merged();
        stamp = theirs.value(QStringLiteral("last_change")).toString();
    }
    return false;
}

// Another station deleted the guest meanwhile, and the server stored
// nothing. What this station saved is listed for the user, who may store it
// as a new guest; the replica keeps no copy of the deleted guest.
bool clOfflineReplay::listDeletedThere(Change &change, const clGuestDict &base, const clGuestDict &mine,
                                       const clDict &reply)
{
    logLine(QStringLiteral("guest %1 deleted at another station: its offline save is listed").arg(change.number));
    clOfflineConflict conflict = conflictOf(clOfflineConflict::GuestDeletedThere, change.number,
                                            m_db.withEncipheredFields(base), m_db.withEncipheredFields(mine), reply,
                                            serverPrefix);
    conflict.theirStation = clDB::stationBaseName(reply.value(QStringLiteral("deleted_by")).toString());
    conflict.theirTime = reply.value(QStringLiteral("deleted_at")).toString();
    clLocalTransaction tx(m_db);
    conflict.keep(tx);
    dropGuestRows(tx, change.number);
    clOfflineBase::dropGuest(tx, change.number);
    return dropRows(tx, change.rows, change.rows.size());
}

// The server has no guest the reservation names (another station deleted
// it meanwhile, after no stored reservation named it) and stored nothing.
// The reservation as saved here is listed for the user, who books it again
// with another guest; the replica gives up its version and the rest of the
// queue goes on.
bool clOfflineReplay::listGuestMissing(Change &change, const clReservationDict &mine, const clDict &reply)
{
    clLocalTransaction tx(m_db);
    guestMissingNotice(change.number, mine, reply).keep(tx);
    return dropLocal(tx, change);
}

clOfflineConflict clOfflineReplay::guestMissingNotice(int number, const clReservationDict &mine, const clDict &reply)
{
    logLine(QStringLiteral("reservation %1 refused: %2").arg(number).arg(reply.value(QStringLiteral("error")).toString()));
    clOfflineConflict notice;
    notice.kind = clOfflineConflict::GuestMissing;
    notice.number = number;
    notice.other = reply.value(QStringLiteral("unknown_guest")).toInt();
    notice.mine = mine;
    notice.myStation = clDB::stationBaseName(m_db.GetValue(QStringLiteral("station_name")));
    notice.myTime = clOfflineBase::changedAt(m_db, number);
    return notice;
}

// A reservation the server holds keeps the rest of this station's change:
// a guest the server no longer has is listed and left out, the person (or
// the head) naming the guest the base gave it, one guest at a time.
clDict clOfflineReplay::sendNamingKnownGuests(const Change &change, clReservationDict &record,
                                              const clReservationDict &base, const clReservationDict &mine,
                                              const QString &key)
{
    for (;;) {
        const clDict reply = send(QStringLiteral("updatereservation.php"), record, key);
        if (!clDB::namesUnknownGuest(reply))
            return reply;
        const clReservationDict without =
            withoutGuest(record, base, reply.value(QStringLiteral("unknown_guest")).toInt());
        clLocalTransaction tx(m_db);
        guestMissingNotice(change.number, mine, reply).keep(tx);
        if (without == record || !tx.commit())
            return clDict();
        record = without;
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
    clReservationDict record = m_db.GetReservation(number);
    if (!record.contains(QStringLiteral("res_nr")))
        return record;
    if (number < -1)
        record.insert(QStringLiteral("res_nr"), 0);
    record.insert(QStringLiteral("allowKonflikt"), 1);
    record.insert(QStringLiteral("id_db_benutzer"), m_userId);
    return record;
}

// A reservation made offline is created with its oldest row's key; a
// reservation the server knows is updated. A reservation the replica no
// longer holds (its changes were taken by an earlier replay) needs nothing.
bool clOfflineReplay::sendReservation(Change &change)
{
    if (!readLostFollowUps(change.number))
        return false;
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
        clReservationDict sent = record;
        const clDict reply = change.number > 0
            ? sendNamingKnownGuests(change, sent, base, record, change.rows.first())
            : send(QStringLiteral("updatereservation.php"), record, change.rows.first());
        if (clDB::namesUnknownGuest(reply))
            return listGuestMissing(change, record, reply);
        if (!clDB::ReplyOk(reply) || !storeReservationReply(change, reply))
            return false;
    }
    return true;
}

// The change goes with the base's stamp, and the server stores it only when
// nobody changed the reservation since. Otherwise its answer carries the
// server's version, and what this station changed against the base is put
// onto that; a field both changed keeps the server's value and the change is
// kept aside for the user, as is all of it when a cancellation meets a
// change. The conflict is written before the merged change is sent, so a
// replay stopped in between finds it kept; the merged change goes with the
// same key, which the held answer did not use.
bool clOfflineReplay::sendOntoServerVersion(Change &change, const clReservationDict &base,
                                            const clReservationDict &mine)
{
    // The second send of a reservation the server put in conflict: what it
    // met was listed with the first.
    const bool resend = change.code == conflictResend;
    clReservationDict record = mine;
    QString stamp = stampOf(base);
    for (int attempt = 0; attempt < 5; ++attempt) {
        record.insert(QStringLiteral("last_update"), stamp);
        record.insert(QStringLiteral("check_crosschange"), 1);
        record.insert(QStringLiteral("crosschange_hold"), 1);
        const QString key = attempt == 0 ? change.rows.first() : followUpKey(change.number);
        const clDict reply = sendNamingKnownGuests(change, record, base, mine, key);
        if (!clDB::ReplyOk(reply))
            return false;
        if (isHeld(reply) && attempt > 0 && !followUpRead(key))
            return false;
        if (!isHeld(reply)) {
            if (resend)
                return dropLocal(change, attempt > 0 ? key : QString());
            if (reply.value(QStringLiteral("crosschange")).toString() == QLatin1String("1")
                && !isReplayed(reply)) {
                clOfflineConflict conflict =
                    conflictOf(clOfflineConflict::Overwritten, change.number, base, mine, reply, serverPrefix);
                if (!keepAside(change, conflict, false))
                    return false;
            }
            return storeReservationReply(change, reply, attempt > 0 ? key : QString());
        }
        const clReservationDict theirs = clOfflineConflict::serverVersion(reply, serverPrefix);
        const clReservationMerge merge(base, theirs, mine);
        const bool cancelledThere = clReservationMerge::cancelledElsewhere(base, theirs, mine);
        clOfflineConflict conflict =
            conflictOf(cancelledThere ? clOfflineConflict::CancelledThere : clOfflineConflict::Change, change.number,
                       base, mine, reply, serverPrefix);
        if (merge.cancellationMet()) {
            logLine(QStringLiteral("reservation %1 kept aside: changed at another station")
                        .arg(change.number));
            // Its payments go all the same.
            return (resend || keepAside(change, conflict, false)) && sendMyPayments(change, theirs, base, mine)
                && dropLocal(change);
        }
        if (!merge.changedHere())
            return done(change);
        if (!merge.conflicts().isEmpty() && !resend) {
            logLine(QStringLiteral("reservation %1: %2 changed at both stations")
                        .arg(change.number)
                        .arg(merge.conflicts().join(QStringLiteral(", "))));
            if (!keepAside(change, conflict, false))
                return false;
        }
        record = merge.merged();
        record.insert(QStringLiteral("allowKonflikt"), 1);
        record.insert(QStringLiteral("id_db_benutzer"), m_userId);
        stamp = stampOf(theirs);
    }
    return false;
}

// The payments this station took since base, put onto the server's version
// (onto) with the hold, each once: a payment is a fact, whatever becomes of
// the change it came with. The replica and the kept conflicts name them by
// the server's numbers afterwards. stamp, when given, becomes the stamp of
// the server's record after the send, when it stored them onto the version
// sent.
bool clOfflineReplay::sendMyPayments(Change &change, clReservationDict onto, const clReservationDict &base,
                                     const clReservationDict &mine, QString *stamp)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        clReservationDict record = clReservationMerge(base, onto, mine).theirsWithMyPayments();
        if (record.isEmpty())
            return true;
        record.insert(QStringLiteral("last_update"), stampOf(onto));
        record.insert(QStringLiteral("check_crosschange"), 1);
        record.insert(QStringLiteral("crosschange_hold"), 1);
        record.insert(QStringLiteral("allowKonflikt"), 1);
        record.insert(QStringLiteral("id_db_benutzer"), m_userId);
        const QString key = followUpKey(change.number);
        const clDict reply = send(QStringLiteral("updatereservation.php"), record, key);
        if (!clDB::ReplyOk(reply))
            return false;
        if (isHeld(reply)) {
            if (!followUpRead(key))
                return false;
            onto = clOfflineConflict::serverVersion(reply, serverPrefix);
            continue;
        }
        if (stamp && attempt == 0)
            *stamp = reply.value(QStringLiteral("updatetime")).toString();
        clLocalTransaction tx(m_db);
        writeBackNumbers(tx, change.number, reply);
        dropFollowUp(tx, key);
        return tx.commit();
    }
    return false;
}

clOfflineConflict clOfflineReplay::conflictOf(int kind, int number, const clDict &base, const clDict &mine,
                                              const clDict &reply, const QString &prefix)
{
    clOfflineConflict conflict;
    conflict.kind = clOfflineConflict::Kind(kind);
    conflict.number = number;
    conflict.base = base;
    conflict.mine = mine;
    conflict.theirs = clOfflineConflict::serverVersion(reply, prefix);
    const bool guest = clOfflineConflict::isGuestKind(kind);
    // Kept as the replica keeps a guest: card fields enciphered, whatever the server sent.
    if (guest)
        conflict.theirs = m_db.withEncipheredFields(conflict.theirs);
    conflict.theirStation = clDB::stationBaseName(reply.value(prefix + QStringLiteral("station")).toString());
    conflict.theirTime =
        conflict.theirs.value(guest ? QStringLiteral("last_change") : QStringLiteral("last_update")).toString();
    conflict.myStation = clDB::stationBaseName(m_db.GetValue(QStringLiteral("station_name")));
    conflict.myTime = guest ? clOfflineBase::guestChangedAt(m_db, number) : clOfflineBase::changedAt(m_db, number);
    return conflict;
}

// Keeps the conflict for the user. With dropChange nothing more of the
// change is sent (dropLocal).
bool clOfflineReplay::keepAside(Change &change, clOfflineConflict &conflict, bool dropChange)
{
    clLocalTransaction tx(m_db);
    conflict.keep(tx);
    if (!dropChange)
        return tx.commit();
    return dropLocal(tx, change);
}

// The replica gives up its version (the update pass brings the server's)
// and the change leaves the queue.
bool clOfflineReplay::dropLocal(Change &change, const QString &readKey)
{
    clLocalTransaction tx(m_db);
    dropFollowUp(tx, readKey);
    return dropLocal(tx, change);
}

bool clOfflineReplay::dropLocal(clLocalTransaction &tx, Change &change)
{
    m_db.DeleteReservationLocal(change.number);
    clOfflineBase::drop(tx, change.number);
    return dropRows(tx, change.rows, change.rows.size());
}

// A cancellation of a reservation the server knows goes with the stamp of
// its base: when another station changed the reservation meanwhile, it is
// kept aside for the user instead of undoing that change; when it was
// cancelled there too, nothing is left to do. A server that ignores the
// hold cancels and reports the change it undid, which is listed.
bool clOfflineReplay::sendCancellation(Change &change)
{
    // Payments taken before the cancellation go first, each send with a key
    // of its own (the cancellation has its own too).
    if (!readLostFollowUps(change.number))
        return false;
    clReservationDict base = clOfflineBase::of(m_db, change.number);
    QString stamp = stampOf(base);
    if (!base.isEmpty() && change.rows.size() > 1
        && (!readLostSaves(change, base, stamp)
            || !sendMyPayments(change, base, base, m_db.GetReservation(change.number), &stamp)))
        return false;
    const clDict reply = sendCancellationOf(change, QStringLiteral("stornoreservation.php"), change.number, stamp);
    if (!clDB::ReplyOk(reply))
        return false;
    const bool held = isHeld(reply)
        && clOfflineConflict::serverVersion(reply, serverPrefix).value(QStringLiteral("status")).toInt() != 5;
    const bool overwritten = !isHeld(reply) && !isReplayed(reply)
        && reply.value(QStringLiteral("crosschange")).toString() == QLatin1String("1");
    if (held || overwritten) {
        logLine(QStringLiteral("cancellation of %1 met a change at another station").arg(change.number));
        clOfflineConflict conflict =
            conflictOf(held ? clOfflineConflict::Cancellation : clOfflineConflict::Overwritten, change.number,
                       base, m_db.GetReservation(change.number), reply, serverPrefix);
        return keepAside(change, conflict, true);
    }
    clOfflineConflict::rememberOwnCancellation(m_db, change.number);
    clLocalTransaction tx(m_db);
    clOfflineBase::drop(tx, change.number);
    return dropRows(tx, change.rows, change.rows.size());
}

// In conflict, the local rows stay under the server's numbers and an "RK"
// row asks for the second send after everything else, against the base the
// first send started from (for a reservation made here: what was sent, with
// the server's stamp); otherwise they go, and the update pass brings the
// server's version. An answer from the key store with later saves still
// queued only writes the numbers in, so that the next row's send updates
// what the server created. Kept conflicts name the server's numbers either way.
bool clOfflineReplay::storeReservationReply(Change &change, const clDict &reply, const QString &readKey)
{
    if (reply.contains(QStringLiteral("error")))
        logLine(QStringLiteral("reservation %1 refused: %2")
                    .arg(change.number)
                    .arg(reply.value(QStringLiteral("error")).toString()));
    const int serverNumber = reply.value(QStringLiteral("res_nr")).toInt();
    const bool stale = isReplayed(reply) && change.rows.size() > 1 && serverNumber > 0;
    const bool conflict = !stale && serverNumber > 0
        && reply.value(QStringLiteral("konflikt")).toString() == QLatin1String("1");

    clLocalTransaction tx(m_db);
    dropFollowUp(tx, readKey);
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
    if (serverNumber > 0)
        change.number = serverNumber;
    return true;
}

// The lost answer's send is this station's own version on the server: the
// later saves go against it, with the stamp the server gave it, so that the
// server's record is never taken for another station's change.
clReservationDict clOfflineReplay::takeSentAsBase(clLocalTransaction &tx, const QString &key, int serverNumber,
                                                  const clDict &reply)
{
    clReservationDict sent = clOfflineBase::sent(m_db, key);
    if (sent.isEmpty())
        return sent;
    for (const QString &entry : {QStringLiteral("person_id"), QStringLiteral("zahlung_id")})
        sent = clOfflineBase::renumbered(sent, entry, renumberedEntries(reply, entry));
    sent.insert(QStringLiteral("res_nr"), serverNumber);
    sent.insert(QStringLiteral("last_update"), reply.value(QStringLiteral("updatetime")));
    sent.remove(QStringLiteral("crosschange_hold"));
    sent.remove(clRequestKey::field());
    clOfflineBase::replace(tx, serverNumber, sent);
    return sent;
}

// Saves of the reservation queued before its cancellation that an earlier
// replay or the online save sent without reading the answer go again as
// they were sent, under their own keys: what the server took is this
// station's own version, the base of the payments and the cancellation
// that follow, and its new payments are named by the server's numbers.
bool clOfflineReplay::readLostSaves(Change &change, clReservationDict &base, QString &stamp)
{
    const QList<QString> keys = change.rows.values().mid(0, change.rows.size() - 1);
    for (const QString &key : keys) {
        const clReservationDict sent = clOfflineBase::sent(m_db, key);
        if (sent.isEmpty())
            continue;
        const clDict reply = send(QStringLiteral("updatereservation.php"), sent, key);
        if (!clDB::ReplyOk(reply))
            return false;
        if (isHeld(reply) || reply.value(QStringLiteral("res_nr")).toInt() != change.number)
            continue;
        clLocalTransaction tx(m_db);
        writeBackNumbers(tx, change.number, reply);
        base = takeSentAsBase(tx, key, change.number, reply);
        if (!tx.commit())
            return false;
        stamp = stampOf(base);
    }
    return true;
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

clDict clOfflineReplay::sendCancellationOf(const Change &change, const QString &endpoint, int number,
                                           const QString &stamp)
{
    clDict params = {{QStringLiteral("res_nr"), number},
                     {QStringLiteral("comment"), cancellationComment(change)}};
    if (number == change.number && !clOfflineBase::of(m_db, change.number).isEmpty()) {
        params.insert(QStringLiteral("last_update"), stamp);
        params.insert(QStringLiteral("crosschange_hold"), 1);
    }
    return send(endpoint, params, change.rows.last());
}

// The server does not know a reservation made offline: it is sent whole in
// its cancelled state first. The group is cancelled through a member the
// server knows, naming every member this station knew with the stamp of its
// base: a member another station changed meanwhile, put in the group or took
// out of it is left as it is and its cancellation kept aside for the user,
// as a single one's would be. Saves of
// the members still queued here are part of the cancellation. All sends
// carry the change's key, so a second replay repeats none.
bool clOfflineReplay::sendGroupCancellation(Change &change)
{
    if (change.number < 0) {
        const clReservationDict record = reservationToSend(change.number);
        if (record.contains(QStringLiteral("res_nr"))
            && !clDB::ReplyOk(send(QStringLiteral("updatereservation.php"), record, change.rows.first())))
            return false;
    }
    QList<int> members = knownMembers(change.number);
    if (change.number > 0 && !members.contains(change.number))
        members.prepend(change.number);
    if (!sendOwnCancellations(members))
        return false;
    clDict reply;
    if (!members.isEmpty()) {
        clDict params = {{QStringLiteral("res_nr"), members.contains(change.number) ? change.number : members.first()},
                         {QStringLiteral("comment"), cancellationComment(change)},
                         {QStringLiteral("crosschange_hold"), 1}};
        for (int k = 0; k < members.size(); ++k) {
            const clReservationDict base = clOfflineBase::of(m_db, members.at(k));
            QString stamp = base.isEmpty() ? QString() : stampOf(base);
            if (!base.isEmpty() && !sendMemberPayments(members.at(k), base, &stamp))
                return false;
            params.insert(QStringLiteral("member%1").arg(k), members.at(k));
            params.insert(QStringLiteral("member_update%1").arg(k), stamp);
        }
        reply = send(QStringLiteral("stornogroupreservation.php"), params, change.rows.first());
        if (!clDB::ReplyOk(reply))
            return false;
    }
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
    for (int k = 0; !isReplayed(reply) && reply.contains(QStringLiteral("overwritten%1").arg(k)); ++k) {
        const int member = reply.value(QStringLiteral("overwritten%1").arg(k)).toInt();
        logLine(QStringLiteral("cancellation of %1 overwrote a change at another station").arg(member));
        conflicts << conflictOf(clOfflineConflict::Overwritten, member, clOfflineBase::of(m_db, member),
                                m_db.GetReservation(member), reply, QStringLiteral("overwritten%1_").arg(k));
    }
    clLocalTransaction tx(m_db);
    for (clOfflineConflict &conflict : conflicts) {
        conflict.keep(tx);
        m_db.DeleteReservationLocal(conflict.number);
    }
    for (int member : members) {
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
    if (change.number < 0)
        m_db.DeleteReservationLocal(change.number);
    return dropRows(tx, change.rows, change.rows.size());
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
// key of the member's save that took them; stamp as sendMyPayments'.
bool clOfflineReplay::sendMemberPayments(int member, const clReservationDict &base, QString *stamp)
{
    const auto queued = m_pending.constFind(reservationSave + QString::number(member));
    if (queued == m_pending.cend() || queued->rows.isEmpty())
        return true;
    Change saves = *queued;
    return sendMyPayments(saves, base, base, m_db.GetReservation(member), stamp);
}

// The members of the reservation's group (or the reservation alone) that
// the server knows.
bool clOfflineReplay::ownCancellationListed(int member)
{
    return m_db
               .QueryValue(QStringLiteral("SELECT COUNT(*) FROM ltconflict WHERE element=? AND kind=?"),
                           {member, int(clOfflineConflict::Cancellation)})
               .toInt()
        > 0;
}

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

bool clOfflineReplay::sendRemoval(Change &change, const QString &endpoint, const QString &field)
{
    return clDB::ReplyOk(send(endpoint, {{field, change.number}}, change.rows.first()))
        && done(change);
}

// A guest deleted here goes with the stamp of the version the deletion
// started from. When another station changed the guest since, the server
// deletes nothing: the guest comes back into the replica as the server holds
// it, and the deletion is kept aside for the user. A deletion queued by an
// earlier version kept no base, and one of a guest read without a change
// stamp cannot tell a later change: they go as they always did.
bool clOfflineReplay::sendGuestDeletion(Change &change)
{
    const clGuestDict base = clOfflineBase::ofGuest(m_db, change.number);
    clDict params = {{QStringLiteral("gast_id"), change.number}};
    const QString stamp = base.value(QStringLiteral("last_change")).toString();
    if (!stamp.isEmpty() && stamp != QLatin1String("0")) {
        params.insert(QStringLiteral("last_change"), stamp);
        params.insert(QStringLiteral("crosschange_hold"), 1);
    }
    const clDict reply = send(QStringLiteral("deletegast.php"), params, change.rows.first());
    if (!clDB::ReplyOk(reply))
        return false;
    clLocalTransaction tx(m_db);
    clGuestDict saved;
    const QMap<qlonglong, QString> saves = savesBeforeDeletion(tx, change, saved);
    const bool held = isHeld(reply);
    const bool kept = held || clDB::refusedForReason(reply);
    if (held) {
        logLine(QStringLiteral("deletion of guest %1 met a change at another station").arg(change.number));
        // What this station deleted: the guest as it last saved it.
        const clGuestDict read = m_db.withEncipheredFields(base);
        conflictOf(clOfflineConflict::GuestDeletion, change.number, read, saves.isEmpty() ? read : saved, reply,
                   serverPrefix)
            .keep(tx);
        restoreGuest(tx, clOfflineConflict::serverVersion(reply, serverPrefix));
    } else if (kept) {
        keepNamedGuest(tx, change.number, reply);
    }
    if (!kept || saves.isEmpty()) {
        clOfflineBase::dropGuest(tx, change.number);
        return dropRows(tx, change.rows, change.rows.size());
    }
    // The server kept the guest: what this station saved of it offline
    // before deleting it is typed input and still goes, as any offline save
    // of a guest, against the version it started from (the deletion went
    // with the same stamp and stored nothing, so only another station's
    // change is met there). The guest is back in the replica as saved; the
    // deletion's rows go, the saves' rows stay with the base.
    logLine(QStringLiteral("guest %1 kept: its offline save goes").arg(change.number));
    restoreGuest(tx, saved);
    QMap<qlonglong, QString> deletion = change.rows;
    for (auto it = saves.cbegin(); it != saves.cend(); ++it)
        deletion.remove(it.key());
    if (!dropRows(tx, deletion, deletion.size()))
        return false;
    change.code = guestSave;
    change.rows = saves;
    return sendGuest(change);
}

// The rows of the offline saves of the guest that its deletion folded in,
// with the guest as this station last saved it; none when the deletion kept
// no saved version (none was saved, or a queue of an earlier version).
QMap<qlonglong, QString> clOfflineReplay::savesBeforeDeletion(clLocalTransaction &tx, const Change &change,
                                                              clGuestDict &saved)
{
    QMap<qlonglong, QString> saves;
    for (auto it = change.rows.cbegin(); it != change.rows.cend(); ++it) {
        const QString action =
            tx.value(QStringLiteral("SELECT action FROM ltqueue WHERE queue_id=?"), {it.key()}).toString();
        if (action == guestSave)
            saves.insert(it.key(), it.value());
        else if (saved.isEmpty())
            saved = clOfflineBase::savedBeforeDeletion(m_db, it.value());
    }
    if (saved.value(QStringLiteral("gast_id")).toInt() != change.number)
        return {};
    return saves;
}

// The guest as the server's held answer carries it: its columns, detail
// fields as stored (enciphered where the hostel enciphers them) and categories.
void clOfflineReplay::restoreGuest(clLocalTransaction &tx, const clGuestDict &server)
{
    const QVariant number = server.value(QStringLiteral("gast_id"));
    static const QStringList columns = {QStringLiteral("gast_id"),      QStringLiteral("id_hostel"),
                                        QStringLiteral("name"),         QStringLiteral("vorname"),
                                        QStringLiteral("geburtsdatum"), QStringLiteral("id_land"),
                                        QStringLiteral("id_passland"),  QStringLiteral("pass_nummer"),
                                        QStringLiteral("bemerkungen"),  QStringLiteral("last_change")};
    QVariantList values;
    for (const QString &column : columns)
        values << server.value(column);
    tx.exec(QStringLiteral("INSERT OR REPLACE INTO tgast (") + columns.join(QStringLiteral(", "))
                + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
    tx.exec(QStringLiteral("DELETE FROM tgastdetail WHERE id_gast=?"), {number});
    tx.exec(QStringLiteral("DELETE FROM tgast_x_kat WHERE id_gast=?"), {number});
    QMap<int, QStringList> details;
    for (auto it = server.cbegin(); it != server.cend(); ++it) {
        if (!it.key().startsWith(QLatin1String("detail")))
            continue;
        const QStringList place = it.key().mid(6).split(QLatin1Char('-'));
        const int field = place.value(1).toInt();
        if (field < 1 || field > 6)
            continue;
        QStringList &fields = details[place.value(0).toInt()];
        while (fields.size() < 6)
            fields << QString();
        fields[field - 1] = it.value().toString();
    }
    for (auto it = details.cbegin(); it != details.cend(); ++it) {
        QVariantList row = {number, it.key()};
        for (const QString &field : it.value())
            row << field;
        tx.exec(QStringLiteral("INSERT INTO tgastdetail (id_gast, id_detailtyp, feld1, feld2, feld3, feld4, feld5,"
                               " feld6) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                row);
    }
    for (clKeyIndex k; server.contains(QStringLiteral("gastkat") + k.text()); k++)
        tx.exec(QStringLiteral("INSERT INTO tgast_x_kat (id_gast, id_kategorie) VALUES (?, ?)"),
                {number, server.value(QStringLiteral("gastkat") + k.text())});
}

// The server keeps a guest that one of its reservations names (another
// station booked the guest meanwhile, say). The guest comes back into the
// replica as the server holds it, and the conflict list tells the user
// which reservation kept it.
void clOfflineReplay::keepNamedGuest(clLocalTransaction &tx, int number, const clDict &reply)
{
    logLine(QStringLiteral("guest %1 kept: %2").arg(number).arg(reply.value(QStringLiteral("error")).toString()));
    // The update feed's form, split as the update pass splits it: a semicolon
    // in a guest's remark is no end of a statement.
    for (const QString &statement : clLocalDB::splitScript(reply.value(QStringLiteral("sql")).toString())) {
        if (!statement.trimmed().isEmpty())
            tx.exec(statement);
    }
    clOfflineConflict notice;
    notice.kind = clOfflineConflict::GuestKept;
    notice.number = number;
    notice.other = reply.value(QStringLiteral("named_by")).toString().section(QLatin1Char(','), 0, 0).toInt();
    notice.keep(tx);
}

// The stored report goes only when the server took it, so that a report is
// never lost between its deletion and a failed send.
bool clOfflineReplay::sendErrorReport(Change &change)
{
    const clDict row = m_db.QueryRecord(QStringLiteral("SELECT * FROM terror WHERE error_id=?"),
                                        {change.number});
    if (row.isEmpty())
        return done(change);
    const clDict reply =
        send(QStringLiteral("logerror.php"),
             {{QStringLiteral("id_hostel"), row.value(QStringLiteral("id_hostel"))},
              {QStringLiteral("key"), row.value(QStringLiteral("key"))},
              {QStringLiteral("code"), row.value(QStringLiteral("code"))},
              {QStringLiteral("meldung"), row.value(QStringLiteral("meldung"))}},
             change.rows.first());
    if (!clDB::ReplyOk(reply))
        return false;
    clLocalTransaction tx(m_db);
    tx.exec(QStringLiteral("DELETE FROM terror WHERE error_id=?"), {change.number});
    return dropRows(tx, change.rows, change.rows.size());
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
        if (!sendConflict(conflict.at(0).toLongLong(), conflict.at(1).toInt(),
                          conflict.at(2).toString())) {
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
    Change change{conflictResend, number, {{row, key}}};
    const clReservationDict record = reservationToSend(number);
    const clReservationDict base = clOfflineBase::of(m_db, number);
    if (!record.contains(QStringLiteral("res_nr")) || base.isEmpty())
        return dropLocal(change);
    return sendOntoServerVersion(change, base, record);
}

// Deletes the change's first count rows in the caller's transaction and
// commits it; the change is done with them only when that held.
bool clOfflineReplay::dropRows(clLocalTransaction &tx, QMap<qlonglong, QString> &rows, int count)
{
    const QList<qlonglong> ids = rows.keys().mid(0, count);
    for (const qlonglong id : ids)
        tx.exec(QStringLiteral("DELETE FROM ltqueue WHERE queue_id=?"), {id});
    if (!tx.commit()) {
        logLine(QStringLiteral("queue rows not deleted"));
        return false;
    }
    for (const qlonglong id : ids)
        rows.remove(id);
    return true;
}

bool clOfflineReplay::done(Change &change)
{
    clLocalTransaction tx(m_db);
    return dropRows(tx, change.rows, change.rows.size());
}

// The guest's rows in the replica: the record, its details and categories.
void clOfflineReplay::dropGuestRows(clLocalTransaction &tx, int number)
{
    tx.exec(QStringLiteral("DELETE FROM tgastdetail WHERE id_gast=?"), {number});
    tx.exec(QStringLiteral("DELETE FROM tgast_x_kat WHERE id_gast=?"), {number});
    tx.exec(QStringLiteral("DELETE FROM tgast WHERE gast_id=?"), {number});
}

// The server's guest may already be in the replica (an update pass between
// the send and now); the local copy of what was sent replaces it.
void clOfflineReplay::renumberGuest(clLocalTransaction &tx, int temporary, int serverNumber)
{
    dropGuestRows(tx, serverNumber);
    const QVariantList numbers = {serverNumber, temporary};
    tx.exec(QStringLiteral("UPDATE tgast SET gast_id=? WHERE gast_id=?"), numbers);
    tx.exec(QStringLiteral("UPDATE tgastdetail SET id_gast=? WHERE id_gast=?"), numbers);
    tx.exec(QStringLiteral("UPDATE tgast_x_kat SET id_gast=? WHERE id_gast=?"), numbers);
    tx.exec(QStringLiteral("UPDATE treservation SET id_gast=? WHERE id_gast=?"), numbers);
    tx.exec(QStringLiteral("UPDATE tperson SET id_gast=? WHERE id_gast=?"), numbers);
    tx.exec(QStringLiteral("UPDATE ltqueue SET id_element=? WHERE id_element=?"
                           " AND action IN ('GU', 'GD')"),
            numbers);
}

void clOfflineReplay::renumberReservation(clLocalTransaction &tx, int temporary, int serverNumber)
{
    m_db.DeleteReservationLocal(serverNumber);
    const QVariantList numbers = {serverNumber, temporary};
    tx.exec(QStringLiteral("UPDATE treservation SET res_nr=? WHERE res_nr=?"), numbers);
    tx.exec(QStringLiteral("UPDATE ltqueue SET id_element=? WHERE id_element=?"
                           " AND action IN ('RU', 'RS', 'MS', 'RD')"),
            numbers);
}

// The server names its number for every person and payment entry it got,
// beside the number sent for it; the local rows take the server's, so that
// the next send of the reservation names persons and payments the server has
// instead of creating them again. The pairs, not the entry indexes, count: an
// answer from the key store tells what an earlier send carried. A row the
// replica already holds under the server's number is an older copy.
void clOfflineReplay::writeBackNumbers(clLocalTransaction &tx, int number, const clDict &reply)
{
    for (const QString &key : {QStringLiteral("person_id"), QStringLiteral("zahlung_id")})
        clOfflineConflict::renumber(m_db, tx, number, key, renumberedEntries(reply, key));
    for (const auto &numbers : renumberedEntries(reply, QStringLiteral("person_id"))) {
        tx.exec(QStringLiteral("DELETE FROM tbelegung WHERE id_person=?"), {numbers.first});
        tx.exec(QStringLiteral("DELETE FROM tperson WHERE person_id=?"), {numbers.first});
        tx.exec(QStringLiteral("UPDATE tperson SET person_id=? WHERE person_id=?"),
                {numbers.first, numbers.second});
        tx.exec(QStringLiteral("UPDATE tbelegung SET id_person=? WHERE id_person=?"),
                {numbers.first, numbers.second});
    }
    for (const auto &numbers : renumberedEntries(reply, QStringLiteral("zahlung_id"))) {
        tx.exec(QStringLiteral("DELETE FROM tzahlung WHERE zahlung_id=?"), {numbers.first});
        tx.exec(QStringLiteral("UPDATE tzahlung SET zahlung_id=? WHERE zahlung_id=?"),
                {numbers.first, numbers.second});
    }
}

// (server's number, number sent) of the entries whose number changed.
QList<QPair<int, int>> clOfflineReplay::renumberedEntries(const clDict &reply, const QString &key)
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

// A send of a change after its first (the merged version, the payments
// alone) goes with a key of its own, queued before it is sent: a replay
// stopped before its answer was read sends it again under that key first
// (readLostFollowUps), so that the server's answer is read as that send's,
// never as the answer to the change's first send.
QString clOfflineReplay::followUpKey(int number)
{
    const QString key = clRequestKey::create();
    m_db.ExecSQL(clRequestKey::queueStatement(), clRequestKey::queueValues(number, followUp, key));
    return key;
}

bool clOfflineReplay::followUpRead(const QString &key)
{
    clLocalTransaction tx(m_db);
    dropFollowUp(tx, key);
    return tx.commit();
}

void clOfflineReplay::dropFollowUp(clLocalTransaction &tx, const QString &key)
{
    if (key.isEmpty())
        return;
    tx.exec(QStringLiteral("DELETE FROM ltqueue WHERE action=? AND request_key=?"), {followUp, key});
    tx.exec(QStringLiteral("DELETE FROM ltsent WHERE request_key=?"), {key});
}

// The sends of the reservation whose answers an earlier replay did not
// read go again, each as it was sent and under its own key: the server
// answers from its key store what it stored then (a send it never got is
// stored now, or held). The numbers the server gave new persons and
// payments are written in, so that nothing goes a second time.
bool clOfflineReplay::readLostFollowUps(int number)
{
    QSqlQuery rows = m_db.OpenQuery(QStringLiteral("SELECT request_key FROM ltqueue WHERE action=? AND id_element=?"
                                                   " ORDER BY queue_id"),
                                    {followUp, number});
    QStringList keys;
    while (rows.next())
        keys << rows.value(0).toString();
    rows.finish();
    for (const QString &key : qAsConst(keys)) {
        const clReservationDict sent = clOfflineBase::sent(m_db, key);
        clDict reply;
        if (!sent.isEmpty()) {
            reply = send(QStringLiteral("updatereservation.php"), sent, key);
            if (!clDB::ReplyOk(reply))
                return false;
        }
        clLocalTransaction tx(m_db);
        if (!sent.isEmpty() && !isHeld(reply))
            writeBackNumbers(tx, number, reply);
        dropFollowUp(tx, key);
        if (!tx.commit())
            return false;
    }
    return true;
}

clDict clOfflineReplay::send(const QString &endpoint, clDict params, const QString &key)
{
    // What an earlier run or the online save sent under the key stays until
    // the server answered this run's first send with it: it is what the
    // server stored when it answers from its key store.
    if (endpoint == QLatin1String("updatereservation.php")
        && (m_keysSent.contains(key) || clOfflineBase::sent(m_db, key).isEmpty()))
        clOfflineBase::keepSent(m_db, key, params);
    m_keysSent.insert(key);
    params.insert(clRequestKey::field(), key);
    return m_remote.SendRequest(endpoint, params, true);
}
