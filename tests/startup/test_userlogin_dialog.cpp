/*
 * Drives the DlgUserLogin dialog offline through clModalDriver. Each test registers a callback
 * with whenShown that fills fields and clicks buttons once the dialog appears. The test then calls
 * CheckPrivilege or ShowLogin and afterwards checks the user id, the password hash, label texts,
 * colours and the recorded messages. init builds a clLoginFixture with StartUp, ChangeView and
 * ShowCC at levels 10, 20 and 30, a new dialog, and an answer provider that records each question.
 * cleanup restores the default provider before deleting the dialog and fixture.
 */
#include "DlgUserLogin.h"
#include "clDB.h"
#include "clLoginFixture.h"
#include "clMessageQuestion.h"
#include "clModalDriver.h"
#include "clTestTranslator.h"
#include "clUserAction.h"
#include "moCommon.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <memory>
#include <optional>

// The user login as the staff meet it, offline against the replica: refused
// logins, expired passwords, password changes, rights and logouts.
class TestUserLoginDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refusals_data();
    void refusals();
    void oneTimePasswordOfflineFillsTheUser();
    void acceptedLoginAndLogoutClearsHash();
    void failedLoginKeepsTheEarlierUser();
    void otherThreadsReadTheUserWhileItChanges();
    void expiredPasswordOfflineLogsInWithAWarning();
    void expiringPasswordWarns();
    void changeRules_data();
    void changeRules();
    void lowLevelIsAskedAgainUntilHigherUserLogsIn();
    void loginSaysWhyInItsStyle_data();
    void loginSaysWhyInItsStyle();
    void reasonFitsInBothLanguages_data();
    void reasonFitsInBothLanguages();
    void escapeCancelsTheLogin();
    void rightAskedWhileTheDialogIsOpenIsRefused();
    void nobodyHasNoRight();
    void automaticLogout();
    void statusText();

private:
    void type(QWidget *d, const QString &user, const QString &password);
    static QString text(QWidget *d, const char *label);
    void setLastChange(int userId, int daysAgo);

    clLoginFixture *f = nullptr;
    DlgUserLogin *login = nullptr;
    // Questions recorded by the answer provider from init. The list is cleared there so each test
    // counts only its own messages.
    QList<clMessageQuestion> messages;
};

namespace {
// Finds a widget of the dialog by object name. findChild returns null when the name is absent, so
// a renamed widget makes the calling test crash.
template <typename T>
T *child(QWidget *d, const char *name)
{
    return d->findChild<T *>(QLatin1String(name));
}
} // namespace

void TestUserLoginDialog::init()
{
    f = new clLoginFixture;
    QVERIFY(f->isReady());
    f->addStaff();
    f->setRightLevel(QStringLiteral("StartUp"), 10);
    f->setRightLevel(QStringLiteral("ChangeView"), 20);
    f->setRightLevel(QStringLiteral("ShowCC"), 30);
    // DbLLevelLogout starts at -1, which leaves the status text without a number of seconds.
    // automaticLogout and statusText change it to 0 and 5.
    f->db()->ExecSQL(QStringLiteral("INSERT INTO thostelsetting VALUES ('DbLLevelLogout', '-1')"));
    login = new DlgUserLogin;
    messages.clear();
    // Each message box question is recorded instead of shown and is answered Ok, so tests can
    // count and read them.
    setMessageAnswerProvider([this](const clMessageQuestion &q) {
        messages << q;
        return int(QMessageBox::Ok);
    });
}

void TestUserLoginDialog::cleanup()
{
    // The default-constructed provider replaces the lambda, which captures this test object.
    setMessageAnswerProvider(clMessageAnswerProvider());
    delete login;
    delete f;
}

// Fills both fields and clicks OK. A refusal keeps the dialog open, so callers can still read its
// labels afterwards.
void TestUserLoginDialog::type(QWidget *d, const QString &user, const QString &password)
{
    child<QLineEdit>(d, "lineEditUserName")->setText(user);
    child<QLineEdit>(d, "lineEditPassword")->setText(password);
    child<QPushButton>(d, "pushButtonOk")->click();
}

