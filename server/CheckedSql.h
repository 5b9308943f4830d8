#pragma once

#include "SqlHelper.h"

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

    bool failed() const { return m_failed; }

    bool exec(const QString &sql, const QVariantList &values = {});
    QSqlQuery query(const QString &sql, const QVariantList &values = {});
    // First column of the first row; invalid without a row or after a failure.
    QVariant value(const QString &sql, const QVariantList &values = {});
    qint64 lastInsertId();

    // Runs work in one transaction that takes the write lock at once, so that
    // parallel requests wait for each other (up to the busy time-out) instead
    // of failing on a snapshot another request has changed meanwhile. Rolls
    // back when work returns false or a statement failed.
    template <typename Work>
    bool writeTransaction(Work work)
    {
        if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
            return false;
        if (work() && exec(QStringLiteral("COMMIT")))
            return true;
        SqlHelper::run(m_db, QStringLiteral("ROLLBACK"));
        return false;
    }

private:
    QSqlDatabase &m_db;
    bool m_failed = false;
};

} // namespace server
