/*
 * Builds and fills SQLite fixture databases from the project's SQL scripts. create reads the
 * replica schema, and the client tables when asked, cuts them into statements with
 * clLocalDB::splitScript, drops parts that are only comments and runs the rest on a connection of
 * its own. insert builds a positional INSERT from a row's keys and binds the row's values in turn,
 * either on a file or on clDB's open local connection. Each failure stores its text in one shared
 * message that lastError returns.
 */
#include "clTestReplica.h"

#include "clDB.h"
#include "clLocalDB.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Only create clears it, and other calls write it only on failure, so it can still hold an older
// message after a success.
QString s_lastError;

// A connection of its own, removed when the helper is done with the file.
class FixtureConnection
{
public:
    explicit FixtureConnection(const QString &dbFile)
        : m_name(QStringLiteral("fixture_") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(dbFile);
        if (!db.open())
            s_lastError = db.lastError().text();
    }
    // Callers declare their QSqlDatabase after this object, so the handle is destroyed before the
    // connection is removed.
    ~FixtureConnection() { QSqlDatabase::removeDatabase(m_name); }

    // False means no second open attempt. A failed open yields a closed handle.
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

// True when the part holds more than comments and white space.
bool holdsSql(const QString &part)
{
    // "-- note\n   \n" gives false, while "-- note\nCREATE TABLE t(x)" gives true.
    const QStringList lines = part.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1String("--")))
            return true;
    }
    return false;
}

bool execRow(QSqlQuery &query, const QString &table, const clDict &row)
{
    // The placeholders follow row.keys(), and the values are bound in the row's own iteration
    // order, which must be the same.
    if (!query.prepare(clTestReplica::insertStatement(table, row))) {
        s_lastError = query.lastError().text();
        return false;
    }
    for (const QVariant &value : row)
        query.addBindValue(value);
    if (!query.exec()) {
        s_lastError = query.lastError().text();
        return false;
    }
    return true;
}

} // namespace

QString clTestReplica::sourceDir()
{
    const QString fromEnvironment = qEnvironmentVariable("SELVARIN_SOURCE_DIR");
    // The directory compiled into the tests is used unless the environment names another.
    return fromEnvironment.isEmpty() ? QStringLiteral(SELVARIN_TEST_SOURCE_DIR) : fromEnvironment;
}

QString clTestReplica::replicaSchemaFile()
{
    return sourceDir() + QLatin1String("/server/replica-schema.sql");
}

QString clTestReplica::clientTablesFile()
{
    return sourceDir() + QLatin1String("/server/client-local-tables.sql");
}

QStringList clTestReplica::statementsOf(const QString &sqlFile)
{
    QFile file(sqlFile);
    // An unreadable file gives an empty list, which create treats as failure.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        s_lastError = QLatin1String("cannot read ") + sqlFile;
        return QStringList();
    }
    QStringList statements;
    const QStringList parts = clLocalDB::splitScript(QString::fromUtf8(file.readAll()));
    for (const QString &part : parts) {
        if (holdsSql(part))
            statements.append(part);
    }
    return statements;
}

bool clTestReplica::runStatements(QSqlDatabase &db, const QStringList &statements)
{
    QSqlQuery query(db);
    for (const QString &statement : statements) {
        // Stops at the first failing statement. The ones before it stay applied, and the message
        // names the statement.
        if (!query.exec(statement)) {
            s_lastError = query.lastError().text() + QLatin1String(" in ") + statement;
            return false;
        }
    }
    return true;
}

bool clTestReplica::create(const QString &dbFile, bool clientTables)
{
    s_lastError.clear();
    // An empty list fails the call whether the file was unreadable or held only comments. Only the
    // first case leaves a message.
    QStringList statements = statementsOf(replicaSchemaFile());
    if (statements.isEmpty())
        return false;
    // Appended, so the client tables run after the whole replica schema.
    if (clientTables)
        statements += statementsOf(clientTablesFile());
    FixtureConnection connection(dbFile);
    QSqlDatabase db = connection.database();
    // A failed open already stored its message in the connection's constructor.
    return db.isOpen() && runStatements(db, statements);
}

QString clTestReplica::insertStatement(const QString &table, const clDict &row)
{
    QStringList marks;
    // The row {a, b} for table t gives "INSERT INTO t (a,b) VALUES (?,?)".
    for (int i = 0; i < row.size(); ++i)
        marks.append(QStringLiteral("?"));
    return QLatin1String("INSERT INTO ") + table + QLatin1String(" (") + row.keys().join(QLatin1Char(','))
        + QLatin1String(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

bool clTestReplica::insert(const QString &dbFile, const QString &table, const clDict &row)
{
    return insert(dbFile, table, QList<clDict>{row});
}

// Stops at the first failing row. Earlier rows stay inserted.
bool clTestReplica::insert(const QString &dbFile, const QString &table, const QList<clDict> &rows)
{
    FixtureConnection connection(dbFile);
    QSqlDatabase db = connection.database();
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    for (const clDict &row : rows) {
        if (!execRow(query, table, row))
            return false;
    }
    return true;
}

bool clTestReplica::insert(clDB *db, const QString &table, const clDict &row)
{
    // A null clDB or one without a local database fails without setting a message.
    if (!db || !db->localDB())
        return false;
    QSqlQuery query(db->localDB()->getDatabaseObj());
    return execRow(query, table, row);
}

QString clTestReplica::lastError()
{
    return s_lastError;
}
