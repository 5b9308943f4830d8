/*
 * Queues the commands the server sends, asks the user about each once the program is idle, then
 * runs or postpones them. RunCommands and runServerCommand add to m_waiting through arrive, then
 * call runWhenIdle. runWhenIdle drains the queue while clWaitGuard reports idle, and otherwise
 * retries on a single-shot idle timer. An answer of now runs the action from m_Actions; an answer
 * of later stores the command's fields and starts one of three postpone timers, whose timeouts
 * feed the command back through runServerCommand.
 */
#include "clServerCommandRunner.h"

#include "DlgServerMeldung.h"
#include "clSpecialCommand.h"
#include "clWaitGuard.h"

#include <QTimer>

namespace {

const QString downloadWord = QStringLiteral("command_db");
const QString updateWord = QStringLiteral("command_updateSelvarin");
const QString restartWord = QStringLiteral("command_restartSelvarin");

// Only database and message commands are dropped while one of them is open; update and restart
// commands always queue.
bool asksOneAtATime(int code)
{
    return code == DlgServerMeldung::CommandDatabase || code == DlgServerMeldung::CommandMessage;
}

} // namespace

// m_Asker defaults to the server message dialog, and all four timers are single-shot children of
// this object.
clServerCommandRunner::clServerCommandRunner(const Actions &actions, QObject *parent)
    : QObject(parent)
    , m_Actions(actions)
    , m_Asker(&DlgServerMeldung::execServerMessage)
    , m_downloadTimer(makeTimer(&clServerCommandRunner::scDBDownloadTimeout))
    , m_updateTimer(makeTimer(&clServerCommandRunner::scVersionCheckTimeout))
    , m_restartTimer(makeTimer(&clServerCommandRunner::scRestartTimeout))
    , m_idleTimer(new QTimer(this))
{
    m_idleTimer->setSingleShot(true);
    m_idleTimer->setInterval(idleRetryMs);
    connect(m_idleTimer, &QTimer::timeout, this, &clServerCommandRunner::runWhenIdle);
}

QTimer *clServerCommandRunner::makeTimer(void (clServerCommandRunner::*slot)())
{
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(postponeMs);
    connect(timer, &QTimer::timeout, this, slot);
    return timer;
}

void clServerCommandRunner::setPostponeDelay(int milliseconds)
{
    // The idle timer keeps its own interval.
    for (QTimer *timer : {m_downloadTimer, m_updateTimer, m_restartTimer})
        timer->setInterval(milliseconds);
}

void clServerCommandRunner::RunCommands(clSpecialCommand *spezialCommand)
{
    if (!spezialCommand)
        return;
    // Every command of the list is queued before any of them runs.
    for (int i = 0; i < spezialCommand->count(); ++i)
        arrive({spezialCommand->command(i), spezialCommand->data(i), spezialCommand->datum(i),
                spezialCommand->num(i)});
    // The runner disposes of the command list.
    spezialCommand->deleteLater();
    runWhenIdle();
}

void clServerCommandRunner::runServerCommand(const QString &command, const QString &data,
                                             const QString &date, const QString &number)
{
    arrive({command, data, date, number});
    runWhenIdle();
}

// The update passes go on while a question or the download is open and may
// bring the same command again.
void clServerCommandRunner::arrive(const Command &command)
{
    if (!dropped(DlgServerMeldung::codeOf(command.word)))
        m_waiting << command;
}

bool clServerCommandRunner::dropped(int code) const
{
    return asksOneAtATime(code) && (m_downloadRunning || m_questionOpen);
}

// A question, a download or a restart opened under a wait would run inside
// it: an editor's close is refused there, and the code that waits finds its
// windows gone. Commands therefore run one after the other, each once the
// program is idle.
void clServerCommandRunner::runWhenIdle()
{
    // A nested call, such as a timer or a new command batch arriving while a question dialog runs
    // its event loop, returns here; the outer loop picks up what it queued.
    if (m_running)
        return;
    m_running = true;
    while (!m_waiting.isEmpty() && clWaitGuard::idle())
        ask(m_waiting.takeFirst());
    m_running = false;
    if (!m_waiting.isEmpty())
        m_idleTimer->start();
}

void clServerCommandRunner::ask(const Command &command)
{
    const int code = DlgServerMeldung::codeOf(command.word);
    // Checked again here, because a download or question may have opened after the command was
    // queued.
    if (dropped(code))
        return;
    // Only a question of this kind takes and gives back the guard.
    const bool oneAtATime = asksOneAtATime(code);
    if (oneAtATime)
        m_questionOpen = true;
    // Without an unsavedChanges callback the dialog may always answer itself.
    const bool mayAnswerItself = !m_Actions.unsavedChanges || !m_Actions.unsavedChanges();
    const int answer = m_Asker(command.word, command.data, command.date, command.number, mayAnswerItself);
    if (oneAtATime)
        m_questionOpen = false;
    if (answer == DlgServerMeldung::ResultNow)
        execute(code, command.number);
    else if (answer == DlgServerMeldung::ResultLater)
        postpone(code, command.data, command.date, command.number);
}

void clServerCommandRunner::execute(int code, const QString &number)
{
    switch (code) {
    case DlgServerMeldung::CommandDatabase:
        m_downloadRunning = true;
        if (m_Actions.download)
            m_Actions.download(number.toInt() != 2);
        m_downloadRunning = false;
        break;
    case DlgServerMeldung::CommandUpdate:
        if (m_Actions.checkUpdate)
            m_Actions.checkUpdate(number);
        break;
    case DlgServerMeldung::CommandRestart:
        // Nothing runs after the program has ended.
        m_waiting.clear();
        if (m_Actions.restart)
            m_Actions.restart();
        break;
    default:
        break;
    }
}

void clServerCommandRunner::postpone(int code, const QString &data, const QString &date,
                                     const QString &number)
{
    switch (code) {
    case DlgServerMeldung::CommandDatabase:
        // A second postponement overwrites the stored fields and restarts the timer, so only the
        // last postponed command of each kind comes back.
        m_downloadDate = date;
        m_downloadNumber = number;
        m_downloadTimer->start();
        break;
    case DlgServerMeldung::CommandUpdate:
        m_updateDate = date;
        m_updateNumber = number;
        m_updateTimer->start();
        break;
    case DlgServerMeldung::CommandRestart:
        // Restart keeps its data but no number; download and update come back with empty data.
        m_restartData = data;
        m_restartDate = date;
        m_restartTimer->start();
        break;
    default:
        break;
    }
}

void clServerCommandRunner::scDBDownloadTimeout()
{
    runServerCommand(downloadWord, QString(), m_downloadDate, m_downloadNumber);
}

void clServerCommandRunner::scVersionCheckTimeout()
{
    runServerCommand(updateWord, QString(), m_updateDate, m_updateNumber);
}

void clServerCommandRunner::scRestartTimeout()
{
    runServerCommand(restartWord, m_restartData, m_restartDate, QString());
}
