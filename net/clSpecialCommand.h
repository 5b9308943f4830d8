#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// A server command as the update feed brings it: four texts, each a list
// with one entry per command. The update thread makes it, the main window
// runs the commands and deletes it.
class clSpecialCommand : public QObject
{
    Q_OBJECT

public:
    clSpecialCommand(const QString &cmd, const QString &data, const QString &datum,
                     const QString &num);

    int count() const { return m_Commands.size(); }
    // Entry i of each list; lists shorter than the command list give empty
    // texts.
    QString command(int index) const;
    QString data(int index) const;
    QString datum(int index) const;
    QString num(int index) const;

    QString cmd_cmd;
    QString cmd_data;
    QString cmd_datum;
    QString cmd_num;

private:
    static QString entry(const QStringList &list, int index);

    QStringList m_Commands;
    QStringList m_Data;
    QStringList m_Dates;
    QStringList m_Numbers;
};
