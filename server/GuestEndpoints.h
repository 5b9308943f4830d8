#pragma once

#include "EndpointCall.h"
#include "EndpointGroup.h"
#include "RecordReply.h"

namespace server {

class CheckedSql;
class ServerContext;

// "updategast.php" and "deletegast.php": the hostel's guest register.
// "gastdeleted.php" names who deleted a guest and when; "gastreplaced.php"
// hands out the guest remarks a choice replaced (see GuestChosenTexts). A
// guest without a positive number is new and gets the next one. Columns the
// station does not send keep their values; detail fields are taken from the
// "detail<type>-<n>" keys, and a field sent as unused ("%%%---%%%") keeps its
// value. The guest categories sent ("gastkat<k>") are the guest's whole list.
// A station that sends the change stamp it read ("last_change") with
// "crosschange_hold" = 1 gets, when another station changed the guest since,
// nothing stored and the guest as the server holds it ("server_" keys).
// A positive number the server does not have (the guest was deleted) is
// refused: nothing is stored, "res" is "error" and "unknown_guest" names the
// number; a deleted guest's number is never given to a new guest.
// A guest that a reservation names (main guest or a person's guest) is not
// deleted: the answer is "ok" with the reason under "error", as for every
// refusal for a business reason.
class GuestEndpoints : public EndpointGroup
{
public:
    explicit GuestEndpoints(const ServerContext &context);
    void registerEndpoints(EndpointRegistry &registry) override;

private:
    RecordReply updateGuest(const EndpointCall &call) const;
    RecordReply deleteGuest(const EndpointCall &call) const;
    RecordReply guestDeleted(const EndpointCall &call) const;
    RecordReply guestRemarksReplaced(const EndpointCall &call) const;

    const ServerContext &m_context;
};

} // namespace server