QString TestUserLoginDialog::text(QWidget *d, const char *label)
{
    return child<QLabel>(d, label)->text();
}

// SQLite's datetime('now', '-N days') sets the last password change N days back. For example, 120
// gives an expired password and 85 one that is about to expire.
void TestUserLoginDialog::setLastChange(int userId, int daysAgo)
{
    f->db()->ExecSQL(QStringLiteral("UPDATE tdb_benutzer SET last_change=datetime('now', ?) WHERE db_benutzer_id=?"),
                     {QStringLiteral("-%1 days").arg(daysAgo), userId});
}

// Each row gives the key expected in labelErrorLogin: a wrong password, a counter already at 6
// (locked), and a pwdhistory edited without resealing the row.
void TestUserLoginDialog::refusals_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("forgery");
    QTest::addColumn<QString>("error");
    QTest::newRow("wrong password") << "anna" << "nope" << "" << "incorrectLogin";
    QTest::newRow("locked") << "anna" << "Secret 1" << "UPDATE tdb_benutzer SET inactive=6" << "locked";
    QTest::newRow("forged row") << "anna" << "Secret 1" << "UPDATE tdb_benutzer SET pwdhistory='x'" << "dbwrong";
}

void TestUserLoginDialog::refusals()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, forgery);
    QFETCH(QString, error);
    if (!forgery.isEmpty())
        QVERIFY(f->db()->ExecSQL(forgery));
    QString shown;
    // passwordLeft starts non-empty, so the empty result proves the dialog cleared the password
    // field.
    QString passwordLeft = QStringLiteral("x");
    bool stillOpen = false;
    // The callback is registered before CheckPrivilege opens the dialog, and then acts as the user
    // inside it.
    clModalDriver::whenShown(QStringLiteral("DlgUserLogin"), [&](QWidget *d) {
        type(d, user, password);
        shown = text(d, "labelErrorLogin");
        passwordLeft = child<QLineEdit>(d, "lineEditPassword")->text();
        stillOpen = d->isVisible();
        // Cancel ends the prompt, since a refusal keeps the dialog open.
        child<QPushButton>(d, "pushButtonCancel")->click();
    });
    QVERIFY(!login->CheckPrivilege(QStringLiteral("StartUp")));
    QCOMPARE(shown, error);
    QCOMPARE(passwordLeft, QString());
    QVERIFY(stillOpen);
    // A refusal leaves nobody logged in and lastPrivilegeGranted false.
    QCOMPARE(login->GetUserId(), 0);
    QVERIFY(!login->lastPrivilegeGranted);
    // Nobody is logged in: the user is told the action was not done, not
    // that someone lacks a right.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text, QStringLiteral("ActionNotDone start the program"));
}

// A name entry shaped as a one-time password, with no password, is not logged in offline. The
// dialog puts the matching user name, bert, into the field, shows the offline error key, and waits
// for bert's ordinary password.
void TestUserLoginDialog::oneTimePasswordOfflineFillsTheUser()
{
    QString name;
    QString error;
    clModalDriver::whenShown(QStringLiteral("DlgUserLogin"), [&](QWidget *d) {
        type(d, QStringLiteral("ccccccbert01vvrtbnjhdjlk"), QString());
        name = child<QLineEdit>(d, "lineEditUserName")->text();
        error = text(d, "labelErrorLogin");
        child<QLineEdit>(d, "lineEditPassword")->setText(QStringLiteral("plainpw"));
        child<QPushButton>(d, "pushButtonOk")->click();
    });
    QVERIFY(login->CheckPrivilege(QStringLiteral("StartUp")));
    QCOMPARE(name, QStringLiteral("bert"));
    QCOMPARE(error, QStringLiteral("yubicoOffline"));
    QCOMPARE(login->GetUserId(), 2);
}

