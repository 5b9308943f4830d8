#pragma once

#include "clUserIdentity.h"

#include <QDateTime>
#include <QDialog>
#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

namespace Ui {
class DlgUserLogin;
}

// The user login of the run: holds the logged-in user and decides rights.
// It is also the dialog in which a user logs in. Any thread may ask who is
// logged in (every server request carries the user); the rest runs in the
// GUI thread.
class DlgUserLogin : public QDialog, public clUserIdentity
{
    Q_OBJECT

public:
    explicit DlgUserLogin(QWidget *parent = nullptr);
    ~DlgUserLogin() override;

    int GetUserId() const override;
    QString GetUserName() const;
    QString GetPwdCrypt() const override;

    bool HasRight(const QString &right, bool touchActivity);
    // Tests the right; while the user lacks it, offers the login so that
    // another user can log in. False when the user gave up.
    bool CheckPrivilege(const QString &right);
    void ShowLogin(bool someoneLoggedIn);
    void Logout();

    bool lastPrivilegeGranted = false;
    bool closedByButton = false;
    bool cancelled = false;

signals:
    void signalUpdateMain(bool loggedIn);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_pushButtonCancel_clicked();
    void on_pushButtonOk_clicked();
    void on_checkBoxChangePassword_toggled(bool checked);
    void on_lineEditUserName_textChanged(const QString &text);
    void on_lineEditPassword_textChanged(const QString &text);

private:
    void setLoginError(const QString &text);
    void showRefusal(int result);
    void takeLogin(int newUserId);

    std::unique_ptr<Ui::DlgUserLogin> ui;
    std::atomic<int> userId{0};
    QString loginName;
    QDateTime lastActivity;
    QDateTime loginTime;
    // Read by the threads that send requests while the GUI thread logs in.
    mutable QMutex pwdHashMutex;
    QString pwdHash;
};
