#pragma once

#include "EndpointCall.h"
#include "EndpointGroup.h"
#include "RecordReply.h"

namespace server {

class ServerContext;

// "managelock.php": edit locks on reservations ("treservation") and guests
// ("tgast"), per table and element, held by a station (its name). A station
// takes a free lock or renews its own; a lock held by another station is
// answered "ok" with the holder's name under "error" (the asking station may
// override it on its side; the lock stays with its holder). A release frees
// the station's own lock; releasing a lock another station holds names that
// station. Locks are the server's own and never reach a replica.
class LockEndpoints : public EndpointGroup
{
public:
    explicit LockEndpoints(const ServerContext &context);
    void registerEndpoints(EndpointRegistry &registry) override;

private:
    RecordReply manageLock(const EndpointCall &call) const;

    const ServerContext &m_context;
};

} // namespace server
