/*
 * Checks the login of desk users against a real local booking server started fresh for each case.
 * init starts the server, connects a link with the demo hostel's account, records every message
 * question and answers it with Ok, and refills the replica's user table with two seeded users.
 * Each case then logs in through the replica's login check or through the login dialog and
 * compares the returned user id, the stored rows, the recorded messages and the fields of the last
 * request the server journal holds. Helpers open the server's hostel database file directly to
 * copy login levels, age a password or search the change log.
 */
#include "DlgUserLogin.h"
#include "DemoAccounts.h"
#include "clDB.h"
#include "clMessageQuestion.h"
#include "clModalDriver.h"
#include "clNetLink.h"
#include "clRemoteDB.h"
#include "clTestServer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using server::DemoAccounts;

// User logins checked by the real local booking server.
class TestUserLoginOnline : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void acceptedLoginStoresTheServersRow();
    void wrongPasswordIsRefused();
    void serverLocksAfterSixFailures();
    void plainLocalRowAsksForMigration();
    void unreachableServerFallsBackToTheReplica();
    void oneTimePasswordOnceOnly();
    void passwordChangeRoundTrip();
    void passwordOfAnotherUserCannotBeChanged();
    void expiredPasswordWaitsForTheNextOnlineLogin();

private:
    QMap<QString, QString> lastLoginFields();
    void seedUser(int id, const QString &loginName, const QString &password);
    void copyLevelsFromServer();
    bool serverChangeLogMentions(const QString &text);
    void ageServerPassword(int userId, int days);
    void loginAs(const QString &loginName, const QString &password, const QString &newPassword = QString());
    clDB *db() { return link->db(); }

    clTestServer *srv = nullptr;
    clNetLink *link = nullptr;
    DlgUserLogin *login = nullptr;
    QList<clMessageQuestion> messages;
};

// Runs before every case, so each case starts from a new server, a new link and an empty message
// list.
void TestUserLoginOnline::init()
{
    srv = new clTestServer;
    // Without a running server every later call would fail; the server's error text is printed
    // instead.
    QVERIFY2(srv->isRunning(), qPrintable(srv->errorString()));
    link = new clNetLink(srv->hostPort(), srv->caFile(), DemoAccounts::demoHostelLogin(),
                         DemoAccounts::demoHostelPassword());
    login = new DlgUserLogin;
    messages.clear();
    // Every question a message box would ask is stored in messages and answered with Ok, so the
    // cases can count and compare the texts that came up without any window being shown.
    setMessageAnswerProvider([this](const clMessageQuestion &q) {
        messages << q;
        return int(QMessageBox::Ok);
    });
    link->remote()->SetOnline();
    QVERIFY(link->remote()->IsOnline(0));
    // The replica as the last download left it: the users, not yet stamped
    // by a login of this station.
    db()->ExecSQL(QStringLiteral("DELETE FROM tdb_benutzer"));
    // Users 1011 and 1012 are the ids the cases refer to by number.
    seedUser(1011, DemoAccounts::managerLogin(), DemoAccounts::managerPassword());
    seedUser(1012, DemoAccounts::frontDeskLogin(), DemoAccounts::frontDeskPassword());
}

void TestUserLoginOnline::seedUser(int id, const QString &loginName, const QString &password)
{
    // The pwd column gets PasswordHash of the id, the login name and the password, the form the
    // later comparisons recompute; inactive 0 keeps the user allowed to log in.
    db()->ExecSQL(QStringLiteral("INSERT INTO tdb_benutzer (db_benutzer_id, loginname, pwd, inactive) VALUES (?, ?, ?, 0)"),
                  {id, loginName, clDB::PasswordHash(QString::number(id), loginName, password)});
}

// Runs after every case; the objects go in the reverse order of their creation.
void TestUserLoginOnline::cleanup()
{
    delete login;
    delete link;
    delete srv;
    // A default-constructed provider takes the place of the recording one.
    setMessageAnswerProvider(clMessageAnswerProvider());
}

