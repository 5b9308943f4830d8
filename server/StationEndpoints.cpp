#include "StationEndpoints.h"

#include "EndpointRegistry.h"
#include "ServerContext.h"

#include <QDateTime>

namespace server {

StationEndpoints::StationEndpoints(const ServerContext &context)
    : m_context(context)
{
}

void StationEndpoints::registerEndpoints(EndpointRegistry &registry)
{
    registry.add(QStringLiteral("login.php"), EndpointRegistry::SessionRule::Optional,
                 [this](const EndpointCall &call) { return login(call); });
    // A logout never answers "invalid session": the station would log in
    // again only to log out.
    registry.add(QStringLiteral("logout.php"), EndpointRegistry::SessionRule::Optional,
                 [this](const EndpointCall &call) { return logout(call); });
}

RecordReply StationEndpoints::login(const EndpointCall &call) const
{
    const FormBody &form = call.form;
    const QString loginName = form.value(QStringLiteral("login_name"));
    const auto account =
        m_context.hostels().stationLogin(loginName, form.value(QStringLiteral("passwort")));
    if (!account) {
        return RecordReply::verdict(QStringLiteral("Invalid"))
            .set(QStringLiteral("error"), QStringLiteral("Login name or password wrong"));
    }
    const StationSession session = m_context.sessions().open(
        account->hostelId, account->admin, loginName, form.value(QStringLiteral("station_name")),
        form.value(QStringLiteral("version")));
    // The station's earlier session has ended, and with it its download.
    m_context.downloads().dropEnded();
    // "crosschange_hold": this server keeps a save sent with the hold over
    // another station's change instead of storing it; a station talking to
    // a server that does not say so reads the record before it books money.
    return RecordReply::ok()
        .set(QStringLiteral("session_id"), session.sessionId)
        .set(QStringLiteral("hostel_id"), QString::number(session.hostelId))
        .set(QStringLiteral("updatetime"),
             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        .set(QStringLiteral("crosschange_hold"), QStringLiteral("1"));
}

RecordReply StationEndpoints::logout(const EndpointCall &call) const
{
    if (call.session) {
        m_context.sessions().end(call.session->sessionId);
        m_context.downloads().dropEnded();
    }
    return RecordReply::ok();
}

} // namespace server
