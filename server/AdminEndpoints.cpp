/*
 * Answers the administrator's hostel-list request. It looks up the administrator named in the form
 * and checks the one-time password against that administrator's key id. On success it returns the
 * administrator's level, the station password and one numbered block of fields per hostel. An
 * unknown user or a wrong password still gets an ok reply, with LoginResult set to "Invalid"
 * rather than an error.
 */
#include "AdminEndpoints.h"

#include "DemoAccounts.h"
#include "EndpointRegistry.h"
#include "ServerContext.h"

namespace server {

namespace {
// Length of an administrator key id. The one-time password must begin with exactly these
// characters of the id.
const int adminKeyIdLength = 12;
} // namespace

AdminEndpoints::AdminEndpoints(const ServerContext &context)
    : m_context(context)
{
}

void AdminEndpoints::registerEndpoints(EndpointRegistry &registry)
{
    // Sent before any station login, so no session.
    registry.add(QStringLiteral("hostellist.php"), EndpointRegistry::SessionRule::Optional,
                 [this](const EndpointCall &call) { return hostelList(call); });
}

RecordReply AdminEndpoints::hostelList(const EndpointCall &call) const
{
    const auto admin = m_context.hostels().administrator(call.form.value(QStringLiteral("user")));
    if (!admin || !oneTimePasswordValid(admin->keyId, call.form.value(QStringLiteral("yubico"))))
        return RecordReply::ok().set(QStringLiteral("LoginResult"), QStringLiteral("Invalid"));

    RecordReply reply = RecordReply::ok();
    reply.set(QStringLiteral("LoginResult"), QStringLiteral("OK"))
        .set(QStringLiteral("level"), QString::number(admin->level))
        .set(QStringLiteral("password"), admin->stationPassword);
    // Hostels are numbered from 1, so the first one fills h_1, i_1, u_1 and, if it has a remark,
    // lc_1.
    int number = 0;
    for (const HostelDirectory::AdminHostel &hostel : m_context.hostels().hostelsOf(admin->adminId)) {
        const QString n = QString::number(++number);
        reply.set(QStringLiteral("h_") + n, hostel.name)
            .set(QStringLiteral("i_") + n, QString::number(hostel.hostelId))
            .set(QStringLiteral("u_") + n, hostel.loginName);
        // lc_ is set only for a non-empty remark, so a hostel without one has no lc_ key at all.
        if (!hostel.remark.isEmpty())
            reply.set(QStringLiteral("lc_") + n, hostel.remark);
    }
    return reply;
}

bool AdminEndpoints::oneTimePasswordValid(const QString &keyId, const QString &oneTimePassword) const
{
    // An empty configured password falls back to the demo one. A password passes only if it equals
    // that value and its first 12 characters equal a key id that is exactly 12 characters long.
    const QString accepted = m_context.config().testOneTimePassword.isEmpty()
                                 ? DemoAccounts::testOneTimePassword()
                                 : m_context.config().testOneTimePassword;
    return keyId.size() == adminKeyIdLength && oneTimePassword == accepted
        && oneTimePassword.left(adminKeyIdLength) == keyId;
}

} // namespace server