QMap<QString, QString> TestUserLoginOnline::lastLoginFields()
{
    // The journal's entries for userlogin.php in the order they came; the fields of the newest
    // one, or an empty map when there was no such request.
    const auto entries = srv->journal().entries(QStringLiteral("userlogin.php"));
    return entries.isEmpty() ? QMap<QString, QString>() : entries.last().fields;
}

void TestUserLoginOnline::acceptedLoginStoresTheServersRow()
{
    // The login name is sent in upper case; the comparison below expects the stored row to carry
    // the server's spelling, so the row was taken from the server's answer.
    const int id = db()->CheckUserLogin(DemoAccounts::managerLogin().toUpper(), DemoAccounts::managerPassword());
    QVERIFY(id > 0);
    const clDict row = db()->QueryRecord(QStringLiteral("SELECT * FROM tdb_benutzer WHERE db_benutzer_id=?"), {id});
    QCOMPARE(row.value("loginname").toString(), DemoAccounts::managerLogin());
    // The seeded row's hash is replaced by the one the server holds, which begins with 'G'.
    QVERIFY(row.value("pwd").toString().startsWith(QLatin1Char('G')));
    // Client and server compute the row's check value the same way.
    QVERIFY(db()->lineTdbBenutzerOk(QString::number(id)));
    const auto fields = lastLoginFields();
    // The request sent pwd5 as HashText of the typed password, and no migration fields, because
    // the local row already held the PasswordHash form.
    QCOMPARE(fields.value("pwd5"), clDB::HashText(DemoAccounts::managerPassword()));
    QVERIFY(!fields.contains("pwd6_migrate"));
}

void TestUserLoginOnline::wrongPasswordIsRefused()
{
    // A refused login returns 0; the correct password right after still gets an id, so one failure
    // does not lock the user.
    QCOMPARE(db()->CheckUserLogin(DemoAccounts::frontDeskLogin(), QStringLiteral("wrong")), 0);
    QVERIFY(db()->CheckUserLogin(DemoAccounts::frontDeskLogin(), DemoAccounts::frontDeskPassword()) > 0);
    // The local row stays active after a failed attempt.
    QCOMPARE(db()->QueryValue(QStringLiteral("SELECT inactive FROM tdb_benutzer WHERE db_benutzer_id=1012")).toInt(), 0);
}

void TestUserLoginOnline::serverLocksAfterSixFailures()
{
    // Six refused attempts in a row, each returning 0.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(db()->CheckUserLogin(DemoAccounts::frontDeskLogin(), QStringLiteral("wrong")), 0);
    // After the sixth failure the server locks the user: even the right password returns -1.
    QCOMPARE(db()->CheckUserLogin(DemoAccounts::frontDeskLogin(), DemoAccounts::frontDeskPassword()), -1);
    // Another user of the hostel is not affected.
    QVERIFY(db()->CheckUserLogin(DemoAccounts::managerLogin(), DemoAccounts::managerPassword()) > 0);
}

void TestUserLoginOnline::plainLocalRowAsksForMigration()
{
    // The row gets the plain HashText form instead of PasswordHash, which makes the login ask the
    // server to migrate it.
    db()->ExecSQL(QStringLiteral("UPDATE tdb_benutzer SET pwd=? WHERE db_benutzer_id=1012"),
                  {clDB::HashText(DemoAccounts::frontDeskPassword())});
    QCOMPARE(db()->CheckUserLogin(DemoAccounts::frontDeskLogin(), DemoAccounts::frontDeskPassword()), 1012);
    const auto fields = lastLoginFields();
    // The request carries pwd6_migrate=1 with the row's id and login name, and pwd holds the
    // PasswordHash form of the typed password.
    QCOMPARE(fields.value("pwd6_migrate"), QStringLiteral("1"));
    QCOMPARE(fields.value("pwd6_id"), QStringLiteral("1012"));
    QCOMPARE(fields.value("pwd6_loginname"), DemoAccounts::frontDeskLogin());
    QCOMPARE(fields.value("pwd"), clDB::PasswordHash(QStringLiteral("1012"), DemoAccounts::frontDeskLogin(),
                                                     DemoAccounts::frontDeskPassword()));
}

