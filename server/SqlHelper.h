#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace server {

using SqlColumns = QList<QPair<QString, QVariant>>;

// Statements with bound values. Table and column names passed here come from
// the server's own code, never from a request.
class SqlHelper
{
public:
    // Runs the statement; a failed one is logged (without its values) and
    // yields an inactive query.
    static QSqlQuery run(const QSqlDatabase &db, const QString &sql,
                         const QVariantList &values = {});
    // First column of the first row, or an invalid value.
    static QVariant value(const QSqlDatabase &db, const QString &sql,
                          const QVariantList &values = {});
    static bool insert(const QSqlDatabase &db, const QString &table, const SqlColumns &columns);
    // Runs a script whose statements end with ";" and hold no other ";".
    static bool runScript(const QSqlDatabase &db, const QString &script);
    // Runs work inside one transaction; rolls back when it returns false.
    // The write lock is taken at once, so that parallel requests wait for
    // each other (up to the busy time-out) instead of one of them failing on
    // a snapshot that another has changed meanwhile.
    template <typename Work>
    static bool inTransaction(QSqlDatabase &db, Work work)
    {
        if (!run(db, QStringLiteral("BEGIN IMMEDIATE")).isActive())
            return false;
        if (work() && run(db, QStringLiteral("COMMIT")).isActive())
            return true;
        run(db, QStringLiteral("ROLLBACK"));
        return false;
    }
};

} // namespace server
