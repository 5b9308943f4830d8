/*
 * Fills a test replica through clTestDB::insert and returns whether every insert succeeded. Each
 * method builds its rows in a fixed order and chains the inserts with "ok = ok && ...", so the
 * first failed insert skips all later inserts of that method. Dates go into the tables as integers
 * made from dateKeyText(), and night rows find their day through dayId(), which only matches
 * because fillCalendar numbers its days the same way. Reservation, person and guest ids in
 * addBooking are all derived from the booking number, which is how fillBookings' extra rows can
 * name reservations 5101, 5102 and 5104 directly.
 */
#include "clGridFixture.h"

#include "clDB.h"
#include "clTestDB.h"
#include "sqlText.h"

#include <QPair>

bool clGridFixture::fillHouse(clTestDB &test)
{
    // From here on, short-circuiting && means a failed insert leaves every later insert of this
    // method undone and the method returns false.
    bool ok = test.insert(
        QStringLiteral("thostel"),
        {{"hostel_id", HostelId}, {"hostel", "Demo Hostel"}, {"login_name", "demohostel"}});
    // Two room groups: group 1 holds rooms 7 and 8, group 2 only room 9, so room 9's bed sits
    // outside the calendar's room group 1.
    ok = ok && test.insert(QStringLiteral("tzimmer_gr"), {{"zimmer_gr_id", 1}});
    ok = ok && test.insert(QStringLiteral("tzimmer_gr"), {{"zimmer_gr_id", 2}});
    // Category 11 below gets colour 0, which tst_Bed's "colours of 0" row expects to read back as
    // white.
    ok = ok
         && test.insert(QStringLiteral("tpreiskat"), {{"preiskat_id", 10},
                                                      {"id_hostel", HostelId},
                                                      {"bezeichnung", "Dorm"},
                                                      {"farbe", 0x00ff00}});
    ok = ok
         && test.insert(QStringLiteral("tpreiskat"), {{"preiskat_id", 11},
                                                      {"id_hostel", HostelId},
                                                      {"bezeichnung", "Private"},
                                                      {"farbe", 0}});
    ok = ok
         && test.insert(QStringLiteral("tzimmer"), {{"zimmer_id", 7},
                                                    {"id_zimmer_gr", 1},
                                                    {"id_preiskat", 10},
                                                    {"bezeichnung", "Dorm 7"},
                                                    {"pos", 1},
                                                    {"farbe", 0x0000ff}});
    ok = ok
         && test.insert(QStringLiteral("tzimmer"), {{"zimmer_id", 8},
                                                    {"id_zimmer_gr", 1},
                                                    {"id_preiskat", 11},
                                                    {"bezeichnung", "Twin 8"},
                                                    {"pos", 2},
                                                    {"farbe", 0}});
    // Room 9 is inserted with no farbe value and pos 0.
    ok = ok
         && test.insert(QStringLiteral("tzimmer"), {{"zimmer_id", 9},
                                                    {"id_zimmer_gr", 2},
                                                    {"id_preiskat", 11},
                                                    {"bezeichnung", "Annex 9"},
                                                    {"pos", 0}});
    // Bed 301 names room 999, which no tzimmer row has; tst_Bed expects it to load with label " Z"
    // and no room name.
    const QList<clDict> beds = {
        {{"bett_id", 101}, {"id_zimmer", 7}, {"buchstabe", "A"}},
        {{"bett_id", 102}, {"id_zimmer", 7}, {"buchstabe", "B"}},
        {{"bett_id", 103}, {"id_zimmer", 7}, {"buchstabe", "C"}, {"matratze", 1}, {"flag", 1}},
        {{"bett_id", 201}, {"id_zimmer", 8}, {"buchstabe", "A"}, {"bemerkung", "window"}},
        {{"bett_id", 202}, {"id_zimmer", 8}, {"buchstabe", "B"}},
        {{"bett_id", 901}, {"id_zimmer", 9}, {"buchstabe", "A"}},
        {{"bett_id", 301}, {"id_zimmer", 999}, {"buchstabe", "Z"}},
    };
    for (const clDict &bed : beds)
        ok = ok && test.insert(QStringLiteral("tbett"), bed);
    return ok;
}

