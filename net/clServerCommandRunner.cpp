#include "clServerCommandRunner.h"

#include "DlgServerMeldung.h"
#include "clSpecialCommand.h"

#include <QTimer>

clServerCommandRunner::clServerCommandRunner(const Actions &actions, QObject *parent)
    : QObject(parent)
    , m_Actions(actions)
    , m_Asker(&DlgServerMeldung::execServerMessage)
{
}

void clServerCommandRunner::RunCommands(clSpecialCommand *spezialCommand)
{
    if (!spezialCommand)
        return;
    for (int i = 0; i < spezialCommand->count(); ++i)
        runOne(spezialCommand->command(i), spezialCommand->data(i), spezialCommand->datum(i),
               spezialCommand->num(i));
    spezialCommand->deleteLater();
}

void clServerCommandRunner::runOne(const QString &command, const QString &data,
                                   const QString &date, const QString &number)
{
    const int answer = m_Asker(command, data, date, number);
    if (answer == DlgServerMeldung::ResultNow) {
        execute(command, data);
    } else if (answer == DlgServerMeldung::ResultLater) {
        QTimer::singleShot(m_PostponeMs, this,
                           [this, command, data, date, number] { runOne(command, data, date, number); });
    }
}

void clServerCommandRunner::execute(const QString &command, const QString &data)
{
    switch (DlgServerMeldung::codeOf(command)) {
    case DlgServerMeldung::CommandDatabase:
        if (m_Actions.download)
            m_Actions.download(data != QLatin1String("2"));
        break;
    case DlgServerMeldung::CommandUpdate:
        if (m_Actions.checkUpdate)
            m_Actions.checkUpdate(data);
        break;
    case DlgServerMeldung::CommandRestart:
        if (m_Actions.restart)
            m_Actions.restart();
        break;
    default:
        break;
    }
}