// The name " an na " is accepted as anna, so spaces are removed from inside the name as well as
// trimmed at the ends. signalUpdateMain carries true on login and false on logout. A second Logout
// with nobody logged in emits nothing.
void TestUserLoginDialog::acceptedLoginAndLogoutClearsHash()
{
    QSignalSpy updates(login, &DlgUserLogin::signalUpdateMain);
    clModalDriver::whenShown(QStringLiteral("DlgUserLogin"),
                             [&](QWidget *d) { type(d, QStringLiteral(" an na "), QStringLiteral("Secret 1")); });
    QVERIFY(login->CheckPrivilege(QStringLiteral("ShowCC")));
    QCOMPARE(login->GetUserId(), 1);
    QCOMPARE(login->GetUserName(), QStringLiteral("anna"));
    QCOMPARE(login->GetPwdCrypt(),
             clDB::PasswordHash(QStringLiteral("1"), QStringLiteral("anna"), QStringLiteral("Secret 1")));
    QVERIFY(login->lastPrivilegeGranted);
    QCOMPARE(updates.takeFirst().at(0).toBool(), true);

    login->Logout();
    QCOMPARE(login->GetUserId(), 0);
    QCOMPARE(login->GetPwdCrypt(), QString());
    QCOMPARE(updates.takeFirst().at(0).toBool(), false);
    login->Logout();
    QCOMPARE(updates.size(), 0);
}

// A failed attempt that is cancelled while bert is logged in leaves bert and bert's password hash
// in place.
void TestUserLoginDialog::failedLoginKeepsTheEarlierUser()
{
    clModalDriver::whenShown(QStringLiteral("DlgUserLogin"),
                             [&](QWidget *d) { type(d, QStringLiteral("bert"), QStringLiteral("plainpw")); });
    login->ShowLogin(false);
    const QString hash = login->GetPwdCrypt();
    clModalDriver::whenShown(QStringLiteral("DlgUserLogin"), [&](QWidget *d) {
        type(d, QStringLiteral("anna"), QStringLiteral("nope"));
        child<QPushButton>(d, "pushButtonCancel")->click();
    });
    login->ShowLogin(false);
    QCOMPARE(login->GetUserId(), 2);
    QCOMPARE(login->GetPwdCrypt(), hash);
}

// Requests and saved records take name and hash from other threads while
// the GUI thread logs users in and out.
void TestUserLoginDialog::otherThreadsReadTheUserWhileItChanges()
{
    // The reader counts two kinds of torn reads. One is a name that is neither empty nor anna. The
    // other is a sender whose user id and password hash disagree about whether someone is logged
    // in. The flags are atomic because the reader thread reads and writes them while the GUI
    // thread runs.
    std::atomic<bool> stop{false};
    std::atomic<int> strangeNames{0};
    std::atomic<int> mixedSenders{0};
    // QThread::create runs the lambda in a new thread. The unique_ptr deletes the thread object
    // only after wait() has returned.
    std::unique_ptr<QThread> reader(QThread::create([&] {
        while (!stop) {
            const QString name = login->GetUserName();
            if (!name.isEmpty() && name != QLatin1String("anna"))
                ++strangeNames;
            // A request never carries a user without its password form, nor
            // a form without its user.
            const clUserIdentity::Sender sender = login->requestSender();
            if ((sender.userId == 0) != sender.pwdCrypt.isEmpty())
                ++mixedSenders;
        }
    }));
    reader->start();
    // Twenty login and logout rounds give the reader many chances to land in the middle of a
    // change.
    for (int round = 0; round < 20; ++round) {
        clModalDriver::whenShown(QStringLiteral("DlgUserLogin"),
                                 [&](QWidget *d) { type(d, QStringLiteral("anna"), QStringLiteral("Secret 1")); });
        login->ShowLogin(false);
        login->Logout();
    }
    // stop is set before wait() so the reader's loop can end. Otherwise wait() would never return.
    stop = true;
    reader->wait();
    QCOMPARE(strangeNames.load(), 0);
    QCOMPARE(mixedSenders.load(), 0);
    QCOMPARE(login->GetUserName(), QString());
}

