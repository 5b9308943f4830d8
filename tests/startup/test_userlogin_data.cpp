/*
 * Tests the database side of user logins against a replica built by clLoginFixture. It covers how
 * passwords are hashed, what CheckUserLogin returns for good, wrong, locked, one-time and tampered
 * logins, and which rights a user's level grants through UserHasRight. init builds a new fixture
 * before each test and cleanup deletes it, so each test starts from the rows that addStaff and
 * addUser create. Going by the tests, those rows hold anna as user 1 and bert as user 2.
 */
#include "clDB.h"
#include "clLoginFixture.h"
#include "moCommon.h"

#include <QtTest>

// The data layer's side of user logins while offline, and rights by level.
class TestUserLoginData : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void passwordForms();
    void offlineLogin_data();
    void offlineLogin();
    void wrongPasswordsLockTheUser();
    void forgedRowsCannotLogIn_data();
    void forgedRowsCannotLogIn();
    void rightsByLevel_data();
    void rightsByLevel();
    void rightsFailClosed();

private:
    int inactive(int userId);
    clLoginFixture *f = nullptr;
};

void TestUserLoginData::init()
{
    f = new clLoginFixture;
    QVERIFY(f->isReady());
    f->addStaff();
    // User 3 gets 0 as its level argument. rightsByLevel expects this user to pass StartUp at
    // level 10 but fail ShowCC at level 20.
    f->addUser(3, QStringLiteral("nolevel"), QStringLiteral("pw"), 0, QStringLiteral("plain"));
}

void TestUserLoginData::cleanup()
{
    delete f;
    f = nullptr;
}

// Reads the failed-login counter of a user. wrongPasswordsLockTheUser shows it climbing by one per
// wrong password.
int TestUserLoginData::inactive(int userId)
{
    return f->db()->QueryValue(QStringLiteral("SELECT inactive FROM tdb_benutzer WHERE db_benutzer_id=?"), {userId}).toInt();
}

void TestUserLoginData::passwordForms()
{
    // HashText is pinned to a fixed 32-character hex digest of "abc".
    QCOMPARE(clDB::HashText(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // The newer form is 'G' followed by 32 hex characters, giving 33. The inner hash is md5Hex of
    // the name plus passwordHashText. The outer hash is md5Hex of that inner hex, then the
    // password, then the user id. For id 7, name anna and password pw, the outer input is the
    // inner hex with "pw7" appended.
    const QString newer = clDB::PasswordHash(QStringLiteral("7"), QStringLiteral("anna"), QStringLiteral("pw"));
    QCOMPARE(newer.size(), 33);
    QVERIFY(newer.startsWith(QLatin1Char('G')));
    QCOMPARE(newer.mid(1), md5Hex(md5Hex(QStringLiteral("anna") + clDB::passwordHashText()) + QStringLiteral("pw7")));
}

// A positive result is the user's id (anna 1, bert 2). 0 is a refusal and -2 marks a one-time
// password. The name is matched without regard to case. A column name or a quote in the name
// matches no row.
void TestUserLoginData::offlineLogin_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("result");
    QTest::newRow("newer form") << "anna" << "Secret 1" << 1;
    QTest::newRow("name case ignored") << "ANNA" << "Secret 1" << 1;
    QTest::newRow("plain form") << "bert" << "plainpw" << 2;
    QTest::newRow("wrong password") << "anna" << "secret 1" << 0;
    QTest::newRow("unknown user") << "carl" << "x" << 0;
    QTest::newRow("column name as user") << "loginname" << "Secret 1" << 0;
    QTest::newRow("quote in user") << "an\"na" << "Secret 1" << 0;
    QTest::newRow("one-time password") << "ccccccbert01trailingotpchars" << "" << -2;
}

void TestUserLoginData::offlineLogin()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, result);
    QCOMPARE(f->db()->CheckUserLogin(user, password), result);
    // After a successful login the failure counter must be back at 0.
    if (result > 0) {
        QCOMPARE(inactive(result), 0);
        // A successful login keeps the row's check valid for the next one.
        QVERIFY(f->db()->lineTdbBenutzerOk(QString::number(result)));
    }
}

