#pragma once

namespace server {

// Field types of tresfeldwert: the card stored for a reservation (its masked
// text), payment tokens, and the card details of each token (same index).
namespace CardFields {
const int storedCard = 3;
const int token = 7;
const int tokenDetails = 9;
} // namespace CardFields

} // namespace server
