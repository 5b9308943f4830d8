#pragma once

#include <QDate>
#include <QString>

namespace server {

// Everything a booking server instance is started with.
struct ServerConfig
{
    QString address = QStringLiteral("127.0.0.1");
    // 0 picks a free port (tests), read it back from BookingServer::port().
    int port = 8443;
    QString dataDir;
    // Empty: cert.pem and key.pem in dataDir, created with openssl when missing.
    QString certificateFile;
    QString keyFile;
    // The one-time password hostellist.php accepts for an administrator whose
    // key id equals its first 12 characters. Empty: the demo one.
    QString testOneTimePassword;
    // The fixed text inside user password forms and row check values, shared
    // with the stations (their setting Parameter/PasswordHashText). Empty:
    // the built-in one.
    QString passwordHashText;
    // Recreate the demo hostels even when the data folder holds data.
    bool initDemo = false;
    // Day the demo data is laid around; invalid means the current date.
    QDate demoToday;
    // One line per request on standard error.
    bool logRequests = true;
    // Plain HTTP instead of HTTPS, for tests that compare what the TLS layer
    // changes on a station's side. No certificate is made or used.
    bool plainHttp = false;
};

} // namespace server
