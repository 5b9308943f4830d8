/*
 * Keeps per reservation (ltbase, by res_nr) and per guest (ltgastbase, by gast_id) the record as
 * it stood before its first local change, packed with QDataStream, beside the time of the latest
 * change. Writes go through the caller's clLocalTransaction so they stand or fall with its other
 * statements; reads go straight to clDB. ltsent holds records by request key, among them copies
 * saved before a deletion or cancellation under a "saved:" key. Guest detail and feld fields are
 * stored enciphered by keepGuest and deciphered by ofGuest.
 */
#include "clOfflineBase.h"

#include "clDB.h"
#include "clLocalTransaction.h"

#include <QDataStream>
#include <QDateTime>
#include <QSqlQuery>

namespace {

// The table and its key column: a reservation's bases by res_nr, a guest's
// by gast_id.
struct Table
{
    // Both values go into the SQL text with arg, and they come only from the two constants below.
    QString name;
    QString key;
};

const Table reservations = {QStringLiteral("ltbase"), QStringLiteral("res_nr")};
const Table guests = {QStringLiteral("ltgastbase"), QStringLiteral("gast_id")};

// The record only before the first change: later ones move the time.
void keepFirst(clLocalTransaction &tx, const Table &table, int number, const clDict &record)
{
    // An existing row keeps its record and only moves changed to now; otherwise a non-empty record
    // is inserted, and an empty one writes nothing, so a number with no row stays without one.
    if (tx.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=?").arg(table.name, table.key), {number})
            .toInt()
        > 0)
        tx.exec(QStringLiteral("UPDATE %1 SET changed=? WHERE %2=?").arg(table.name, table.key),
                {clOfflineBase::now(), number});
    else if (!record.isEmpty())
        tx.exec(QStringLiteral("INSERT INTO %1 (%2, record, changed) VALUES (?, ?, ?)").arg(table.name, table.key),
                {number, clOfflineBase::pack(record), clOfflineBase::now()});
}

clDict recordOf(clDB &db, const Table &table, int number)
{
    return clOfflineBase::unpack(
        db.QueryValue(QStringLiteral("SELECT record FROM %1 WHERE %2=?").arg(table.name, table.key), {number})
            .toByteArray());
}

QString timeOf(clDB &db, const Table &table, int number)
{
    return db.QueryValue(QStringLiteral("SELECT changed FROM %1 WHERE %2=?").arg(table.name, table.key), {number})
        .toString();
}

void addCategories(clDB &db, int gastId, clGuestDict &guest)
{
    QSqlQuery categories = db.OpenQuery(
        QStringLiteral("SELECT id_kategorie FROM tgast_x_kat WHERE id_gast=? ORDER BY gastkat_id"), {gastId});
    // Categories become gastkat0, gastkat1 and so on, in gastkat_id order.
    for (int k = 0; categories.next(); ++k)
        guest.insert(QStringLiteral("gastkat") + QString::number(k), categories.value(0).toInt());
}

void dropRow(clLocalTransaction &tx, const Table &table, int number)
{
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(table.name, table.key), {number});
}

} // namespace

void clOfflineBase::keep(clDB &db, clLocalTransaction &tx, int resNr)
{
    if (resNr <= 0)
        return;
    clReservationDict record = db.GetReservation(resNr);
    // A record without reservation_id counts as not found: it is cleared so only the time of an
    // existing row moves.
    if (!record.contains(QStringLiteral("reservation_id")))
        record.clear();
    keepFirst(tx, reservations, resNr, record);
}

void clOfflineBase::keepRecord(clLocalTransaction &tx, int resNr, const clReservationDict &record)
{
    keepFirst(tx, reservations, resNr, record);
}

clReservationDict clOfflineBase::of(clDB &db, int resNr)
{
    return recordOf(db, reservations, resNr);
}

QString clOfflineBase::changedAt(clDB &db, int resNr)
{
    return timeOf(db, reservations, resNr);
}