// Offline the new password cannot be stored: the user works on, warned that
// the next login with the server asks for it.
void TestUserLoginDialog::expiredPasswordOfflineLogsInWithAWarning()
{
    // With 120 days since the last change the password is expired. Offline the dialog still closes
    // and logs anna in, with exactly one message carrying the Warning icon.
    setLastChange(1, 120);
    bool closed = false;
    clModalDriver::whenShown(QStringLiteral("DlgUserLogin"), [&](QWidget *d) {
        type(d, QStringLiteral("anna"), QStringLiteral("Secret 1"));
        closed = !d->isVisible();
    });
    QVERIFY(login->CheckPrivilege(QStringLiteral("StartUp")));
    QVERIFY(closed);
    QCOMPARE(login->GetUserId(), 1);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text, QStringLiteral("PasswordExpiredOffline"));
    QCOMPARE(messages.first().icon, int(QMessageBox::Warning));
}

void TestUserLoginDialog::expiringPasswordWarns()
{
    // 85 days falls in the warning range but not past expiry, so the login goes through with one
    // PasswordSoonExpire message.
    setLastChange(1, 85);
    clModalDriver::whenShown(QStringLiteral("DlgUserLogin"),
                             [&](QWidget *d) { type(d, QStringLiteral("anna"), QStringLiteral("Secret 1")); });
    QVERIFY(login->CheckPrivilege(QStringLiteral("StartUp")));
    QCOMPARE(login->GetUserId(), 1);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text, QStringLiteral("PasswordSoonExpire"));
}

// The rows cover a retype that differs, an empty new password, a password refused by the stricter
// rule for a user holding ShowCC (anna), and a password already in anna's history.
void TestUserLoginDialog::changeRules_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("retyped");
    QTest::addColumn<QString>("error");
    QTest::newRow("retyped differs") << "bert" << "plainpw" << "abc" << "abd" << "ChangeError";
    QTest::newRow("empty") << "bert" << "plainpw" << "" << "" << "ChangeErrorEmpty";
    QTest::newRow("weak for ShowCC") << "anna" << "Secret 1" << "Abcdefghi1!" << "Abcdefghi1!" << "ChangeErrorRegular";
    QTest::newRow("reused for ShowCC") << "anna" << "Secret 1" << "Old#Password1" << "Old#Password1" << "ChangeErrorHistory";
}

void TestUserLoginDialog::changeRules()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, newPassword);
    QFETCH(QString, retyped);
    QFETCH(QString, error);
    // Editing pwdhistory by SQL breaks the row's hash, as forgedRowsCannotLogIn shows.
    // setLineTdbBenutzerHash reseals anna's row. Without it, anna's rows would be refused as
    // forged before the change rules are reached.
    f->db()->ExecSQL(QStringLiteral("UPDATE tdb_benutzer SET pwdhistory=? WHERE db_benutzer_id=1"),
                     {clDB::HashText(QStringLiteral("Old#Password1"))});
    f->db()->setLineTdbBenutzerHash(QStringLiteral("anna"));
    QString shown;
    clModalDriver::whenShown(QStringLiteral("DlgUserLogin"), [&](QWidget *d) {
        // The change fields are filled before type() clicks OK, so the change is tried with the
        // same click as the login.
        child<QCheckBox>(d, "checkBoxChangePassword")->setChecked(true);
        child<QLineEdit>(d, "lineEditNewPassword")->setText(newPassword);
        child<QLineEdit>(d, "lineEditRetypePassword")->setText(retyped);
        type(d, user, password);
        shown = text(d, "labelErrorChange");
        child<QPushButton>(d, "pushButtonCancel")->click();
    });
    login->ShowLogin(false);
    QCOMPARE(shown, error);
    // A password that is not expired logs the user in even when the change
    // itself is refused.
    QVERIFY(login->GetUserId() > 0);
}

