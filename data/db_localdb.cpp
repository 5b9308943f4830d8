#include "clDB.h"

#include "clLocalDB.h"
#include "clMsgBox.h"
#include "moCommon.h"

bool clDB::OpenLocalDB(const QString &name, bool fresh, const QString &loginName,
                       const QString &password)
{
    if (!isPlainDatabaseName(name)) {
        m_pCommon->writeLog(QLatin1String("OpenLocalDB: not a plain database name: ") + name);
        showMessage(tr("DBNameNotPlain") + QLatin1Char('\n') + name);
        return false;
    }
    m_DBName = name;
    openLocalDatabase(loginName, password);
    if (!isLocalDBOpen())
        return false;
    applyTestSystemFlag();
    if (fresh)
        reopenFresh(loginName);
    return isLocalDBOpen();
}

void clDB::openLocalDatabase(const QString &loginName, const QString &password)
{
    delete m_pLocalDB;
    m_pLocalDB = new clLocalDB(m_DBName, m_LocalFolder, m_PreviousFolder, loginName, password);
}

// A database once opened for the test system stays a test-system database.
void clDB::applyTestSystemFlag()
{
    if (m_bTestDB)
        SetValue(QStringLiteral("UseTestDB"), QStringLiteral("1"));
    if (get_Value(QStringLiteral("UseTestDB")) == QLatin1String("1"))
        m_bTestDB = true;
    pointServerLink();
}

// A new start of the same file: the station keeps its login and name, and
// the next synchronisation downloads the whole database.
void clDB::reopenFresh(const QString &loginName)
{
    const QString password = get_Value(QStringLiteral("passwort"));
    const QString stationName = get_Value(QStringLiteral("station_name"));
    openLocalDatabase(loginName, password);
    if (!isLocalDBOpen())
        return;
    SetValue(QStringLiteral("station_name"), stationName);
    ResetStructureHash();
}
