/*
 * Declares the splash widget that runs the start sequence. InitSelvarinApp calls the private steps
 * in order, and each step returns false once it has asked the program to quit. The three signals
 * let the application set the language, build the main window and show it.
 */
#pragma once

#include <QSemaphore>
#include <QString>
#include <QWidget>

class QEventLoop;
class QLabel;
class QProgressBar;
class QPushButton;
class clDB;
class moCommon;

// The small window shown while the program starts; it also runs the whole
// start sequence, step by step, inside the event loop.
class dlgSplash : public QWidget
{
    Q_OBJECT

public:
    dlgSplash(clDB *db, QWidget *parent = nullptr);

    bool chooseLocalDatabase(QString &loginName, QString &password, bool &demo);

public slots:
    void InitSelvarinApp();

signals:
    void signalStartSelvarin();
    void signalInitSelvarin();
    void signalInitLanguage(bool noRetranslate);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void setNewDbFlag();
    void setSelectDbFlag();

private:
    void buildWindow();
    void setProgress(const QString &text, int increment);
    void logStartup();
    void runStartWait();
    void waitOneStep();
    void releaseWait();
    bool prepareLocalDatabase(QString &loginName, QString &password, bool &demo, bool &showLogin);
    bool lockInstance();
    bool openLocalDatabase(const QString &loginName, const QString &password, bool demo);
    bool loginStation(bool showLogin);
    bool relockAfterDatabaseSwitch();
    bool synchronise();
    bool checkStartRight();
    void startUpdates();
    void checkForProgramUpdate();
    void finishStart();
    void quitWithMessage(const QString &text);
    void quit();

    moCommon *common;
    clDB *db;
    // These four flags are read by the wait loop's end test and set by the two buttons and by
    // keys.
    bool skipWait = false;
    bool newDb = false;
    bool selectDb = false;
    bool keyEndedWait = false;
    // A release that comes between steps is kept here, so the next step returns at once.
    QSemaphore waitSemaphore;
    QLabel *titleLabel = nullptr;
    QPushButton *newDbButton = nullptr;
    QPushButton *selectDbButton = nullptr;
    QLabel *statusLabel = nullptr;
    QProgressBar *progressBar = nullptr;

    // This is set only while waitOneStep runs its loop, so releaseWait can end that step early.
    QEventLoop *m_waitLoop = nullptr;
    // Holds the local folder plus database name last locked; it is compared after the hostel
    // login.
    QString m_lockedName;
};
