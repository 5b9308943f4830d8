/*
 * Records the mails of "sendemail.php" and "sendqexmail.php" instead of sending them. Both
 * endpoints fill a Mail and pass it to record, which finds the reservation by its number and
 * gathers the guests' addresses. Through RequestKeys::once, record then writes an smail row,
 * appends a sent-mail record to the reservation's field of type 1, and queues that field as a
 * replica change. Only a successful, non-replayed run is written to the log.
 */
#include "MailEndpoints.h"

#include "CheckedSql.h"
#include "DbConnection.h"
#include "EndpointRegistry.h"
#include "ReplicaChange.h"
#include "RequestKeys.h"
#include "ServerContext.h"
#include "ServerLog.h"
#include "SqlHelper.h"

#include <QDateTime>
#include <QSqlQuery>

namespace server {

namespace {

// The reservation field type that collects the sent-mail records.
const int sentMailField = 1;

// Created on first use, just before the first smail insert, so a hostel file has the table only
// once a mail has been recorded.
const char *const mailTable = "CREATE TABLE IF NOT EXISTS smail ("
                              "mail_id INTEGER PRIMARY KEY AUTOINCREMENT, sent TEXT,"
                              " endpoint TEXT, res_nr INTEGER, table_name TEXT, element TEXT,"
                              " addresses TEXT, station_name TEXT)";

RecordReply refusedMail(const QString &reason)
{
    // "emails" is set even when empty, so a refusal carries the same keys as a success.
    return RecordReply::ok().set(QStringLiteral("emails"), QString()).set(QStringLiteral("error"), reason);
}

// A field of the sent-mail record cannot hold its separator.
QString field(const QString &text)
{
    // Example: "a:b" becomes "ab", so each record splits into exactly four fields on ":".
    return QString(text).remove(QLatin1Char(':'));
}

} // namespace

MailEndpoints::MailEndpoints(const ServerContext &context, ServerLog &log)
    : m_context(context)
    , m_log(log)
{
}

void MailEndpoints::registerEndpoints(EndpointRegistry &registry)
{
    const auto required = EndpointRegistry::SessionRule::Required;
    registry.add(QStringLiteral("sendemail.php"), required,
                 [this](const EndpointCall &call) { return blockMail(call); });
    registry.add(QStringLiteral("sendqexmail.php"), required,
                 [this](const EndpointCall &call) { return bookingMail(call); });
}

QString MailEndpoints::sentRecord(const QString &kind, const QString &blockId, const QString &element)
{
    // Example: kind "block", block id "12", element "12" gives "block:<yyyyMMdd>:12:12:". The
    // trailing ":" closes the fourth field, so records can be joined end to end.
    return QStringList{field(kind), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")),
                       field(blockId), field(element)}
               .join(QLatin1Char(':'))
           + QLatin1Char(':');
}

RecordReply MailEndpoints::blockMail(const EndpointCall &call) const
{
    const QString table = call.form.value(QStringLiteral("table"));
    const QString id = call.form.value(QStringLiteral("id"));
    // Only a text block or a configuration entry can be mailed. For a block the id is both block
    // id and element; for a configuration entry it is only the element.
    if (table != QLatin1String("tonline_block") && table != QLatin1String("tkonfig"))
        return refusedMail(QStringLiteral("unknown mail table"));
    const bool block = table == QLatin1String("tonline_block");
    return record(call, Mail{QStringLiteral("sendemail.php"), block ? QStringLiteral("block") : QStringLiteral("konfig"),
                             table, block ? id : QString(), id});
}

RecordReply MailEndpoints::bookingMail(const EndpointCall &call) const
{
    // The booking confirmation has no table or block id; its element is the language id sent.
    return record(call, Mail{QStringLiteral("sendqexmail.php"), QStringLiteral("confirmation"), QString(),
                             QString(), call.form.value(QStringLiteral("sprache_id"))});
}

RecordReply MailEndpoints::record(const EndpointCall &call, const Mail &mail) const
{
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    const int resNr = call.form.value(QStringLiteral("res_nr")).toInt();
    const qint64 reservationId =
        sql.value(QStringLiteral("SELECT reservation_id FROM treservation WHERE res_nr=?"), {resNr}).toLongLong();
    if (reservationId == 0)
        return refusedMail(QStringLiteral("unknown reservation"));
    const QStringList to = addresses(sql, reservationId);
    if (to.isEmpty())
        return refusedMail(QStringLiteral("no e-mail address"));
    // The writes and the reply put in kept go through RequestKeys::once. A reply it marks
    // "request_replayed" is one given again for a repeated request.
    const RecordReply reply = RequestKeys::once(sql, call, [&](RecordReply &kept) {
        sql.exec(QString::fromLatin1(mailTable));
        sql.exec(QStringLiteral("INSERT INTO smail (sent, endpoint, res_nr, table_name, element, addresses,"
                                " station_name) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), mail.endpoint,
                  resNr, mail.tableName, mail.element, to.join(QStringLiteral(", ")),
                  call.session->stationName});
        // Appends the new record to the existing text at index 0, or to '' when the reservation
        // has none yet, so earlier sent-mail records stay in front.
        sql.exec(QStringLiteral("INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp,"
                                " resfeldindex, wert) VALUES (?, ?, 0, COALESCE((SELECT wert FROM tresfeldwert"
                                " WHERE id_reservation=? AND id_resfeldtyp=? AND resfeldindex=0), '') || ?)"),
                 {reservationId, sentMailField, reservationId, sentMailField,
                  sentRecord(mail.kind, mail.blockId, mail.element)});
        // Copies the reservation's rows of this field type into a replica change, so the appended
        // record travels like any other change.
        ReplicaChange change(sql);
        change.copyRows(QStringLiteral("tresfeldwert"), QStringLiteral("id_reservation=? AND id_resfeldtyp=?"),
                        {reservationId, sentMailField});
        change.append();
        kept = RecordReply::ok().set(QStringLiteral("emails"), to.join(QStringLiteral(", ")));
        return true;
    });
    // Failures and replayed requests return without logging, so each recorded mail is logged once.
    if (reply.res() != QLatin1String("ok") || reply.value(QStringLiteral("request_replayed")) == QLatin1String("1"))
        return reply;
    m_log.line(QStringLiteral("%1: mail for reservation %2 recorded, not sent, to %3")
                   .arg(mail.endpoint)
                   .arg(resNr)
                   .arg(to.join(QStringLiteral(", "))));
    return reply;
}

// The e-mail detail fields of the main guest and of every person's guest.
QStringList MailEndpoints::addresses(CheckedSql &sql, qint64 reservationId)
{
    // The main guest and each person's guest are gathered with UNION, so a guest named twice is
    // read once; rows come in guest id order.
    QSqlQuery rows = sql.query(
        QStringLiteral("SELECT feld1, feld2, feld3, feld4, feld5, feld6 FROM tgastdetail"
                       " WHERE id_detailtyp=1 AND id_gast IN (SELECT id_gast FROM treservation"
                       " WHERE reservation_id=? UNION SELECT id_gast FROM tperson WHERE id_reservation=?)"
                       " ORDER BY id_gast"),
        {reservationId, reservationId});
    QStringList found;
    while (rows.next()) {
        // All six fields of each e-mail detail row are scanned. Any trimmed text containing "@"
        // counts as an address, and repeats are dropped, keeping first-seen order.
        for (int i = 0; i < 6; ++i) {
            const QString text = rows.value(i).toString().trimmed();
            if (text.contains(QLatin1Char('@')) && !found.contains(text))
                found << text;
        }
    }
    return found;
}

} // namespace server
