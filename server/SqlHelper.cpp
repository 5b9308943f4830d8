/*
 * Wraps QSqlQuery for statements with positional bound values. run prepares, binds in order,
 * executes and logs failures; value and insert build on it. runScript splits a script on ";" and
 * runs each non-empty piece, stopping at the first failure.
 */
#include "SqlHelper.h"

#include <QSqlError>
#include <QStringList>
#include <QtDebug>

namespace server {

namespace {
// True when every non-blank line starts with "--". This also skips the empty piece after a
// script's final ";".
bool onlyComments(const QString &statement)
{
    for (const QString &line : statement.split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (!text.isEmpty() && !text.startsWith(QLatin1String("--")))
            return false;
    }
    return true;
}
} // namespace

QSqlQuery SqlHelper::run(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    if (!query.prepare(sql)) {
        qWarning() << "SQL prepare failed:" << sql << query.lastError().text();
        // The query is returned unexecuted, so callers see isActive() false.
        return query;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        qWarning() << "SQL failed:" << sql << query.lastError().text();
    return query;
}

QVariant SqlHelper::value(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = run(db, sql, values);
    // An empty result and a failed statement both give an invalid QVariant.
    return query.next() ? query.value(0) : QVariant();
}

bool SqlHelper::insert(const QSqlDatabase &db, const QString &table, const SqlColumns &columns)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const auto &column : columns) {
        names << column.first;
        marks << QStringLiteral("?");
        values << column.second;
    }
    // For columns a and b this builds "INSERT INTO t (a,b) VALUES (?,?)". Only the names enter the
    // text; the values are bound.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    return run(db, sql, values).isActive();
}

bool SqlHelper::runScript(const QSqlDatabase &db, const QString &script)
{
    for (const QString &statement : script.split(QLatin1Char(';'))) {
        if (onlyComments(statement))
            continue;
        QSqlQuery query(db);
        // Statements that already ran stay applied unless the caller wraps the script in a
        // transaction.
        if (!query.exec(statement)) {
            qWarning() << "SQL script statement failed:" << statement << query.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace server
