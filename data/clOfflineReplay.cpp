#include "clOfflineReplay.h"

#include "clCombinedStay.h"
#include "clCurrentUser.h"
#include "clDB.h"
#include "clKeyIndex.h"
#include "clLocalTransaction.h"
#include "clMsgBox.h"
#include "clOfflineBase.h"
#include "clPersonFieldIndex.h"
#include "clRecordNames.h"
#include "clRemoteDB.h"
#include "clRequestKey.h"
#include "moCommon.h"

#include <QSqlQuery>

clOfflineReplay::clOfflineReplay(clDB &db, clRemoteDB &remote)
    : m_db(db)
    , m_remote(remote)
    , m_sender(db, remote, true)
{
}

bool clOfflineReplay::run()
{
    m_userId = clCurrentUser::id();
    if (!fold() || !nameOwedNotes() || !sendGuests() || !sendOthers() || !sendConflicts()) {
        logLine(QStringLiteral("stopped, the rest of the queue is kept"));
        return false;
    }
    m_db.CleanOccupancy();
    m_db.ExecSQL(QStringLiteral("DELETE FROM ltbase WHERE res_nr NOT IN (SELECT id_element FROM ltqueue)"));
    m_db.ExecSQL(QStringLiteral("DELETE FROM ltgastbase WHERE gast_id NOT IN (SELECT id_element FROM ltqueue)"));
    m_db.ExecSQL(QStringLiteral("DELETE FROM ltmovedpayment WHERE zahlung_id NOT IN"
                                " (SELECT zahlung_id FROM tzahlung WHERE zahlung_id < 0)"));
    // A stay made here that no replay will store any more: its temporary
    // number may be given again to a stay made in a later break.
    m_db.ExecSQL(QStringLiteral("DELETE FROM ltcombinednote WHERE kept IS NULL AND temporary NOT IN"
                                " (SELECT res_nr FROM treservation)"));
    m_db.ExecSQL(QStringLiteral("DELETE FROM ltsent WHERE request_key NOT IN"
                                " (SELECT request_key FROM ltqueue WHERE request_key IS NOT NULL)"
                                " AND request_key NOT IN"
                                " (SELECT request_key FROM ltconflict WHERE request_key IS NOT NULL)"
                                " AND request_key NOT IN"
                                " (SELECT 'saved:' || request_key FROM ltqueue WHERE request_key IS NOT NULL)"));
    if (m_keptForLater.isEmpty())
        return true;
    tellKeptForLater();
    return false;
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
        if (action == clReplaySender::followUpAction())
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
        } else if (action == QLatin1String("MS") && change.number < 0) {
            // The group's cancellation creates its head made here: the
            // head's saves are part of it, a create whose answer was lost
            // among them.
            absorb(change, reservationSave + number);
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
        m_notStored = false;
        if (it.key().startsWith(guestSave) && !sendGuest(it.value()) && !keptForLater(it.value()))
            return false;
    }
    return true;
}

// Keys are walked as text: by action, then by the number's text.
bool clOfflineReplay::sendOthers()
{
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        m_notStored = false;
        if ((namesKeptGuest(it.value()) || !sendChange(it.value())) && !keptForLater(it.value())) {
            logLine(it.key() + QStringLiteral(" not taken"));
            return false;
        }
    }
    return true;
}

// A change whose send the server could not write stays queued as it is:
// the next replay sends it again, also what of it went under keys of their
// own (kept until their answers are read). The rest of the queue goes on.
bool clOfflineReplay::keptForLater(const Change &change)
{
    if (!m_notStored && !namesKeptGuest(change))
        return false;
    logLine(QStringLiteral("%1%2 not stored, kept for the next replay").arg(change.code).arg(change.number));
    if (change.code == guestSave || change.code == QLatin1String("GD")) {
        if (change.number < 0)
            m_keptGuests.insert(change.number);
        m_keptForLater << clRecordNames::guest(m_db, change.number);
    } else if (change.code != QLatin1String("LE")) {
        m_keptForLater << clRecordNames::reservation(m_db, change.number);
    }
    return true;
}

