#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QTimer;
class clSpecialCommand;

// Runs the commands of a clSpecialCommand one by one: each is announced in
// DlgServerMeldung; "now" runs it, "later" announces a download, update or
// restart again 35 seconds later (a newer postponement of the same kind
// replaces the older one), a postponed message is dropped. At most one
// download or message question is on screen, and none while a download
// started by a command runs: such commands are dropped. The main window
// supplies what the commands do.
class clServerCommandRunner : public QObject
{
    Q_OBJECT

public:
    struct Actions
    {
        // "command_db": keepHashes is false when the command's number is 2.
        std::function<void(bool keepHashes)> download;
        // "command_updateSelvarin": the command's number says how the server
        // is asked ("1" for the more detailed check).
        std::function<void(const QString &number)> checkUpdate;
        std::function<void()> restart;
    };
    // Returns 1 now, 2 later, 0 closed (DlgServerMeldung::execServerMessage).
    using Asker = std::function<int(const QString &command, const QString &data,
                                    const QString &date, const QString &number)>;

    static constexpr int postponeMs = 35000;

    explicit clServerCommandRunner(const Actions &actions, QObject *parent = nullptr);

    void setAsker(const Asker &asker) { m_Asker = asker; }
    void setPostponeDelay(int milliseconds);

    void runServerCommand(const QString &command, const QString &data, const QString &date,
                          const QString &number);

public slots:
    // Runs the commands and deletes the command object.
    void RunCommands(clSpecialCommand *spezialCommand);

private slots:
    void scDBDownloadTimeout();
    void scVersionCheckTimeout();
    void scRestartTimeout();

private:
    void execute(int code, const QString &number);
    void postpone(int code, const QString &data, const QString &date, const QString &number);
    QTimer *makeTimer(void (clServerCommandRunner::*slot)());

    Actions m_Actions;
    Asker m_Asker;
    bool m_questionOpen = false;
    bool m_downloadRunning = false;
    QTimer *m_downloadTimer;
    QTimer *m_updateTimer;
    QTimer *m_restartTimer;
    QString m_downloadDate;
    QString m_downloadNumber;
    QString m_updateDate;
    QString m_updateNumber;
    QString m_restartData;
    QString m_restartDate;
};
