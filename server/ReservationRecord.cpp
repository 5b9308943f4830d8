/*
 * Reads a reservation from the hostel file into a flat key-value reply, and keeps in a server-only
 * table the station that last changed each reservation. addTo writes the head columns under their
 * own names, then two field values, then persons, booked extras and payments with a row index
 * appended to every key, and last the station from lastStation. noteChange and lastStation share
 * the sreschange table and each creates it first, so either may come first on a file that lacks
 * it. addNote appends JSON notes as numbered field values.
 */
#include "ReservationRecord.h"

#include "CheckedSql.h"
#include "PersonFields.h"
#include "RecordReply.h"

#include <QJsonDocument>
#include <QSqlRecord>

namespace server {

namespace {

// Server-only: stations never receive it.
const char *const changeTable = "CREATE TABLE IF NOT EXISTS sreschange ("
                                "reservation_id INTEGER PRIMARY KEY, station_name TEXT)";

// Every column of every row, each key followed by the row's index.
void addRows(RecordReply &reply, QSqlQuery rows, const QString &prefix)
{
    // The index restarts at 0 for each query, so the keys of persons, extras and payments stay
    // apart only because their column names or aliases differ, e.g. p_betrag0 beside z_anzahl0.
    for (int index = 0; rows.next(); ++index) {
        const QSqlRecord record = rows.record();
        for (int column = 0; column < record.count(); ++column)
            reply.set(prefix + record.fieldName(column) + QString::number(index),
                      record.value(column).toString());
    }
}

} // namespace

void ReservationRecord::addTo(RecordReply &reply, CheckedSql &sql, qint64 reservationId,
                              const QString &prefix)
{
    // Head columns carry no index because there is one reservation row; when no row matches,
    // nothing is added for the head.
    QSqlQuery head = sql.query(QStringLiteral("SELECT * FROM treservation WHERE reservation_id=?"),
                               {reservationId});
    if (head.next()) {
        const QSqlRecord record = head.record();
        for (int column = 0; column < record.count(); ++column)
            reply.set(prefix + record.fieldName(column), record.value(column).toString());
    }
    // Field types 13 and 16 at index 0 go out as qexDiscount and rate_id; a missing value is sent
    // as the text NULL, so the key is present either way.
    for (const auto &field : {qMakePair(13, QStringLiteral("qexDiscount")),
                              qMakePair(16, QStringLiteral("rate_id"))}) {
        const QVariant value = sql.value(QStringLiteral("SELECT wert FROM tresfeldwert"
                                                        " WHERE id_reservation=? AND id_resfeldtyp=?"
                                                        " AND resfeldindex=0"),
                                         {reservationId, field.first});
        reply.set(prefix + field.second, value.isValid() ? value.toString() : QStringLiteral("NULL"));
    }
    const QString fieldIndex = QLatin1String(PersonFields::fieldIndex);
    // With the bed join, DISTINCT still yields one row per person and bed, so a person in two beds
    // appears twice under the same person_id; ordering by bed, then person, fixes the indexes.
    addRows(reply,
            sql.query(QStringLiteral(
                          "SELECT DISTINCT p.person_id, p.id_gast, p.id_alterskat, p.geschlecht, p.preis,"
                          " p.konflikt, b.id_bett, IFNULL(g.name || ', ' || g.vorname, '') AS gast,"
                          " IFNULL(f.wert, '') AS pricePerNight, IFNULL(m.wert, '') AS paidByInterface"
                          " FROM tperson p LEFT JOIN tbelegung b ON b.id_person=p.person_id"
                          " LEFT JOIN tgast g ON g.gast_id=p.id_gast"
                          " LEFT JOIN tresfeldwert f ON f.id_reservation=p.id_reservation"
                          " AND f.id_resfeldtyp=? AND f.resfeldindex=%1"
                          " LEFT JOIN tresfeldwert m ON m.id_reservation=p.id_reservation"
                          " AND m.id_resfeldtyp=? AND m.resfeldindex=%1"
                          " WHERE p.id_reservation=? ORDER BY b.id_bett, p.person_id")
                          .arg(fieldIndex),
                      {PersonFields::agreedPrices, PersonFields::paidByInterface, reservationId}),
            prefix);
    addRows(reply,
            sql.query(QStringLiteral("SELECT id_zusatzleistung AS zusatzleistung_id, anzahl AS z_anzahl"
                                     " FROM tzusatz_x_reservation WHERE id_reservation=?"
                                     " ORDER BY id_zusatzleistung"),
                      {reservationId}),
            prefix);
    // Payments in date order, with zahlung_id deciding between payments of one date.
    addRows(reply,
            sql.query(QStringLiteral("SELECT zahlung_id, id_zahlungsart AS p_art, datum AS p_datum,"
                                     " betrag AS p_betrag, text AS p_text FROM tzahlung"
                                     " WHERE id_reservation=? ORDER BY datum, zahlung_id"),
                      {reservationId}),
            prefix);
    reply.set(prefix + QStringLiteral("station"), lastStation(sql, reservationId));
}

QString ReservationRecord::lastStation(CheckedSql &sql, qint64 reservationId)
{
    // Creating the table here lets a file without it answer with an empty station name instead of
    // failing.
    sql.exec(QString::fromLatin1(changeTable));
    return sql.value(QStringLiteral("SELECT station_name FROM sreschange WHERE reservation_id=?"), {reservationId})
        .toString();
}

void ReservationRecord::noteChange(CheckedSql &sql, qint64 reservationId, const QString &station)
{
    sql.exec(QString::fromLatin1(changeTable));
    // One row per reservation: a later change replaces the station noted before.
    sql.exec(QStringLiteral("INSERT OR REPLACE INTO sreschange (reservation_id, station_name)"
                            " VALUES (?, ?)"),
             {reservationId, station});
}

void ReservationRecord::addNote(CheckedSql &sql, qint64 reservationId, int fieldType, const QJsonObject &note)
{
    // The next free index for this field type: with notes at 0 and 1 it is 2, and with none it is
    // 0.
    const int index = sql.value(QStringLiteral("SELECT COALESCE(MAX(resfeldindex) + 1, 0) FROM tresfeldwert"
                                               " WHERE id_reservation=? AND id_resfeldtyp=?"),
                                {reservationId, fieldType})
                          .toInt();
    sql.exec(QStringLiteral("INSERT INTO tresfeldwert (id_reservation, id_resfeldtyp, resfeldindex, wert)"
                            " VALUES (?, ?, ?, ?)"),
             {reservationId, fieldType, index, QString::fromUtf8(QJsonDocument(note).toJson(QJsonDocument::Compact))});
}

} // namespace server
