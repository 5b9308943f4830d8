#include "ServerDatabase.h"

#include "DbConnection.h"
#include "SqlHelper.h"

#include <QDir>
#include <QFile>

static void initServerResources()
{
    Q_INIT_RESOURCE(server);
}

namespace server {

namespace {

const char *const mainSchema = R"(
CREATE TABLE IF NOT EXISTS shostel (
    hostel_id INTEGER PRIMARY KEY,
    login_name TEXT UNIQUE NOT NULL,
    name TEXT,
    password_salt TEXT,
    password_hash TEXT
);
CREATE TABLE IF NOT EXISTS sadmin (
    admin_id INTEGER PRIMARY KEY,
    loginname TEXT UNIQUE NOT NULL,
    key_id TEXT,
    level INTEGER DEFAULT 0,
    station_password TEXT
);
CREATE TABLE IF NOT EXISTS sadmin_hostel (
    id_admin INTEGER,
    id_hostel INTEGER,
    remark TEXT,
    PRIMARY KEY (id_admin, id_hostel)
);
CREATE TABLE IF NOT EXISTS sstation (
    station_id INTEGER PRIMARY KEY,
    id_hostel INTEGER,
    station_name TEXT,
    version TEXT,
    first_login TEXT,
    last_login TEXT,
    UNIQUE (id_hostel, station_name)
);
CREATE TABLE IF NOT EXISTS ssession (
    session_id TEXT PRIMARY KEY,
    id_station INTEGER,
    id_hostel INTEGER,
    login_name TEXT,
    admin INTEGER DEFAULT 0,
    created TEXT,
    last_used TEXT,
    ended INTEGER DEFAULT 0
);
CREATE TABLE IF NOT EXISTS serror (
    error_id INTEGER PRIMARY KEY AUTOINCREMENT,
    id_hostel INTEGER,
    reported_hostel TEXT,
    station_name TEXT,
    id_db_benutzer TEXT,
    received TEXT,
    key TEXT,
    code TEXT,
    meldung TEXT
);
CREATE TABLE IF NOT EXISTS sscanstat (
    scanstat_id INTEGER PRIMARY KEY AUTOINCREMENT,
    id_hostel INTEGER,
    station_name TEXT,
    id_db_benutzer TEXT,
    received TEXT,
    source TEXT,
    scanstat TEXT
);
)";

// Server-side tables of a hostel file, next to the replica tables.
const char *const hostelServerSchema = R"(
CREATE TABLE slock (
    table_name TEXT,
    record_id INTEGER,
    session_id TEXT,
    station_name TEXT,
    id_db_benutzer INTEGER,
    since TEXT,
    PRIMARY KEY (table_name, record_id)
);
CREATE TABLE schange (
    change_id INTEGER PRIMARY KEY AUTOINCREMENT,
    changed TEXT,
    statements TEXT
);
)";

// Stations keep the numbers the server hands out for persons, payments,
// reservations and guest details, and take a number they hold already for
// an older copy of the same row. SQLite gives the highest number again once
// its row is deleted (a cancellation deletes the persons), so the server's
// own copy of these tables never hands a number out twice, as the booking
// server's never does. The stations' replica keeps the plain schema.
QString withNumbersNeverReused(QString schema)
{
    for (const char *column : {"person_id", "zahlung_id", "reservation_id", "gastdetail_id"}) {
        const QString plain = QLatin1String(column) + QLatin1String(" INTEGER PRIMARY KEY,");
        schema.replace(plain, plain.chopped(1) + QLatin1String(" AUTOINCREMENT,"));
    }
    return schema;
}

} // namespace

ServerDatabase::ServerDatabase(const QString &dataDir)
    : m_dataDir(dataDir)
{
    initServerResources();
}

QString ServerDatabase::mainPath() const
{
    return m_dataDir + QStringLiteral("/server.db");
}

QString ServerDatabase::hostelPath(int hostelId) const
{
    return m_dataDir + QStringLiteral("/hostel-%1.db").arg(hostelId);
}

bool ServerDatabase::initialise()
{
    if (!QDir().mkpath(m_dataDir))
        return false;
    DbConnection connection(mainPath());
    if (!connection.isOpen())
        return false;
    SqlHelper::run(connection.db(), QStringLiteral("PRAGMA journal_mode=WAL"));
    return SqlHelper::runScript(connection.db(), QString::fromLatin1(mainSchema));
}

bool ServerDatabase::hasHostels() const
{
    DbConnection connection(mainPath());
    return SqlHelper::value(connection.db(), QStringLiteral("SELECT COUNT(*) FROM shostel")).toInt() > 0;
}

bool ServerDatabase::createHostelFile(int hostelId) const
{
    const QString path = hostelPath(hostelId);
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
    DbConnection connection(path);
    if (!connection.isOpen())
        return false;
    SqlHelper::run(connection.db(), QStringLiteral("PRAGMA journal_mode=WAL"));
    return SqlHelper::runScript(connection.db(), withNumbersNeverReused(replicaSchema()))
        && SqlHelper::runScript(connection.db(), QString::fromLatin1(hostelServerSchema));
}

QString ServerDatabase::replicaSchema()
{
    QFile file(QStringLiteral(":/server/replica-schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace server
