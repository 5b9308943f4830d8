/*
 * Performs a station's card actions on one hostel file: recording a charge against a stored card,
 * copying or removing a stored card, and copying a payment token from one reservation to another.
 * Each handler opens the session's hostel database and does its work in a lambda passed to
 * RequestKeys::once with the call. The lambda fills the answer and returns whether the work was
 * done. Inside it, the caller's "ShowCC" right is always checked first. Card changes reach the
 * change log through ReplicaChange. A copy sends the target reservation's card, token and
 * token-detail rows, and a removal sends the matching DELETE statement.
 */
#include "CardActionEndpoints.h"

#include "CardFields.h"
#include "CheckedSql.h"
#include "DbConnection.h"
#include "EndpointRegistry.h"
#include "ReplicaChange.h"
#include "RequestKeys.h"
#include "ServerContext.h"
#include "ServerLog.h"
#include "UserRights.h"

#include <QDateTime>
#include <QRegularExpression>

namespace server {

namespace {

// Bound with the reservation id and then storedCard, token and tokenDetails, in that order, to
// pick all card-related rows of one reservation.
const QString fieldRowsCondition = QStringLiteral("id_reservation=? AND id_resfeldtyp IN (?, ?, ?)");

// A refusal a station shows with its reason.
RecordReply refusedCharge(const QString &reason)
{
    // A charge refusal is still an ok reply that carries a non-empty "error". The other actions
    // use failure replies instead.
    return RecordReply::ok().set(QStringLiteral("error"), reason);
}

qint64 reservationId(CheckedSql &sql, const QString &resNr)
{
    // res_nr is converted with toInt(), so non-numeric text becomes 0. Callers treat a result of 0
    // as no reservation.
    return sql.value(QStringLiteral("SELECT reservation_id FROM treservation WHERE res_nr=?"), {resNr.toInt()})
        .toLongLong();
}

// A stored card field at an index; empty when the reservation has none there.
QString fieldValue(CheckedSql &sql, qint64 reservation, int fieldType, const QString &index)
{
    return sql
        .value(QStringLiteral("SELECT wert FROM tresfeldwert WHERE id_reservation=? AND id_resfeldtyp=?"
                              " AND resfeldindex=?"),
               {reservation, fieldType, index.toInt()})
        .toString();
}

bool isIndex(const QString &text)
{
    // One to nine digits, which keeps the later toInt() inside int range. "0" and "12" pass; "-1",
    // "" and "1.5" fail.
    return QRegularExpression(QStringLiteral("^[0-9]{1,9}$")).match(text).hasMatch();
}

// Every card action speaks for the station's logged-in user, who must hold
// the card right.
bool mayUseCards(CheckedSql &sql, const FormBody &form)
{
    return UserRights::callerHolds(sql, form.value(QStringLiteral("id_db_benutzer")),
                                   form.value(QStringLiteral("id_pwd_crypt")), QStringLiteral("ShowCC"));
}

// A positive amount with "." as the separator, as the stations send it.
bool isChargeAmount(const QString &text)
{
    // Up to nine whole digits and an optional fraction of one to six digits. "12.50" passes;
    // "12,50", ".5" and "-3" fail.
    if (!QRegularExpression(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,6})?$")).match(text).hasMatch())
        return false;
    // "0.00" matches the pattern but contains no digit from 1 to 9, so a zero amount is refused as
    // not positive.
    return text.contains(QRegularExpression(QStringLiteral("[1-9]")));
}

void sendFieldRows(CheckedSql &sql, qint64 reservation)
{
    // The change carries every card, token and token-detail row of the reservation as it stands
    // after the action, not only the row that changed.
    ReplicaChange change(sql);
    change.copyRows(QStringLiteral("tresfeldwert"), fieldRowsCondition,
                    {reservation, CardFields::storedCard, CardFields::token, CardFields::tokenDetails});
    change.append();
}

} // namespace

CardActionEndpoints::CardActionEndpoints(const ServerContext &context, ServerLog &log)
    : m_context(context)
    , m_log(log)
{
}

void CardActionEndpoints::registerEndpoints(EndpointRegistry &registry)
{
    const auto required = EndpointRegistry::SessionRule::Required;
    registry.add(QStringLiteral("chargecardcustomer.php"), required,
                 [this](const EndpointCall &call) { return charge(call); });
    registry.add(QStringLiteral("actioncard.php"), required,
                 [this](const EndpointCall &call) { return cardAction(call); });
    registry.add(QStringLiteral("actiontoken.php"), required,
                 [this](const EndpointCall &call) { return tokenAction(call); });
}

QString CardActionEndpoints::chargeTable()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS scharge (charge_id INTEGER PRIMARY KEY AUTOINCREMENT,"
                          " charged TEXT, res_nr INTEGER, cardindex INTEGER, card TEXT, betrag TEXT, ptext TEXT,"
                          " paymenttype TEXT, station_name TEXT, id_db_benutzer INTEGER)");
}

