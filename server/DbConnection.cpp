/*
 * Gives each object its own SQLite connection, named from an atomic counter so concurrent
 * constructors get distinct names, and unregisters that name on destruction.
 */
#include "DbConnection.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QtDebug>

namespace server {

namespace {
QAtomicInteger<quint64> connectionCounter;
} // namespace

DbConnection::DbConnection(const QString &path)
    : m_name(QStringLiteral("selvarin-server-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    // Several request threads write to the same files.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!m_db.open())
        qWarning() << "cannot open database" << path << m_db.lastError().text();
}

DbConnection::~DbConnection()
{
    m_db.close();
    // Releases this handle first: Qt's removeDatabase expects no QSqlDatabase still referring to
    // the connection.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

} // namespace server