bool clGridFixture::fillCalendar(clTestDB &test)
{
    bool ok = true;
    // Day i gets datum_id i + 1, the same number dayId() computes: firstDay() + 4 becomes id 5.
    // The third day (i == 2) alone carries the note "Fair".
    for (int i = 0; i < DayCount; ++i) {
        const QDate day = firstDay().addDays(i);
        ok = ok
             && test.insert(QStringLiteral("tdatum"),
                            {{"datum_id", i + 1},
                             {"datum", dateKeyText(day).toInt()},
                             {"id_zimmer_gr", 1},
                             {"id_preis_gr", 3},
                             {"bemerkung", i == 2 ? QStringLiteral("Fair") : QString()}});
    }
    return ok;
}

bool clGridFixture::addReservation(clTestDB &test, int reservationId, int number,
                                   const QDate &arrival, int nights)
{
    // The departure is derived from arrival plus nights, so an arrival on day X with 1 night
    // departs on day X + 1.
    return test.insert(QStringLiteral("treservation"),
                       {{"reservation_id", reservationId},
                        {"res_nr", number},
                        {"id_hostel", HostelId},
                        {"ankunft", dateKeyText(arrival).toInt()},
                        {"dauer", nights},
                        {"abreise", dateKeyText(arrival.addDays(nights)).toInt()}});
}

bool clGridFixture::addPerson(clTestDB &test, int personId, int reservationId, int gender,
                              int conflict)
{
    return test.insert(QStringLiteral("tperson"), {{"person_id", personId},
                                                   {"id_reservation", reservationId},
                                                   {"geschlecht", gender},
                                                   {"konflikt", conflict}});
}

bool clGridFixture::addNights(clTestDB &test, int personId, int bedId, const QDate &from,
                              int nights)
{
    bool ok = true;
    // One tbelegung row per night. dayId() is plain arithmetic, so a night outside
    // firstDay()..lastDay() gets an id with no tdatum row behind it.
    for (int i = 0; i < nights; ++i)
        ok = ok
             && test.insert(QStringLiteral("tbelegung"), {{"id_datum", dayId(from.addDays(i))},
                                                          {"id_bett", bedId},
                                                          {"id_person", personId}});
    return ok;
}

bool clGridFixture::addBooking(clTestDB &test, const Booking &booking)
{
    // Example: booking 31004 gives offset 4, so reservation 5104, person 7104 and guest 8104.
    const int offset = booking.number - 31000;
    const int reservationId = 5100 + offset;
    const int personId = 7100 + offset;
    // An empty name means guest id 0 and no tgast row; booking 31006 takes this path.
    const int guestId = booking.name.isEmpty() ? 0 : 8100 + offset;
    // Defaults for every booking; the extra entries are inserted after them, which is how 31001
    // and 31004 pass their own netto.
    clDict reservation{{"reservation_id", reservationId},
                       {"res_nr", booking.number},
                       {"id_hostel", HostelId},
                       {"id_gast", guestId},
                       {"ankunft", dateKeyText(booking.arrival).toInt()},
                       {"ankunftszeit", "00:00:00"},
                       {"dauer", booking.nights},
                       {"abreise", dateKeyText(booking.arrival.addDays(booking.nights)).toInt()},
                       {"netto", "0.00"}};
    for (auto it = booking.extra.cbegin(); it != booking.extra.cend(); ++it)
        reservation.insert(it.key(), it.value());
    bool ok = test.insert(QStringLiteral("treservation"), reservation);
    // The guest row is written only when a guest id was derived.
    if (guestId != 0)
        ok = ok && test.insert(QStringLiteral("tgast"), {{"gast_id", guestId},
                                                        {"id_hostel", HostelId},
                                                        {"name", booking.name},
                                                        {"vorname", booking.firstName}});
    // The person carries the same guest id, or 0, and a fixed price "50".
    ok = ok && test.insert(QStringLiteral("tperson"), {{"person_id", personId},
                                                       {"id_reservation", reservationId},
                                                       {"id_gast", guestId},
                                                       {"geschlecht", booking.gender},
                                                       {"preis", "50"}});
    // Nights come last, after the reservation and person rows they refer to exist.
    return ok && addNights(test, personId, booking.bedId, booking.arrival, booking.nights);
}

