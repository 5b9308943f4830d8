/*
 * Runs statements inside one named savepoint on clDB: the constructor opens it, exec and value run
 * statements until one fails, and commit releases it or rolls back. The destructor rolls back
 * whatever commit did not release.
 */
#include "clLocalTransaction.h"

#include "clDB.h"

#include <QSqlQuery>

namespace {
// A savepoint works alone and inside a transaction the caller holds open.
const QString kSavepoint = QStringLiteral("selvarin_local_write");
}

clLocalTransaction::clLocalTransaction(clDB &db)
    : m_db(db)
{
    // When SAVEPOINT fails, m_failed skips every statement and commit returns false without
    // touching the database.
    m_open = db.ExecSQL(QLatin1String("SAVEPOINT ") + kSavepoint);
    m_failed = !m_open;
}

clLocalTransaction::~clLocalTransaction()
{
    rollback();
}

bool clLocalTransaction::exec(const QString &statement, const QVariantList &values)
{
    if (m_failed)
        return false;
    m_failed = !m_db.ExecSQL(statement, values);
    return !m_failed;
}

QVariant clLocalTransaction::value(const QString &statement, const QVariantList &values)
{
    if (m_failed)
        return QVariant();
    QSqlQuery query = m_db.OpenQuery(statement, values);
    // Only an inactive query fails the group; a query with no row just gives an invalid value.
    if (!query.isActive()) {
        m_failed = true;
        return QVariant();
    }
    return query.next() ? query.value(0) : QVariant();
}

int clLocalTransaction::lastInsertId()
{
    return value(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

bool clLocalTransaction::commit()
{
    if (!m_open)
        return false;
    if (m_failed) {
        rollback();
        return false;
    }
    if (m_db.ExecSQL(QLatin1String("RELEASE ") + kSavepoint)) {
        m_open = false;
        return true;
    }
    rollback();
    return false;
}

void clLocalTransaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    m_failed = true;
    // ROLLBACK TO keeps the savepoint open, so RELEASE must follow to end it.
    m_db.ExecSQL(QLatin1String("ROLLBACK TO ") + kSavepoint);
    m_db.ExecSQL(QLatin1String("RELEASE ") + kSavepoint);
}
