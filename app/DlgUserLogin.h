#pragma once

#include "clPasswordRules.h"
#include "clUserIdentity.h"

#include <QDateTime>
#include <QDialog>
#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

class QTimer;

namespace Ui {
class DlgUserLogin;
}

// The user login of the run: holds the logged-in user, decides rights and
// logs the user out after inactivity. It is also the dialog in which a user
// logs in or changes the password. Any thread may ask who is logged in
// (every server request carries the user); the rest runs in the GUI thread.
class DlgUserLogin : public QDialog, public clUserIdentity
{
    Q_OBJECT

public:
    explicit DlgUserLogin(QWidget *parent = nullptr);
    ~DlgUserLogin() override;

    static constexpr int logoutCheckMs = 5000;
    static constexpr int warnDaysBeforeExpiry = 9;

    int GetUserId() const override;
    QString GetUserName() const override;
    QString GetPwdCrypt() const override;
    Sender requestSender() const override;
    QString GetStatusText() const;

    bool HasRight(const QString &right, bool touchActivity);
    // Tests the right; while the user lacks it, offers the login so that
    // another user can log in. The login names the action that asked for it
    // (clUserAction, else what the right allows). False when the user gave
    // up; the user is told that the action was not done, and a user who was
    // logged in, that this user lacks the right to it.
    bool CheckPrivilege(const QString &right) override;
    void ShowLogin(bool someoneLoggedIn);
    void Logout();

    bool lastPrivilegeGranted = false;
    bool closedByButton = false;
    bool cancelled = false;

signals:
    void signalUpdateMain(bool loggedIn);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_pushButtonCancel_clicked();
    void on_pushButtonOk_clicked();
    void on_checkBoxChangePassword_toggled(bool checked);
    void slotCheckAutomaticLogout();
    void on_lineEditUserName_textChanged(const QString &text);
    void on_lineEditPassword_textChanged(const QString &text);
    void on_lineEditNewPassword_textChanged(const QString &text);
    void on_lineEditRetypePassword_textChanged(const QString &text);

private:
    struct LoginState
    {
        int userId = 0;
        QString loginName;
        QString pwdHash;
        QDateTime lastActivity;
        QDateTime loginTime;
    };

    void showLoginFor(bool someoneLoggedIn, const QString &action);
    static QString actionOfRight(const QString &right);
    void setLoginReason(const QString &text, bool refusal);
    void setLoginError(const QString &text);
    void showRefusal(int result);
    void takeLogin(int newUserId);
    void clearLogin();
    LoginState currentState() const;
    void restoreState(const LoginState &state);
    void setPwdHash(const QString &hash);
    void setIdentity(int id, const QString &name, const QString &hash);
    QString storedPwd(int id) const;
    QString storedLoginName(int id) const;
    bool rulesSubjectHoldsShowCc() const;
    void finishLogin(int newUserId);
    void demandNewPassword();
    static bool serverOnline();
    void changePassword(int newUserId, bool expired);
    bool newPasswordAcceptable(int newUserId, const QString &password);

    std::unique_ptr<Ui::DlgUserLogin> ui;
    std::atomic<int> userId{0};
    QDateTime lastActivity;
    QDateTime loginTime;
    // Name and hash are read by the threads that send requests or save
    // records while the GUI thread logs users in and out.
    mutable QMutex identityMutex;
    QString loginName;
    QString pwdHash;
    clPasswordRules rules;
    QTimer *logoutTimer;
    // The user whose password the rules judge during one OK press; the
    // logged-in user otherwise.
    int rulesSubject = 0;
};