// A reservation naming a guest made here that is not stored yet cannot go
// before the guest: the server would not know the guest.
bool clOfflineReplay::namesKeptGuest(const Change &change)
{
    if (m_keptGuests.isEmpty() || change.code.startsWith(QLatin1Char('G')) || change.code == QLatin1String("LE"))
        return false;
    const clReservationDict record = m_db.GetReservation(change.number);
    for (auto it = record.cbegin(); it != record.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("id_gast")) && m_keptGuests.contains(it.value().toInt()))
            return true;
    }
    return false;
}

void clOfflineReplay::tellKeptForLater()
{
    m_keptForLater.removeDuplicates();
    showMessage(tr("The server could not store these changes yet. They stay on this station and are sent "
                   "again with the next connection:\n\n%1")
                    .arg(m_keptForLater.join(QLatin1Char('\n'))),
                QMessageBox::Warning, QMessageBox::Ok);
}

// The sends about the record whose answers were lost are read first, so
// that what the server took from them is the base of what goes now.
bool clOfflineReplay::sendChange(Change &change)
{
    const QString &code = change.code;
    if (change.rows.isEmpty() || code == guestSave || code == conflictResend)
        return true;
    if ((code.startsWith(QLatin1Char('R')) || code == QLatin1String("MS")) && !readLostSaves(change.number))
        return false;
    if ((code == reservationSave || code == QLatin1String("RS") || code == QLatin1String("MS"))
        && !sendHeadFirst(change.number))
        return false;
    if (code == QLatin1String("RS") && change.number < 0 && !sendCombinedIntoFirst(change.number))
        return false;
    if (code == reservationSave || (code == QLatin1String("RS") && change.number < 0))
        return sendReservation(change);
    if (code == QLatin1String("GD"))
        return sendGuestDeletion(change);
    if (code == QLatin1String("RS"))
        return sendCancellation(change);
    if (code == QLatin1String("RD"))
        return sendRemoval(change);
    if (code == QLatin1String("MS"))
        return sendGroupCancellation(change);
    if (code == QLatin1String("LE"))
        return sendErrorReport(change);
    // Offline reasons left over: nothing to send.
    return done(change);
}

// A member names its group's head by the head's reservation_id, which a
// head made here gets from the server only when it is stored: its change
// goes before the member's (a group cancelled from a member made here
// creates the member first), whatever their order in the queue. Only a head
// (naming itself) goes first, so no two changes wait for each other.
bool clOfflineReplay::sendHeadFirst(int number)
{
    const int head = m_db.QueryValue(QStringLiteral("SELECT h.res_nr FROM treservation m"
                                                    " JOIN treservation h ON h.reservation_id=m.id_parent"
                                                    " WHERE m.res_nr=? AND h.res_nr<-1 AND h.res_nr<>m.res_nr"
                                                    " AND h.id_parent=h.reservation_id"),
                                     {number})
                         .toInt();
    for (const QString &code : {reservationSave, QStringLiteral("RS")}) {
        const auto pending = m_pending.find(code + QString::number(head));
        if (head != 0 && pending != m_pending.end() && !sendChange(pending.value()))
            return false;
    }
    return true;
}

// A stay made here and combined into another made here is created in its
// cancelled state with the note naming that one, which has no number on
// the server yet: that one is stored first, so that the note names the
// server's number for it (nameCombinedStay). The server never held this
// one, so no money booked elsewhere waits on it to be met first.
bool clOfflineReplay::sendCombinedIntoFirst(int number)
{
    const int into = clCombinedStay::madeHereOf(m_db.GetReservation(number));
    const auto pending = m_pending.find(reservationSave + QString::number(into));
    return into == 0 || pending == m_pending.end() || sendChange(pending.value());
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
    clReplaySender::settle(tx, readKey);
    return dropLocal(tx, change);
}

