#include "ReservationEndpoints.h"

#include "CheckedSql.h"
#include "DbConnection.h"
#include "EndpointRegistry.h"
#include "ReplicaChange.h"
#include "ReservationRows.h"
#include "ReservationSave.h"
#include "ServerContext.h"

#include <QDateTime>

namespace server {

namespace {

QString stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

RecordReply refused(const QString &reason)
{
    return RecordReply::ok().set(QStringLiteral("error"), reason);
}

RecordReply notStored()
{
    return RecordReply::failure(QStringLiteral("not stored"));
}

// The comment goes in front of the remark, as a station's offline
// cancellation writes it.
void cancel(CheckedSql &sql, qint64 reservationId, const QString &comment)
{
    ReservationRows::deletePersons(sql, reservationId);
    sql.exec(QStringLiteral("UPDATE treservation SET status=5, last_update=?,"
                            " bemerkung=? || CASE WHEN IFNULL(bemerkung, '')='' THEN ''"
                            " ELSE char(10) || bemerkung END WHERE reservation_id=?"),
             {stamp(), comment, reservationId});
}

} // namespace

ReservationEndpoints::ReservationEndpoints(const ServerContext &context)
    : m_context(context)
{
}

void ReservationEndpoints::registerEndpoints(EndpointRegistry &registry)
{
    const auto required = EndpointRegistry::SessionRule::Required;
    registry.add(QStringLiteral("updatereservation.php"), required,
                 [this](const EndpointCall &call) { return updateReservation(call); });
    registry.add(QStringLiteral("stornoreservation.php"), required,
                 [this](const EndpointCall &call) { return cancelReservation(call); });
    registry.add(QStringLiteral("stornogroupreservation.php"), required,
                 [this](const EndpointCall &call) { return cancelGroup(call); });
    registry.add(QStringLiteral("deletereservation.php"), required,
                 [this](const EndpointCall &call) { return deleteReservation(call); });
}

RecordReply ReservationEndpoints::updateReservation(const EndpointCall &call) const
{
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    ReservationSave::Result result;
    const bool stored = sql.writeTransaction([&] {
        result = ReservationSave(sql, call.form, call.session->hostelId).run();
        if (!result.refusal.isEmpty())
            return false;
        ReplicaChange change(sql);
        ReservationRows::describe(change, result.reservationId);
        change.append();
        return !sql.failed();
    });
    if (!result.refusal.isEmpty())
        return refused(result.refusal);
    if (!stored)
        return notStored();
    return RecordReply::ok()
        .set(QStringLiteral("res_nr"), QString::number(result.resNr))
        .set(QStringLiteral("updatetime"), result.updateTime)
        .set(QStringLiteral("crosschange"), result.crossChange ? QStringLiteral("1") : QStringLiteral("0"))
        .set(QStringLiteral("konflikt"), result.conflict ? QStringLiteral("1") : QStringLiteral("0"));
}

RecordReply ReservationEndpoints::cancelReservation(const EndpointCall &call) const
{
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    const int resNr = call.form.value(QStringLiteral("res_nr")).toInt();
    qint64 reservationId = 0;
    bool crossChange = false;
    const bool stored = sql.writeTransaction([&] {
        QSqlQuery row = sql.query(QStringLiteral("SELECT reservation_id, last_update FROM treservation"
                                                 " WHERE res_nr=?"),
                                  {resNr});
        if (!row.next())
            return false;
        reservationId = row.value(0).toLongLong();
        const QString sent = call.form.value(QStringLiteral("last_update"));
        crossChange = !sent.isEmpty() && sent < row.value(1).toString();
        cancel(sql, reservationId, call.form.value(QStringLiteral("comment")));
        ReplicaChange change(sql);
        ReservationRows::describe(change, reservationId);
        change.append();
        return !sql.failed();
    });
    if (reservationId == 0)
        return refused(QStringLiteral("unknown reservation"));
    if (!stored)
        return notStored();
    return RecordReply::ok().set(QStringLiteral("crosschange"),
                                 crossChange ? QStringLiteral("1") : QStringLiteral("0"));
}

// The group is every reservation with the parent of the one named; a
// reservation without a group is cancelled alone.
RecordReply ReservationEndpoints::cancelGroup(const EndpointCall &call) const
{
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    const int resNr = call.form.value(QStringLiteral("res_nr")).toInt();
    QList<qint64> members;
    const bool stored = sql.writeTransaction([&] {
        QSqlQuery row = sql.query(QStringLiteral("SELECT reservation_id, id_parent FROM treservation"
                                                 " WHERE res_nr=?"),
                                  {resNr});
        if (!row.next())
            return false;
        const qint64 parent = row.value(1).toLongLong();
        if (parent > 0) {
            QSqlQuery group = sql.query(QStringLiteral("SELECT reservation_id FROM treservation"
                                                       " WHERE id_parent=?"),
                                        {parent});
            while (group.next())
                members.append(group.value(0).toLongLong());
        } else {
            members.append(row.value(0).toLongLong());
        }
        ReplicaChange change(sql);
        for (qint64 member : qAsConst(members)) {
            cancel(sql, member, call.form.value(QStringLiteral("comment")));
            ReservationRows::describe(change, member);
        }
        change.append();
        return !sql.failed();
    });
    if (members.isEmpty())
        return refused(QStringLiteral("unknown reservation"));
    return stored ? RecordReply::ok() : notStored();
}

RecordReply ReservationEndpoints::deleteReservation(const EndpointCall &call) const
{
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    const int resNr = call.form.value(QStringLiteral("res_nr")).toInt();
    qint64 reservationId = 0;
    const bool stored = sql.writeTransaction([&] {
        reservationId = sql.value(QStringLiteral("SELECT reservation_id FROM treservation"
                                                 " WHERE res_nr=?"),
                                  {resNr})
                            .toLongLong();
        if (reservationId == 0)
            return false;
        ReplicaChange change(sql);
        ReservationRows::describeRemoval(change, reservationId);
        ReservationRows::deleteAll(sql, reservationId);
        change.append();
        return !sql.failed();
    });
    if (reservationId == 0)
        return refused(QStringLiteral("unknown reservation"));
    return stored ? RecordReply::ok() : notStored();
}

} // namespace server
