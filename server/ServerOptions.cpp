/*
 * Turns the selvarin-server command line into a ServerConfig plus a list of scripted faults.
 * parse() checks each option as it copies it and stops at the first bad one, leaving the message
 * in m_error through fail(). Fields copied before the failure stay set. Options that are not given
 * keep ServerConfig's defaults, which also appear as the shown defaults for address and port.
 */
#include "ServerOptions.h"

#include <QCommandLineParser>
#include <QHostAddress>
#include <QStandardPaths>

namespace server {

namespace {

// "localhost" is matched by name because QHostAddress does not resolve host names; any other name
// gives a null address and fails the check.
bool isLoopback(const QString &address)
{
    return address == QLatin1String("localhost") || QHostAddress(address).isLoopback();
}

} // namespace

QString ServerOptions::defaultDataDir()
{
    // The platform's per-user generic data folder, with a fixed subfolder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/selvarin-server");
}

// Returns false so that each check can end parse() with a single return.
bool ServerOptions::fail(const QString &error)
{
    m_error = error;
    return false;
}

bool ServerOptions::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The local booking server of Selvarin6."));
    parser.addHelpOption();
    const QCommandLineOption address(QStringLiteral("address"), QStringLiteral("Loopback address to listen on."),
                                     QStringLiteral("ip"), m_config.address);
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port, 0 for any free one."),
                                  QStringLiteral("port"), QString::number(m_config.port));
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Data folder."),
                                  QStringLiteral("folder"), defaultDataDir());
    const QCommandLineOption cert(QStringLiteral("cert"), QStringLiteral("Certificate file (PEM)."),
                                  QStringLiteral("file"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("Private key file (PEM)."),
                                 QStringLiteral("file"));
    const QCommandLineOption initDemo(QStringLiteral("init-demo"),
                                      QStringLiteral("Create the demo hostels anew."));
    const QCommandLineOption demoDate(QStringLiteral("demo-date"),
                                      QStringLiteral("Day the demo bookings are laid around."),
                                      QStringLiteral("yyyy-MM-dd"));
    const QCommandLineOption otp(QStringLiteral("test-otp"),
                                 QStringLiteral("One-time password accepted for administrators."),
                                 QStringLiteral("text"));
    const QCommandLineOption fault(QStringLiteral("fault"),
                                   QStringLiteral("Scripted failure, e.g. close:3@getupdate.php (repeatable)."),
                                   QStringLiteral("spec"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("No line per request."));
    const QCommandLineOption hashText(QStringLiteral("password-hash-text"),
                                      QStringLiteral("Fixed text of user password forms, as the stations' setting."),
                                      QStringLiteral("text"));
    parser.addOptions({address, port, data, cert, key, initDemo, demoDate, otp, fault, quiet, hashText});
    // parse() neither exits the process nor prints anything; the caller decides what to do with
    // the error text.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    // Asking for help also returns false, with the help text in place of an error.
    if (parser.isSet(QStringLiteral("help")))
        return fail(parser.helpText());

    m_config.address = parser.value(address);
    if (!isLoopback(m_config.address))
        return fail(QStringLiteral("only loopback addresses are served: ") + m_config.address);
    bool portOk = false;
    m_config.port = parser.value(port).toInt(&portOk);
    // Example: "70000" converts but exceeds 65535, and "abc" leaves portOk false. "0" passes and
    // asks for any free port.
    if (!portOk || m_config.port < 0 || m_config.port > 65535)
        return fail(QStringLiteral("bad port: ") + parser.value(port));
    m_config.dataDir = parser.value(data);
    m_config.certificateFile = parser.value(cert);
    m_config.keyFile = parser.value(key);
    // Both empty means the generated pair in the data folder; giving one without the other is
    // refused.
    if (m_config.certificateFile.isEmpty() != m_config.keyFile.isEmpty())
        return fail(QStringLiteral("--cert and --key go together"));
    m_config.initDemo = parser.isSet(initDemo);
    // Without --demo-date, demoToday stays invalid, which stands for the current date.
    if (parser.isSet(demoDate)) {
        m_config.demoToday = QDate::fromString(parser.value(demoDate), QStringLiteral("yyyy-MM-dd"));
        if (!m_config.demoToday.isValid())
            return fail(QStringLiteral("bad --demo-date: ") + parser.value(demoDate));
    }
    m_config.testOneTimePassword = parser.value(otp);
    m_config.passwordHashText = parser.value(hashText);
    m_config.logRequests = !parser.isSet(quiet);
    // Each --fault is parsed on its own. The first one FaultInjector::parse rejects ends parsing,
    // and the faults accepted before it stay in m_faults.
    for (const QString &spec : parser.values(fault)) {
        const auto parsed = FaultInjector::parse(spec);
        if (!parsed)
            return fail(QStringLiteral("bad --fault: ") + spec);
        m_faults.append(*parsed);
    }
    return true;
}

} // namespace server
