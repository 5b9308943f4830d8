/*
 * Serves "parsescantext.php" to stations with a session. A request that carries "scanstat" only
 * stores the station's trace. Any other request reads "scannertext" as a passport zone with
 * clMrzZone, checked against the hostel's country table, and answers the record's fields. Every
 * parse attempt also stores its own trace, tagged "server", in sscanstat of server.db, whatever
 * the outcome.
 */
#include "ScanEndpoints.h"

#include "DbConnection.h"
#include "EndpointRegistry.h"
#include "ServerContext.h"
#include "SqlHelper.h"
#include "clMrzZone.h"

#include <QDateTime>
#include <QStringList>

namespace server {

namespace {

// The record's keys in the order of the reply; the issuing state goes out
// as "passland", which the station stores as its country of residence.
const char *const replyKeys[] = {"name", "vornamen", "geburtsdatum", "geschlecht",
                                 "nationalitaet", "wohnland", "passnummer", "ablaufdatum",
                                 "dokumenttyp"};

// Only "wohnland" is renamed, and the record is still read by the original key, so the rename
// changes the reply alone.
QString replyKey(const QString &key)
{
    return key == QLatin1String("wohnland") ? QStringLiteral("passland") : key;
}

} // namespace

ScanEndpoints::ScanEndpoints(const ServerContext &context)
    : m_context(context)
{
}

void ScanEndpoints::registerEndpoints(EndpointRegistry &registry)
{
    // The lambda captures this, so the group must outlive the registry's use of it.
    registry.add(QStringLiteral("parsescantext.php"), EndpointRegistry::SessionRule::Required,
                 [this](const EndpointCall &call) { return parseScanText(call); });
}

RecordReply ScanEndpoints::parseScanText(const EndpointCall &call) const
{
    const QString trace = call.form.value(QStringLiteral("scanstat"));
    // A statistics report and a parse never share a request: when "scanstat" is set, "scannertext"
    // is not looked at.
    if (!trace.isEmpty()) {
        return keepStatistics(call, QStringLiteral("station"), trace)
                   ? RecordReply::ok()
                   : RecordReply::failure(QStringLiteral("statistics not stored"));
    }
    return parse(call);
}

RecordReply ScanEndpoints::parse(const EndpointCall &call) const
{
    const QString text = call.form.value(QStringLiteral("scannertext"));
    // Text made only of whitespace counts as empty and is refused before any database is opened.
    if (text.trimmed().isEmpty())
        return RecordReply::failure(QStringLiteral("no scan text"));
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    // The lookup handed to the zone reader turns an ISO code into the hostel's tland.land_id, with
    // one query per call on the hostel file's connection.
    const auto countryId = [&connection](const QString &isoCode) {
        return SqlHelper::value(connection.db(),
                                QStringLiteral("SELECT land_id FROM tland WHERE iso=?"), {isoCode})
            .toInt();
    };
    clDict record;
    QString trace;
    const int status = clMrzZone::parse(text, record, &trace, countryId);
    // The trace is stored before the status is checked, so a failed read leaves a row too, and the
    // insert's result is ignored. Example: trace "x" with status 3 gives "x status=3", and an
    // empty trace gives "status=3".
    keepStatistics(call, QStringLiteral("server"),
                   trace.isEmpty() ? QStringLiteral("status=%1").arg(status)
                                   : trace + QStringLiteral(" status=%1").arg(status));
    // Only status 0 yields a record; any other number is sent back inside the failure text.
    if (status != 0)
        return RecordReply::failure(QStringLiteral("scan not readable (%1)").arg(status));
    QStringList keys;
    QStringList values;
    for (const char *key : replyKeys) {
        keys << replyKey(QLatin1String(key));
        // The lists are comma-separated; a zone's fields never hold a comma.
        values << record.value(QLatin1String(key)).toString();
    }
    // Both lists follow replyKeys, so the n-th key of parsedatakeys names the n-th value of
    // parsedata.
    RecordReply reply = RecordReply::ok();
    reply.set(QStringLiteral("parsedatakeys"), keys.join(QLatin1Char(',')));
    reply.set(QStringLiteral("parsedata"), values.join(QLatin1Char(',')));
    return reply;
}

bool ScanEndpoints::keepStatistics(const EndpointCall &call, const QString &source,
                                   const QString &trace) const
{
    // Statistics go to server.db, not to the hostel file, and the hostel is kept in id_hostel.
    DbConnection connection(m_context.database().mainPath());
    return SqlHelper::insert(
        connection.db(), QStringLiteral("sscanstat"),
        {{QStringLiteral("id_hostel"), call.session->hostelId},
         {QStringLiteral("station_name"), call.session->stationName},
         {QStringLiteral("id_db_benutzer"), call.form.value(QStringLiteral("id_db_benutzer"))},
         {QStringLiteral("received"),
          QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
         {QStringLiteral("source"), source},
         {QStringLiteral("scanstat"), trace}});
}

} // namespace server