// ChangeView needs level 20. bert's login is too low, so the dialog opens again with the reason in
// labelErrorLevel, and anna then logs in with the right.
void TestUserLoginDialog::lowLevelIsAskedAgainUntilHigherUserLogsIn()
{
    int shows = 0;
    QString levelError;
    std::function<void(QWidget *)> step = [&](QWidget *d) {
        ++shows;
        if (shows == 1) {
            type(d, QStringLiteral("bert"), QStringLiteral("plainpw"));
            // The callback registers itself again, so the second showing is handled by the else
            // branch.
            clModalDriver::whenShown(QStringLiteral("DlgUserLogin"), step);
        } else {
            levelError = text(d, "labelErrorLevel");
            type(d, QStringLiteral("anna"), QStringLiteral("Secret 1"));
        }
    };
    clModalDriver::whenShown(QStringLiteral("DlgUserLogin"), step);
    QVERIFY(login->CheckPrivilege(QStringLiteral("ChangeView")));
    QCOMPARE(shows, 2);
    QCOMPARE(levelError, QStringLiteral("NoRightFor change the grid's view"));
    QCOMPARE(login->GetUserId(), 1);
}

// A login asked for by an action is a request and reads as the dialog's
// text; a user who lacks the right and a wrong password are told in red.
// Cancelled, the user learns which action was not done and why.
void TestUserLoginDialog::loginSaysWhyInItsStyle_data()
{
    // loggedIn names a user logged in before the request. password, when given, is tried for anna
    // in the prompt.
    QTest::addColumn<QString>("loggedIn");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("reasonIsRed");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("told");
    const QString notDone = QStringLiteral("ActionNotDone open reservation 7");
    QTest::newRow("nobody logged in") << "" << "" << "LoginFor open reservation 7" << false << "" << notDone;
    QTest::newRow("wrong password") << "" << "nope" << "LoginFor open reservation 7" << false << "incorrectLogin"
                                    << notDone;
    // With bert already logged in, the reason is red and bold. The closing message puts the reason
    // above ActionNotDone.
    QTest::newRow("right missing") << "bert" << "" << "NoRightFor open reservation 7" << true << ""
                                   << "NoRightFor open reservation 7\n" + notDone;
}

void TestUserLoginDialog::loginSaysWhyInItsStyle()
{
    QFETCH(QString, loggedIn);
    QFETCH(QString, password);
    QFETCH(QString, reason);
    QFETCH(bool, reasonIsRed);
    QFETCH(QString, error);
    QFETCH(QString, told);
    if (!loggedIn.isEmpty()) {
        clModalDriver::whenShown(QStringLiteral("DlgUserLogin"),
                                 [&](QWidget *d) { type(d, loggedIn, QStringLiteral("plainpw")); });
        login->ShowLogin(false);
        QCOMPARE(login->GetUserName(), loggedIn);
    }
    QString shownReason;
    QColor reasonColour;
    bool reasonBold = false;
    QString shownError;
    QColor errorColour;
    QColor textColour;
    // The reason colour is compared with the dialog's own text colour, so a plain request must
    // keep the normal style.
    clModalDriver::whenShown(QStringLiteral("DlgUserLogin"), [&](QWidget *d) {
        auto *label = child<QLabel>(d, "labelErrorLevel");
        shownReason = label->text();
        reasonColour = label->palette().color(QPalette::WindowText);
        reasonBold = label->font().bold();
        textColour = d->palette().color(QPalette::WindowText);
        if (!password.isEmpty())
            type(d, QStringLiteral("anna"), password);
        shownError = text(d, "labelErrorLogin");
        errorColour = child<QLabel>(d, "labelErrorLogin")->palette().color(QPalette::WindowText);
        child<QPushButton>(d, "pushButtonCancel")->click();
    });
    {
        const clUserAction action(QStringLiteral("open reservation 7"));
        QVERIFY(!login->CheckPrivilege(QStringLiteral("ChangeView")));
    }
    QCOMPARE(shownReason, reason);
    QCOMPARE(reasonColour, reasonIsRed ? QColor(Qt::red) : textColour);
    QCOMPARE(reasonBold, reasonIsRed);
    QCOMPARE(shownError, error);
    if (!error.isEmpty())
        QCOMPARE(errorColour, QColor(Qt::red));
    // Each row expects exactly one message, so bert's earlier login must show none.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text, told);
}

