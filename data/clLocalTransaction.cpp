#include "clLocalTransaction.h"

#include "clDB.h"
#include "clLocalDB.h"

#include <QSqlDatabase>
#include <QSqlQuery>

clLocalTransaction::clLocalTransaction(clDB &db)
    : m_db(db)
{
    m_failed = !db.isLocalDBOpen();
    if (!m_failed) {
        m_open = db.localDB()->getDatabaseObj().transaction();
        m_failed = !m_open;
    }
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
    m_open = false;
    if (m_db.localDB()->getDatabaseObj().commit())
        return true;
    m_failed = true;
    m_db.localDB()->getDatabaseObj().rollback();
    return false;
}

void clLocalTransaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    m_failed = true;
    m_db.localDB()->getDatabaseObj().rollback();
}
