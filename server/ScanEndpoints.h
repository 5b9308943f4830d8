#pragma once

#include "EndpointCall.h"
#include "EndpointGroup.h"
#include "RecordReply.h"

namespace server {

class ServerContext;

// "parsescantext.php": reads a passport scan that the station could not
// read (with the station's own zone rules, against the hostel's country
// table), and keeps the one-line traces of the scans as statistics.
class ScanEndpoints : public EndpointGroup
{
public:
    explicit ScanEndpoints(const ServerContext &context);
    void registerEndpoints(EndpointRegistry &registry) override;

private:
    RecordReply parseScanText(const EndpointCall &call) const;
    RecordReply parse(const EndpointCall &call) const;
    bool keepStatistics(const EndpointCall &call, const QString &source,
                        const QString &trace) const;

    const ServerContext &m_context;
};

} // namespace server
