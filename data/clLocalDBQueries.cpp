#include "clLocalDB.h"

#include "moCommon.h"

#include <QSqlError>
#include <QSqlRecord>

namespace {

bool execBound(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    if (values.isEmpty())
        return query.exec(statement);
    if (!query.prepare(statement))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

} // namespace

bool clLocalDB::SQLQuery(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(getDatabaseObj());
    return runStatement(query, statement, values);
}

bool clLocalDB::runStatement(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    const QStringRef trimmed = statement.midRef(0).trimmed();
    // A transaction still open on this connection ends before a new one starts.
    if (trimmed == QLatin1String("BEGIN")) {
        query.finish();
        execStatement(QStringLiteral("COMMIT"));
    }
    if (trimmed.isEmpty())
        return true;

    execBound(query, statement, values);
    const QSqlError error = query.lastError();
    // A reused query lets go of a result it still reads.
    if (query.isSelect())
        query.finish();
    if (error.type() == QSqlError::NoError) {
        setLastError(QString());
        return true;
    }
    setLastError(error.text());
    m_pCommon->writeLog(QLatin1String("clLocalDB::SQLQuery: ") + error.text() + QLatin1Char(' ')
                        + statement);
    return false;
}

void clLocalDB::execStatement(const QString &statement)
{
    QSqlQuery query(getDatabaseObj());
    query.exec(statement);
}

// One query runs all statements of the script, each cut out of the script
// only when it is run.
bool clLocalDB::SQLMultiQuery(const QString &script)
{
    bool allDone = true;
    QSqlQuery query(getDatabaseObj());
    query.setForwardOnly(true);
    for (const QStringRef &statement : scriptStatements(script))
        allDone = runStatement(query, statement.toString(), QVariantList()) && allDone;
    return allDone;
}

QSqlQuery clLocalDB::Query(const QString &statement, const QVariantList &values, bool forwardOnly)
{
    QSqlQuery query(getDatabaseObj());
    query.setForwardOnly(forwardOnly);
    execBound(query, statement, values);
    const QSqlError error = query.lastError();
    setLastError(error.type() == QSqlError::NoError ? QString() : error.text());
    return query;
}

QVariant clLocalDB::QueryValue(const QString &statement, const QVariantList &values)
{
    QSqlQuery query = Query(statement, values);
    return sqlFirstValue(query);
}

clDict clLocalDB::QueryRecord(const QString &statement, const QVariantList &values)
{
    QSqlQuery query = Query(statement, values);
    return sqlFirstRecord(query);
}

void clLocalDB::QueryKeyValueMap(const QString &statement, clDict &map, const QVariantList &values)
{
    QSqlQuery query = Query(statement, values);
    sqlKeyValueMap(query, map);
}

void clLocalDB::QueryRowsMap(const QString &statement, clDict &map, const QVariantList &values)
{
    QSqlQuery query = Query(statement, values);
    sqlRowsMap(query, map);
}

// Only names from the program's own list reach this call; it never carries
// input.
bool clLocalDB::TableExists(const QString &table)
{
    QSqlQuery query = Query(QLatin1String("SELECT * FROM ") + table + QLatin1String(" LIMIT 0"));
    return query.record().count() > 0;
}

// Splits at ";" that stand outside '...' texts, "..." `...` [...] names and
// -- or /* */ comments. Empty parts are kept; SQLQuery skips them.
QStringList clLocalDB::splitScript(const QString &script)
{
    QStringList parts;
    for (const QStringRef &part : scriptStatements(script))
        parts.append(part.toString());
    return parts;
}

QVector<QStringRef> clLocalDB::scriptStatements(const QString &script)
{
    QVector<QStringRef> parts;
    int start = 0;
    const int length = script.size();
    for (int i = 0; i < length; ++i) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            const int close = script.indexOf(c, i + 1);
            i = close < 0 ? length : close;  // a doubled quote reopens at once
        } else if (c == QLatin1Char('[')) {
            const int close = script.indexOf(QLatin1Char(']'), i + 1);
            i = close < 0 ? length : close;
        } else if (c == QLatin1Char('-') && script.midRef(i, 2) == QLatin1String("--")) {
            const int close = script.indexOf(QLatin1Char('\n'), i + 2);
            i = close < 0 ? length : close;
        } else if (c == QLatin1Char('/') && script.midRef(i, 2) == QLatin1String("/*")) {
            const int close = script.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? length : close + 1;
        } else if (c == QLatin1Char(';')) {
            parts.append(script.midRef(start, i - start));
            start = i + 1;
        }
    }
    parts.append(script.midRef(start));
    return parts;
}
