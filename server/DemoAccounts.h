#pragma once

#include <QString>

namespace server {

// The logins of the demo data, as documented in README.md.
class DemoAccounts
{
public:
    static QString demoHostelLogin() { return QStringLiteral("demo"); }
    static QString demoHostelPassword() { return QStringLiteral("QZRV"); }
    static int demoHostelId() { return 44; }

    static QString secondHostelLogin() { return QStringLiteral("riverside"); }
    static QString secondHostelPassword() { return QStringLiteral("Kai7-Wend"); }
    static int secondHostelId() { return 17; }

    static QString administratorLogin() { return QStringLiteral("qor"); }
    static QString administratorKeyId() { return QStringLiteral("cccjgjgkhcbb"); }
    static QString administratorStationPassword() { return QStringLiteral("St4tion-qor-7731"); }
    // A one-time password as the administrator's key types it: the key id
    // followed by 32 modhex characters.
    static QString testOneTimePassword()
    {
        return administratorKeyId() + QStringLiteral("irdrfdnlnghhfgrtnnlgedjlftrbdeut");
    }

    static QString managerLogin() { return QStringLiteral("admin"); }
    static QString managerPassword() { return QStringLiteral("Admin#2026"); }
    static QString frontDeskLogin() { return QStringLiteral("frontdesk"); }
    static QString frontDeskPassword() { return QStringLiteral("Desk#2026"); }
};

} // namespace server
