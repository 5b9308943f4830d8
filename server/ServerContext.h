#pragma once

#include "DumpDownloads.h"
#include "HostelDirectory.h"
#include "ServerConfig.h"
#include "ServerDatabase.h"
#include "SessionStore.h"

#include <memory>

namespace server {

// What endpoint handlers share: the configuration, the files, the hostels,
// the sessions and the stations' downloads in progress.
class ServerContext
{
public:
    explicit ServerContext(const ServerConfig &config)
        : m_config(config)
        , m_database(config.dataDir)
        , m_hostels(m_database)
        , m_sessions(m_database)
        , m_downloads(std::make_unique<DumpDownloads>(m_sessions))
    {
    }

    const ServerConfig &config() const { return m_config; }
    const ServerDatabase &database() const { return m_database; }
    ServerDatabase &database() { return m_database; }
    const HostelDirectory &hostels() const { return m_hostels; }
    const SessionStore &sessions() const { return m_sessions; }
    // Kept by the sync endpoints; a login or logout that ends a session
    // drops its download.
    DumpDownloads &downloads() const { return *m_downloads; }

private:
    ServerConfig m_config;
    ServerDatabase m_database;
    HostelDirectory m_hostels;
    SessionStore m_sessions;
    std::unique_ptr<DumpDownloads> m_downloads;
};

} // namespace server