bool clGridFixture::fillAll(clTestDB &test)
{
    // The order is needed: bookings' nights use the day ids fillCalendar creates. Any failure
    // returns before the date range is read.
    if (!fillHouse(test) || !fillCalendar(test) || !fillBookings(test))
        return false;
    // Reached only after all three fills succeeded.
    test.db()->ReadDateRange();
    return true;
}

bool clGridFixture::fillBookings(clTestDB &test)
{
    // v is firstDay() + 4, so v.addDays(-2) is firstDay() + 2, day id 3.
    const QDate v = viewStart();
    // Fields follow Booking: number, arrival, nights, bed, gender, name, first name, extra. Parent
    // 5102 is 31002's own reservation id, so 31002 and 31003 share it. 31003 holds bed 201 on v+1
    // and v+2, and 31005 on v+3, so they never share a night.
    const QList<Booking> bookings = {
        {31001, v.addDays(-2), 4, 101, 0, "<b>Ann", "Lee",
         {{"status", 3}, {"netto", "200.00"}, {"ankunftszeit", "14:30:00"}}},
        {31002, v.addDays(1), 2, 102, 1, "Berg", "Bea",
         {{"id_parent", 5102}, {"wichtig", 2}, {"bezahlt", 1}}},
        {31003, v.addDays(1), 2, 201, 0, "Cruz", "Cy", {{"id_parent", 5102}}},
        {31004, v.addDays(2), 6, 202, 1, "Dunn", "Dee",
         {{"netto", "100.00"}, {"erinnerung", dateKeyText(QDate::currentDate()).toInt()}}},
        {31005, v.addDays(3), 1, 201, 0, "Eck", "Eva", {{"status", 5}}},
        {31006, v.addDays(2), 2, 103, 3, QString(), QString(), {}},
    };
    bool ok = true;
    for (const Booking &booking : bookings)
        ok = ok && addBooking(test, booking);
    // The extras of 5104 add up to 2 × 3.00 for BF plus 1 × 2.00 for TW, the 8.00 the header
    // names, once the days point at extras price group 4.
    const QList<QPair<QString, clDict>> rows = {
        {"tresfeldwert", {{"id_reservation", 5101}, {"id_resfeldtyp", 10}, {"wert", "55.50"}}},
        {"tresfeldwert", {{"id_reservation", 5102}, {"id_resfeldtyp", 1}, {"wert", "3"}}},
        {"tonline_block", {{"online_block_id", 3}, {"id_hostel", HostelId}, {"titel", " Spring Promo "}}},
        {"tzusatzleistung", {{"zusatzleistung_id", 1}, {"kuerzel", "BF"}, {"pos", 2}}},
        {"tzusatzleistung", {{"zusatzleistung_id", 2}, {"kuerzel", "TW"}, {"pos", 1}}},
        {"tzusatz_x_reservation", {{"id_reservation", 5104}, {"id_zusatzleistung", 1}, {"anzahl", 2}}},
        {"tzusatz_x_reservation", {{"id_reservation", 5104}, {"id_zusatzleistung", 2}, {"anzahl", 1}}},
        {"tzusatz_preis", {{"id_zusatz_gr", 4}, {"id_zusatzleistung", 1}, {"preis", "3.00"}}},
        {"tzusatz_preis", {{"id_zusatz_gr", 4}, {"id_zusatzleistung", 2}, {"preis", "2.00"}}},
        {"tzahlung", {{"zahlung_id", 1}, {"id_reservation", 5104}, {"betrag", "30.00"}}},
    };
    for (const auto &row : rows)
        ok = ok && test.insert(row.first, row.second);
    // Run last, after the calendar rows exist: it points every day at extras price group 4, the
    // group the tzusatz_preis rows use.
    return ok && test.db()->ExecSQL(QStringLiteral("UPDATE tdatum SET id_zusatz_gr=4"));
}
