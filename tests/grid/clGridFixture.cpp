#include "clGridFixture.h"

#include "clTestDB.h"
#include "sqlText.h"

bool clGridFixture::fillHouse(clTestDB &test)
{
    bool ok = test.insert(
        QStringLiteral("thostel"),
        {{"hostel_id", HostelId}, {"hostel", "Demo Hostel"}, {"login_name", "demohostel"}});
    ok = ok && test.insert(QStringLiteral("tzimmer_gr"), {{"zimmer_gr_id", 1}});
    ok = ok && test.insert(QStringLiteral("tzimmer_gr"), {{"zimmer_gr_id", 2}});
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
    ok = ok
         && test.insert(QStringLiteral("tzimmer"), {{"zimmer_id", 9},
                                                    {"id_zimmer_gr", 2},
                                                    {"id_preiskat", 11},
                                                    {"bezeichnung", "Annex 9"},
                                                    {"pos", 0}});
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
    for (int i = 0; i < nights; ++i)
        ok = ok
             && test.insert(QStringLiteral("tbelegung"), {{"id_datum", dayId(from.addDays(i))},
                                                          {"id_bett", bedId},
                                                          {"id_person", personId}});
    return ok;
}
