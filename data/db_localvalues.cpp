/*
 * Reads and writes named values in the local database through m_pLocalDB. Each call first checks
 * isLocalDBOpen and returns an empty string, 0 or a default clViewInfo when the database is
 * closed. After each access, ReportSqlError receives a label made of the call's name and the key,
 * so any error is reported with its context.
 */
#include "clDB.h"

#include "clLocalDB.h"
#include "clViewInfo.h"

QString clDB::get_Value(const QString &name)
{
    if (!isLocalDBOpen())
        return QString();
    const QString value = m_pLocalDB->getValue(name);
    ReportSqlError(QLatin1String("get_Value: ") + name);
    return value;
}

QString clDB::GetValue(QString name)
{
    return get_Value(name);
}

int clDB::get_LokalValue_Int(const QString &name)
{
    if (!isLocalDBOpen())
        return 0;
    const int value = m_pLocalDB->getValueInt(name);
    ReportSqlError(QLatin1String("get_LokalValue_Int: ") + name);
    return value;
}

// An enciphered value stays out of the report: its label carries the name only.
void clDB::set_Value(const QString &name, const QString &value, bool encrypt)
{
    if (!isLocalDBOpen())
        return;
    m_pLocalDB->setValue(name, value, encrypt);
    ReportSqlError(QLatin1String("set_Value: ") + name + QLatin1String(" : ")
                   + (encrypt ? QString() : value));
}

void clDB::SetValue(const QString &name, const QString &value)
{
    set_Value(name, value, false);
}

QString clDB::get_GlobalValue(const QString &key)
{
    if (!isLocalDBOpen())
        return QString();
    const QString value = m_pLocalDB->getHostelSetting(key);
    ReportSqlError(QLatin1String("get_GlobalValue: ") + key);
    return value;
}

clViewInfo clDB::GetViewInfo(int number)
{
    if (!isLocalDBOpen())
        return clViewInfo();
    const clViewInfo view = m_pLocalDB->GetViewInfo(number);
    // The pending error is taken and dropped rather than reported, so a failed view lookup quietly
    // yields whatever view GetViewInfo returned.
    m_pLocalDB->takeLastError();
    return view;
}
