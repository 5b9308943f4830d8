#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class SelvarinApplication;
class QWidget;

// One run of the real program inside a child process of the start test:
// answers the start's dialogs as a person would and reports on standard
// output what it saw ("DIALOG dlgLogin", "MESSAGE ...", "MAINWINDOW ...").
// With "--after-start open-bar" the user then double-clicks the first bar
// the grid shows ("OPENS n") and the run reports the editor ("EDITOR n") or
// the login that came in between ("LOGIN-ASKED ...").
class clStartScenario : public QObject
{
    Q_OBJECT

public:
    // hostelLogin: "demo" presses the demonstration button, anything else
    // is typed with the password. A sixth argument names what the user does
    // during the start wait (see m_waitAction).
    clStartScenario(SelvarinApplication *app, const QString &hostelLogin, const QString &hostelPassword,
                    const QString &userName, const QString &userPassword);

    static int run(int argc, char **argv);

private slots:
    void poll();

private:
    void handle(QWidget *modal);
    void answerHostelLogin(QWidget *dialog);
    void answerUserLogin(QWidget *dialog);
    void reportMainWindow();
    void quitProgram();
    void openFirstBar();
    void watchAfterStart(QWidget *modal);
    static void report(const QString &line);

    SelvarinApplication *m_app;
    QString m_hostelLogin;
    QString m_hostelPassword;
    QString m_userName;
    QString m_userPassword;
    QTimer m_poll;
    // Guarded: a new dialog may be built where a deleted one stood.
    QPointer<QWidget> m_lastModal;
    int m_userAttempts = 0;
    int m_hostelAttempts = 0;
    // What the user does in the splash window during the start wait:
    // "select" presses "Select database...", "reload" types Shift+Ctrl+R.
    QString m_waitAction;
    // The first hostel login is typed with a wrong password.
    bool m_wrongHostelPasswordFirst = false;
    // What the user does once the main window is shown; empty quits.
    QString m_afterStart;
    bool m_mainWindowReported = false;
    bool m_splashReported = false;
    int m_barOpened = 0;
};
