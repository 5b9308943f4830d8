/*
 * Strips the surrounding double quotes from a command's program path.
 */
#include "programPath.h"

QString programPathFromCommand(const QString &command)
{
    if (!command.startsWith(QLatin1Char('"')))
        return command;
    const int close = command.indexOf(QLatin1Char('"'), 1);
    // With no closing quote, everything after the opening one is returned.
    return close < 0 ? command.mid(1) : command.mid(1, close - 1);
}
