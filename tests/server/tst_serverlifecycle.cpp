/*
 * Starts real BookingServer instances on temporary data folders and checks what survives a stop
 * and restart: data, the generated CA certificate and sessions. It also covers demo
 * re-initialisation, a certificate and key supplied in the config, host-name verification,
 * shutdown time, a busy port and IPv6 loopback. started() builds a config with request logging off
 * and port 0 unless given, and only warns when start() fails. Each test therefore checks port() or
 * errorString() itself. Clients talk to the server over HTTPS through ServerTestClient, trusting
 * the CA file the server reports.
 */
#include "BookingServer.h"
#include "DbConnection.h"
#include "DemoAccounts.h"
#include "ServerTestClient.h"
#include "SqlHelper.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using server::BookingServer;
using server::DemoAccounts;
using server::SqlHelper;

class TestServerLifecycle : public QObject
{
    Q_OBJECT

private slots:
    void restartKeepsDataCertificateAndSessions();
    void initDemoReplacesHostelData();
    void givenCertificateIsUsed();
    void certificateNamesLocalhost();
    void stopBeforeAnyRequest();
    void stopWithAnOpenConnectionIsQuick();
    void busyPortReported();
    void ipv6Loopback();

private:
    static std::unique_ptr<BookingServer> started(const QString &folder, bool initDemo = false, int port = 0);
    static QByteArray fileBytes(const QString &path);
    static QString firstGuestName(const QString &folder);
};

std::unique_ptr<BookingServer> TestServerLifecycle::started(const QString &folder, bool initDemo, int port)
{
    server::ServerConfig config;
    config.dataDir = folder;
    config.port = port;
    config.logRequests = false;
    config.initDemo = initDemo;
    auto bookingServer = std::make_unique<BookingServer>(config);
    // A failed start is only logged. Callers see it through port() being 0 or through
    // errorString().
    if (!bookingServer->start())
        qWarning() << bookingServer->errorString();
    return bookingServer;
}

QByteArray TestServerLifecycle::fileBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, which then fails the comparisons.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString TestServerLifecycle::firstGuestName(const QString &folder)
{
    // Opens the demo hostel's database directly by its file name, hostel-<id>.db in the data
    // folder, without going through the server.
    server::DbConnection hostel(folder + QString("/hostel-%1.db").arg(DemoAccounts::demoHostelId()));
    return SqlHelper::value(hostel.db(), "SELECT name FROM tgast ORDER BY gast_id LIMIT 1").toString();
}

void TestServerLifecycle::restartKeepsDataCertificateAndSessions()
{
    QTemporaryDir dir;
    auto first = started(dir.path());
    QVERIFY(first->port() > 0);
    const QByteArray certificate = fileBytes(first->caFile());
    QVERIFY(certificate.startsWith("-----BEGIN CERTIFICATE-----"));
    QString session;
    {
        ServerTestClient client(first->baseUrl(), first->caFile());
        // The session is obtained before the stop, so the second server must accept a session
        // issued by the first.
        session = client.loginDemo();
    }
    first->stop();
    {
        // The change is written while the server is stopped but its object still exists, through
        // the path its context reports. reset() follows once this connection's scope has closed.
        server::DbConnection hostel(first->context().database().hostelPath(DemoAccounts::demoHostelId()));
        SqlHelper::run(hostel.db(), "UPDATE tgast SET name='Changed' WHERE gast_id=(SELECT MIN(gast_id) FROM tgast)");
    }
    first.reset();

    auto second = started(dir.path());
    // The CA file written on the first start is reused byte for byte on restart, not regenerated.
    QCOMPARE(fileBytes(second->caFile()), certificate);
    QCOMPARE(firstGuestName(dir.path()), QString("Changed"));
    ServerTestClient client(second->baseUrl(), second->caFile());
    // An ok reply to logerror.php with the old session shows that sessions are kept across a
    // restart.
    const auto reply = client.post("logerror.php", {{"key", "x"}, {"code", "0"}, {"meldung", "m"}, {"session", session}});
    QCOMPARE(reply.records.value("res"), QString("ok"));
}

void TestServerLifecycle::initDemoReplacesHostelData()
{
    QTemporaryDir dir;
    auto first = started(dir.path());
    const QString original = firstGuestName(dir.path());
    first->stop();
    {
        server::DbConnection hostel(first->context().database().hostelPath(DemoAccounts::demoHostelId()));
        SqlHelper::run(hostel.db(), "UPDATE tgast SET name='Changed'");
    }
    first.reset();
    // With initDemo set, the demo hostel data is restored, replacing the 'Changed' names with the
    // original first guest name.
    auto second = started(dir.path(), true);
    QVERIFY(second->port() > 0);
    QCOMPARE(firstGuestName(dir.path()), original);
    ServerTestClient client(second->baseUrl(), second->caFile());
    QCOMPARE(client.loginDemo().size(), 32);
}

