/*
 * Splits the four command texts into parallel lists and reads entry i of each with a bound check.
 * Quotes are removed from data before it is split, so a quoted "a,b" still gives "a" and "b". An
 * empty text splits into one empty entry, so count() is 1 for an empty command.
 */
#include "clSpecialCommand.h"

clSpecialCommand::clSpecialCommand(const QString &cmd, const QString &data, const QString &datum,
                                   const QString &num)
    : cmd_cmd(cmd)
    , cmd_data(data)
    , cmd_datum(datum)
    , cmd_num(num)
    , m_Commands(cmd.split(QLatin1Char(',')))
    , m_Data(QString(data).remove(QLatin1Char('"')).split(QLatin1Char(',')))
    , m_Dates(datum.split(QLatin1Char('|')))
    , m_Numbers(num.split(QLatin1Char(',')))
{
}

QString clSpecialCommand::entry(const QStringList &list, int index)
{
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

QString clSpecialCommand::command(int index) const
{
    return entry(m_Commands, index);
}

QString clSpecialCommand::data(int index) const
{
    return entry(m_Data, index);
}

QString clSpecialCommand::datum(int index) const
{
    return entry(m_Dates, index);
}

QString clSpecialCommand::num(int index) const
{
    return entry(m_Numbers, index);
}