bool clOfflineReplay::dropLocal(clLocalTransaction &tx, Change &change)
{
    m_db.DeleteReservationLocal(change.number);
    clOfflineBase::drop(tx, change.number);
    return dropRows(tx, change.rows, change.rows.size());
}

// A send that went onto the base (with its stamp) and was stored is this
// station's own version on the server: the base of what follows. One that
// went onto another station's version leaves the base as it was, so that
// what follows still meets that station's change.
void clOfflineReplay::moveBase(clLocalTransaction &tx, const clReplayRequest &sent, int number, const clDict &reply)
{
    const clReservationDict base = clOfflineBase::of(m_db, number);
    if (sent.params.value(QStringLiteral("last_update")).toString() == stampOf(base))
        takeSentAsBase(tx, sent.key, number, reply);
}

// The lost answer's send is this station's own version on the server: the
// later saves go against it, with the stamp the server gave it, so that the
// server's record is never taken for another station's change.
clReservationDict clOfflineReplay::takeSentAsBase(clLocalTransaction &tx, const QString &key, int serverNumber,
                                                  const clDict &reply)
{
    clReservationDict sent = m_sender.kept(key).params;
    if (sent.isEmpty())
        return sent;
    for (const QString &entry : {QStringLiteral("person_id"), QStringLiteral("zahlung_id")})
        sent = clOfflineBase::renumbered(sent, entry, clOfflineConflict::renumberedEntries(reply, entry));
    sent.insert(QStringLiteral("res_nr"), serverNumber);
    sent.insert(QStringLiteral("last_update"), reply.value(QStringLiteral("updatetime")));
    for (const QString &field : {QStringLiteral("crosschange_hold"), QStringLiteral("check_crosschange"),
                                 QStringLiteral("allowKonflikt"), QStringLiteral("id_db_benutzer")})
        sent.remove(field);
    clOfflineBase::replace(tx, serverNumber, sent);
    return sent;
}

// The saves of the reservation whose answers were never read (the online
// save's, the follow-ups of a stopped replay, a member's payments before its
// group's cancellation) go again as they were sent, under their own keys:
// the server answers from its key store what it stored then (a send it
// never got is stored now, or held). What it took is this station's own
// version, the base of what follows, with its persons and payments named by
// the server's numbers; a queue row whose key carried such a save gets a
// new key for what it still holds.
bool clOfflineReplay::readLostSaves(int number)
{
    if (number <= 0)
        return true;
    for (const QString &key : m_sender.lostSaves(number)) {
        clReplayRequest lost = m_sender.kept(key);
        const clDict reply = send(lost);
        if (!clReplaySender::isAnswer(reply) || !takeLostSave(lost, reply, number))
            return false;
    }
    return readLostSends(number, QStringLiteral("updatereservation.php"));
}

// The record's follow-ups to endpoint go again the same way; one that was
// queued and never kept (a stop between the two) never went, and leaves. A
// cancellation's are read by the cancellation (keysOf).
bool clOfflineReplay::readLostSends(int number, const QString &endpoint)
{
    for (const QString &key : m_sender.followUps(number)) {
        clReplayRequest lost = m_sender.kept(key);
        // A guest and a reservation may share a number.
        if (!lost.endpoint.isEmpty() && lost.endpoint != endpoint)
            continue;
        if (lost.endpoint.isEmpty()) {
            clLocalTransaction tx(m_db);
            clReplaySender::settle(tx, key);
            if (!tx.commit())
                return false;
            continue;
        }
        const clDict reply = send(lost);
        if (!clReplaySender::isAnswer(reply) || !takeLostSave(lost, reply, number))
            return false;
    }
    return true;
}

