#pragma once

#include "EndpointCall.h"
#include "EndpointGroup.h"
#include "RecordReply.h"

namespace server {

class ServerContext;

// "updatereservation.php", "stornoreservation.php",
// "stornogroupreservation.php" and "deletereservation.php": reservations of
// the station's hostel, written in one transaction each together with the
// change the update feed brings to every station. A refusal for a business
// reason is answered "ok" without "res_nr", with the reason under "error":
// any other answer makes a station work offline.
class ReservationEndpoints : public EndpointGroup
{
public:
    explicit ReservationEndpoints(const ServerContext &context);
    void registerEndpoints(EndpointRegistry &registry) override;

private:
    RecordReply updateReservation(const EndpointCall &call) const;
    RecordReply cancelReservation(const EndpointCall &call) const;
    RecordReply cancelGroup(const EndpointCall &call) const;
    RecordReply deleteReservation(const EndpointCall &call) const;

    const ServerContext &m_context;
};

} // namespace server
