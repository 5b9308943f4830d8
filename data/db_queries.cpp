/*
 * Runs every query on the local database through one guard and one error report. Each method
 * checks that the local database is open and otherwise returns an empty, null or false result
 * without touching it. It then hands the statement to the local database object and logs whatever
 * failure the calling thread was left with. TableExists takes that failure and drops it instead of
 * logging it.
 */
#include "clDB.h"

#include "clLocalDB.h"

#include <QSqlDatabase>

bool clDB::isLocalDBOpen() const
{
    // A missing local database object counts as closed, so callers need no separate null check.
    return m_pLocalDB && m_pLocalDB->isOpen();
}

QVariant clDB::QueryValue(const QString &statement, const QVariantList &values)
{
    if (!isLocalDBOpen())
        return QVariant();
    const QVariant value = m_pLocalDB->QueryValue(statement, values);
    // The report runs after the call so the failed statement is the label; the value is still
    // returned when an error was logged.
    ReportSqlError(statement);
    return value;
}

clDict clDB::QueryRecord(const QString &statement, const QVariantList &values)
{
    if (!isLocalDBOpen())
        return clDict();
    const clDict record = m_pLocalDB->QueryRecord(statement, values);
    ReportSqlError(statement);
    return record;
}

void clDB::QueryKeyValueMap(const QString &statement, clDict &map, const QVariantList &values)
{
    if (!isLocalDBOpen())
        return;
    m_pLocalDB->QueryKeyValueMap(statement, map, values);
    ReportSqlError(statement);
}

void clDB::QueryRowsMap(const QString &statement, clDict &map, const QVariantList &values)
{
    if (!isLocalDBOpen())
        return;
    m_pLocalDB->QueryRowsMap(statement, map, values);
    ReportSqlError(statement);
}

QSqlQuery clDB::OpenQuery(const QString &statement, const QVariantList &values, bool forwardOnly)
{
    if (!isLocalDBOpen())
        return QSqlQuery();
    QSqlQuery query = m_pLocalDB->Query(statement, values, forwardOnly);
    ReportSqlError(statement);
    return query;
}

bool clDB::ExecSQL(const QString &statement, const QVariantList &values)
{
    if (!isLocalDBOpen())
        return false;
    const bool done = m_pLocalDB->SQLQuery(statement, values);
    ReportSqlError(statement);
    return done;
}

bool clDB::LokalSQLMultiQuery(const QString &script)
{
    if (!isLocalDBOpen())
        return false;
    const bool done = m_pLocalDB->SQLMultiQuery(script);
    // The prefix marks in the log that the whole script ran as one multi-statement call.
    ReportSqlError(QLatin1String("LokalSQLMultiQuery: ") + script);
    return done;
}

bool clDB::TableExists(const QString &table)
{
    if (!isLocalDBOpen())
        return false;
    const bool exists = m_pLocalDB->TableExists(table);
    // Taking the error here drops it unlogged, so a failed existence check neither logs nor
    // reaches the next report.
    m_pLocalDB->takeLastError();
    return exists;
}

void clDB::CloseThreadConnection()
{
    if (m_pLocalDB)
        m_pLocalDB->closeThreadConnection();
}

// Reports the calling thread's last failure once: the error is taken, so a
// later call without a new failure reports nothing.
void clDB::ReportSqlError(const QString &label)
{
    if (m_pLocalDB)
        ReportSqlError(label, m_pLocalDB->takeLastError());
}

void clDB::ReportSqlError(const QString &label, const QString &error)
{
    if (error.isEmpty())
        return;
    // Only the label is HTML-escaped; the error text goes in as the database gave it.
    QString text = QLatin1String("Query: ") + label.toHtmlEscaped() + QLatin1Char('\n')
        + QLatin1String("Error: ") + error;
    // Every single quote gains a backslash, so "it's" is logged as "it\'s".
    text.replace(QLatin1Char('\''), QLatin1String("\\'"));
    LogError(QStringLiteral("SQL"), 0, text);
}
