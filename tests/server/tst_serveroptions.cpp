/*
 * Checks how command-line arguments are parsed into a ServerConfig and a list of fault specs. The
 * covered cases are the defaults, accepted and refused address and port values, and the flags that
 * fill the config. parse() takes the whole argument list with the program name first. On refusal
 * it returns false and leaves a non-empty errorString().
 */
#include "ServerOptions.h"

#include <QtTest>

using server::ServerOptions;

class TestServerOptions : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void faults();
};

void TestServerOptions::defaults()
{
    ServerOptions options;
    QVERIFY(options.parse({"selvarin-server"}));
    QCOMPARE(options.config().address, QString("127.0.0.1"));
    QCOMPARE(options.config().port, 8443);
    QCOMPARE(options.config().dataDir, ServerOptions::defaultDataDir());
    QVERIFY(options.config().certificateFile.isEmpty());
    QVERIFY(!options.config().initDemo);
    QVERIFY(!options.config().demoToday.isValid());
    QVERIFY(options.config().logRequests);
    QVERIFY(options.faults().isEmpty());
}

void TestServerOptions::accepted_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");

    // Other loopback addresses, ::1 and "localhost" are accepted, as is port 0.
    QTest::newRow("other loopback address") << QStringList{"--address", "127.0.0.2"} << "127.0.0.2" << 8443;
    QTest::newRow("ipv6 loopback") << QStringList{"--address", "::1", "--port", "9443"} << "::1" << 9443;
    QTest::newRow("localhost") << QStringList{"--address", "localhost"} << "localhost" << 8443;
    QTest::newRow("any free port") << QStringList{"--port", "0"} << "127.0.0.1" << 0;
}

void TestServerOptions::accepted()
{
    QFETCH(QStringList, arguments);
    ServerOptions options;
    // The error text is printed if a row that should be accepted is refused.
    QVERIFY2(options.parse(QStringList{"selvarin-server"} + arguments), qPrintable(options.errorString()));
    QTEST(options.config().address, "address");
    QTEST(options.config().port, "port");
}

void TestServerOptions::refused_data()
{
    QTest::addColumn<QStringList>("arguments");

    // Refused: addresses that are not loopback, other host names, ports outside 0..65535 or not
    // numeric, --cert without --key, a date not in yyyy-MM-dd form, a fault spec FaultInjector
    // rejects, and unknown options.
    QTest::newRow("address of the network") << QStringList{"--address", "0.0.0.0"};
    QTest::newRow("public address") << QStringList{"--address", "192.168.1.5"};
    QTest::newRow("host name") << QStringList{"--address", "example.org"};
    QTest::newRow("port too large") << QStringList{"--port", "65536"};
    QTest::newRow("negative port") << QStringList{"--port", "-1"};
    QTest::newRow("port not a number") << QStringList{"--port", "https"};
    QTest::newRow("certificate without key") << QStringList{"--cert", "/tmp/c.pem"};
    QTest::newRow("bad demo date") << QStringList{"--demo-date", "15.07.2026"};
    QTest::newRow("bad fault") << QStringList{"--fault", "status"};
    QTest::newRow("unknown option") << QStringList{"--verbose"};
}

void TestServerOptions::refused()
{
    QFETCH(QStringList, arguments);
    ServerOptions options;
    QVERIFY(!options.parse(QStringList{"selvarin-server"} + arguments));
    QVERIFY(!options.errorString().isEmpty());
}

void TestServerOptions::faults()
{
    ServerOptions options;
    // --fault may be repeated and each spec is kept in order. --quiet turns logRequests off, and
    // --demo-date is read as yyyy-MM-dd.
    QVERIFY(options.parse({"selvarin-server", "--quiet", "--init-demo", "--demo-date", "2026-07-15",
                           "--cert", "/tmp/c.pem", "--key", "/tmp/k.pem", "--test-otp", "cccjgjgkhcbbxyz",
                           "--fault", "close:2@login.php", "--fault", "delay:900"}));
    QCOMPARE(options.faults().size(), 2);
    QCOMPARE(options.faults()[0].times, 2);
    QCOMPARE(options.faults()[0].endpoint, QString("login.php"));
    QCOMPARE(options.faults()[1].delayMs, 900);
    QVERIFY(!options.config().logRequests);
    QVERIFY(options.config().initDemo);
    QCOMPARE(options.config().demoToday, QDate(2026, 7, 15));
    QCOMPARE(options.config().keyFile, QString("/tmp/k.pem"));
    QCOMPARE(options.config().testOneTimePassword, QString("cccjgjgkhcbbxyz"));
}

QTEST_GUILESS_MAIN(TestServerOptions)
#include "tst_serveroptions.moc"
