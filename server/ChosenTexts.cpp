#include "ChosenTexts.h"

#include "CheckedSql.h"
#include "FormBody.h"
#include "ReservationRecord.h"

#include <QJsonObject>
#include <QSqlQuery>

namespace server {

ChosenTexts::ChosenTexts(CheckedSql &sql, const FormBody &form)
    : m_sql(sql)
{
    const int resNr = form.value(QStringLiteral("res_nr")).toInt();
    if (resNr <= 0 || !form.value(QStringLiteral("chosen_over")).split(QLatin1Char(',')).contains(QStringLiteral("bemerkung")))
        return;
    QSqlQuery row = sql.query(QStringLiteral("SELECT reservation_id, IFNULL(bemerkung, ''), last_update"
                                             " FROM treservation WHERE res_nr=?"),
                              {resNr});
    if (!row.next())
        return;
    m_chosen = true;
    m_remark = row.value(1).toString();
    m_stamp = row.value(2).toString();
    // The station whose remark it is, as the choosing station met it; the
    // one that stored the version last may be the chooser itself (its
    // replay stored the rest of its change onto that remark).
    m_station = form.value(QStringLiteral("chosen_over_station"));
    if (m_station.isEmpty())
        m_station = ReservationRecord::lastStation(sql, row.value(0).toLongLong());
}

// A remark this station stored itself (named as stored or by the name its
// user gave it, before "_" and the station's hash), or one nobody is known
// to have stored, was nobody else's.
void ChosenTexts::keepReplaced(qint64 reservationId, const QString &station) const
{
    if (!m_chosen || m_station.isEmpty() || m_station == station || station.startsWith(m_station + QLatin1Char('_')))
        return;
    QSqlQuery row = m_sql.query(QStringLiteral("SELECT IFNULL(bemerkung, ''), last_update FROM treservation"
                                               " WHERE reservation_id=?"),
                                {reservationId});
    if (!row.next() || row.value(0).toString() == m_remark)
        return;
    const QJsonObject note{{QStringLiteral("field"), QStringLiteral("bemerkung")},
                           {QStringLiteral("replaced"), m_remark},
                           {QStringLiteral("station"), m_station},
                           {QStringLiteral("stamp"), m_stamp},
                           {QStringLiteral("chosen"), row.value(0).toString()},
                           {QStringLiteral("chosen_by"), station},
                           {QStringLiteral("chosen_at"), row.value(1).toString()}};
    ReservationRecord::addNote(m_sql, reservationId, fieldType, note);
}

} // namespace server
