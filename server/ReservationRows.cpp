/*
 * Deletes a reservation's rows from the hostel file and describes the same changes as a
 * ReplicaChange for the stations. kNightsOfReservation finds bed nights through the reservation's
 * persons, so every path removes nights before persons. describe sends a reservation as a full
 * replacement: the station's rows are removed, then the server's current rows are copied. Deleted
 * numbers are kept in sresdeleted, which nextNumber reads so that no number is handed out twice.
 */
#include "ReservationRows.h"

#include "CheckedSql.h"
#include "ReplicaChange.h"

namespace server {

namespace {

// The reservation id is put into the text with arg rather than bound, so the same condition serves
// both CheckedSql and ReplicaChange without parameters.
const QString kNightsOfReservation = QStringLiteral(
    "id_person IN (SELECT person_id FROM tperson WHERE id_reservation=%1)");

// Server-only: the numbers of deleted reservations. Another station may still
// hold records or conflicts under such a number, so it is never given to a new
// reservation. Files made before deletions were noted get the table on first use.
const char *const deletedTable = "CREATE TABLE IF NOT EXISTS sresdeleted (res_nr INTEGER PRIMARY KEY)";

// Bed nights go before the persons: they are found through them.
void removeFromStation(ReplicaChange &change, qint64 reservationId)
{
    change.add(QStringLiteral("DELETE FROM tbelegung WHERE ") + kNightsOfReservation.arg(reservationId));
    change.deleteRows(QStringLiteral("tperson"), QStringLiteral("id_reservation"), reservationId);
    change.deleteRows(QStringLiteral("tzusatz_x_reservation"), QStringLiteral("id_reservation"),
                      reservationId);
    change.deleteRows(QStringLiteral("tzahlung"), QStringLiteral("id_reservation"), reservationId);
    change.deleteRows(QStringLiteral("tresfeldwert"), QStringLiteral("id_reservation"), reservationId);
}

} // namespace

void ReservationRows::deletePersons(CheckedSql &sql, qint64 reservationId)
{
    sql.exec(QStringLiteral("DELETE FROM tbelegung WHERE ") + kNightsOfReservation.arg(reservationId));
    sql.exec(QStringLiteral("DELETE FROM tperson WHERE id_reservation=?"), {reservationId});
}

void ReservationRows::deleteAll(CheckedSql &sql, qint64 reservationId)
{
    // The number is read from treservation, so it must be noted before the head row is deleted at
    // the end; OR IGNORE keeps a number that was already noted.
    sql.exec(QString::fromLatin1(deletedTable));
    sql.exec(QStringLiteral("INSERT OR IGNORE INTO sresdeleted (res_nr)"
                            " SELECT res_nr FROM treservation WHERE reservation_id=?"),
             {reservationId});
    deletePersons(sql, reservationId);
    for (const char *table : {"tzusatz_x_reservation", "tzahlung", "tresfeldwert"})
        sql.exec(QStringLiteral("DELETE FROM %1 WHERE id_reservation=?").arg(QLatin1String(table)),
                 {reservationId});
    sql.exec(QStringLiteral("DELETE FROM treservation WHERE reservation_id=?"), {reservationId});
}

int ReservationRows::nextNumber(CheckedSql &sql)
{
    sql.exec(QString::fromLatin1(deletedTable));
    // The larger of the highest live and the highest deleted number, plus one: live numbers up to
    // 40 and a deleted 42 give 43, and an empty file gives 1.
    return sql.value(QStringLiteral("SELECT MAX(IFNULL((SELECT MAX(res_nr) FROM treservation), 0),"
                                    " IFNULL((SELECT MAX(res_nr) FROM sresdeleted), 0)) + 1"))
        .toInt();
}

void ReservationRows::describe(ReplicaChange &change, qint64 reservationId)
{
    removeFromStation(change, reservationId);
    change.copyRows(QStringLiteral("treservation"), QStringLiteral("reservation_id=?"), {reservationId});
    for (const char *table : {"tperson", "tzusatz_x_reservation", "tzahlung", "tresfeldwert"})
        change.copyRows(QLatin1String(table), QStringLiteral("id_reservation=?"), {reservationId});
    // The parameter list is empty because the id is already in the condition text.
    change.copyRows(QStringLiteral("tbelegung"), kNightsOfReservation.arg(reservationId), {});
}

void ReservationRows::describeRemoval(ReplicaChange &change, qint64 reservationId)
{
    // The same removals as describe, plus the head row, with nothing copied back.
    removeFromStation(change, reservationId);
    change.deleteRows(QStringLiteral("treservation"), QStringLiteral("reservation_id"), reservationId);
}

} // namespace server
