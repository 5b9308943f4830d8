#include "DlgUserLogin.h"

#include "clDB.h"
#include "clHostelLoginPrompt.h"
#include "clMsgBox.h"
#include "clPasswordEye.h"
#include "dlgLogin.h"
#include "ui_DlgUserLogin.h"

#include <QCloseEvent>

#include <mutex>

DlgUserLogin::DlgUserLogin(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgUserLogin)
    , lastActivity(QDateTime::currentDateTime())
    , loginTime(lastActivity)
{
    ui->setupUi(this);
    new clPasswordEye(ui->lineEditPassword);
    new clPasswordEye(ui->lineEditNewPassword);
    new clPasswordEye(ui->lineEditRetypePassword);
    setLoginError(QString());
    // The one login object of the run stands for the user of every request
    // and brings the hostel login dialog to the data layer's start-up loop.
    clUserIdentity::setCurrent(this);
    clHostelLoginPrompt::setRunner(&dlgLogin::execLogin);
}

DlgUserLogin::~DlgUserLogin()
{
    clHostelLoginPrompt::setRunner(clHostelLoginPrompt::Runner());
}

int DlgUserLogin::GetUserId() const
{
    return userId;
}

QString DlgUserLogin::GetUserName() const
{
    return loginName;
}

QString DlgUserLogin::GetPwdCrypt() const
{
    std::lock_guard<QMutex> lock(pwdHashMutex);
    return pwdHash;
}

bool DlgUserLogin::HasRight(const QString &right, bool touchActivity)
{
    clDB *db = clDB::instance();
    const bool granted = db && db->UserHasRight(userId, right);
    if (granted && touchActivity)
        lastActivity = QDateTime::currentDateTime();
    return granted;
}

bool DlgUserLogin::CheckPrivilege(const QString &right)
{
    cancelled = false;
    for (;;) {
        if (HasRight(right, true)) {
            lastPrivilegeGranted = true;
            return true;
        }
        ShowLogin(userId != 0);
        if (cancelled) {
            lastPrivilegeGranted = false;
            showMessage(tr("noPrivilege"), QMessageBox::Warning, QMessageBox::Ok);
            return false;
        }
    }
}

void DlgUserLogin::ShowLogin(bool someoneLoggedIn)
{
    ui->retranslateUi(this);
    ui->labelErrorLevel->setText(someoneLoggedIn ? tr("noPrivilege") : QString());
    ui->lineEditUserName->clear();
    ui->lineEditPassword->clear();
    setLoginError(QString());
    ui->checkBoxChangePassword->setChecked(false);
    ui->lineEditNewPassword->clear();
    ui->lineEditRetypePassword->clear();
    ui->labelErrorChange->clear();
    cancelled = false;
    ui->lineEditUserName->setFocus();
    exec();
    emit signalUpdateMain(userId > 0);
}

void DlgUserLogin::Logout()
{
    if (userId == 0)
        return;
    userId = 0;
    loginName.clear();
    emit signalUpdateMain(false);
}

void DlgUserLogin::on_pushButtonOk_clicked()
{
    const QString name = ui->lineEditUserName->text().remove(QLatin1Char(' '));
    const QString password = ui->lineEditPassword->text();
    cancelled = false;
    setLoginError(QString());
    ui->labelErrorChange->clear();
    clDB *db = clDB::instance();
    const int result = db ? db->CheckUserLogin(name, password) : 0;
    if (result < 1) {
        showRefusal(result);
        return;
    }
    takeLogin(result);
    closedByButton = true;
    close();
}

void DlgUserLogin::takeLogin(int newUserId)
{
    clDB *db = clDB::instance();
    userId = newUserId;
    const QString hash =
        db->QueryValue(QStringLiteral("SELECT pwd FROM tdb_benutzer WHERE db_benutzer_id=?"),
                       {newUserId})
            .toString();
    {
        std::lock_guard<QMutex> lock(pwdHashMutex);
        pwdHash = hash;
    }
    loginName =
        db->QueryValue(QStringLiteral("SELECT loginname FROM tdb_benutzer WHERE db_benutzer_id=?"),
                       {newUserId})
            .toString();
    lastActivity = QDateTime::currentDateTime();
    loginTime = lastActivity;
}

void DlgUserLogin::showRefusal(int result)
{
    ui->lineEditPassword->clear();
    ui->lineEditUserName->setFocus();
    if (result == -2) {
        const QString keyId = ui->lineEditUserName->text().remove(QLatin1Char(' ')).left(12);
        ui->lineEditUserName->setText(
            clDB::instance()
                ->QueryValue(QStringLiteral("SELECT loginname FROM tdb_benutzer WHERE yubico=?"),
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

void DlgUserLogin::setLoginError(const QString &text)
{
    ui->labelErrorLogin->setText(text);
    ui->labelErrorLogin->setVisible(!text.isEmpty());
    ui->line_2->setVisible(text.isEmpty());
}
