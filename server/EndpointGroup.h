#pragma once

namespace server {

class EndpointRegistry;

// A set of related endpoints in one class (station login, error reports,
// reservations, ...). BookingServer creates every group once and lets it add
// its handlers; a group keeps what it needs of the ServerContext.
class EndpointGroup
{
public:
    virtual ~EndpointGroup() = default;
    virtual void registerEndpoints(EndpointRegistry &registry) = 0;
};

} // namespace server
