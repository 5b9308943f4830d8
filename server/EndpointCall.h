#pragma once

#include "FormBody.h"
#include "StationSession.h"

#include <QString>

#include <optional>

namespace server {

// One decoded request as an endpoint handler sees it.
struct EndpointCall
{
    QString endpoint;
    FormBody form;
    // Set for endpoints that need a session, and for those that take one
    // when the station sent a live one.
    std::optional<StationSession> session;
};

} // namespace server