// The login levels as the download brings them, with their check values.
void TestUserLoginOnline::copyLevelsFromServer()
{
    // The file of the demo hostel's database on the server side.
    const QString path = srv->server().context().database().hostelPath(DemoAccounts::demoHostelId());
    db()->ExecSQL(QStringLiteral("DELETE FROM tdb_loginlevel"));
    {
        // A named connection of its own, so the replica's default connection is left alone; it
        // lives in the inner block so that it and its query are gone before removeDatabase runs.
        QSqlDatabase hostel = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("serverhostel"));
        hostel.setDatabaseName(path);
        QVERIFY(hostel.open());
        QSqlQuery levels(QStringLiteral("SELECT * FROM tdb_loginlevel"), hostel);
        while (levels.next()) {
            // Each server row of tdb_loginlevel is copied with its levelhash unchanged; a failing
            // insert ends this helper only, through QVERIFY's return.
            QVERIFY(db()->ExecSQL(QStringLiteral("INSERT INTO tdb_loginlevel (db_loginlevel_id, id_hostel, pos, "
                                                 "bezeichnung_de, bezeichnung_en, bezeichnung_fr, levelhash) "
                                                 "VALUES (?,?,?,?,?,?,?)"),
                                  {levels.value("db_loginlevel_id"), levels.value("id_hostel"), levels.value("pos"),
                                   levels.value("bezeichnung_de"), levels.value("bezeichnung_en"),
                                   levels.value("bezeichnung_fr"), levels.value("levelhash")}));
        }
        hostel.close();
    }
    // Called after the block, when no QSqlDatabase or QSqlQuery of the connection is left.
    QSqlDatabase::removeDatabase(QStringLiteral("serverhostel"));
}

void TestUserLoginOnline::unreachableServerFallsBackToTheReplica()
{
    // The levels are copied first, as the replica's decision without the server draws on them.
    copyLevelsFromServer();
    // The first login runs against the server and stores its row in the replica.
    const int id = db()->CheckUserLogin(DemoAccounts::managerLogin(), DemoAccounts::managerPassword());
    QVERIFY(id > 0);
    // From here no request can reach the server.
    srv->server().stop();
    // The stored rows are the server's, so the replica can decide now.
    QCOMPARE(db()->CheckUserLogin(DemoAccounts::managerLogin(), QStringLiteral("wrong")), 0);
    // The failed request put the link offline.
    QVERIFY(!link->remote()->IsOnline(0));
    // The replica alone accepts the right password and returns the same id the server gave.
    QCOMPARE(db()->CheckUserLogin(DemoAccounts::managerLogin(), DemoAccounts::managerPassword()), id);
}

void TestUserLoginOnline::oneTimePasswordOnceOnly()
{
    // Gives user 1011 the administrator's key id, so the one-time password below logs in as this
    // user.
    db()->ExecSQL(QStringLiteral("UPDATE tdb_benutzer SET yubico=? WHERE db_benutzer_id=1011"),
                  {DemoAccounts::administratorKeyId()});
    const QString otp = DemoAccounts::testOneTimePassword();
    // The one-time password stands in the login name field; the first use is accepted without any
    // message.
    QCOMPARE(db()->CheckUserLogin(otp, DemoAccounts::managerPassword()), 1011);
    QVERIFY(messages.isEmpty());
    // The same one-time password a second time is refused by the server.
    QCOMPARE(db()->CheckUserLogin(otp, DemoAccounts::managerPassword()), 0);
    QCOMPARE(messages.size(), 1);
    // The single recorded message carries the server's reason for the refusal.
    QVERIFY(messages.first().text.contains(QStringLiteral("REPLAYED_OTP")));
}

