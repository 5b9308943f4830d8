#pragma once

#include <QString>

namespace server {

// A station's login: what every later request of that station is allowed
// to reach.
struct StationSession
{
    QString sessionId;
    int hostelId = 0;
    int stationId = 0;
    QString loginName;
    QString stationName;
    bool admin = false;
};

} // namespace server
