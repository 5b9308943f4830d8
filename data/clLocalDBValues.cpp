/*
 * Keeps named local values in ltlokal and reads settings from thostelsetting, and builds the SQL
 * for guest detail fields and the view layouts from those settings. Values read back from ltlokal
 * pass through m_Cipher.decryptAny, while getValueInt reads them raw. registerGuestFieldSQL
 * collects statements in m_GuestFieldSQL without duplicates.
 */
#include "clLocalDB.h"

#include "clViewInfo.h"

QString clLocalDB::getValue(const QString &name)
{
    const QVariant value = QueryValue(QStringLiteral("SELECT val FROM ltlokal WHERE name=?"), {name});
    // A missing row gives an invalid QVariant, so a null QString is returned without calling the
    // cipher.
    return value.isValid() ? m_Cipher.decryptAny(value.toString()) : QString();
}

int clLocalDB::getValueInt(const QString &name)
{
    // A missing row or a non-numeric value gives 0.
    return QueryValue(QStringLiteral("SELECT val FROM ltlokal WHERE name=?"), {name}).toInt();
}

bool clLocalDB::setValue(const QString &name, const QString &value, bool encrypt)
{
    const QString stored = encrypt ? m_Cipher.encrypt(value) : value;
    return SQLQuery(QStringLiteral("REPLACE INTO ltlokal VALUES(?, ?)"), {name, stored});
}

QString clLocalDB::getHostelSetting(const QString &key)
{
    return QueryValue(QStringLiteral("SELECT value FROM thostelsetting WHERE key=?"), {key}).toString();
}

// The setting's last decimal digit is the field number (column feld1..feld6
// of tgastdetail), the digits before it the detail type.
void clLocalDB::registerGuestFieldSQL(const QString &settingKey)
{
    const int setting = getHostelSetting(settingKey).toInt();
    // A missing or non-numeric setting reads as 0 and registers nothing.
    if (setting == 0)
        return;
    // For setting 123 this gives "SELECT feld3 FROM tgastdetail WHERE id_detailtyp=12   AND
    // id_gast=%1", with %1 left for the caller to fill.
    const QString statement = QLatin1String("SELECT feld") + QString::number(setting % 10)
        + QLatin1String(" FROM tgastdetail") + QLatin1String(" WHERE id_detailtyp=")
        + QString::number(setting / 10) + QLatin1String("   AND id_gast=%1");
    if (!m_GuestFieldSQL.contains(statement))
        m_GuestFieldSQL.append(statement);
}

// Without a stored text the default view comes back, numbered 0.
clViewInfo clLocalDB::GetViewInfo(int number)
{
    clViewInfo view;
    const QString stored =
        QueryValue(QStringLiteral("SELECT value FROM thostelsetting WHERE key=?"),
                   {QLatin1String("view") + QString::number(number)})
            .toString();
    // The key is "view" plus the number, for example "view3" for view 3.
    if (!stored.isEmpty()) {
        view.fromMap(stored);
        view.viewNumber = number;
    }
    return view;
}