void TestUserLoginData::wrongPasswordsLockTheUser()
{
    // Each wrong password raises inactive by exactly one, from 1 up to 6.
    for (int i = 1; i <= 6; ++i) {
        QCOMPARE(f->db()->CheckUserLogin(QStringLiteral("anna"), QStringLiteral("nope")), 0);
        QCOMPARE(inactive(1), i);
    }
    // At 6 the user is locked. Even the right password returns -1, and the counter is neither
    // reset nor raised.
    QCOMPARE(f->db()->CheckUserLogin(QStringLiteral("anna"), QStringLiteral("Secret 1")), -1);
    QCOMPARE(inactive(1), 6);
}

// Each forgery edits a login row or a level row by plain SQL and leaves the stored hash as it was.
// The level-row case shows that anna's check also covers the level row she points at.
void TestUserLoginData::forgedRowsCannotLogIn_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("forgery");
    QTest::newRow("newer form, history edited") << "anna" << "Secret 1"
        << "UPDATE tdb_benutzer SET pwdhistory='x' WHERE db_benutzer_id=1";
    QTest::newRow("plain form, password replaced") << "bert" << "mine"
        << "UPDATE tdb_benutzer SET pwd='" + md5Hex("mine") + "' WHERE db_benutzer_id=2";
    QTest::newRow("level raised") << "bert" << "plainpw"
        << "UPDATE tdb_benutzer SET id_db_loginlevel=30 WHERE db_benutzer_id=2";
    QTest::newRow("level row edited") << "anna" << "Secret 1"
        << "UPDATE tdb_loginlevel SET pos=9 WHERE db_loginlevel_id=30";
}

void TestUserLoginData::forgedRowsCannotLogIn()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, forgery);
    QVERIFY(f->db()->ExecSQL(forgery));
    // The hash is read before the login so the test can prove that a refused login does not
    // recompute it. Recomputing it would make the forged row pass later checks.
    const QString staleHash = f->db()->QueryValue(QStringLiteral("SELECT hash FROM tdb_benutzer WHERE loginname=?"), {user}).toString();
    QCOMPARE(f->db()->CheckUserLogin(user, password), -3);
    QCOMPARE(f->db()->QueryValue(QStringLiteral("SELECT hash FROM tdb_benutzer WHERE loginname=?"), {user}).toString(), staleHash);
}

// ShowCC needs level 20 and StartUp needs 10, as set in rightsByLevel. A right with no level set
// is granted only to the top-level user. Ids 0 and 99 have no row and get nothing.
void TestUserLoginData::rightsByLevel_data()
{
    QTest::addColumn<int>("userId");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("granted");
    QTest::newRow("top level, named right") << 1 << "ShowCC" << true;
    QTest::newRow("low level, right of level 2") << 2 << "ShowCC" << false;
    QTest::newRow("low level, right of level 1") << 2 << "StartUp" << true;
    QTest::newRow("no setting: top only") << 1 << "SaveFKey" << true;
    QTest::newRow("no setting: low refused") << 2 << "SaveFKey" << false;
    QTest::newRow("user without level counts 1") << 3 << "StartUp" << true;
    QTest::newRow("user without level, level 2") << 3 << "ShowCC" << false;
    QTest::newRow("nobody") << 0 << "StartUp" << false;
    QTest::newRow("unknown user") << 99 << "StartUp" << false;
}

void TestUserLoginData::rightsByLevel()
{
    QFETCH(int, userId);
    QFETCH(QString, right);
    QFETCH(bool, granted);
    f->setRightLevel(QStringLiteral("ShowCC"), 20);
    f->setRightLevel(QStringLiteral("StartUp"), 10);
    QCOMPARE(f->db()->UserHasRight(userId, right), granted);
}

// With every level row deleted, even the top user loses StartUp, so a missing level refuses the
// right rather than granting it.
void TestUserLoginData::rightsFailClosed()
{
    f->setRightLevel(QStringLiteral("StartUp"), 10);
    QVERIFY(f->db()->ExecSQL(QStringLiteral("DELETE FROM tdb_loginlevel")));
    QVERIFY(!f->db()->UserHasRight(1, QStringLiteral("StartUp")));
}

QTEST_GUILESS_MAIN(TestUserLoginData)
#include "test_userlogin_data.moc"
