#pragma once

namespace server {

// treservation.status of a cancelled reservation.
constexpr int cancelledStatus = 5;

} // namespace server
