#pragma once

namespace server {

// Field types of tresfeldwert kept per person, under the bed it holds or asks
// for: its agreed prices by night, and for a person an online interface
// booked, the number of persons that interface paid for.
namespace PersonFields {
const int agreedPrices = 11;
const int paidByInterface = 17;
} // namespace PersonFields

} // namespace server
