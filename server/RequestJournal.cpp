/*
 * Keeps the latest requests in a mutex-guarded deque, dropping the oldest past maxEntries. Readers
 * get a copy taken under the lock, and the endpoint filters work on that copy.
 */
#include "RequestJournal.h"

namespace server {

void RequestJournal::record(const Entry &entry)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back(entry);
    // At most one entry is removed per call, since each call adds exactly one.
    if (m_entries.size() > size_t(maxEntries))
        m_entries.pop_front();
}

QVector<RequestJournal::Entry> RequestJournal::entries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return QVector<Entry>(m_entries.cbegin(), m_entries.cend());
}

QVector<RequestJournal::Entry> RequestJournal::entries(const QString &endpoint) const
{
    QVector<Entry> matching;
    for (const Entry &entry : entries()) {
        if (entry.endpoint == endpoint)
            matching.append(entry);
    }
    return matching;
}

int RequestJournal::count(const QString &endpoint) const
{
    return entries(endpoint).size();
}

void RequestJournal::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}

} // namespace server
