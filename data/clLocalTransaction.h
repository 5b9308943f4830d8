#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

class clDB;

// A group of local statements that take effect together or not at all, on
// the calling thread's connection. The first statement that fails marks the
// transaction failed; later statements are skipped and commit() rolls back.
// A transaction that is neither committed nor rolled back when it ends rolls
// back.
class clLocalTransaction
{
public:
    explicit clLocalTransaction(clDB &db);
    ~clLocalTransaction();

    bool exec(const QString &statement, const QVariantList &values = QVariantList());
    // First column of the first row; invalid without a row or after a failure.
    QVariant value(const QString &statement, const QVariantList &values = QVariantList());
    // Row number of the last insert of this connection.
    int lastInsertId();

    bool failed() const { return m_failed; }
    // True when everything was written; false after a rollback.
    bool commit();
    void rollback();

private:
    Q_DISABLE_COPY(clLocalTransaction)

    clDB &m_db;
    bool m_open = false;
    bool m_failed = false;
};