// The reason stands above the fields in a fixed place; the longest actions
// take two lines there, in German as in English.
void TestUserLoginDialog::reasonFitsInBothLanguages_data()
{
    // This gives ten rows. For each language there are the three rights alone, then SaveResGuest
    // with a translated move or open action whose %1 is filled with 44011.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("actionContext");
    QTest::addColumn<QString>("actionSource");
    for (const char *language : {"de", "en"}) {
        for (const char *right : {"ChangeView", "ShowCC", "SaveResGuest"})
            QTest::addRow("%s, %s", language, right) << language << right << "" << "";
        QTest::addRow("%s, move", language) << language << "SaveResGuest" << "ReservationModel"
                                            << "move reservation %1";
        QTest::addRow("%s, open", language) << language << "SaveResGuest" << "moCommon" << "open reservation %1";
    }
}

void TestUserLoginDialog::reasonFitsInBothLanguages()
{
    QFETCH(QString, language);
    QFETCH(QString, right);
    QFETCH(QString, actionContext);
    QFETCH(QString, actionSource);
    // SaveResGuest at 30 is out of bert's reach, as ChangeView and ShowCC are.
    f->setRightLevel(QStringLiteral("SaveResGuest"), 30);
    // The program's own font, as the program sets it.
    const QFont before = QApplication::font();
    // The scope guard restores the application font even when a check fails and returns early, so
    // later tests keep their font.
    const auto restoreFont = qScopeGuard([&before] { QApplication::setFont(before); });
    QApplication::setFont(moCommon::instance()->baseFont());
    clTestTranslator translator(language);
    QVERIFY2(translator.isLoaded(), qPrintable(translator.path()));
    translator.install();
    clModalDriver::whenShown(QStringLiteral("DlgUserLogin"),
                             [&](QWidget *d) { type(d, QStringLiteral("bert"), QStringLiteral("plainpw")); });
    login->ShowLogin(false);
    QCOMPARE(login->GetUserName(), QStringLiteral("bert"));
    std::optional<clUserAction> action;
    if (!actionSource.isEmpty())
        action.emplace(translator.text(qPrintable(actionContext), qPrintable(actionSource)).arg(44011));
    QString reason;
    int needed = 0;
    int room = 0;
    clModalDriver::whenShown(QStringLiteral("DlgUserLogin"), [&](QWidget *d) {
        auto *label = child<QLabel>(d, "labelErrorLevel");
        reason = label->text();
        // heightForWidth at the label's current width is the height the wrapped text needs. It
        // must not exceed the height the layout gave the label.
        needed = label->heightForWidth(label->width());
        room = label->height();
        child<QPushButton>(d, "pushButtonCancel")->click();
    });
    QVERIFY(!login->CheckPrivilege(right));
    QVERIFY(!reason.isEmpty());
    QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1: %2 px for %3 px").arg(reason).arg(needed).arg(room)));
}