void TestUserLoginOnline::passwordChangeRoundTrip()
{
    const QString newPassword = QStringLiteral("New#Password2026");
    // The callback runs when the login dialog comes up: it ticks the password change, types the
    // new password twice, then the current login and clicks Ok, as a user would.
    clModalDriver::whenShown(QStringLiteral("DlgUserLogin"), [&](QWidget *d) {
        d->findChild<QCheckBox *>("checkBoxChangePassword")->setChecked(true);
        d->findChild<QLineEdit *>("lineEditNewPassword")->setText(newPassword);
        d->findChild<QLineEdit *>("lineEditRetypePassword")->setText(newPassword);
        d->findChild<QLineEdit *>("lineEditUserName")->setText(DemoAccounts::managerLogin());
        d->findChild<QLineEdit *>("lineEditPassword")->setText(DemoAccounts::managerPassword());
        d->findChild<QPushButton *>("pushButtonOk")->click();
    });
    // Returns only once the dialog has closed, so the checks below see the finished change.
    login->ShowLogin(false);
    QVERIFY(!messages.isEmpty());
    // The last question asked is the confirmation of the change, answered Ok by the recording
    // provider.
    QCOMPARE(messages.last().text, QStringLiteral("ConfirmChange"));
    const int id = login->GetUserId();
    QVERIFY(id > 0);
    // The dialog's stored hash is the PasswordHash of the new password for the returned id.
    QCOMPARE(login->GetPwdCrypt(), clDB::PasswordHash(QString::number(id), DemoAccounts::managerLogin(), newPassword));
    // The replica's password history keeps the hash of the old password.
    const QString history = db()->QueryValue(QStringLiteral("SELECT pwdhistory FROM tdb_benutzer WHERE db_benutzer_id=?"), {id}).toString();
    QVERIFY(history.contains(clDB::PasswordHash(QString::number(id), DemoAccounts::managerLogin(),
                                                DemoAccounts::managerPassword())));
    // The new password is accepted and the old one refused from now on.
    QCOMPARE(db()->CheckUserLogin(DemoAccounts::managerLogin(), newPassword), id);
    QCOMPARE(db()->CheckUserLogin(DemoAccounts::managerLogin(), DemoAccounts::managerPassword()), 0);
    // The other stations get the new row through the update feed.
    QVERIFY(serverChangeLogMentions(clDB::PasswordHash(QString::number(id), DemoAccounts::managerLogin(), newPassword)));
}

// True when at least one row of the server's schange table has the text inside its statements;
// false also when the hostel file cannot be opened.
bool TestUserLoginOnline::serverChangeLogMentions(const QString &text)
{
    bool found = false;
    {
        QSqlDatabase hostel = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("changelog"));
        hostel.setDatabaseName(srv->server().context().database().hostelPath(DemoAccounts::demoHostelId()));
        if (hostel.open()) {
            QSqlQuery query(hostel);
            query.prepare(QStringLiteral("SELECT count(*) FROM schange WHERE statements LIKE ?"));
            // The text is bound between two % signs, so LIKE matches it anywhere in the
            // statements.
            query.addBindValue(QStringLiteral("%") + text + QStringLiteral("%"));
            found = query.exec() && query.next() && query.value(0).toInt() > 0;
            hostel.close();
        }
    }
    // Runs after the block, once the connection object and its query are gone.
    QSqlDatabase::removeDatabase(QStringLiteral("changelog"));
    return found;
}

void TestUserLoginOnline::passwordOfAnotherUserCannotBeChanged()
{
    // Logs in as the front desk user through the dialog, so the link acts for that user.
    clModalDriver::whenShown(QStringLiteral("DlgUserLogin"), [&](QWidget *d) {
        d->findChild<QLineEdit *>("lineEditUserName")->setText(DemoAccounts::frontDeskLogin());
        d->findChild<QLineEdit *>("lineEditPassword")->setText(DemoAccounts::frontDeskPassword());
        d->findChild<QPushButton *>("pushButtonOk")->click();
    });
    login->ShowLogin(false);
    QVERIFY(login->GetUserId() > 0);
    const QString password = QStringLiteral("Taken#Over2026");
    // Sends a change for the manager's row (1011) straight to the server, with both hash forms of
    // a new password.
    const clDict reply = link->remote()->SendRequest(
        QStringLiteral("updateuserpwd.php"),
        {{"db_benutzer_id", 1011}, {"pwd5", clDB::HashText(password)},
         {"pwd", clDB::PasswordHash(QStringLiteral("1011"), DemoAccounts::managerLogin(), password)}});
    // The server does not answer "ok" for another user's row.
    QVERIFY(reply.value("res").toString() != QLatin1String("ok"));
    // The manager's old password still works, so nothing was changed.
    QVERIFY(db()->CheckUserLogin(DemoAccounts::managerLogin(), DemoAccounts::managerPassword()) > 0);
}

