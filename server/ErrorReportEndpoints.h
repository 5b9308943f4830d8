#pragma once

#include "EndpointGroup.h"
#include "EndpointCall.h"
#include "RecordReply.h"

namespace server {

class ServerContext;

// "logerror.php": error reports of stations, kept in serror.
class ErrorReportEndpoints : public EndpointGroup
{
public:
    explicit ErrorReportEndpoints(const ServerContext &context);
    void registerEndpoints(EndpointRegistry &registry) override;

private:
    RecordReply logError(const EndpointCall &call) const;

    const ServerContext &m_context;
};

} // namespace server
