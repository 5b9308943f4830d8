#pragma once

#include "StationSession.h"

#include <QString>

#include <optional>

namespace server {

class ServerDatabase;

// Sessions of station logins. A station has one session at a time: a new
// login ends the station's earlier ones. A session also ends with the
// station's logout or after a day without requests.
class SessionStore
{
public:
    explicit SessionStore(const ServerDatabase &database);

    // Registers the station when it is new and returns the new session.
    StationSession open(int hostelId, bool admin, const QString &loginName,
                        const QString &stationName, const QString &version) const;
    // The live session with this id, marked as used now.
    std::optional<StationSession> find(const QString &sessionId) const;
    // Whether the session is live, without marking it as used.
    bool isLive(const QString &sessionId) const;
    void end(const QString &sessionId) const;

    static constexpr int idleHours = 24;

private:
    int stationId(int hostelId, const QString &stationName, const QString &version) const;

    const ServerDatabase &m_database;
};

} // namespace server
