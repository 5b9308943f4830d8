#pragma once

#include "EndpointCall.h"
#include "EndpointGroup.h"
#include "RecordReply.h"

namespace server {

class ServerContext;

// A station's copy of its hostel: "dbhash.php" (structure hash), "dump.php"
// (the whole replica in numbered chunks), "getupdate.php" (changes since the
// station's lastsync and the commands queued for it) and
// "queuecommand.php", with which an administrator's login queues a command
// for a station.
class SyncEndpoints : public EndpointGroup
{
public:
    explicit SyncEndpoints(const ServerContext &context);
    void registerEndpoints(EndpointRegistry &registry) override;

private:
    RecordReply dbHash(const EndpointCall &call) const;
    RecordReply dump(const EndpointCall &call);
    RecordReply update(const EndpointCall &call) const;
    RecordReply queueCommand(const EndpointCall &call) const;
    RecordReply dumpChunk(const EndpointCall &call, int index);

    const ServerContext &m_context;
};

} // namespace server
