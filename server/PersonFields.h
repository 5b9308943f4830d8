#pragma once

namespace server {

// Field types of tresfeldwert kept per person: its agreed prices by night,
// and for a person an online interface booked, the number of persons that
// interface paid for.
namespace PersonFields {
const int agreedPrices = 11;
const int paidByInterface = 17;

// The index a person's fields are kept under, for a person row p joined with
// its bed nights b: the bed she holds or waits for, plus a million for each
// person of the reservation with a smaller number on that bed. Two persons
// waiting for one bed, or one in it and one waiting, keep their own values;
// the first person on a bed keeps the bed's number, as rows stored before
// named only the bed. A bed number stays below a million.
inline constexpr char fieldIndex[] =
    "(IFNULL(NULLIF(p.konflikt, 0), b.id_bett) + 1000000 * (SELECT COUNT(DISTINCT q.person_id)"
    " FROM tperson q LEFT JOIN tbelegung c ON c.id_person=q.person_id"
    " WHERE q.id_reservation=p.id_reservation AND q.person_id<p.person_id"
    " AND IFNULL(NULLIF(q.konflikt, 0), c.id_bett)=IFNULL(NULLIF(p.konflikt, 0), b.id_bett)))";
} // namespace PersonFields

} // namespace server
