#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

class clDB;

namespace server {
class BookingServer;
} // namespace server

// A hostel's database of a running test server, opened beside the server:
// tests read what a save left there, change rows behind a station's back,
// and run the server's change log on a station's replica. The log is what
// the update feed sends, so applying it stands in for the update pass.
class clServerView
{
public:
    clServerView(server::BookingServer &server, int hostelId);
    ~clServerView();

    clServerView(const clServerView &) = delete;
    clServerView &operator=(const clServerView &) = delete;

    bool isOpen() const { return m_database.isOpen(); }
    QSqlDatabase database() const { return m_database; }

    // The first column of the first row; invalid when there is none.
    QVariant value(const QString &sql, const QVariantList &values = {});
    // False (with a warning naming the statement) when it fails.
    bool exec(const QString &sql, const QVariantList &values = {});

    // The change log up to now counts as applied (the replica was copied).
    void skipChanges();
    // Runs the log entries not yet applied on the replica of db; false when
    // the log cannot be read or one of them fails (the others still run).
    bool applyChanges(clDB *db);
    // Where the log stands for the replica now open: a process that plays
    // several stations keeps one position per replica.
    int lastChange() const { return m_lastChange; }
    void setLastChange(int change) { m_lastChange = change; }

private:
    QString m_name;
    QSqlDatabase m_database;
    int m_lastChange = 0;
};
