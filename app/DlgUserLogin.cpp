/*
 * Holds the user of the run and checks that user's rights through clDB, and the same object is the
 * modal dialog in which users log in, change their password or are refused. CheckPrivilege
 * alternates between HasRight and the dialog until the right is held or the user gives up.
 * on_pushButtonOk_clicked validates a login and takes it through finishLogin or changePassword,
 * which close the dialog. userId is atomic, and every identity change goes through setIdentity
 * under identityMutex, so the getters and requestSender can run in other threads. A five-second
 * timer asks clPasswordRules whether the session is still valid and logs out when it is not.
 */
#include "DlgUserLogin.h"

#include "clDB.h"
#include "clHostelLoginPrompt.h"
#include "clMsgBox.h"
#include "clPasswordEye.h"
#include "clRemoteDB.h"
#include "clUserAction.h"
#include "dlgLogin.h"
#include "ui_DlgUserLogin.h"

#include <QCloseEvent>
#include <QHash>
#include <QTimer>

#include <mutex>

namespace {

// showRefusal looks up the first 12 characters of the typed name, spaces removed, in the hardware
// key column.
const int keyIdLength = 12;

} // namespace

DlgUserLogin::DlgUserLogin(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgUserLogin)
    , lastActivity(QDateTime::currentDateTime())
    , loginTime(lastActivity)
    , rules([this] { return rulesSubjectHoldsShowCc(); })
    , logoutTimer(new QTimer(this))
{
    ui->setupUi(this);
    new clPasswordEye(ui->lineEditPassword);
    new clPasswordEye(ui->lineEditNewPassword);
    new clPasswordEye(ui->lineEditRetypePassword);
    // Hides the error label and shows the separator line until a login fails.
    setLoginError(QString());
    connect(logoutTimer, &QTimer::timeout, this, &DlgUserLogin::slotCheckAutomaticLogout);
    logoutTimer->start(logoutCheckMs);
    // The one login object of the run stands for the user of every request
    // and brings the hostel login dialog to the data layer's start-up loop.
    clUserIdentity::setCurrent(this);
    clHostelLoginPrompt::setRunner(&dlgLogin::execLogin);
}

DlgUserLogin::~DlgUserLogin()
{
    clHostelLoginPrompt::setRunner(clHostelLoginPrompt::Runner());
    if (clUserIdentity::current() == this)
        clUserIdentity::setCurrent(nullptr);
}

int DlgUserLogin::GetUserId() const
{
    return userId;
}

clUserIdentity::Sender DlgUserLogin::requestSender() const
{
    // userId is written only inside setIdentity under this lock, so the id and hash read here
    // always belong to the same login.
    std::lock_guard<QMutex> lock(identityMutex);
    return Sender{userId, pwdHash};
}

QString DlgUserLogin::GetUserName() const
{
    std::lock_guard<QMutex> lock(identityMutex);
    return loginName;
}

QString DlgUserLogin::GetPwdCrypt() const
{
    std::lock_guard<QMutex> lock(identityMutex);
    return pwdHash;
}

void DlgUserLogin::setPwdHash(const QString &hash)
{
    std::lock_guard<QMutex> lock(identityMutex);
    pwdHash = hash;
}

void DlgUserLogin::setIdentity(int id, const QString &name, const QString &hash)
{
    std::lock_guard<QMutex> lock(identityMutex);
    userId = id;
    loginName = name;
    pwdHash = hash;
}

bool DlgUserLogin::HasRight(const QString &right, bool touchActivity)
{
    clDB *db = clDB::instance();
    // Without a database no right is granted. Only a granted check with touchActivity resets the
    // inactivity clock.
    const bool granted = db && db->UserHasRight(userId, right);
    if (granted && touchActivity)
        lastActivity = QDateTime::currentDateTime();
    return granted;
}

bool DlgUserLogin::rulesSubjectHoldsShowCc() const
{
    clDB *db = clDB::instance();
    // During an OK press rulesSubject is the user who is logging in, so the rules judge that user
    // and not the one still logged in.
    const int subject = rulesSubject > 0 ? rulesSubject : int(userId);
    return db && db->UserHasRight(subject, QStringLiteral("ShowCC"));
}