bool clOfflineReplay::takeLostSave(const clReplayRequest &lost, const clDict &reply, int number)
{
    const bool savedHere = lost.endpoint == QLatin1String("updatereservation.php") && !clReplaySender::isHeld(reply)
        && reply.value(QStringLiteral("res_nr")).toInt() == number;
    clLocalTransaction tx(m_db);
    if (savedHere) {
        writeBackNumbers(tx, number, reply);
        moveBase(tx, lost, number, reply);
    }
    clReplaySender::settle(tx, lost.key);
    const QString renewed = clReplaySender::renewQueueKey(tx, lost.key);
    if (!tx.commit())
        return false;
    renameKey(lost.key, renewed);
    if (savedHere)
        m_paymentsNamed << clOfflineConflict::renumberedEntries(reply, QStringLiteral("zahlung_id"));
    // As the online save would have, had its answer come.
    if (savedHere && lost.params.value(QStringLiteral("status")).toInt() != 5)
        clOfflineConflict::forgetOwnCancellation(m_db, number);
    return true;
}

void clOfflineReplay::renameKey(const QString &from, const QString &to)
{
    for (Change &change : m_pending) {
        for (auto row = change.rows.begin(); row != change.rows.end(); ++row) {
            if (row.value() == from)
                row.value() = to;
        }
    }
}

clDict clOfflineReplay::send(clReplayRequest &request)
{
    const clDict unsent = unsentForRefusedGuest(request);
    if (!unsent.isEmpty())
        return unsent;
    const clDict reply = m_sender.send(request);
    m_notStored = m_notStored || clReplaySender::isNotStored(reply);
    return reply;
}

// A reservation naming a guest made here that the server did not take
// would be stored without her: it is not sent. It is answered as the server
// answers one naming a guest it does not have, with her refusal as the
// reason, so that the booking is held and listed beside her and the change
// of a reservation the server knows goes on without her, as for a guest
// deleted elsewhere. A guest made here that the server took has the
// server's number by now; one kept for later holds her reservations back.
clDict clOfflineReplay::unsentForRefusedGuest(const clReplayRequest &request)
{
    if (request.endpoint != QLatin1String("updatereservation.php"))
        return clDict();
    for (auto it = request.params.cbegin(); it != request.params.cend(); ++it) {
        const int guest = it.value().toInt();
        if (!it.key().startsWith(QLatin1String("id_gast")) || guest >= 0)
            continue;
        logLine(QStringLiteral("reservation %1 not sent: it names guest %2, whom the server did not take")
                    .arg(request.number)
                    .arg(guest));
        // Her notice dropped already, the server's own words for a guest
        // it does not have.
        const QString reason = guestRefusal(guest).theirs.value(QStringLiteral("error")).toString();
        return {{QStringLiteral("res"), QStringLiteral("ok")},
                {QStringLiteral("error"), reason.isEmpty() ? QStringLiteral("unknown guest %1").arg(guest) : reason},
                {QStringLiteral("unknown_guest"), guest}};
    }
    return clDict();
}

// The notice of the server's refusal of a guest made here, as listed; an
// empty one when the user dropped it.
clOfflineConflict clOfflineReplay::guestRefusal(int number)
{
    for (const clOfflineConflict &listed : clOfflineConflict::all(m_db)) {
        if (listed.kind == clOfflineConflict::GuestRefused && listed.number == number)
            return listed;
    }
    return clOfflineConflict();
}

// A reservation's record with the base's stamp and the hold.
clReplayRequest clOfflineReplay::reservationRequest(const clReservationDict &record, int number,
                                                    const QString &key, const QString &stamp)
{
    clReplayRequest request(QStringLiteral("updatereservation.php"), record, number, key);
    request.holding(QStringLiteral("last_update"), stamp);
    request.params.insert(QStringLiteral("check_crosschange"), 1);
    return request;
}

void clOfflineReplay::logLine(const QString &text)
{
    moCommon::instance()->writeLog(QStringLiteral("ReplayOfflineQueue: ") + text);
}

