#include "clOfflineReplay.h"

#include "clDB.h"
#include "clGuestMerge.h"
#include "clKeyIndex.h"
#include "clLocalDB.h"
#include "clLocalTransaction.h"
#include "clOfflineBase.h"
#include "clRequestKey.h"

// A guest made offline is created with its oldest row's key and renumbered
// at once; the server links it to a guest another station sent meanwhile
// with the same name, birth date and document number (or without one), and
// names one with another document number as a possible duplicate, which is
// listed with the conflicts. When the server answers from its key store and later saves of
// the guest are queued, the creation it stored is their base: they go with
// the hold, as every save of a guest the server knows.
bool clOfflineReplay::sendGuest(Change &change)
{
    if (change.number > 0 && !readLostSends(change.number, QStringLiteral("updategast.php")))
        return false;
    while (!change.rows.isEmpty()) {
        clGuestDict record = clOfflineBase::guestWithCategories(m_db, change.number);
        if (!record.contains(QStringLiteral("gast_id")))
            return done(change);
        if (change.number > 0) {
            if (!sendGuestOntoServerVersion(change, guestBase(change.number, record), record))
                return false;
            continue;
        }
        record.insert(QStringLiteral("gast_id"), 0);
        record.insert(QStringLiteral("link_same_guest"), 1);
        clReplayRequest request(QStringLiteral("updategast.php"), m_db.withEncipheredFields(record), change.number,
                                change.rows.first());
        const clDict reply = send(request);
        if (clDB::guestUnknown(reply))
            return listDeletedThere(change, clGuestDict(), record, reply);
        if (clReplaySender::isRefused(reply))
            return listGuestRefused(change, clGuestDict(), record, reply);
        const int serverNumber = reply.value(QStringLiteral("gast_id")).toInt();
        if (!clDB::ReplyOk(reply) || serverNumber <= 0) {
            logLine(QStringLiteral("guest %1 not taken").arg(change.number));
            return false;
        }
        const int rows = clReplaySender::isReplayed(reply) || request.lostReplyRead ? 1 : change.rows.size();
        clLocalTransaction tx(m_db);
        renumberGuest(tx, change.number, serverNumber);
        if (rows < change.rows.size())
            takeCreatedAsGuestBase(tx, serverNumber, request.params);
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
        if (!dropRows(tx, change.rows, rows))
            return false;
        if (twinRow.first > 0)
            change.rows.insert(twinRow.first, twinRow.second);
        change.number = serverNumber;
    }
    return true;
}

// The version a save of the guest goes against. A save queued by an earlier
// version kept none: it goes as a change against a guest without any, as a
// linked guest's details do (a field the server's guest left empty takes
// this station's value, one both filled differently is listed), never over
// what the server holds unasked.
clGuestDict clOfflineReplay::guestBase(int number, const clGuestDict &mine)
{
    const clGuestDict base = clOfflineBase::ofGuest(m_db, number);
    if (!base.isEmpty())
        return base;
    // Kept, so that a replay stopped in between goes on against the same.
    const clGuestDict empty = clGuestMerge::emptied(mine);
    clLocalTransaction tx(m_db);
    clOfflineBase::keepGuestRecord(tx, number, empty);
    if (!tx.commit())
        logLine(QStringLiteral("guest %1: its empty base was not kept").arg(number));
    return empty;
}