RecordReply CardActionEndpoints::charge(const EndpointCall &call) const
{
    const FormBody &form = call.form;
    const QString resNr = form.value(QStringLiteral("res_nr"));
    const QString index = form.value(QStringLiteral("cardindex"));
    const QString amount = form.value(QStringLiteral("betrag"));
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    QString card;
    // The checks run in a fixed order: right, then stored card, then amount. A user without the
    // right therefore never learns whether a card exists.
    const RecordReply reply = RequestKeys::once(sql, call, [&](RecordReply &answer) {
        if (!mayUseCards(sql, form)) {
            answer = refusedCharge(QStringLiteral("not allowed"));
            return false;
        }
        const qint64 reservation = reservationId(sql, resNr);
        // A malformed index skips the lookup and is reported the same way as a missing card.
        card = isIndex(index) ? fieldValue(sql, reservation, CardFields::storedCard, index) : QString();
        if (reservation == 0 || card.isEmpty()) {
            answer = refusedCharge(QStringLiteral("no stored card"));
            return false;
        }
        if (!isChargeAmount(amount)) {
            answer = refusedCharge(QStringLiteral("invalid amount"));
            return false;
        }
        // Runs before every insert. The table appears in a hostel file at its first charge, and
        // the statement does nothing after that.
        sql.exec(chargeTable());
        // The charge is only written to this file, together with the station name and the user id.
        // The card column holds the stored-card text read above.
        sql.exec(QStringLiteral("INSERT INTO scharge (charged, res_nr, cardindex, card, betrag, ptext, paymenttype,"
                                " station_name, id_db_benutzer) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), resNr.toInt(),
                  index.toInt(), card, amount, form.value(QStringLiteral("ptext")),
                  form.value(QStringLiteral("paymenttype")), call.session->stationName,
                  form.value(QStringLiteral("id_db_benutzer")).toInt()});
        // Success returns an empty "error" and echoes the amount the station sent.
        answer = RecordReply::ok().set(QStringLiteral("error"), QString()).set(QStringLiteral("betrag"), amount);
        return true;
    });
    // Only a new successful charge is logged. A refusal has an error set, and a reply marked
    // request_replayed was already handled, so it is not logged a second time.
    if (reply.value(QStringLiteral("error")).isEmpty() && reply.res() == QLatin1String("ok")
        && reply.value(QStringLiteral("request_replayed")).isEmpty())
        m_log.line(QStringLiteral("chargecardcustomer.php: %1 charged to the card of reservation %2, recorded,"
                                  " not sent")
                       .arg(amount, resNr));
    return reply;
}

RecordReply CardActionEndpoints::cardAction(const EndpointCall &call) const
{
    const QString action = call.form.value(QStringLiteral("action"));
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    return RequestKeys::once(sql, call, [&](RecordReply &answer) {
        // The right is checked before the action is examined, so a caller without it gets "not
        // allowed" even for an unknown action.
        if (!mayUseCards(sql, call.form))
            answer = RecordReply::failure(QStringLiteral("not allowed"));
        else if (action == QLatin1String("copy"))
            answer = copyCard(sql, call);
        else if (action == QLatin1String("remove"))
            answer = removeCard(sql, call);
        else
            answer = RecordReply::failure(QStringLiteral("unknown action"));
        // The lambda reports success only for an ok answer, so a failure reply is never counted as
        // done work.
        return answer.res() == QLatin1String("ok");
    });
}

RecordReply CardActionEndpoints::tokenAction(const EndpointCall &call) const
{
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    return RequestKeys::once(sql, call, [&](RecordReply &answer) {
        // Tokens support only "copy". Any other action, including "remove", is an unknown action.
        if (!mayUseCards(sql, call.form))
            answer = RecordReply::failure(QStringLiteral("not allowed"));
        else if (call.form.value(QStringLiteral("action")) == QLatin1String("copy"))
            answer = copyToken(sql, call);
        else
            answer = RecordReply::failure(QStringLiteral("unknown action"));
        return answer.res() == QLatin1String("ok");
    });
}

