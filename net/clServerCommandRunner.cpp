#include "clServerCommandRunner.h"

#include "DlgServerMeldung.h"
#include "clSpecialCommand.h"

#include <QTimer>

namespace {

const QString downloadWord = QStringLiteral("command_db");
const QString updateWord = QStringLiteral("command_updateSelvarin");
const QString restartWord = QStringLiteral("command_restartSelvarin");

bool asksOneAtATime(int code)
{
    return code == DlgServerMeldung::CommandDatabase || code == DlgServerMeldung::CommandMessage;
}

} // namespace

clServerCommandRunner::clServerCommandRunner(const Actions &actions, QObject *parent)
    : QObject(parent)
    , m_Actions(actions)
    , m_Asker(&DlgServerMeldung::execServerMessage)
    , m_downloadTimer(makeTimer(&clServerCommandRunner::scDBDownloadTimeout))
    , m_updateTimer(makeTimer(&clServerCommandRunner::scVersionCheckTimeout))
    , m_restartTimer(makeTimer(&clServerCommandRunner::scRestartTimeout))
{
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
    for (QTimer *timer : {m_downloadTimer, m_updateTimer, m_restartTimer})
        timer->setInterval(milliseconds);
}

void clServerCommandRunner::RunCommands(clSpecialCommand *spezialCommand)
{
    if (!spezialCommand)
        return;
    for (int i = 0; i < spezialCommand->count(); ++i)
        runServerCommand(spezialCommand->command(i), spezialCommand->data(i), spezialCommand->datum(i),
                         spezialCommand->num(i));
    spezialCommand->deleteLater();
}

void clServerCommandRunner::runServerCommand(const QString &command, const QString &data,
                                             const QString &date, const QString &number)
{
    const int code = DlgServerMeldung::codeOf(command);
    const bool oneAtATime = asksOneAtATime(code);
    // The dialogs and the download run nested event loops, in which the
    // next update pass may bring the same command again.
    if (oneAtATime && (m_downloadRunning || m_questionOpen))
        return;
    // Only a question of this kind takes and gives back the guard: an update
    // or restart question asked meanwhile leaves the open one guarded.
    if (oneAtATime)
        m_questionOpen = true;
    const int answer = m_Asker(command, data, date, number);
    if (oneAtATime)
        m_questionOpen = false;
    if (answer == DlgServerMeldung::ResultNow)
        execute(code, number);
    else if (answer == DlgServerMeldung::ResultLater)
        postpone(code, data, date, number);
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