// What a right lets the user do, for a login no action names.
QString DlgUserLogin::actionOfRight(const QString &right)
{
    static const QHash<QString, const char *> actions{
        {QStringLiteral("StartUp"), QT_TRANSLATE_NOOP("DlgUserLogin", "start the program")},
        {QStringLiteral("ShowResGuest"), QT_TRANSLATE_NOOP("DlgUserLogin", "open reservations and guests")},
        {QStringLiteral("SaveResGuest"), QT_TRANSLATE_NOOP("DlgUserLogin", "save reservations and guests")},
        {QStringLiteral("ChangeView"), QT_TRANSLATE_NOOP("DlgUserLogin", "change the grid's view")},
        {QStringLiteral("SaveFKey"), QT_TRANSLATE_NOOP("DlgUserLogin", "store a view")},
        {QStringLiteral("CreateReports"), QT_TRANSLATE_NOOP("DlgUserLogin", "open the reports")},
        {QStringLiteral("ShowCC"), QT_TRANSLATE_NOOP("DlgUserLogin", "see card data")},
        {QStringLiteral("ChangePaymentTime"), QT_TRANSLATE_NOOP("DlgUserLogin", "rename the station")},
    };
    const char *action = actions.value(right);
    // A right missing from the table is shown by its own name. tr uses this class's context, which
    // is the context the entries were marked with.
    return action ? tr(action) : right;
}

bool DlgUserLogin::CheckPrivilege(const QString &right)
{
    // Any inactivity logout that is due runs first, so a user whose session timed out cannot pass
    // the check.
    slotCheckAutomaticLogout();
    cancelled = false;
    const QString action = clUserAction::current().isEmpty() ? actionOfRight(right) : clUserAction::current();
    for (;;) {
        // After every dialog that was not cancelled the right is tested again for whoever is now
        // logged in; a user who logs in but lacks it is shown the dialog again, this time as a
        // refusal.
        if (HasRight(right, true)) {
            lastPrivilegeGranted = true;
            return true;
        }
        // A request that arrives while the dialog is already open (a worker's
        // save asks through the GUI thread's event loop) cannot show it a
        // second time; it is refused instead of spinning here for ever.
        if (isVisible())
            cancelled = true;
        else
            showLoginFor(userId != 0, action);
        if (cancelled) {
            lastPrivilegeGranted = false;
            // Nobody logged in lacks no right: the action was simply not done.
            const QString notDone = tr("ActionNotDone %1").arg(action);
            // A user who was logged in reads both lines, the lacking right and the undone action;
            // with nobody logged in only the second line is shown.
            showMessage(userId != 0 ? tr("NoRightFor %1").arg(action) + QLatin1Char('\n') + notDone : notDone,
                        QMessageBox::Warning, QMessageBox::Ok);
            return false;
        }
    }
}

void DlgUserLogin::ShowLogin(bool someoneLoggedIn)
{
    showLoginFor(someoneLoggedIn, QString());
}

void DlgUserLogin::showLoginFor(bool someoneLoggedIn, const QString &action)
{
    // Retranslated on every showing so that the texts follow a language change made since the last
    // one.
    ui->retranslateUi(this);
    if (someoneLoggedIn)
        setLoginReason(action.isEmpty() ? tr("noPrivilege") : tr("NoRightFor %1").arg(action), true);
    else
        setLoginReason(action.isEmpty() ? QString() : tr("LoginFor %1").arg(action), false);
    ui->lineEditUserName->clear();
    ui->lineEditPassword->clear();
    setLoginError(QString());
    ui->checkBoxChangePassword->setChecked(false);
    ui->lineEditNewPassword->clear();
    ui->lineEditRetypePassword->clear();
    ui->labelErrorChange->clear();
    // Both flags are reset so that reject and closeEvent can tell a button from Escape or the
    // window's close box.
    cancelled = false;
    closedByButton = false;
    ui->lineEditUserName->setFocus();
    // exec blocks until the dialog closes; afterwards the main window is told whether anyone is
    // logged in.
    exec();
    emit signalUpdateMain(userId > 0);
}

// Logging out also forgets the password form, so that no later request
// goes out in the name of the user who left.
void DlgUserLogin::clearLogin()
{
    setIdentity(0, QString(), QString());
}

void DlgUserLogin::Logout()
{
    // With nobody logged in nothing changes and no signal is sent.
    if (userId == 0)
        return;
    clearLogin();
    emit signalUpdateMain(false);
}

void DlgUserLogin::slotCheckAutomaticLogout()
{
    if (userId == 0)
        return;
    // clPasswordRules decides from the last activity and the login time whether the session has
    // run out.
    if (!rules.isSessionValid(lastActivity, loginTime)) {
        clearLogin();
        emit signalUpdateMain(false);
    }
    emit signalUpdateMain(userId > 0);
}

QString DlgUserLogin::GetStatusText() const
{
    const int minutes = rules.autoLogoutMinutes();
    QString seconds;
    if (minutes >= 0) {
        // Seconds left before the automatic logout: lastActivity minus (now minus the limit). E.g.
        // with 10 minutes and the last activity 4 minutes ago, 600 − 240 gives 360. A negative
        // limit leaves the number empty.
        const QDateTime deadline = QDateTime::currentDateTime().addSecs(-qint64(minutes) * 60);
        seconds = QString::number(deadline.secsTo(lastActivity));
    }
    if (userId == 0)
        return QString();
    clDB *db = clDB::instance();
    const QString name =
        db ? db->QueryValue(QStringLiteral("SELECT name FROM tdb_benutzer WHERE db_benutzer_id=?"), {int(userId)})
                 .toString()
           : QString();
    return name + QStringLiteral(" (") + seconds + QStringLiteral("s)");
}

