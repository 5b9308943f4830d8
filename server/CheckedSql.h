#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace server {

// Statements of one piece of work on a hostel file that must all succeed:
// the first failure is remembered, and later statements are skipped, so that
// the caller can roll the whole work back.
class CheckedSql
{
public:
    explicit CheckedSql(QSqlDatabase &db) : m_db(db) {}

    QSqlDatabase &db() { return m_db; }
    bool failed() const { return m_failed; }

    bool exec(const QString &sql, const QVariantList &values = {});
    QSqlQuery query(const QString &sql, const QVariantList &values = {});
    // First column of the first row; invalid without a row or after a failure.
    QVariant value(const QString &sql, const QVariantList &values = {});
    qint64 lastInsertId();

private:
    QSqlDatabase &m_db;
    bool m_failed = false;
};

} // namespace server