// Moves the server row's last_change back by a number of days: with 120 the bound modifier is
// "-120 days", and SQLite's datetime gives now minus 120 days.
void TestUserLoginOnline::ageServerPassword(int userId, int days)
{
    {
        // A named connection of its own inside a block, removed after the block as in the other
        // helpers.
        QSqlDatabase hostel = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("aging"));
        hostel.setDatabaseName(srv->server().context().database().hostelPath(DemoAccounts::demoHostelId()));
        QVERIFY(hostel.open());
        QSqlQuery query(hostel);
        query.prepare(QStringLiteral("UPDATE tdb_benutzer SET last_change=datetime('now', ?) WHERE db_benutzer_id=?"));
        query.addBindValue(QStringLiteral("-%1 days").arg(days));
        query.addBindValue(userId);
        QVERIFY(query.exec());
        hostel.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("aging"));
}

// Types the login; with a new password the dialog's change request follows
// once the dialog asks for it.
void TestUserLoginOnline::loginAs(const QString &loginName, const QString &password, const QString &newPassword)
{
    // The callback captures the arguments by reference; that holds because ShowLogin runs the
    // dialog to its end before this method returns.
    clModalDriver::whenShown(QStringLiteral("DlgUserLogin"), [&](QWidget *d) {
        d->findChild<QLineEdit *>("lineEditUserName")->setText(loginName);
        d->findChild<QLineEdit *>("lineEditPassword")->setText(password);
        d->findChild<QPushButton *>("pushButtonOk")->click();
        // A closed dialog means the login went through with the first click.
        if (!d->isVisible())
            return;
        // A dialog still open must be asking for a new password: the change box is ticked and no
        // user id is set yet.
        QVERIFY(d->findChild<QCheckBox *>("checkBoxChangePassword")->isChecked());
        QCOMPARE(login->GetUserId(), 0);
        d->findChild<QLineEdit *>("lineEditNewPassword")->setText(newPassword);
        d->findChild<QLineEdit *>("lineEditRetypePassword")->setText(newPassword);
        // The second Ok sends the new password, typed twice.
        d->findChild<QPushButton *>("pushButtonOk")->click();
    });
    login->ShowLogin(false);
}

// Offline an expired password lets the user in with a warning; the next
// login with the server asks for the new password before it lets him in.
void TestUserLoginOnline::expiredPasswordWaitsForTheNextOnlineLogin()
{
    // The levels and the aged server row are in place before the first login.
    copyLevelsFromServer();
    ageServerPassword(1011, 120);
    // This online login stores the server's row, with its old last_change, in the replica.
    QVERIFY(db()->CheckUserLogin(DemoAccounts::managerLogin(), DemoAccounts::managerPassword()) > 0);
    link->remote()->SetOffline(QStringLiteral("test"), QString(), QString());

    // Offline, the replica lets the user in and warns once.
    loginAs(DemoAccounts::managerLogin(), DemoAccounts::managerPassword());
    QCOMPARE(login->GetUserId(), 1011);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.last().text, QStringLiteral("PasswordExpiredOffline"));
    // Logs out, so the next login starts over.
    login->Logout();

    link->remote()->SetOnline();
    QVERIFY(link->remote()->IsOnline(0));
    const QString newPassword = QStringLiteral("Fresh#Password2026");
    loginAs(DemoAccounts::managerLogin(), DemoAccounts::managerPassword(), newPassword);
    // The second message is the online demand for a new password, before the change is confirmed.
    QCOMPARE(messages.at(1).text, QStringLiteral("PasswordExpired"));
    QCOMPARE(messages.last().text, QStringLiteral("ConfirmChange"));
    QCOMPARE(login->GetUserId(), 1011);
    QCOMPARE(login->GetPwdCrypt(), clDB::PasswordHash(QStringLiteral("1011"), DemoAccounts::managerLogin(), newPassword));
}

// Builds the program's main, which runs every private slot as a case with init before and cleanup
// after it.
QTEST_MAIN(TestUserLoginOnline)
#include "test_userlogin_online.moc"
