/*
 * Runs each statement through SqlHelper only while no earlier one has failed, and sets a flag that
 * stays set once a query is not active; value and lastInsertId build on query, so they skip too.
 */
#include "CheckedSql.h"

#include "SqlHelper.h"

namespace server {

bool CheckedSql::exec(const QString &sql, const QVariantList &values)
{
    if (m_failed)
        return false;
    m_failed = !SqlHelper::run(m_db, sql, values).isActive();
    return !m_failed;
}

QSqlQuery CheckedSql::query(const QString &sql, const QVariantList &values)
{
    if (m_failed)
        return QSqlQuery();
    QSqlQuery result = SqlHelper::run(m_db, sql, values);
    m_failed = !result.isActive();
    return result;
}

QVariant CheckedSql::value(const QString &sql, const QVariantList &values)
{
    QSqlQuery result = query(sql, values);
    return result.next() ? result.value(0) : QVariant();
}

qint64 CheckedSql::lastInsertId()
{
    // After a failure the value is invalid, so this returns 0.
    return value(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

} // namespace server