void DlgUserLogin::on_pushButtonOk_clicked()
{
    // Spaces are removed from the name, the same way showRefusal removes them.
    const QString name = ui->lineEditUserName->text().remove(QLatin1Char(' '));
    const QString password = ui->lineEditPassword->text();
    cancelled = false;
    setLoginError(QString());
    ui->labelErrorChange->clear();
    clDB *db = clDB::instance();
    const int result = db ? db->CheckUserLogin(name, password) : 0;
    // A positive result is the user's id; anything below 1 is refused, and showRefusal turns the
    // code into a message.
    if (result < 1) {
        showRefusal(result);
        return;
    }
    // Set only for this press and reset at the end, so the rules judge the user who is logging in.
    rulesSubject = result;
    const int daysLeft = rules.passwordDaysLeft(result);
    // Offline a new password cannot be stored: the user works on and is
    // asked for it at the next login with the server.
    const bool expired = daysLeft < 0 && serverOnline();
    if (ui->checkBoxChangePassword->isChecked())
        changePassword(result, expired);
    else if (expired)
        demandNewPassword();
    else if (daysLeft < 0) {
        showMessage(tr("PasswordExpiredOffline"), QMessageBox::Warning, QMessageBox::Ok);
        finishLogin(result);
    } else {
        // E.g. 5 days left shows the warning with 5 and then logs in; 10 days logs in without it.
        if (daysLeft <= warnDaysBeforeExpiry)
            showMessage(tr("PasswordSoonExpire").replace(QStringLiteral("%1"), QString::number(daysLeft)),
                        QMessageBox::Information, QMessageBox::Ok);
        finishLogin(result);
    }
    rulesSubject = 0;
}

bool DlgUserLogin::serverOnline()
{
    const clDB *db = clDB::instance();
    return db && db->m_pRemoteDB && db->m_pRemoteDB->IsOnline(0);
}

// Online an expired password keeps the user out until a new one is stored.
void DlgUserLogin::demandNewPassword()
{
    showMessage(tr("PasswordExpired"), QMessageBox::Information, QMessageBox::Ok);
    ui->checkBoxChangePassword->setChecked(true);
    ui->lineEditNewPassword->setFocus();
}

void DlgUserLogin::finishLogin(int newUserId)
{
    takeLogin(newUserId);
    closedByButton = true;
    close();
}

void DlgUserLogin::changePassword(int newUserId, bool expired)
{
    const LoginState before = currentState();
    // Without an expiry the login is taken at once, so the user stays logged in even when the new
    // password is rejected. An expired user is not let in until the new password passes the
    // checks.
    if (!expired)
        takeLogin(newUserId);
    const QString newPassword = ui->lineEditNewPassword->text();
    if (!newPasswordAcceptable(newUserId, newPassword))
        return;
    // The change goes out in the name of the user it is for.
    takeLogin(newUserId);
    if (!clDB::instance()->UpdateUserPwd(newUserId, newPassword)) {
        // Only the expired case goes back to the previous login, because a user with an expired
        // password must not stay logged in.
        if (expired)
            restoreState(before);
        showMessage(tr("ChangeError2"), QMessageBox::Critical, QMessageBox::Ok);
        return;
    }
    // The hash is read again after the change so that later requests carry the new one.
    setPwdHash(storedPwd(newUserId));
    closedByButton = true;
    close();
    showMessage(tr("ConfirmChange").replace(QStringLiteral("%1"), storedLoginName(newUserId)),
                QMessageBox::Information, QMessageBox::Ok);
}

bool DlgUserLogin::newPasswordAcceptable(int newUserId, const QString &password)
{
    // The match and empty checks apply to every user; strength and history are checked only when
    // the judged user holds ShowCC.
    if (password != ui->lineEditRetypePassword->text()) {
        ui->labelErrorChange->setText(tr("ChangeError"));
        return false;
    }
    if (password.isEmpty()) {
        ui->labelErrorChange->setText(tr("ChangeErrorEmpty"));
        return false;
    }
    if (!rulesSubjectHoldsShowCc())
        return true;
    if (userId == newUserId)
        lastActivity = QDateTime::currentDateTime();
    if (!clPasswordRules::isStrongPassword(password)) {
        ui->labelErrorChange->setText(tr("ChangeErrorRegular"));
        return false;
    }
    if (rules.isPasswordReused(newUserId, password)) {
        ui->labelErrorChange->setText(tr("ChangeErrorHistory"));
        return false;
    }
    return true;
}

