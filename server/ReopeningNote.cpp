/*
 * Notes when a save reopens a cancelled reservation. The constructor reads the status before the
 * save; keep() rereads it after the save and, if it left the cancelled status, stores the station
 * and last_update as a note. The constructor must run before the save.
 */
#include "ReopeningNote.h"

#include "CheckedSql.h"
#include "FormBody.h"
#include "ReservationRecord.h"
#include "ReservationStatus.h"

#include <QSqlQuery>

namespace server {

ReopeningNote::ReopeningNote(CheckedSql &sql, const FormBody &form)
    : m_sql(sql)
{
    const int resNr = form.value(QStringLiteral("res_nr")).toInt();
    // A missing or non-numeric res_nr gives 0, so there is no lookup and keep() does nothing.
    if (resNr > 0)
        m_cancelled = sql.value(QStringLiteral("SELECT status FROM treservation WHERE res_nr=?"), {resNr}).toInt()
            == cancelledStatus;
}

void ReopeningNote::keep(qint64 reservationId, const QString &station) const
{
    if (!m_cancelled)
        return;
    QSqlQuery row = m_sql.query(QStringLiteral("SELECT status, last_update FROM treservation WHERE reservation_id=?"),
                                {reservationId});
    // No row, or still cancelled, means nothing was reopened.
    if (!row.next() || row.value(0).toInt() == cancelledStatus)
        return;
    const QJsonObject note{{QStringLiteral("station"), station}, {QStringLiteral("at"), row.value(1).toString()}};
    ReservationRecord::addNote(m_sql, reservationId, fieldType, note);
}

} // namespace server
