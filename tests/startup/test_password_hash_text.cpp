/*
 * Checks that station and server must agree on the text used in password hashes. The server is
 * started once for the case with m_text. Each login builds a station link whose settings carry a
 * given text, writes the manager's replica row hashed under that text and then calls
 * CheckUserLogin. A matching text yields the manager's id; an empty setting does not match the
 * server's text, and the login yields 0.
 */
#include "DemoAccounts.h"
#include "clDB.h"
#include "clNetLink.h"
#include "clRemoteDB.h"
#include "clTestServer.h"

#include <QSettings>
#include <QtTest>

using server::DemoAccounts;

// The fixed text inside the password forms is a setting that station and
// server share.
class TestPasswordHashText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void builtInTextWithoutSetting();
    void sameTextOnBothSidesLogsIn();
    void differentTextIsRefused();

private:
    int loginWithText(const QString &text);

    std::unique_ptr<clTestServer> m_server;
    const QString m_text = QStringLiteral("tq9mzzt.p4wxnpe.k2jd");
};

void TestPasswordHashText::initTestCase()
{
    server::ServerConfig config;
    config.passwordHashText = m_text;
    m_server = std::make_unique<clTestServer>(config);
    // Stops the whole test case with the server's error text if the server did not start.
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

void TestPasswordHashText::cleanupTestCase()
{
    m_server->stop();
}

void TestPasswordHashText::builtInTextWithoutSetting()
{
    // Without the setting, the built-in text is used, and it differs from the m_text given to the
    // server.
    QCOMPARE(clDB::passwordHashText(), QStringLiteral("kq4vmzt.r8wxnpe.h3jd"));
}

// Logs the manager in from a station whose settings name the text, with the
// replica row in the form that text gives.
int TestPasswordHashText::loginWithText(const QString &text)
{
    clNetLink link(m_server->hostPort(), m_server->caFile(), DemoAccounts::demoHostelLogin(), DemoAccounts::demoHostelPassword());
    // Set before going online so that this station forms its password hashes with this text.
    link.db()->settings()->setValue(QStringLiteral("Parameter/PasswordHashText"), text);
    link.remote()->SetOnline();
    // -100 marks a station that never got online, kept apart from a refusal (0) and a valid id.
    if (!link.remote()->IsOnline(0))
        return -100;
    link.db()->ExecSQL(QStringLiteral("DELETE FROM tdb_benutzer"));
    // The row's hash is made on the station with the text just set, in the form a replica under
    // that text would hold.
    link.db()->ExecSQL(QStringLiteral("INSERT INTO tdb_benutzer (db_benutzer_id, loginname, pwd, inactive) VALUES (1011, ?, ?, 0)"),
                       {DemoAccounts::managerLogin(),
                        clDB::PasswordHash(QStringLiteral("1011"), DemoAccounts::managerLogin(), DemoAccounts::managerPassword())});
    // A positive id must also pass lineTdbBenutzerOk, otherwise the result is -200; a refusal
    // comes back as 0.
    const int id = link.db()->CheckUserLogin(DemoAccounts::managerLogin(), DemoAccounts::managerPassword());
    if (id > 0 && !link.db()->lineTdbBenutzerOk(QString::number(id)))
        return -200;
    return id;
}

void TestPasswordHashText::sameTextOnBothSidesLogsIn()
{
    QCOMPARE(loginWithText(m_text), 1011);
}

void TestPasswordHashText::differentTextIsRefused()
{
    QCOMPARE(loginWithText(QString()), 0);
}

QTEST_MAIN(TestPasswordHashText)
#include "test_password_hash_text.moc"
