#pragma once

#include "HostelDirectory.h"
#include "ServerConfig.h"
#include "ServerDatabase.h"
#include "SessionStore.h"

namespace server {

// What endpoint handlers share: the configuration, the files, the hostels
// and the sessions.
class ServerContext
{
public:
    explicit ServerContext(const ServerConfig &config)
        : m_config(config)
        , m_database(config.dataDir)
        , m_hostels(m_database)
        , m_sessions(m_database)
    {
    }

    const ServerConfig &config() const { return m_config; }
    const ServerDatabase &database() const { return m_database; }
    ServerDatabase &database() { return m_database; }
    const HostelDirectory &hostels() const { return m_hostels; }
    const SessionStore &sessions() const { return m_sessions; }

private:
    ServerConfig m_config;
    ServerDatabase m_database;
    HostelDirectory m_hostels;
    SessionStore m_sessions;
};

} // namespace server
