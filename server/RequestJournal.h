#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVector>

#include <deque>
#include <mutex>

namespace server {

// What the server received, for tests to assert on. Kept in memory only,
// and only the latest requests: a server that runs for days must not grow
// with every update pass of every station.
class RequestJournal
{
public:
    static constexpr int maxEntries = 10000;

    struct Entry
    {
        QDateTime received;
        QString method;
        QString endpoint;
        // Client address and port: requests on one kept-alive connection share it.
        QString peer;
        QByteArray body;
        QMap<QString, QString> fields;
        bool checksumValid = false;
        // The reply's "res", or what a fault did: "closed", "status 500".
        QString outcome;
    };

    void record(const Entry &entry);
    QVector<Entry> entries() const;
    QVector<Entry> entries(const QString &endpoint) const;
    int count(const QString &endpoint) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::deque<Entry> m_entries;
};

} // namespace server
