#pragma once

#include "EndpointGroup.h"
#include "EndpointCall.h"
#include "RecordReply.h"

namespace server {

class ServerContext;

// "hostellist.php" posted by an administrator's server login: the hostels
// the administrator may open, after a one-time password.
class AdminEndpoints : public EndpointGroup
{
public:
    explicit AdminEndpoints(const ServerContext &context);
    void registerEndpoints(EndpointRegistry &registry) override;

private:
    RecordReply hostelList(const EndpointCall &call) const;
    bool oneTimePasswordValid(const QString &keyId, const QString &oneTimePassword) const;

    const ServerContext &m_context;
};

} // namespace server
