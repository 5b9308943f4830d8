/*
 * Installs the demo data: two hostels, then administrator 1 with access to both. For each hostel
 * it creates an empty hostel file, fills it through the data and booking generators, and registers
 * the hostel. Each step runs only if every step before it returned true.
 */
#include "DemoInstaller.h"

#include "DbConnection.h"
#include "DemoAccounts.h"
#include "DemoBookingGenerator.h"
#include "DemoDataGenerator.h"
#include "DemoHostelProfile.h"
#include "ServerContext.h"
#include "SqlHelper.h"

namespace server {

DemoInstaller::DemoInstaller(ServerContext &context)
    : m_context(context)
{
}

bool DemoInstaller::install()
{
    return installHostel(DemoHostelProfile::demoHostel())
        && installHostel(DemoHostelProfile::secondHostel()) && installAdministrator();
}

bool DemoInstaller::installHostel(const DemoHostelProfile &profile)
{
    // A valid demoToday from the configuration replaces the current date as the day the generated
    // calendar and bookings are placed around.
    const QDate today = m_context.config().demoToday.isValid() ? m_context.config().demoToday
                                                               : QDate::currentDate();
    if (!m_context.database().createHostelFile(profile.hostelId))
        return false;
    DbConnection connection(m_context.database().hostelPath(profile.hostelId));
    // Both generators write through the same connection inside one inTransaction call, and the
    // booking generator runs only after the data generator returned true.
    const bool written = SqlHelper::inTransaction(connection.db(), [&] {
        return DemoDataGenerator(connection.db(), profile, today).generate()
            && DemoBookingGenerator(connection.db(), profile, today).generate();
    });
    // The hostel enters the directory only after its file has been fully written.
    return written
        && m_context.hostels().addHostel(profile.hostelId, profile.loginName, profile.name, profile.password);
}

bool DemoInstaller::installAdministrator()
{
    const HostelDirectory &hostels = m_context.hostels();
    const int adminId = 1;
    return hostels.addAdministrator(adminId, DemoAccounts::administratorLogin(),
                                    DemoAccounts::administratorKeyId(), 1,
                                    DemoAccounts::administratorStationPassword())
        && hostels.grantHostel(adminId, DemoAccounts::demoHostelId(), QStringLiteral("demo"))
        && hostels.grantHostel(adminId, DemoAccounts::secondHostelId(), QStringLiteral("small test house"));
}

} // namespace server
