#pragma once

#include <QApplication>
#include <QString>

class DlgUserLogin;
class QLocalServer;
class clDB;
class dlgSplash;
class SelvarinMainWindow;

// The program's application object. It owns the one data layer and the one
// user login of the run, and the single-instance guard that keeps two
// instances off the same local database.
class SelvarinApplication : public QApplication
{
    Q_OBJECT

public:
    SelvarinApplication(int &argc, char **argv);
    ~SelvarinApplication() override;

    static SelvarinApplication *instance();

    // Results of LockInstance.
    enum LockResult { LockHeldElsewhere = 0, LockTaken = 1, LockFailed = -1 };

    // Takes the single-instance lock for the name; an own earlier lock is
    // released first.
    int LockInstance(const QString &name);
    // Lets another instance take the lock, as the restart's new process.
    void releaseInstance();
    QString lockError() const { return m_lockError; }

    // Unix socket paths are short, so the guard listens on a fixed-length
    // name derived from local folder and database name.
    static QString instanceSocketName(const QString &name);

    // Creates the data layer, the splash window, the start-up thread and the
    // hidden main window and wires them; the event loop then runs the start.
    void prepareStart(int argc, char **argv);
    dlgSplash *splash() const { return m_splash; }
    SelvarinMainWindow *mainWindow() const { return m_mainWindow; }

    DlgUserLogin *userLogin = nullptr;
    clDB *db = nullptr;
    QLocalServer *instanceServer = nullptr;

private:
    bool connectsToRunningInstance(const QString &socketName);
    bool listen(const QString &socketName);
    void connectUserLogin();

    QString m_lockError;
    dlgSplash *m_splash = nullptr;
    SelvarinMainWindow *m_mainWindow = nullptr;
};