// Escape is the prompt's Cancel: the prompt does not come back with the
// name cleared, and the action is not done.
void TestUserLoginDialog::escapeCancelsTheLogin()
{
    // Counts the prompt's showings; one that comes back is cancelled, so
    // that a fault ends the test instead of hanging it.
    struct clShowCounter : public QObject
    {
        int shows = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // A second Show gets Cancel queued with a zero-delay timer instead of clicked inside
            // the filter. Returning false lets the dialog still handle every event.
            if (event->type() == QEvent::Show && ++shows > 1) {
                auto *cancel = static_cast<QWidget *>(watched)->findChild<QPushButton *>("pushButtonCancel");
                QTimer::singleShot(0, cancel, &QPushButton::click);
            }
            return false;
        }
    } counter;
    login->installEventFilter(&counter);
    clModalDriver::whenShown(QStringLiteral("DlgUserLogin"), [](QWidget *d) {
        // Escape is sent after the name is typed. A prompt that came back with the name cleared
        // would count as a second showing.
        QTest::keyClicks(child<QLineEdit>(d, "lineEditUserName"), QStringLiteral("anna"));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QVERIFY(!login->CheckPrivilege(QStringLiteral("StartUp")));
    login->removeEventFilter(&counter);
    QCOMPARE(counter.shows, 1);
    QVERIFY(!login->lastPrivilegeGranted);
}

// A worker's save asks for its right through the GUI thread, so the question
// can arrive while the user is typing into the open dialog.
void TestUserLoginDialog::rightAskedWhileTheDialogIsOpenIsRefused()
{
    bool nestedGranted = true;
    QString nameKept;
    clModalDriver::whenShown(QStringLiteral("DlgUserLogin"), [&](QWidget *d) {
        child<QLineEdit>(d, "lineEditUserName")->setText(QStringLiteral("anna"));
        // The nested CheckPrivilege runs while the dialog is open. It must refuse at once and
        // leave the half-typed name in place.
        nestedGranted = login->CheckPrivilege(QStringLiteral("StartUp"));
        nameKept = child<QLineEdit>(d, "lineEditUserName")->text();
        child<QLineEdit>(d, "lineEditPassword")->setText(QStringLiteral("Secret 1"));
        child<QPushButton>(d, "pushButtonOk")->click();
    });
    login->ShowLogin(false);
    QVERIFY(!nestedGranted);
    QCOMPARE(nameKept, QStringLiteral("anna"));
    QCOMPARE(login->GetUserId(), 1);
    // The nested request came while nobody was logged in yet.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text, QStringLiteral("ActionNotDone start the program"));
}

void TestUserLoginDialog::nobodyHasNoRight()
{
    QVERIFY(!login->HasRight(QStringLiteral("StartUp"), false));
}

void TestUserLoginDialog::automaticLogout()
{
    // With DbLLevelLogout at 0 bert should be logged out automatically. The wait allows
    // logoutCheckMs plus three seconds.
    f->db()->ExecSQL(QStringLiteral("UPDATE thostelsetting SET value='0' WHERE key='DbLLevelLogout'"));
    clModalDriver::whenShown(QStringLiteral("DlgUserLogin"),
                             [&](QWidget *d) { type(d, QStringLiteral("bert"), QStringLiteral("plainpw")); });
    login->ShowLogin(false);
    QCOMPARE(login->GetUserId(), 2);
    // The spy is created after the login, so the login's own true is not counted. Both signals
    // this test expects carry false.
    QSignalSpy updates(login, &DlgUserLogin::signalUpdateMain);
    QTRY_COMPARE_WITH_TIMEOUT(login->GetUserId(), 0, DlgUserLogin::logoutCheckMs + 3000);
    QCOMPARE(updates.size(), 2);
    QCOMPARE(updates.at(0).at(0).toBool(), false);
    QCOMPARE(updates.at(1).at(0).toBool(), false);
    QCOMPARE(login->GetPwdCrypt(), QString());
}

void TestUserLoginDialog::statusText()
{
    QCOMPARE(login->GetStatusText(), QString());
    clModalDriver::whenShown(QStringLiteral("DlgUserLogin"),
                             [&](QWidget *d) { type(d, QStringLiteral("bert"), QStringLiteral("plainpw")); });
    login->ShowLogin(false);
    // With DbLLevelLogout still at -1 from init, the brackets hold no number.
    QCOMPARE(login->GetStatusText(), QStringLiteral("bert Name (s)"));
    // A setting of 5 shows as 5 × 60 = 300 seconds left. 299 is also accepted in case a second
    // passes between the update and the read.
    f->db()->ExecSQL(QStringLiteral("UPDATE thostelsetting SET value='5' WHERE key='DbLLevelLogout'"));
    const QString status = login->GetStatusText();
    QVERIFY2(status == QStringLiteral("bert Name (300s)") || status == QStringLiteral("bert Name (299s)"),
             qPrintable(status));
}

QTEST_MAIN(TestUserLoginDialog)
#include "test_userlogin_dialog.moc"
