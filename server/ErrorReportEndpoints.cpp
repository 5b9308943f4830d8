/*
 * Registers logerror.php, which needs a live session, and stores each report as one serror row.
 * The session gives the hostel and station name. The form gives the reported hostel, user, key,
 * code and message. The server's local time gives the receive time. The insert runs on the main
 * database inside RequestKeys::once.
 */
#include "ErrorReportEndpoints.h"

#include "CheckedSql.h"
#include "DbConnection.h"
#include "EndpointRegistry.h"
#include "RequestKeys.h"
#include "ServerContext.h"
#include "SqlHelper.h"

#include <QDateTime>

namespace server {

ErrorReportEndpoints::ErrorReportEndpoints(const ServerContext &context)
    : m_context(context)
{
}

void ErrorReportEndpoints::registerEndpoints(EndpointRegistry &registry)
{
    registry.add(QStringLiteral("logerror.php"), EndpointRegistry::SessionRule::Required,
                 [this](const EndpointCall &call) { return logError(call); });
}

RecordReply ErrorReportEndpoints::logError(const EndpointCall &call) const
{
    const FormBody &form = call.form;
    DbConnection connection(m_context.database().mainPath());
    CheckedSql sql(connection.db());
    // The lambda sets the reply and returns whether the row was stored, so a failed insert answers
    // "report not stored" instead of ok.
    return RequestKeys::once(sql, call, [&](RecordReply &reply) {
        const bool stored = SqlHelper::insert(
            connection.db(), QStringLiteral("serror"),
            {{QStringLiteral("id_hostel"), call.session->hostelId},
             // Replayed reports name the hostel they were made in.
             {QStringLiteral("reported_hostel"), form.value(QStringLiteral("id_hostel"))},
             {QStringLiteral("station_name"), call.session->stationName},
             {QStringLiteral("id_db_benutzer"), form.value(QStringLiteral("id_db_benutzer"))},
             {QStringLiteral("received"),
              QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
             {QStringLiteral("key"), form.value(QStringLiteral("key"))},
             {QStringLiteral("code"), form.value(QStringLiteral("code"))},
             {QStringLiteral("meldung"), form.value(QStringLiteral("meldung"))}});
        // A failure reply is used rather than silence, so the station learns the report was not
        // kept.
        reply = stored ? RecordReply::ok() : RecordReply::failure(QStringLiteral("report not stored"));
        return stored;
    });
}

} // namespace server
