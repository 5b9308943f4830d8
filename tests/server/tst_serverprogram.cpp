/*
 * Runs the built selvarin-server executable as a child process, found under the
 * SELVARIN_BINARY_DIR environment variable, and checks it from outside. It must announce its URL
 * and CA file, serve requests with an injected fault, and exit normally with code 0 on SIGTERM or
 * SIGINT. It must exit with code 2 and a message on stderr for bad options. Its stdout and stderr
 * are read merged and also checked for what request logging must leave out.
 */
#include "ServerTestClient.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// The selvarin-server program as a user starts it.
class TestServerProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void servesUntilTerminated_data();
    void servesUntilTerminated();
    void refusesBadOptions_data();
    void refusesBadOptions();

private:
    QString m_program;
};

void TestServerProgram::initTestCase()
{
    m_program = qEnvironmentVariable("SELVARIN_BINARY_DIR") + "/bin/selvarin-server";
    // Fails the whole test case early, showing the expected path, if the executable was not built
    // there.
    QVERIFY2(QFile::exists(m_program), qPrintable(m_program));
}

void TestServerProgram::servesUntilTerminated_data()
{
    QTest::addColumn<int>("stopSignal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestServerProgram::servesUntilTerminated()
{
    QFETCH(int, stopSignal);
    QTemporaryDir dir;
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(m_program, {"--data", dir.path(), "--port", "0", "--fault", "status:503@logerror.php"});
    QVERIFY(program.waitForStarted());
    QString output;
    // Group 1 captures the base URL and group 2 the CA file path. Output is accumulated until the
    // line appears, waiting up to 30 s for each read.
    const QRegularExpression listening("listening on (https://\\S+/v2019/), CA file (.+)\\n");
    QRegularExpressionMatch match;
    while (!(match = listening.match(output)).hasMatch()) {
        QVERIFY2(program.waitForReadyRead(30000), qPrintable(output));
        output += QString::fromLocal8Bit(program.readAll());
    }
    // Without --cert, the CA file is cert.pem in the data folder.
    QCOMPARE(match.captured(2), dir.path() + "/cert.pem");

    ServerTestClient client(match.captured(1), match.captured(2));
    const QString session = client.loginDemo();
    QCOMPARE(session.size(), 32);
    // The injected status:503 fault on logerror.php fires once, since no count is given, so the
    // first post gets 503 and the second succeeds.
    QCOMPARE(client.post("logerror.php", {{"session", session}}).status, 503);
    QCOMPARE(client.post("logerror.php", {{"session", session}}).records.value("res"), QString("ok"));
    // An address that carries a session and a card, as a card page's form of
    // an earlier version sent them.
    client.get("addstripecustomer.php?session=" + session + "&cardnumber=4000056655665556");

    ::kill(static_cast<pid_t>(program.processId()), stopSignal);
    // After the signal the program must shut down on its own within 10 s, with a normal exit and
    // code 0.
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // Output written after the last read is collected before the log checks.
    output += QString::fromLocal8Bit(program.readAll());
    // Request lines name the station but never a password or a session.
    QVERIFY(output.contains("POST login.php"));
    QVERIFY(output.contains("GET addstripecustomer.php"));
    QVERIFY(!output.contains("QZRV"));
    QVERIFY(!output.contains(session));
    // The card number sent in the query string must not appear, although the GET line for that
    // endpoint is logged.
    QVERIFY(!output.contains("4000056655665556"));
}

void TestServerProgram::refusesBadOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("not loopback") << QStringList{"--address", "0.0.0.0"};
    QTest::newRow("bad fault") << QStringList{"--fault", "nonsense"};
}

void TestServerProgram::refusesBadOptions()
{
    QFETCH(QStringList, arguments);
    QProcess program;
    program.start(m_program, arguments);
    QVERIFY(program.waitForFinished(10000));
    // Bad options end the program with exit code 2 before it serves anything.
    QCOMPARE(program.exitCode(), 2);
    QVERIFY(!program.readAllStandardError().isEmpty());
}

QTEST_GUILESS_MAIN(TestServerProgram)
#include "tst_serverprogram.moc"
