#pragma once

#include <QObject>
#include <QString>

#include <functional>

class clSpecialCommand;

// Runs the commands of a clSpecialCommand one by one: each is announced in
// DlgServerMeldung; "now" runs it, "later" shows it again 35 seconds later, a
// dialog closed otherwise drops it. The main window supplies what the
// commands do.
class clServerCommandRunner : public QObject
{
    Q_OBJECT

public:
    struct Actions
    {
        // "command_db": keepHashes is false when the command's data is "2".
        std::function<void(bool keepHashes)> download;
        // "command_updateSelvarin": the command's data says how the server is
        // asked ("1" for the more detailed check).
        std::function<void(const QString &data)> checkUpdate;
        std::function<void()> restart;
    };
    // Returns 1 now, 2 later, 0 closed (DlgServerMeldung::execServerMessage).
    using Asker = std::function<int(const QString &command, const QString &data,
                                    const QString &date, const QString &number)>;

    static constexpr int postponeMs = 35000;

    explicit clServerCommandRunner(const Actions &actions, QObject *parent = nullptr);

    void setAsker(const Asker &asker) { m_Asker = asker; }
    void setPostponeDelay(int milliseconds) { m_PostponeMs = milliseconds; }

public slots:
    // Runs the commands and deletes the command object.
    void RunCommands(clSpecialCommand *spezialCommand);

private:
    void runOne(const QString &command, const QString &data, const QString &date,
                const QString &number);
    void execute(const QString &command, const QString &data);

    Actions m_Actions;
    Asker m_Asker;
    int m_PostponeMs = postponeMs;
};
