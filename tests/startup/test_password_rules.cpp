/*
 * Table-driven tests of clPasswordRules: password strength, the automatic-logout minutes derived
 * from a setting and a holder flag, whether a session is still valid, the days left before a
 * password expires, and reuse checked against the stored history. The first three are pure calls.
 * The last two read the user row from a clLoginFixture database that each row builds afresh with a
 * single user, id 1.
 */
#include "clDB.h"
#include "clLoginFixture.h"
#include "clPasswordRules.h"
#include "moCommon.h"

#include <QtTest>

class TestPasswordRules : public QObject
{
    Q_OBJECT

private slots:
    void strongPassword_data();
    void strongPassword();
    void logoutMinutes_data();
    void logoutMinutes();
    void sessionValid_data();
    void sessionValid();
    void daysLeft_data();
    void daysLeft();
    void reused_data();
    void reused();
};

void TestPasswordRules::strongPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("strong");
    // Twelve characters with an ASCII capital, a digit and a special sign pass; dropping any of
    // these, or the twelfth character, fails. A blank does not count as special and Ä does not
    // count as a capital, and 124 characters still pass.
    QTest::newRow("12 with all classes") << "Abcdefghij1!" << true;
    QTest::newRow("no special") << "Abcdefghij12" << false;
    QTest::newRow("11 characters") << "Abcdefghi1!" << false;
    QTest::newRow("blank is no special") << "Abcdefghij1 " << false;
    QTest::newRow("umlaut is no upper-case letter") << QString::fromUtf8("Äbcdefghij1!") << false;
    QTest::newRow("no digit") << "Abcdefghijk!" << false;
    QTest::newRow("over 99") << ("Ab1!" + QString(120, QLatin1Char('x'))) << true;
    QTest::newRow("empty") << "" << false;
}

void TestPasswordRules::strongPassword()
{
    QFETCH(QString, password);
    QFETCH(bool, strong);
    QCOMPARE(clPasswordRules::isStrongPassword(password), strong);
}

void TestPasswordRules::logoutMinutes_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("holder");
    QTest::addColumn<int>("minutes");
    // A setting above 15 is capped at 15, while 5, 0 and -1 pass through. A missing setting gives
    // 15 for a holder and -1 (no automatic logout) for others, and for a holder, text counts as
    // missing.
    QTest::newRow("20 capped") << "20" << false << 15;
    QTest::newRow("5") << "5" << false << 5;
    QTest::newRow("0") << "0" << true << 0;
    QTest::newRow("-1 none") << "-1" << true << -1;
    QTest::newRow("missing, holder") << "" << true << 15;
    QTest::newRow("missing, other") << "" << false << -1;
    QTest::newRow("text, holder") << "ten" << true << 15;
}

void TestPasswordRules::logoutMinutes()
{
    QFETCH(QString, setting);
    QFETCH(bool, holder);
    QFETCH(int, minutes);
    QCOMPARE(clPasswordRules::logoutMinutesFor(setting, holder), minutes);
}

void TestPasswordRules::sessionValid_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("idleSeconds");
    QTest::addColumn<int>("loggedInSeconds");
    QTest::addColumn<bool>("valid");
    // At 5 minutes, exactly 300 idle seconds are allowed and 301 fail. At 15 minutes, even an
    // idle-free session ends after 12000 seconds logged in (200 minutes), and 12001 fails. -1
    // never ends a session, and 0 allows only the same second.
    QTest::newRow("exactly m minutes") << 5 << 300 << 300 << true;
    QTest::newRow("one second more") << 5 << 301 << 301 << false;
    QTest::newRow("active but too long logged in") << 15 << 0 << 12001 << false;
    QTest::newRow("at the login limit") << 15 << 0 << 12000 << true;
    QTest::newRow("no automatic logout") << -1 << 99999 << 99999 << true;
    QTest::newRow("zero minutes, same second") << 0 << 0 << 0 << true;
    QTest::newRow("zero minutes, a second later") << 0 << 1 << 1 << false;
}

