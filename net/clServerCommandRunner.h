#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;
class clSpecialCommand;

// Runs the commands of a clSpecialCommand one by one: each is announced in
// DlgServerMeldung; "now" runs it, "later" announces a download, update or
// restart again 35 seconds later (a newer postponement of the same kind
// replaces the older one), a postponed message is dropped. A command that
// arrives (or comes back) while the program waits, a modal dialog or a popup
// is open waits until none is: the restart would close the windows under
// that code. At most one download or message question is on screen, and
// none while a download started by a command runs: such commands are
// dropped. The main window supplies what the commands do.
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
        // An open editor holds changes the user has not saved: no question
        // answers itself then.
        std::function<bool()> unsavedChanges;
    };
    // Returns 1 now, 2 later, 0 closed (DlgServerMeldung::execServerMessage).
    using Asker = std::function<int(const QString &command, const QString &data, const QString &date,
                                    const QString &number, bool mayAnswerItself)>;

    static constexpr int postponeMs = 35000;
    // How often a command that waits for the program to be idle looks again.
    static constexpr int idleRetryMs = 200;

    explicit clServerCommandRunner(const Actions &actions, QObject *parent = nullptr);

    void setAsker(const Asker &asker) { m_Asker = asker; }
    void setPostponeDelay(int milliseconds);

    // One command arrives; it runs when the program is idle.
    void runServerCommand(const QString &command, const QString &data, const QString &date,
                          const QString &number);

public slots:
    // Takes the commands in their order and deletes the command object.
    void RunCommands(clSpecialCommand *spezialCommand);

private slots:
    void scDBDownloadTimeout();
    void scVersionCheckTimeout();
    void scRestartTimeout();

private:
    struct Command
    {
        QString word;
        QString data;
        QString date;
        QString number;
    };

    void arrive(const Command &command);
    void runWhenIdle();
    void ask(const Command &command);
    bool dropped(int code) const;
    void execute(int code, const QString &number);
    void postpone(int code, const QString &data, const QString &date, const QString &number);
    QTimer *makeTimer(void (clServerCommandRunner::*slot)());

    Actions m_Actions;
    Asker m_Asker;
    bool m_questionOpen = false;
    bool m_downloadRunning = false;
    bool m_running = false;
    QList<Command> m_waiting;
    QTimer *m_downloadTimer;
    QTimer *m_updateTimer;
    QTimer *m_restartTimer;
    QTimer *m_idleTimer;
    QString m_downloadDate;
    QString m_downloadNumber;
    QString m_updateDate;
    QString m_updateNumber;
    QString m_restartData;
    QString m_restartDate;
};