// What the creation carried is the guest's version on the server that this
// station's later saves go against; its stamp is not known, so the server
// answers them with what it holds and they are merged onto that.
void clOfflineReplay::takeCreatedAsGuestBase(clLocalTransaction &tx, int serverNumber, clGuestDict created)
{
    created.insert(QStringLiteral("gast_id"), serverNumber);
    created.remove(QStringLiteral("link_same_guest"));
    takeSentAsGuestBase(tx, serverNumber, created, clGuestDict());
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
    Merging merging;
    merging.request = [this, &change](const clDict &record, const QString &key, const QString &stamp) {
        clReplayRequest request(QStringLiteral("updategast.php"), m_db.withEncipheredFields(record), change.number,
                                key);
        return request.holding(QStringLiteral("last_change"), stamp);
    };
    merging.send = [this](clReplayRequest &request) { return send(request); };
    merging.early = [this, &change, &base, &mine](const clReplayRequest &, const clDict &reply,
                                                  const QString &) -> std::optional<bool> {
        if (!clDB::guestUnknown(reply))
            return std::nullopt;
        return listDeletedThere(change, base, mine, reply);
    };
    // Kept aside already, the change is refused in its entry: the desk meets
    // the refusal and what both changed in one entry.
    bool keptAside = false;
    merging.refused = [this, &change, &base, &mine, &keptAside](const clDict &reply, const QString &readKey) {
        return listGuestRefused(change, base, mine, reply, readKey, keptAside);
    };
    // What an earlier send under the key carried, with later saves queued
    // here, is the first row's only; as sent, it is the guest's version on
    // the server that the later saves go against.
    merging.stored = [this, &change, &base](const clDict &record, const clReplayRequest &request,
                                            const clDict &reply, const QString &readKey) {
        if (reply.value(QStringLiteral("gast_id")).toInt() <= 0)
            return false;
        const bool replayed = clReplaySender::isReplayed(reply) || request.lostReplyRead;
        const int rows = replayed ? 1 : change.rows.size();
        clLocalTransaction tx(m_db);
        clReplaySender::settle(tx, readKey);
        if (request.lostReplyRead && rows < change.rows.size())
            takeSentAsGuestBase(tx, change.number, request.params, base);
        if (!replayed && reply.value(QStringLiteral("crosschange")).toString() == QLatin1String("1"))
            conflictOf(clOfflineConflict::GuestOverwritten, change.number, m_db.withEncipheredFields(base),
                       m_db.withEncipheredFields(record), reply, serverPrefix)
                .keep(tx);
        if (rows == change.rows.size())
            clOfflineBase::dropGuest(tx, change.number);
        return dropRows(tx, change.rows, rows);
    };
    merging.held = [this, &change, &base, &mine, &keptAside](const clDict &reply, clDict &record,
                                                             QString &stamp) -> std::optional<bool> {
        const clGuestDict theirs =
            clOfflineBase::deciphered(m_db, clOfflineConflict::serverVersion(reply, serverPrefix));
        const clGuestMerge merge(base, theirs, mine);
        clLocalTransaction tx(m_db);
        if (!merge.conflicts().isEmpty()) {
            logLine(QStringLiteral("guest %1: %2 changed at both stations")
                        .arg(change.number)
                        .arg(merge.conflicts().join(QStringLiteral(", "))));
            conflictOf(clOfflineConflict::GuestChange, change.number, m_db.withEncipheredFields(base),
                       m_db.withEncipheredFields(mine), reply, serverPrefix)
                .keep(tx);
            keptAside = true;
        }
        // Nothing of this station's left to put onto the server's version
        // (a save without a base that the server holds already, say).
        if (!merge.changesTheirs()) {
            clOfflineBase::dropGuest(tx, change.number);
            return dropRows(tx, change.rows, change.rows.size());
        }
        if (!tx.commit())
            return false;
        record = merge.merged();
        stamp = theirs.value(QStringLiteral("last_change")).toString();
        return std::nullopt;
    };
    return mergeOnto(change.rows.first(), mine, base.value(QStringLiteral("last_change")).toString(), merging);
}

