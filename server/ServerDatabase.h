#pragma once

#include <QString>

namespace server {

// The server's files in its data folder: server.db with what only the server
// keeps (hostels and their station logins, administrators, stations,
// sessions, stored error reports) and one hostel-<id>.db per hostel with the
// replica tables plus the hostel's locks and change log. A hostel file has
// the very schema a station replicates, so its tables need no hostel filter
// and a dump is a copy of them.
class ServerDatabase
{
public:
    explicit ServerDatabase(const QString &dataDir);

    QString dataDir() const { return m_dataDir; }
    QString mainPath() const;
    QString hostelPath(int hostelId) const;

    // Creates the folder and the server tables that are missing.
    bool initialise();
    bool hasHostels() const;
    // A new, empty hostel file (an existing one is replaced).
    bool createHostelFile(int hostelId) const;

    // The replica tables' CREATE statements.
    static QString replicaSchema();

private:
    QString m_dataDir;
};

} // namespace server
