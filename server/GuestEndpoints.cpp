#include "GuestEndpoints.h"

#include "CheckedSql.h"
#include "DbConnection.h"
#include "EndpointRegistry.h"
#include "GuestChosenTexts.h"
#include "ReplicaChange.h"
#include "ReservationRecord.h"
#include "RequestKeys.h"
#include "ReservationSave.h"
#include "ServerContext.h"

#include <QSqlRecord>

namespace server {

namespace {

const QString kUnusedFieldMarker = QStringLiteral("%%%---%%%");

// The guest columns a station may set; only these names go into the SQL.
const QStringList kGuestColumns = {QStringLiteral("name"),        QStringLiteral("vorname"),
                                   QStringLiteral("geburtsdatum"), QStringLiteral("id_land"),
                                   QStringLiteral("id_passland"), QStringLiteral("pass_nummer"),
                                   QStringLiteral("bemerkungen")};

void writeGuestRow(CheckedSql &sql, const FormBody &form, qint64 gastId, int hostelId,
                   const QString &stamp)
{
    QString assignments = QStringLiteral("id_hostel=?, last_change=?");
    QVariantList values = {hostelId, stamp};
    for (const QString &column : kGuestColumns) {
        if (!form.contains(column))
            continue;
        assignments += QLatin1String(", ") + column + QLatin1String("=?");
        values.append(form.value(column));
    }
    values.append(gastId);
    sql.exec(QLatin1String("UPDATE tgast SET ") + assignments + QLatin1String(" WHERE gast_id=?"),
             values);
}

void writeDetails(CheckedSql &sql, const FormBody &form, qint64 gastId, int hostelId)
{
    QSqlQuery types = sql.query(QStringLiteral("SELECT detailtyp_id FROM tdetailtyp"
                                               " WHERE id_hostel=0 OR id_hostel=?"),
                                {hostelId});
    QList<int> typeIds;
    while (types.next())
        typeIds.append(types.value(0).toInt());
    for (int type : qAsConst(typeIds)) {
        for (int field = 1; field <= 6; ++field) {
            const QString key = QStringLiteral("detail%1-%2").arg(type).arg(field);
            if (!form.contains(key) || form.value(key) == kUnusedFieldMarker)
                continue;
            sql.exec(QStringLiteral("INSERT OR IGNORE INTO tgastdetail (id_gast, id_detailtyp)"
                                    " VALUES (?, ?)"),
                     {gastId, type});
            sql.exec(QStringLiteral("UPDATE tgastdetail SET feld%1=? WHERE id_gast=? AND id_detailtyp=?")
                         .arg(field),
                     {form.value(key), gastId, type});
        }
    }
    // A field never sent is NULL: a row is empty when none holds text.
    sql.exec(QStringLiteral("DELETE FROM tgastdetail WHERE id_gast=? AND IFNULL(feld1, '')=''"
                            " AND IFNULL(feld2, '')='' AND IFNULL(feld3, '')='' AND IFNULL(feld4, '')=''"
                            " AND IFNULL(feld5, '')='' AND IFNULL(feld6, '')=''"),
             {gastId});
}

// A guest record carries every ticked category; one without any has none
// left, so the stored ones go in every case.
void writeCategories(CheckedSql &sql, const FormBody &form, qint64 gastId)
{
    sql.exec(QStringLiteral("DELETE FROM tgast_x_kat WHERE id_gast=?"), {gastId});
    for (int k = 0; form.contains(QStringLiteral("gastkat%1").arg(k)); ++k)
        sql.exec(QStringLiteral("INSERT OR IGNORE INTO tgast_x_kat (id_gast, id_kategorie)"
                                " VALUES (?, ?)"),
                 {gastId, form.value(QStringLiteral("gastkat%1").arg(k)).toInt()});
}

void describeGuest(ReplicaChange &change, qint64 gastId)
{
    change.deleteRows(QStringLiteral("tgastdetail"), QStringLiteral("id_gast"), gastId);
    change.deleteRows(QStringLiteral("tgast_x_kat"), QStringLiteral("id_gast"), gastId);
    change.deleteRows(QStringLiteral("tgast"), QStringLiteral("gast_id"), gastId);
    change.copyRows(QStringLiteral("tgast"), QStringLiteral("gast_id=?"), {gastId});
    change.copyRows(QStringLiteral("tgastdetail"), QStringLiteral("id_gast=?"), {gastId});
    change.copyRows(QStringLiteral("tgast_x_kat"), QStringLiteral("id_gast=?"), {gastId});
}

// A guest stays while a reservation names it, as main guest or as the guest
// of one of its persons: deleting it would leave bars and lists without a name.
QStringList reservationsNaming(CheckedSql &sql, qint64 gastId)
{
    QSqlQuery rows = sql.query(QStringLiteral("SELECT DISTINCT res_nr FROM treservation WHERE id_gast=?"
                                              " OR reservation_id IN (SELECT id_reservation FROM tperson"
                                              " WHERE id_gast=?) ORDER BY res_nr"),
                               {gastId, gastId});
    QStringList numbers;
    while (rows.next())
        numbers << rows.value(0).toString();
    return numbers;
}

// Server-only: stations never receive it.
const char *const changeTable = "CREATE TABLE IF NOT EXISTS sgastchange ("
                                "gast_id INTEGER PRIMARY KEY, station_name TEXT)";

void noteChange(CheckedSql &sql, qint64 gastId, const QString &station)
{
    sql.exec(QString::fromLatin1(changeTable));
    sql.exec(QStringLiteral("INSERT OR REPLACE INTO sgastchange (gast_id, station_name) VALUES (?, ?)"),
             {gastId, station});
}

// Server-only as well: the numbers of deleted guests, with the station that
// deleted each and when. A number is never given to another guest, so a
// station's later save of a deleted guest never lands on someone else.
const char *const deletedTable = "CREATE TABLE IF NOT EXISTS sgastdeleted ("
                                 "gast_id INTEGER PRIMARY KEY, station_name TEXT, deleted_at TEXT)";

void noteDeletion(CheckedSql &sql, qint64 gastId, const QString &station, const QString &stamp)
{
    sql.exec(QString::fromLatin1(deletedTable));
    sql.exec(QStringLiteral("INSERT OR REPLACE INTO sgastdeleted (gast_id, station_name, deleted_at)"
                            " VALUES (?, ?, ?)"),
             {gastId, station, stamp});
}

qint64 nextGuestNumber(CheckedSql &sql)
{
    sql.exec(QString::fromLatin1(deletedTable));
    return sql.value(QStringLiteral("SELECT MAX(IFNULL((SELECT MAX(gast_id) FROM tgast), 0),"
                                    " IFNULL((SELECT MAX(gast_id) FROM sgastdeleted), 0)) + 1"))
        .toLongLong();
}

// "deleted_by" and "deleted_at": who deleted the guest and when, when known.
RecordReply &withDeletion(RecordReply &reply, CheckedSql &sql, qint64 gastId)
{
    sql.exec(QString::fromLatin1(deletedTable));
    QSqlQuery deletion = sql.query(QStringLiteral("SELECT station_name, deleted_at FROM sgastdeleted WHERE gast_id=?"),
                                   {gastId});
    if (deletion.next()) {
        reply.set(QStringLiteral("deleted_by"), deletion.value(0).toString());
        reply.set(QStringLiteral("deleted_at"), deletion.value(1).toString());
    }
    return reply;
}

// A save of a guest number the server does not have (another station deleted
// the guest meanwhile) stores nothing: making a new guest under another
// number would invent a record nobody asked for. "res" is not "ok", so a
// station that does not know the answer keeps its change; "unknown_guest"
// names the number, and the deletion is named when known.
RecordReply unknownGuest(CheckedSql &sql, qint64 gastId)
{
    RecordReply reply = RecordReply::failure(QStringLiteral("unknown guest"))
                            .set(QStringLiteral("unknown_guest"), QString::number(gastId));
    return withDeletion(reply, sql, gastId);
}

// The guest as the server holds it, each key behind "server_": its columns,
// "detail" + type + "-" + field, "gastkat" + k, and "station", the station
// that changed it last.
RecordReply withServerVersion(RecordReply reply, CheckedSql &sql, qint64 gastId)
{
    const QString prefix = QStringLiteral("server_");
    QSqlQuery head = sql.query(QStringLiteral("SELECT * FROM tgast WHERE gast_id=?"), {gastId});
    if (head.next()) {
        const QSqlRecord record = head.record();
        for (int column = 0; column < record.count(); ++column)
            reply.set(prefix + record.fieldName(column), record.value(column).toString());
    }
    QSqlQuery details = sql.query(QStringLiteral("SELECT id_detailtyp, feld1, feld2, feld3, feld4, feld5, feld6"
                                                 " FROM tgastdetail WHERE id_gast=?"),
                                  {gastId});
    while (details.next()) {
        for (int field = 1; field <= 6; ++field)
            reply.set(prefix + QStringLiteral("detail%1-%2").arg(details.value(0).toInt()).arg(field),
                      details.value(field).toString());
    }
    QSqlQuery categories = sql.query(QStringLiteral("SELECT id_kategorie FROM tgast_x_kat WHERE id_gast=?"
                                                    " ORDER BY id_kategorie"),
                                     {gastId});
    for (int k = 0; categories.next(); ++k)
        reply.set(prefix + QStringLiteral("gastkat%1").arg(k), categories.value(0).toString());
    sql.exec(QString::fromLatin1(changeTable));
    reply.set(prefix + QStringLiteral("station"),
              sql.value(QStringLiteral("SELECT station_name FROM sgastchange WHERE gast_id=?"), {gastId}).toString());
    return reply;
}

// Nothing was stored: another station changed the guest since the stamp the
// station sent, and the station asked to be told. The answer carries the
// guest as the server holds it.
RecordReply held(CheckedSql &sql, qint64 gastId)
{
    return withServerVersion(RecordReply::ok()
                                 .set(QStringLiteral("gast_id"), QString::number(gastId))
                                 .set(QStringLiteral("crosschange"), QStringLiteral("1"))
                                 .set(QStringLiteral("crosschange_held"), QStringLiteral("1")),
                             sql, gastId);
}

QString documentNumber(const QString &number)
{
    return number.trimmed().toUpper();
}

// A guest a station made offline and now sends ("link_same_guest") may be
// one another station has sent meanwhile: same last name, first name and
// birth date. With the same document number, or one of them without, it is
// that guest (its empty columns take the station's values); the number of
// a guest with another document number is named as a possible duplicate.
qint64 sameGuest(CheckedSql &sql, const FormBody &form, qint64 *possibleDuplicate)
{
    const QString birth = form.value(QStringLiteral("geburtsdatum")).trimmed();
    if (birth.toLongLong() <= 0)
        return 0;
    QSqlQuery candidates = sql.query(QStringLiteral("SELECT gast_id, IFNULL(pass_nummer, '') FROM tgast"
                                                    " WHERE name=? AND vorname=? AND geburtsdatum=?"
                                                    " ORDER BY gast_id"),
                                     {form.value(QStringLiteral("name")), form.value(QStringLiteral("vorname")),
                                      birth});
    const QString sent = documentNumber(form.value(QStringLiteral("pass_nummer")));
    while (candidates.next()) {
        const QString stored = documentNumber(candidates.value(1).toString());
        if (sent.isEmpty() || stored.isEmpty() || sent == stored)
            return candidates.value(0).toLongLong();
        *possibleDuplicate = candidates.value(0).toLongLong();
    }
    return 0;
}

void fillEmptyColumns(CheckedSql &sql, const FormBody &form, qint64 gastId)
{
    for (const QString &column : kGuestColumns) {
        if (form.value(column).trimmed().isEmpty() || form.value(column).trimmed() == QLatin1String("0"))
            continue;
        sql.exec(QStringLiteral("UPDATE tgast SET %1=? WHERE gast_id=? AND (%1 IS NULL OR %1='' OR %1='0')")
                     .arg(column),
                 {form.value(column), gastId});
    }
}

} // namespace

GuestEndpoints::GuestEndpoints(const ServerContext &context)
    : m_context(context)
{
}

void GuestEndpoints::registerEndpoints(EndpointRegistry &registry)
{
    const auto required = EndpointRegistry::SessionRule::Required;
    registry.add(QStringLiteral("updategast.php"), required,
                 [this](const EndpointCall &call) { return updateGuest(call); });
    registry.add(QStringLiteral("deletegast.php"), required,
                 [this](const EndpointCall &call) { return deleteGuest(call); });
    registry.add(QStringLiteral("gastdeleted.php"), required,
                 [this](const EndpointCall &call) { return guestDeleted(call); });
    registry.add(QStringLiteral("gastreplaced.php"), required,
                 [this](const EndpointCall &call) { return guestRemarksReplaced(call); });
}

// Reads only: a station that finds a guest gone from its replica names who
// deleted her and when.
RecordReply GuestEndpoints::guestDeleted(const EndpointCall &call) const
{
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    RecordReply reply = RecordReply::ok();
    return withDeletion(reply, sql, call.form.value(QStringLiteral("gast_id")).toLongLong());
}

// Reads only: the guest remarks a choice replaced, after the last one the
// station read ("after").
RecordReply GuestEndpoints::guestRemarksReplaced(const EndpointCall &call) const
{
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    return GuestChosenTexts::notesAfter(sql, call.form.value(QStringLiteral("after")).toLongLong());
}

RecordReply GuestEndpoints::updateGuest(const EndpointCall &call) const
{
    const int hostelId = call.session->hostelId;
    DbConnection connection(m_context.database().hostelPath(hostelId));
    CheckedSql sql(connection.db());
    const QString stamp = ReservationSave::changeStamp();
    return RequestKeys::once(sql, call, [&](RecordReply &reply) {
        qint64 gastId = call.form.value(QStringLiteral("gast_id")).toLongLong();
        qint64 possibleDuplicate = 0;
        qint64 same = 0;
        if (gastId <= 0 && call.form.value(QStringLiteral("link_same_guest")) == QLatin1String("1"))
            same = sameGuest(sql, call.form, &possibleDuplicate);
        bool crossChange = false;
        // A save without the hold over another station's change names the
        // version it overwrites, for the station to tell its user.
        RecordReply answer = RecordReply::ok();
        QSqlQuery row = sql.query(QStringLiteral("SELECT last_change FROM tgast WHERE gast_id=?"),
                                  {gastId});
        const bool stored = row.next();
        if (gastId > 0 && !stored) {
            reply = unknownGuest(sql, gastId);
            return false;
        }
        const GuestChosenTexts chosen(sql, call.form, stored ? gastId : 0);
        if (same > 0) {
            gastId = same;
            fillEmptyColumns(sql, call.form, gastId);
        } else {
            if (gastId > 0) {
                const QString sent = call.form.value(QStringLiteral("last_change"));
                crossChange = ReservationSave::changedSince(sent, row.value(0).toString());
                if (crossChange && call.form.value(QStringLiteral("crosschange_hold")) == QLatin1String("1")) {
                    reply = held(sql, gastId);
                    return false;
                }
                if (crossChange)
                    answer = withServerVersion(answer, sql, gastId);
            } else {
                gastId = nextGuestNumber(sql);
                sql.exec(QStringLiteral("INSERT INTO tgast (gast_id) VALUES (?)"), {gastId});
            }
            writeGuestRow(sql, call.form, gastId, hostelId, stamp);
            writeDetails(sql, call.form, gastId, hostelId);
            writeCategories(sql, call.form, gastId);
        }
        // Linking fills only what the guest lacked: the station that last
        // changed it stays the one the next held answer names.
        if (same == 0) {
            chosen.keepReplaced(call.session->stationName);
            noteChange(sql, gastId, call.session->stationName);
        }
        ReplicaChange change(sql);
        describeGuest(change, gastId);
        change.append();
        reply = answer.set(QStringLiteral("gast_id"), QString::number(gastId))
                    .set(QStringLiteral("crosschange"), crossChange ? QStringLiteral("1") : QStringLiteral("0"));
        if (same > 0)
            reply.set(QStringLiteral("guest_linked"), QStringLiteral("1"));
        if (possibleDuplicate > 0)
            reply.set(QStringLiteral("possible_duplicate"), QString::number(possibleDuplicate));
        return true;
    });
}

RecordReply GuestEndpoints::deleteGuest(const EndpointCall &call) const
{
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    const qint64 gastId = call.form.value(QStringLiteral("gast_id")).toLongLong();
    return RequestKeys::once(sql, call, [&](RecordReply &reply) {
        // A station that read the guest before another station changed it
        // asks to be told instead of deleting that change unseen.
        if (call.form.value(QStringLiteral("crosschange_hold")) == QLatin1String("1")) {
            QSqlQuery row = sql.query(QStringLiteral("SELECT last_change FROM tgast WHERE gast_id=?"), {gastId});
            if (row.next()
                && ReservationSave::changedSince(call.form.value(QStringLiteral("last_change")),
                                                 row.value(0).toString())) {
                reply = held(sql, gastId);
                return false;
            }
        }
        const QStringList naming = reservationsNaming(sql, gastId);
        if (!naming.isEmpty()) {
            // A station that deleted the guest offline puts it back into its
            // replica from "sql", in the update feed's form.
            ReplicaChange kept(sql);
            describeGuest(kept, gastId);
            // Who saved the first of them last, and when: the station told
            // asks that desk why she stays.
            QSqlQuery named = sql.query(QStringLiteral("SELECT reservation_id, last_update FROM treservation"
                                                       " WHERE res_nr=?"),
                                        {naming.first()});
            named.next();
            reply = RecordReply::ok()
                        .set(QStringLiteral("error"),
                             QStringLiteral("guest named by reservations ") + naming.join(QStringLiteral(", ")))
                        .set(QStringLiteral("named_by"), naming.join(QLatin1Char(',')))
                        .set(QStringLiteral("named_station"),
                             ReservationRecord::lastStation(sql, named.value(0).toLongLong()))
                        .set(QStringLiteral("named_at"), named.value(1).toString())
                        .set(QStringLiteral("sql"), kept.script());
            return false;
        }
        const bool existed = sql.value(QStringLiteral("SELECT COUNT(*) FROM tgast WHERE gast_id=?"), {gastId}).toInt() > 0;
        for (const char *table : {"tgastdetail", "tgast_x_kat"})
            sql.exec(QStringLiteral("DELETE FROM %1 WHERE id_gast=?").arg(QLatin1String(table)), {gastId});
        sql.exec(QStringLiteral("DELETE FROM tgast WHERE gast_id=?"), {gastId});
        if (existed)
            noteDeletion(sql, gastId, call.session->stationName, ReservationSave::changeStamp());
        ReplicaChange change(sql);
        change.deleteRows(QStringLiteral("tgastdetail"), QStringLiteral("id_gast"), gastId);
        change.deleteRows(QStringLiteral("tgast_x_kat"), QStringLiteral("id_gast"), gastId);
        change.deleteRows(QStringLiteral("tgast"), QStringLiteral("gast_id"), gastId);
        change.append();
        reply = RecordReply::ok();
        return true;
    });
}

} // namespace server
