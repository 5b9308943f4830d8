/*
 * Declares the endpoint group for station login and logout, which reaches sessions, hostel
 * accounts and downloads through the shared server context it holds by reference.
 */
#pragma once

#include "EndpointGroup.h"
#include "EndpointCall.h"
#include "RecordReply.h"

namespace server {

class ServerContext;

// "login.php" and "logout.php": a station's session.
class StationEndpoints : public EndpointGroup
{
public:
    explicit StationEndpoints(const ServerContext &context);
    void registerEndpoints(EndpointRegistry &registry) override;

private:
    RecordReply login(const EndpointCall &call) const;
    RecordReply logout(const EndpointCall &call) const;

    const ServerContext &m_context;
};

} // namespace server
