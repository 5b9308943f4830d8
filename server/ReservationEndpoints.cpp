#include "ReservationEndpoints.h"

#include "CheckedSql.h"
#include "ChosenTexts.h"
#include "DbConnection.h"
#include "EndpointRegistry.h"
#include "ReopeningNote.h"
#include "ReplicaChange.h"
#include "ReservationRecord.h"
#include "ReservationRows.h"
#include "RequestKeys.h"
#include "ReservationSave.h"
#include "ServerContext.h"

#include <QMap>
#include <QSet>
#include <QStringList>

namespace server {

namespace {


RecordReply refused(const QString &reason)
{
    return RecordReply::ok().set(QStringLiteral("error"), reason);
}

// "taken_beds": the beds another reservation holds during the stay, as
// numbers joined by ",", so that the station can name them to its user.
QString joinedNumbers(const QList<int> &numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts << QString::number(number);
    return texts.join(QLatin1Char(','));
}

// Nothing was stored: another station changed the reservation since the
// stamp the station sent, and the station asked to be told. The answer
// carries what the server holds now.
RecordReply held(CheckedSql &sql, int resNr, qint64 reservationId, const QString &stamp)
{
    RecordReply reply = RecordReply::ok()
                            .set(QStringLiteral("res_nr"), QString::number(resNr))
                            .set(QStringLiteral("crosschange"), QStringLiteral("1"))
                            .set(QStringLiteral("crosschange_held"), QStringLiteral("1"))
                            .set(QStringLiteral("last_update"), stamp);
    ReservationRecord::addTo(reply, sql, reservationId, QStringLiteral("server_"));
    return reply;
}

// The comment goes in front of the remark, as a station's offline
// cancellation writes it.
void cancel(CheckedSql &sql, qint64 reservationId, const QString &comment, const QString &station)
{
    ReservationRecord::noteChange(sql, reservationId, station);
    ReservationRows::deletePersons(sql, reservationId);
    sql.exec(QStringLiteral("UPDATE treservation SET status=5, last_update=?,"
                            " bemerkung=? || CASE WHEN IFNULL(bemerkung, '')='' THEN ''"
                            " ELSE char(10) || bemerkung END WHERE reservation_id=?"),
             {ReservationSave::changeStamp(), comment, reservationId});
}

// Entry k: key + k = the server's number, "sent_" + key + k = the station's.
void nameNumbers(RecordReply &reply, const FormBody &form, const QString &key,
                 const QMap<int, qint64> &numbers)
{
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
        const QString entry = key + QString::number(it.key());
        reply.set(entry, QString::number(it.value()));
        reply.set(QLatin1String("sent_") + entry, form.value(entry));
    }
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

// The reply names the server's number of every person and payment entry
// sent, beside the number the station sent for it, so that a station can
// send the reservation again without creating them a second time, also when
// the reply comes from the key store and the station's record has changed
// since.
RecordReply ReservationEndpoints::updateReservation(const EndpointCall &call) const
{
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    return RequestKeys::once(sql, call, [&](RecordReply &reply) {
        const ChosenTexts chosen(sql, call.form);
        const ReopeningNote reopening(sql, call.form);
        const ReservationSave::Result result =
            ReservationSave(sql, call.form, call.session->hostelId).run();
        if (result.held) {
            reply = held(sql, result.resNr, result.reservationId, result.storedStamp);
            return false;
        }
        if (!result.refusal.isEmpty()) {
            reply = refused(result.refusal);
            if (result.unknownGuest > 0)
                reply.set(QStringLiteral("unknown_guest"), QString::number(result.unknownGuest));
            if (!result.takenBeds.isEmpty())
                reply.set(QStringLiteral("taken_beds"), joinedNumbers(result.takenBeds));
            return false;
        }
        chosen.keepReplaced(result.reservationId, call.session->stationName);
        reopening.keep(result.reservationId, call.session->stationName);
        ReservationRecord::noteChange(sql, result.reservationId, call.session->stationName);
        ReplicaChange change(sql);
        for (qint64 left : result.paymentsLeft) {
            ReservationRecord::noteChange(sql, left, call.session->stationName);
            ReservationRows::describe(change, left);
        }
        ReservationRows::describe(change, result.reservationId);
        change.append();
        reply = result.crossChange ? result.overwritten : RecordReply::ok();
        reply.set(QStringLiteral("res_nr"), QString::number(result.resNr))
                    .set(QStringLiteral("reservation_id"), QString::number(result.reservationId))
                    .set(QStringLiteral("updatetime"), result.updateTime)
                    .set(QStringLiteral("crosschange"), result.crossChange ? QStringLiteral("1") : QStringLiteral("0"))
                    .set(QStringLiteral("konflikt"), result.conflict ? QStringLiteral("1") : QStringLiteral("0"));
        nameNumbers(reply, call.form, QStringLiteral("person_id"), result.personOfEntry);
        nameNumbers(reply, call.form, QStringLiteral("zahlung_id"), result.paymentOfEntry);
        return true;
    });
}

RecordReply ReservationEndpoints::cancelReservation(const EndpointCall &call) const
{
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    const int resNr = call.form.value(QStringLiteral("res_nr")).toInt();
    return RequestKeys::once(sql, call, [&](RecordReply &reply) {
        QSqlQuery row = sql.query(QStringLiteral("SELECT reservation_id, last_update FROM treservation"
                                                 " WHERE res_nr=?"),
                                  {resNr});
        if (!row.next()) {
            reply = refused(QStringLiteral("unknown reservation"));
            return false;
        }
        const qint64 reservationId = row.value(0).toLongLong();
        const QString sent = call.form.value(QStringLiteral("last_update"));
        const QString stored = row.value(1).toString();
        const bool crossChange = ReservationSave::changedSince(sent, stored);
        if (crossChange && call.form.value(QStringLiteral("crosschange_hold")) == QLatin1String("1")) {
            reply = held(sql, resNr, reservationId, stored);
            return false;
        }
        // Cancelled over another station's change: the answer carries the
        // version it overwrote.
        reply = RecordReply::ok();
        if (crossChange)
            ReservationRecord::addTo(reply, sql, reservationId, QStringLiteral("server_"));
        cancel(sql, reservationId, call.form.value(QStringLiteral("comment")), call.session->stationName);
        ReplicaChange change(sql);
        ReservationRows::describe(change, reservationId);
        change.append();
        reply.set(QStringLiteral("crosschange"), crossChange ? QStringLiteral("1") : QStringLiteral("0"));
        return true;
    });
}

// The group is every reservation with the parent of the one named; a
// reservation without a group is cancelled alone. A station replaying its
// offline group cancellation asks to be told instead of overwriting
// ("crosschange_hold" = 1) and names the members it knew, "member" + k with
// the change stamp it read, "member_update" + k. Only those not changed
// since that stamp are cancelled; a member changed since, one the station
// did not name (another station put it in the group meanwhile) and a named
// one another station took out of the group are left as they are and
// listed ("held" + k its number, its record behind "held" + k + "_").
// Without the hold a named member changed since is cancelled all the same
// and named ("overwritten" + k), with the version it overwrote behind
// "overwritten" + k + "_".
RecordReply ReservationEndpoints::cancelGroup(const EndpointCall &call) const
{
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    const int resNr = call.form.value(QStringLiteral("res_nr")).toInt();
    const bool hold = call.form.value(QStringLiteral("crosschange_hold")) == QLatin1String("1");
    QMap<int, QString> named;
    for (int k = 0; call.form.contains(QStringLiteral("member%1").arg(k)); ++k)
        named.insert(call.form.value(QStringLiteral("member%1").arg(k)).toInt(),
                     call.form.value(QStringLiteral("member_update%1").arg(k)));
    return RequestKeys::once(sql, call, [&](RecordReply &reply) {
        QSqlQuery row = sql.query(QStringLiteral("SELECT reservation_id, id_parent FROM treservation"
                                                 " WHERE res_nr=?"),
                                  {resNr});
        if (!row.next()) {
            reply = refused(QStringLiteral("unknown reservation"));
            return false;
        }
        const qint64 parent = row.value(1).toLongLong();
        QSqlQuery group = sql.query(parent > 0 ? QStringLiteral("SELECT reservation_id, res_nr, last_update,"
                                                                " status FROM treservation WHERE id_parent=?")
                                               : QStringLiteral("SELECT reservation_id, res_nr, last_update,"
                                                                " status FROM treservation WHERE reservation_id=?"),
                                    {parent > 0 ? parent : row.value(0).toLongLong()});
        // reservation_id, res_nr, last_update, status, still in the group
        QList<QVariantList> members;
        QSet<int> inGroup;
        while (group.next()) {
            members.append({group.value(0), group.value(1), group.value(2), group.value(3), true});
            inGroup.insert(group.value(1).toInt());
        }
        for (auto it = named.cbegin(); hold && it != named.cend(); ++it) {
            QSqlQuery left = sql.query(QStringLiteral("SELECT reservation_id, res_nr, last_update, status"
                                                      " FROM treservation WHERE res_nr=?"),
                                       {it.key()});
            if (!inGroup.contains(it.key()) && left.next())
                members.append({left.value(0), left.value(1), left.value(2), left.value(3), false});
        }
        reply = RecordReply::ok();
        int held = 0;
        int overwritten = 0;
        ReplicaChange change(sql);
        for (const QVariantList &member : qAsConst(members)) {
            const qint64 reservationId = member.at(0).toLongLong();
            const int number = member.at(1).toInt();
            const QString sent = named.value(number);
            const bool changed = ReservationSave::changedSince(sent, member.at(2).toString());
            if (hold) {
                if (member.at(3).toInt() == 5)
                    continue;
                if (!named.contains(number) || !member.at(4).toBool() || changed) {
                    const QString key = QStringLiteral("held%1").arg(held++);
                    reply.set(key, QString::number(number));
                    ReservationRecord::addTo(reply, sql, reservationId, key + QLatin1Char('_'));
                    continue;
                }
            }
            if (changed) {
                const QString key = QStringLiteral("overwritten%1").arg(overwritten++);
                reply.set(key, QString::number(number));
                ReservationRecord::addTo(reply, sql, reservationId, key + QLatin1Char('_'));
            }
            cancel(sql, reservationId, call.form.value(QStringLiteral("comment")), call.session->stationName);
            ReservationRows::describe(change, reservationId);
        }
        change.append();
        reply.set(QStringLiteral("crosschange"), held + overwritten > 0 ? QStringLiteral("1") : QStringLiteral("0"));
        return true;
    });
}

// A station that read the reservation before another station changed it
// asks to be told ("crosschange_hold" = 1, with the change stamp it read as
// "last_update") instead of deleting that change unseen; without the hold
// the reservation is deleted as it stands.
RecordReply ReservationEndpoints::deleteReservation(const EndpointCall &call) const
{
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    const int resNr = call.form.value(QStringLiteral("res_nr")).toInt();
    return RequestKeys::once(sql, call, [&](RecordReply &reply) {
        QSqlQuery row = sql.query(QStringLiteral("SELECT reservation_id, last_update FROM treservation"
                                                 " WHERE res_nr=?"),
                                  {resNr});
        if (!row.next()) {
            reply = refused(QStringLiteral("unknown reservation"));
            return false;
        }
        const qint64 reservationId = row.value(0).toLongLong();
        const QString stored = row.value(1).toString();
        if (call.form.value(QStringLiteral("crosschange_hold")) == QLatin1String("1")
            && ReservationSave::changedSince(call.form.value(QStringLiteral("last_update")), stored)) {
            reply = held(sql, resNr, reservationId, stored);
            return false;
        }
        ReplicaChange change(sql);
        ReservationRows::describeRemoval(change, reservationId);
        ReservationRows::deleteAll(sql, reservationId);
        change.append();
        reply = RecordReply::ok();
        return true;
    });
}

} // namespace server