// An instant with its zone, as the server stamps its changes.
QString clOfflineBase::now()
{
    const QDateTime time = QDateTime::currentDateTime();
    // Converting to its own current offset makes the ISO text carry that offset instead of a local
    // time without a zone.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

void clOfflineBase::drop(clLocalTransaction &tx, int resNr)
{
    dropRow(tx, reservations, resNr);
}

void clOfflineBase::keepGuest(clDB &db, clLocalTransaction &tx, int gastId)
{
    if (gastId <= 0)
        return;
    const clGuestDict record = guestWithCategories(db, gastId);
    // Without gast_id the guest counts as not found, as in keep().
    keepFirst(tx, guests, gastId,
              record.contains(QStringLiteral("gast_id")) ? db.withEncipheredFields(record) : clGuestDict());
}

void clOfflineBase::keepGuestRecord(clLocalTransaction &tx, int gastId, const clGuestDict &record)
{
    keepFirst(tx, guests, gastId, record);
}

clGuestDict clOfflineBase::ofGuest(clDB &db, int gastId)
{
    return deciphered(db, recordOf(db, guests, gastId));
}

QString clOfflineBase::guestChangedAt(clDB &db, int gastId)
{
    return timeOf(db, guests, gastId);
}

void clOfflineBase::dropGuest(clLocalTransaction &tx, int gastId)
{
    dropRow(tx, guests, gastId);
}

clGuestDict clOfflineBase::guestWithCategories(clDB &db, int gastId)
{
    clGuestDict record = db.GetGast(gastId);
    addCategories(db, gastId, record);
    return record;
}

clGuestDict clOfflineBase::deciphered(clDB &db, clGuestDict guest)
{
    for (auto it = guest.begin(); it != guest.end(); ++it) {
        // Only keys starting with detail or feld are deciphered; all others are returned as
        // stored.
        if (it.key().startsWith(QLatin1String("detail")) || it.key().startsWith(QLatin1String("feld")))
            it.value() = db.Decrypt(it.value().toString());
    }
    return guest;
}

void clOfflineBase::keepSavedBeforeDeletion(clDB &db, clLocalTransaction &tx, const QString &key, int gastId)
{
    // Nothing is saved when the guest row is gone. Detail fields are keyed by type and field, e.g.
    // type 3 field 2 as detail3-2.
    clGuestDict guest = db.QueryRecord(QStringLiteral("SELECT * FROM tgast WHERE gast_id=?"), {gastId});
    if (guest.isEmpty())
        return;
    QSqlQuery details = db.OpenQuery(QStringLiteral("SELECT id_detailtyp, feld1, feld2, feld3, feld4, feld5, feld6"
                                                    " FROM tgastdetail WHERE id_gast=?"),
                                     {gastId});
    while (details.next()) {
        for (int field = 1; field <= 6; ++field)
            guest.insert(QStringLiteral("detail%1-%2").arg(details.value(0).toInt()).arg(field),
                         details.value(field).toString());
    }
    addCategories(db, gastId, guest);
    // INSERT OR REPLACE: a later save under the same key overwrites the copy.
    tx.exec(QStringLiteral("INSERT OR REPLACE INTO ltsent (request_key, record) VALUES (?, ?)"),
            {savedKey(key), pack(guest)});
}

clGuestDict clOfflineBase::savedBeforeDeletion(clDB &db, const QString &key)
{
    return sent(db, savedKey(key));
}

// Beside the deletion's own send under its key, never in its place.
QString clOfflineBase::savedKey(const QString &key)
{
    return QStringLiteral("saved:") + key;
}

void clOfflineBase::keepSavedBeforeCancellation(clDB &db, clLocalTransaction &tx, int resNr)
{
    // The key of the latest RU queue entry for the reservation, by highest queue_id; with none,
    // nothing is saved.
    const QString key = tx.value(QStringLiteral("SELECT request_key FROM ltqueue WHERE action='RU' AND id_element=?"
                                                " ORDER BY queue_id DESC LIMIT 1"),
                                 {resNr})
                            .toString();
    if (!key.isEmpty())
        tx.exec(QStringLiteral("INSERT OR REPLACE INTO ltsent (request_key, record) VALUES (?, ?)"),
                {savedKey(key), pack(db.GetReservation(resNr))});
}

// From the latest save that kept one: a save made after the cancellation
// keeps none.
clReservationDict clOfflineBase::savedBeforeCancellation(clDB &db, int resNr)
{
    // Newest RU entry first; the first one with a saved copy wins, else an empty record is
    // returned.
    QSqlQuery keys = db.OpenQuery(QStringLiteral("SELECT request_key FROM ltqueue WHERE action='RU' AND id_element=?"
                                                 " ORDER BY queue_id DESC"),
                                  {resNr});
    while (keys.next()) {
        const clReservationDict saved = sent(db, savedKey(keys.value(0).toString()));
        if (!saved.isEmpty())
            return saved;
    }
    return clReservationDict();
}

QStringList clOfflineBase::splitAtLocalCancellation(const QString &remark)
{
    // Example: "a\ncancelled local: x|b" gives "a" and "b"; when the marker or a '|' after it is
    // missing, the list is empty.
    const int local = remark.indexOf(QLatin1String("\ncancelled local: "));
    const int end = local < 0 ? -1 : remark.indexOf(QLatin1Char('|'), local);
    if (end < 0)
        return QStringList();
    return {remark.left(local), remark.mid(end + 1)};
}

void clOfflineBase::keepSent(clDB &db, const QString &key, const clReservationDict &record)
{
    // Runs straight on db, not through a clLocalTransaction, so no earlier failure skips it.
    db.ExecSQL(QStringLiteral("INSERT OR REPLACE INTO ltsent (request_key, record) VALUES (?, ?)"),
               {key, pack(record)});
}

clReservationDict clOfflineBase::sent(clDB &db, const QString &key)
{
    return unpack(db.QueryValue(QStringLiteral("SELECT record FROM ltsent WHERE request_key=?"), {key})
                      .toByteArray());
}

void clOfflineBase::replace(clLocalTransaction &tx, int resNr, const clReservationDict &record)
{
    // Dropping first lets keepFirst insert the given record with changed now; an empty record just
    // leaves the row dropped.
    dropRow(tx, reservations, resNr);
    keepFirst(tx, reservations, resNr, record);
}

clDict clOfflineBase::renumbered(clDict record, const QString &key, const QList<QPair<int, int>> &numbers)
{
    // Only keys made of key and an integer are renumbered, e.g. gastkat0 for key gastkat; a value
    // equal to a pair's second becomes its first, pairs tried in order.
    for (auto it = record.begin(); it != record.end(); ++it) {
        bool indexed = false;
        it.key().mid(key.size()).toInt(&indexed);
        if (!it.key().startsWith(key) || !indexed)
            continue;
        for (const auto &pair : numbers) {
            if (it.value().toInt() == pair.second)
                it.value() = pair.first;
        }
    }
    return record;
}

QByteArray clOfflineBase::pack(const clDict &record)

{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // pack and unpack fix the same stream version so stored bytes read back alike under later Qt
    // versions.
    stream.setVersion(QDataStream::Qt_5_12);
    stream << record;
    return bytes;
}

clDict clOfflineBase::unpack(const QByteArray &bytes)
{
    clDict record;
    // Empty bytes give an empty record without reading a stream.
    if (bytes.isEmpty())
        return record;
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_12);
    stream >> record;
    return record;
}