void TestServerLifecycle::givenCertificateIsUsed()
{
    QTemporaryDir made;
    // This server only produces cert.pem and key.pem in its folder, for the next server to load.
    auto maker = started(made.path());
    maker->stop();
    QTemporaryDir dir;
    server::ServerConfig config;
    config.dataDir = dir.path() + "/data";
    config.port = 0;
    config.logRequests = false;
    config.certificateFile = made.path() + "/cert.pem";
    config.keyFile = made.path() + "/key.pem";
    BookingServer bookingServer(config);
    QVERIFY2(bookingServer.start(), qPrintable(bookingServer.errorString()));
    // With a given certificate, caFile() reports that file and no cert.pem is written into the
    // data folder.
    QCOMPARE(bookingServer.caFile(), config.certificateFile);
    QVERIFY(!QFile::exists(config.dataDir + "/cert.pem"));
    ServerTestClient client(bookingServer.baseUrl(), config.certificateFile);
    QCOMPARE(client.get("hostellist.php").records.value("res"), QString("ok"));

    server::ServerConfig halfPair = config;
    // A certificate whose key file is missing must make start() fail with a message.
    halfPair.keyFile = dir.path() + "/missing-key.pem";
    BookingServer refused(halfPair);
    QVERIFY(!refused.start());
    QVERIFY(!refused.errorString().isEmpty());
}

void TestServerLifecycle::certificateNamesLocalhost()
{
    QTemporaryDir dir;
    auto bookingServer = started(dir.path());
    // Reaching the server by the name "localhost" must pass TLS verification, so the certificate
    // has to name localhost.
    ServerTestClient byName(QString("https://localhost:%1/v2019/").arg(bookingServer->port()), bookingServer->caFile());
    QCOMPARE(byName.get("hostellist.php").error, QNetworkReply::NoError);
    // Without the CA file the certificate is not trusted.
    ServerTestClient untrusting(bookingServer->baseUrl(), dir.path() + "/no-such-ca.pem");
    QCOMPARE(untrusting.get("hostellist.php").error, QNetworkReply::SslHandshakeFailedError);
}

void TestServerLifecycle::stopBeforeAnyRequest()
{
    QTemporaryDir dir;
    // Repeated start and stop on the same folder with no request in between must succeed each
    // time.
    for (int i = 0; i < 5; ++i) {
        auto bookingServer = started(dir.path());
        QVERIFY(bookingServer->port() > 0);
        bookingServer->stop();
    }
}

void TestServerLifecycle::stopWithAnOpenConnectionIsQuick()
{
    QTemporaryDir dir;
    auto bookingServer = started(dir.path());
    ServerTestClient client(bookingServer->baseUrl(), bookingServer->caFile());
    QCOMPARE(client.get("hostellist.php").status, 200);
    QElapsedTimer clock;
    clock.start();
    bookingServer->stop();
    // stop() must return within 4 s even after the client has just used a connection. The elapsed
    // time is printed on failure.
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    // After stop() the port refuses new connections.
    QCOMPARE(client.get("hostellist.php").error, QNetworkReply::ConnectionRefusedError);
}

void TestServerLifecycle::busyPortReported()
{
    QTemporaryDir dir;
    auto first = started(dir.path());
    QTemporaryDir otherDir;
    // Binding to a port already in use leaves port() at 0 and names that port in errorString().
    auto second = started(otherDir.path(), false, first->port());
    QCOMPARE(second->port(), 0);
    QVERIFY(second->errorString().contains(QString::number(first->port())));
}

void TestServerLifecycle::ipv6Loopback()
{
    QTemporaryDir dir;
    server::ServerConfig config;
    config.dataDir = dir.path();
    config.address = "::1";
    config.port = 0;
    config.logRequests = false;
    BookingServer bookingServer(config);
    // A machine without ::1 skips this test rather than failing it. The base URL puts the IPv6
    // address in brackets.
    if (!bookingServer.start())
        QSKIP("no IPv6 loopback on this machine");
    QVERIFY(bookingServer.baseUrl().startsWith("https://[::1]:"));
    ServerTestClient client(bookingServer.baseUrl(), bookingServer.caFile());
    QCOMPARE(client.get("hostellist.php").error, QNetworkReply::NoError);
}

QTEST_GUILESS_MAIN(TestServerLifecycle)
#include "tst_serverlifecycle.moc"