// The change stamp of the base, as the save and the cancellation send it to
// ask the server to store nothing over another station's change. A base
// without a stamp still asks: any stamp the server holds is later.
QString clOfflineReplay::stampOf(const clReservationDict &record)
{
    const QString stamp = record.value(QStringLiteral("last_update")).toString();
    return stamp.isEmpty() ? QStringLiteral("0") : stamp;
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

// Its sends under keys of their own whose answers were lost (a group
// cancellation a stopped replay sent) are read under the server's number.
void clOfflineReplay::renumberReservation(clLocalTransaction &tx, int temporary, int serverNumber)
{
    m_db.DeleteReservationLocal(serverNumber);
    const QVariantList numbers = {serverNumber, temporary};
    tx.exec(QStringLiteral("UPDATE treservation SET res_nr=? WHERE res_nr=?"), numbers);
    tx.exec(QStringLiteral("UPDATE ltqueue SET id_element=? WHERE id_element=?"
                           " AND action IN ('RU', 'RS', 'MS', 'RD', ?)"),
            {serverNumber, temporary, clReplaySender::followUpAction()});
    // A member made here that went in no group is listed by its number,
    // and names its head by the head's; money a combination moved onto a
    // reservation made here names that one by the server's.
    tx.exec(QStringLiteral("UPDATE ltconflict SET element=? WHERE element=? AND kind=?"),
            {serverNumber, temporary, int(clOfflineConflict::Ungrouped)});
    tx.exec(QStringLiteral("UPDATE ltconflict SET other=? WHERE other=? AND kind IN (?, ?)"),
            {serverNumber, temporary, int(clOfflineConflict::Ungrouped), int(clOfflineConflict::Change)});
}

// Members of a group whose head was made here name it by the replica's
// reservation_id until the server stores the head; from then on they name
// the server's, here and in every send of theirs still to go.
void clOfflineReplay::takeHeadNumber(clLocalTransaction &tx, int temporary, const clDict &reply)
{
    const int serverId = reply.value(QStringLiteral("reservation_id")).toInt();
    const int localId =
        tx.value(QStringLiteral("SELECT reservation_id FROM treservation WHERE res_nr=?"), {temporary}).toInt();
    // A server that names no reservation_id leaves them in no group; the
    // notice then names the head by the number the server gave her.
    if (temporary < -1 && localId != 0)
        m_storedHeads.insert(localId, reply.value(QStringLiteral("res_nr")).toInt());
    if (temporary < -1 && serverId > 0 && localId != 0 && localId != serverId)
        tx.exec(QStringLiteral("UPDATE treservation SET id_parent=? WHERE id_parent=?"), {serverId, localId});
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
        clOfflineConflict::renumber(m_db, tx, number, key, clOfflineConflict::renumberedEntries(reply, key));
    const QList<QPair<int, int>> persons = clOfflineConflict::renumberedEntries(reply, QStringLiteral("person_id"));
    for (const auto &numbers : persons) {
        tx.exec(QStringLiteral("DELETE FROM tbelegung WHERE id_person=?"), {numbers.first});
        tx.exec(QStringLiteral("DELETE FROM tperson WHERE person_id=?"), {numbers.first});
    }
    // A person's own fields are kept by her place among the persons on her
    // bed, which the server's numbers may change.
    const QVariant reservationId =
        tx.value(QStringLiteral("SELECT reservation_id FROM treservation WHERE res_nr=?"), {number});
    const clPersonFieldIndex before = clPersonFieldIndex::stored(m_db, reservationId);
    QMap<int, int> newOfOld;
    for (const auto &numbers : persons) {
        tx.exec(QStringLiteral("UPDATE tperson SET person_id=? WHERE person_id=?"),
                {numbers.first, numbers.second});
        tx.exec(QStringLiteral("UPDATE tbelegung SET id_person=? WHERE id_person=?"),
                {numbers.first, numbers.second});
        newOfOld.insert(numbers.second, numbers.first);
    }
    clPersonFieldIndex::renumbered(tx, m_db, reservationId, before, newOfOld);
    for (const auto &numbers : clOfflineConflict::renumberedEntries(reply, QStringLiteral("zahlung_id"))) {
        tx.exec(QStringLiteral("DELETE FROM tzahlung WHERE zahlung_id=?"), {numbers.first});
        tx.exec(QStringLiteral("UPDATE tzahlung SET zahlung_id=? WHERE zahlung_id=?"),
                {numbers.first, numbers.second});
    }
}