void TestPasswordRules::sessionValid()
{
    QFETCH(int, minutes);
    QFETCH(int, idleSeconds);
    QFETCH(int, loggedInSeconds);
    QFETCH(bool, valid);
    // A fixed now keeps every row independent of the clock; the idle and login times are set back
    // from it.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1800000000);
    QCOMPARE(clPasswordRules::sessionValidAt(minutes, now.addSecs(-idleSeconds), now.addSecs(-loggedInSeconds), now),
             valid);
}

void TestPasswordRules::daysLeft_data()
{
    QTest::addColumn<bool>("holder");
    QTest::addColumn<QString>("lastChange");
    QTest::addColumn<int>("days");
    // Without the holder flag the password never ages, so a change in 2000 still leaves 100 days.
    // With the flag the limit is 90 days: a change 80 days ago leaves 10, 90 days leaves 0, and 91
    // days gives -1.
    QTest::newRow("no ShowCC never ages") << false << "2000-01-01 00:00:00" << 100;
    QTest::newRow("80 days ago") << true << "-80" << 10;
    QTest::newRow("90 days ago") << true << "-90" << 0;
    QTest::newRow("91 days ago") << true << "-91" << -1;
}

void TestPasswordRules::daysLeft()
{
    QFETCH(bool, holder);
    QFETCH(QString, lastChange);
    QFETCH(int, days);
    clLoginFixture f;
    QVERIFY(f.isReady());
    f.addUser(1, QStringLiteral("anna"), QStringLiteral("pw"), 0, QStringLiteral("plain"));
    // A leading minus means days before today, computed by SQLite's date() so the age is relative
    // to the database clock; any other value is stored as given.
    if (lastChange.startsWith(QLatin1Char('-')))
        f.db()->ExecSQL(QStringLiteral("UPDATE tdb_benutzer SET last_change=date('now', ? || ' days')"), {lastChange});
    else
        f.db()->ExecSQL(QStringLiteral("UPDATE tdb_benutzer SET last_change=?"), {lastChange});
    // The holder flag reaches the rules through a callable, which here returns the row's value.
    const clPasswordRules rules([holder] { return holder; });
    QCOMPARE(rules.passwordDaysLeft(1), days);
}

void TestPasswordRules::reused_data()
{
    QTest::addColumn<QString>("history");   // "NULL" for a NULL column
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("reused");
    // The history mixes forms joined by "-": the oldest entry is HashText of the password, the
    // middle one is md5Hex of it, and the newest is PasswordHash with the user id and login.
    const QString older = clDB::HashText(QStringLiteral("old1"));
    const QString newer = clDB::PasswordHash(QStringLiteral("1"), QStringLiteral("anna"), QStringLiteral("old2"));
    const QString history = older + "-" + md5Hex("middle") + "-" + newer;
    QTest::newRow("first entry, older form") << history << "old1" << true;
    QTest::newRow("middle entry") << history << "middle" << true;
    QTest::newRow("last entry, newer form") << history << "old2" << true;
    QTest::newRow("not in history") << history << "fresh" << false;
    // Only whole entries match, so the first 20 characters of a stored hash do not count.
    QTest::newRow("part of an entry") << older.left(20) << "old1" << false;
    QTest::newRow("empty history") << "" << "old1" << false;
    QTest::newRow("NULL history") << "NULL" << "old1" << false;
}

void TestPasswordRules::reused()
{
    QFETCH(QString, history);
    QFETCH(QString, password);
    QFETCH(bool, reused);
    clLoginFixture f;
    QVERIFY(f.isReady());
    f.addUser(1, QStringLiteral("anna"), QStringLiteral("pw"), 0, QStringLiteral("plain"));
    // A null string QVariant binds SQL NULL, which keeps this row apart from the empty-string row.
    const QVariant value = history == QLatin1String("NULL") ? QVariant(QVariant::String) : QVariant(history);
    f.db()->ExecSQL(QStringLiteral("UPDATE tdb_benutzer SET pwdhistory=? WHERE db_benutzer_id=1"), {value});
    const clPasswordRules rules;
    QCOMPARE(rules.isPasswordReused(1, password), reused);
}

// Runs on a QCoreApplication; neither the rules nor the fixture need widgets.
QTEST_GUILESS_MAIN(TestPasswordRules)
#include "test_password_rules.moc"