QString DlgUserLogin::storedPwd(int id) const
{
    return clDB::instance()->QueryValue(QStringLiteral("SELECT pwd FROM tdb_benutzer WHERE db_benutzer_id=?"), {id}).toString();
}

QString DlgUserLogin::storedLoginName(int id) const
{
    return clDB::instance()
        ->QueryValue(QStringLiteral("SELECT loginname FROM tdb_benutzer WHERE db_benutzer_id=?"), {id})
        .toString();
}

void DlgUserLogin::takeLogin(int newUserId)
{
    // Name and hash are read from tdb_benutzer by id, and both time stamps restart the session
    // from now.
    setIdentity(newUserId, storedLoginName(newUserId), storedPwd(newUserId));
    lastActivity = QDateTime::currentDateTime();
    loginTime = lastActivity;
}

DlgUserLogin::LoginState DlgUserLogin::currentState() const
{
    std::lock_guard<QMutex> lock(identityMutex);
    return LoginState{userId, loginName, pwdHash, lastActivity, loginTime};
}

void DlgUserLogin::restoreState(const LoginState &state)
{
    setIdentity(state.userId, state.loginName, state.pwdHash);
    lastActivity = state.lastActivity;
    loginTime = state.loginTime;
}

void DlgUserLogin::showRefusal(int result)
{
    ui->lineEditPassword->clear();
    ui->lineEditUserName->setFocus();
    if (result == -2) {
        // The typed text is taken as a key id. The login name registered for that key replaces it,
        // or the field becomes empty when no key matches, and focus moves to the password.
        const QString keyId = ui->lineEditUserName->text().remove(QLatin1Char(' ')).left(keyIdLength);
        ui->lineEditUserName->setText(
            clDB::instance()
                ->QueryValue(QStringLiteral("SELECT loginname FROM tdb_benutzer WHERE yubico<>'' AND yubico=?"),
                             {keyId})
                .toString());
        ui->lineEditPassword->setFocus();
        setLoginError(tr("yubicoOffline"));
    } else if (result == -3) {
        setLoginError(tr("dbwrong"));
    } else if (result == 0) {
        setLoginError(tr("incorrectLogin"));
    } else {
        setLoginError(tr("locked"));
    }
}

void DlgUserLogin::on_pushButtonCancel_clicked()
{
    cancelled = true;
    closedByButton = true;
    close();
}

// Escape hides the prompt without a close event: it is the prompt's Cancel,
// or the prompt would come back at once for the same right. A login that
// succeeded closes the prompt through here as well.
void DlgUserLogin::reject()
{
    // Cancel and every successful login set closedByButton before closing, so only Escape or the
    // window's close box count as giving up.
    if (!closedByButton)
        cancelled = true;
    QDialog::reject();
}

void DlgUserLogin::closeEvent(QCloseEvent *event)
{
    if (!closedByButton)
        cancelled = true;
    QDialog::closeEvent(event);
}

void DlgUserLogin::on_checkBoxChangePassword_toggled(bool checked)
{
    ui->labelNewPassword->setEnabled(checked);
    ui->lineEditNewPassword->setEnabled(checked);
    ui->labelRetypePassword->setEnabled(checked);
    ui->lineEditRetypePassword->setEnabled(checked);
}

void DlgUserLogin::on_lineEditUserName_textChanged(const QString &)
{
    setLoginError(QString());
}

void DlgUserLogin::on_lineEditPassword_textChanged(const QString &)
{
    setLoginError(QString());
}

void DlgUserLogin::on_lineEditNewPassword_textChanged(const QString &)
{
    ui->labelErrorChange->clear();
}

void DlgUserLogin::on_lineEditRetypePassword_textChanged(const QString &)
{
    ui->labelErrorChange->clear();
}

// Why the login is shown: a request to log in reads as the dialog's own
// text; only a refusal (the user logged in lacks the right) stands out as
// an error does.
void DlgUserLogin::setLoginReason(const QString &text, bool refusal)
{
    QLabel *label = ui->labelErrorLevel;
    QPalette colours = palette();
    // Without a refusal the dialog's own palette and normal weight are applied, which undoes the
    // red of an earlier refusal.
    if (refusal)
        colours.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(colours);
    QFont font = label->font();
    font.setBold(refusal);
    label->setFont(font);
    label->setText(text);
}

void DlgUserLogin::setLoginError(const QString &text)
{
    ui->labelErrorLogin->setText(text);
    // The error label and the separator line take turns: exactly one of them is visible at a time.
    ui->labelErrorLogin->setVisible(!text.isEmpty());
    ui->line_2->setVisible(text.isEmpty());
}