// A copy names its source and target reservation and the index of the card
// or token in the source; fieldValue is empty when any of it is wrong.
CardActionEndpoints::Copy CardActionEndpoints::copyOf(CheckedSql &sql, const EndpointCall &call, int fieldType,
                                                      const QString &indexField)
{
    Copy copy;
    copy.from = call.form.value(QStringLiteral("resnr"));
    copy.to = call.form.value(QStringLiteral("resnrto"));
    copy.index = call.form.value(indexField);
    copy.source = reservationId(sql, copy.from);
    copy.target = reservationId(sql, copy.to);
    // Both reservations must exist and be different, and the index must be digits. Otherwise value
    // stays empty and callers report nothing to copy; copying reservation 12 onto itself is one
    // such case.
    if (copy.source != 0 && copy.target != 0 && copy.source != copy.target && isIndex(copy.index))
        copy.value = fieldValue(sql, copy.source, fieldType, copy.index);
    return copy;
}

// A reservation keeps one stored card: the copy replaces the target's.
RecordReply CardActionEndpoints::copyCard(CheckedSql &sql, const EndpointCall &call) const
{
    const Copy copy = copyOf(sql, call, CardFields::storedCard, QStringLiteral("cardindex"));
    if (copy.value.isEmpty())
        return RecordReply::failure(QStringLiteral("no stored card"));
    // The target always receives index 0, whatever index the card had in the source.
    sql.exec(QStringLiteral("INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp, resfeldindex, wert)"
                            " VALUES (?, ?, 0, ?)"),
             {copy.target, CardFields::storedCard, copy.value});
    sendFieldRows(sql, copy.target);
    m_log.line(QStringLiteral("actioncard.php: card of reservation %1 copied to %2").arg(copy.from, copy.to));
    return RecordReply::ok();
}

RecordReply CardActionEndpoints::removeCard(CheckedSql &sql, const EndpointCall &call) const
{
    const QString resNr = call.form.value(QStringLiteral("resnr"));
    const QString index = call.form.value(QStringLiteral("cardindex"));
    const qint64 reservation = reservationId(sql, resNr);
    // An existing card is required at that index, so a second removal under a new request key
    // fails with "no stored card".
    if (reservation == 0 || !isIndex(index)
        || fieldValue(sql, reservation, CardFields::storedCard, index).isEmpty())
        return RecordReply::failure(QStringLiteral("no stored card"));
    // The local delete uses bound values. The change-log entry repeats it as literal SQL built
    // from the id, the field type and the index parsed with toInt(), so only numbers are put into
    // that text.
    sql.exec(QStringLiteral("DELETE FROM tresfeldwert WHERE id_reservation=? AND id_resfeldtyp=? AND resfeldindex=?"),
             {reservation, CardFields::storedCard, index.toInt()});
    ReplicaChange change(sql);
    change.add(QStringLiteral("DELETE FROM tresfeldwert WHERE id_reservation=%1 AND id_resfeldtyp=%2"
                              " AND resfeldindex=%3")
                   .arg(reservation)
                   .arg(CardFields::storedCard)
                   .arg(index.toInt()));
    change.append();
    m_log.line(QStringLiteral("actioncard.php: card %1 of reservation %2 removed").arg(index, resNr));
    return RecordReply::ok();
}

// The token and its card details go to the target's next free index.
RecordReply CardActionEndpoints::copyToken(CheckedSql &sql, const EndpointCall &call) const
{
    const Copy copy = copyOf(sql, call, CardFields::token, QStringLiteral("index"));
    if (copy.value.isEmpty())
        return RecordReply::failure(QStringLiteral("no token"));
    // The next free index is one past the target's highest token index, or 0 when it has none.
    // Indexes 0 and 1 give 2.
    const int next = sql.value(QStringLiteral("SELECT COALESCE(MAX(resfeldindex) + 1, 0) FROM tresfeldwert"
                                              " WHERE id_reservation=? AND id_resfeldtyp=?"),
                               {copy.target, CardFields::token})
                         .toInt();
    const QString insert = QStringLiteral("INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp,"
                                          " resfeldindex, wert) VALUES (?, ?, ?, ?)");
    sql.exec(insert, {copy.target, CardFields::token, next, copy.value});
    // The token details go under the same new index, so the token and its details stay paired. If
    // the source has no details, an empty value is stored.
    sql.exec(insert, {copy.target, CardFields::tokenDetails, next,
                      fieldValue(sql, copy.source, CardFields::tokenDetails, copy.index)});
    sendFieldRows(sql, copy.target);
    m_log.line(QStringLiteral("actiontoken.php: token %1 of reservation %2 copied to %3")
                   .arg(copy.index, copy.from, copy.to));
    return RecordReply::ok();
}

} // namespace server
