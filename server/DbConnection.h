#pragma once

#include <QSqlDatabase>
#include <QString>

namespace server {

// A SQLite connection of its own for one piece of work in one thread. The
// server's handlers run in a pool of plain threads, so connections are made
// per request and removed when the object goes out of scope instead of being
// kept per thread.
class DbConnection
{
public:
    explicit DbConnection(const QString &path);
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    bool isOpen() const { return m_db.isOpen(); }
    QSqlDatabase &db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

} // namespace server