// The sent guest with the stamp of the base it went against: a later
// version there is another station's change, merged onto the sent one.
void clOfflineReplay::takeSentAsGuestBase(clLocalTransaction &tx, int number, clGuestDict sent,
                                          const clGuestDict &base)
{
    for (const QString &field : {QStringLiteral("crosschange_hold"), QStringLiteral("id_db_benutzer")})
        sent.remove(field);
    sent.insert(QStringLiteral("last_change"), base.value(QStringLiteral("last_change")));
    clOfflineBase::dropGuest(tx, number);
    clOfflineBase::keepGuestRecord(tx, number, sent);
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

// The server stored nothing of this station's change of the guest and said
// why. The change is listed with the reason and stays listed until the user
// drops it (kept aside already with what met it there, inEntry, that entry
// tells the reason); the rest of the queue goes on. The replica takes back the
// version the change started from; a guest made here leaves it, and the
// reservations that name her are not stored without her (see
// unsentForRefusedGuest).
bool clOfflineReplay::listGuestRefused(Change &change, const clGuestDict &base, const clGuestDict &mine,
                                       const clDict &reply, const QString &readKey, bool inEntry)
{
    const QString reason = reply.value(QStringLiteral("error")).toString();
    logLine(QStringLiteral("guest %1 refused: %2").arg(change.number).arg(reason));
    clOfflineConflict notice;
    notice.kind = clOfflineConflict::GuestRefused;
    notice.number = change.number;
    notice.base = m_db.withEncipheredFields(base);
    notice.mine = m_db.withEncipheredFields(mine);
    notice.theirs = {{QStringLiteral("error"), reason}};
    notice.myStation = clDB::stationBaseName(m_db.GetValue(QStringLiteral("station_name")));
    notice.myTime = clOfflineBase::guestChangedAt(m_db, change.number);
    clLocalTransaction tx(m_db);
    if (inEntry)
        clOfflineConflict::noteRefusedWhenReplayed(tx, clOfflineConflict::GuestChange, change.number, reason,
                                                   notice.myStation);
    else
        notice.keep(tx);
    clReplaySender::settle(tx, readKey);
    if (!base.isEmpty())
        restoreGuest(tx, m_db.withEncipheredFields(base));
    if (change.number < 0)
        dropGuestRows(tx, change.number);
    clOfflineBase::dropGuest(tx, change.number);
    return dropRows(tx, change.rows, change.rows.size());
}

// A guest deleted here goes with the stamp of the version the deletion
// started from, and the hold; one read without a change stamp (a queue of
// an earlier version kept no version at all) goes with a stamp older than
// any, so that the server answers with what it holds. When another station
// changed the guest since, the server deletes nothing: the guest comes back
// into the replica as the server holds it, and the deletion is kept aside
// for the user. A version the server holds that differs from the one read
// in no field is no such change: the deletion goes again onto it, through
// the merge loop. Its sends whose answers a stopped replay lost are read
// first.
bool clOfflineReplay::sendGuestDeletion(Change &change)
{
    if (change.number < 0) {
        if (!readLostGuestCreate(change))
            return false;
        if (change.number < 0)
            return done(change);
    }
    if (!readLostSends(change.number, QStringLiteral("deletegast.php")))
        return false;
    const clGuestDict base = clOfflineBase::ofGuest(m_db, change.number);
    clDict reply;
    QString readKey;
    const auto ends = [&reply, &readKey](const clDict &answer, const QString &key) {
        reply = answer;
        readKey = key;
        return true;
    };
    Merging merging;
    merging.request = [&change](const clDict &, const QString &key, const QString &stamp) {
        clReplayRequest request(QStringLiteral("deletegast.php"), {{QStringLiteral("gast_id"), change.number}},
                                change.number, key);
        return request.holding(QStringLiteral("last_change"), stamp);
    };
    merging.send = [this](clReplayRequest &request) { return send(request); };
    merging.early = [](const clReplayRequest &, const clDict &, const QString &) -> std::optional<bool> {
        return std::nullopt;
    };
    merging.refused = ends;
    merging.stored = [&ends](const clDict &, const clReplayRequest &, const clDict &answer, const QString &key) {
        return ends(answer, key);
    };
    merging.held = [this, &base, &reply](const clDict &answer, clDict &, QString &stamp) -> std::optional<bool> {
        const clGuestDict theirs =
            clOfflineBase::deciphered(m_db, clOfflineConflict::serverVersion(answer, serverPrefix));
        if (base.isEmpty() || !clGuestMerge::compare(base, theirs, theirs).isEmpty()) {
            reply = answer;
            return true;
        }
        stamp = theirs.value(QStringLiteral("last_change")).toString();
        return std::nullopt;
    };
    // The deletion's own row, queued after the saves it folded in.
    if (!mergeOnto(change.rows.last(), clDict(), base.value(QStringLiteral("last_change")).toString(), merging))
        return false;
    clLocalTransaction tx(m_db);
    clReplaySender::settle(tx, readKey);
    clGuestDict saved;
    const QMap<qlonglong, QString> saves = savesBeforeDeletion(tx, change, saved);
    const bool held = clReplaySender::isHeld(reply);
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

// A guest made here was deleted here after her create went with its
// answer lost: that create goes again under its key and its answer is read,
// so that the deletion goes to the guest the server stored, against what
// the create carried. Her saves go with her; only the deletion's own row
// (the last) stays. A create the server never stored leaves nothing to
// delete there.
bool clOfflineReplay::readLostGuestCreate(Change &change)
{
    for (const QString &key : change.rows) {
        clReplayRequest lost = m_sender.kept(key);
        if (lost.endpoint != QLatin1String("updategast.php"))
            continue;
        const clDict reply = send(lost);
        if (!clReplaySender::isAnswer(reply))
            return false;
        const int serverNumber = clReplaySender::isRefused(reply) ? 0 : reply.value(QStringLiteral("gast_id")).toInt();
        clLocalTransaction tx(m_db);
        clReplaySender::settle(tx, lost.key);
        clOfflineBase::dropGuest(tx, change.number);
        if (serverNumber > 0) {
            renumberGuest(tx, change.number, serverNumber);
            takeCreatedAsGuestBase(tx, serverNumber, lost.params);
        }
        if (!dropRows(tx, change.rows, change.rows.size() - 1))
            return false;
        if (serverNumber > 0)
            change.number = serverNumber;
        return true;
    }
    return true;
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
    notice.theirStation = clDB::stationBaseName(reply.value(QStringLiteral("named_station")).toString());
    notice.theirTime = reply.value(QStringLiteral("named_at")).toString();
    notice.keep(tx);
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
