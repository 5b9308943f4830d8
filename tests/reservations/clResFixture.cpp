/*
 * Fills a test database with a small hostel and, if asked, one reservation, all through insert on
 * the wrapped clTestDB. openHouse sets hostel id 1, opens a database with a replica and runs
 * house, then reservation100 when WithReservation100 is given. guests adds countries, guests and
 * detail types on its own. newRecord and addPerson build an update record whose per-person keys
 * end in the person's index, and queueRows reads back the local queue. Fixture days are numbers 1
 * to 31, turned into stored date values by dateOfDay.
 */
#include "clResFixture.h"

#include "clDB.h"
#include "clTestDB.h"
#include "moCommon.h"

#include <QSqlQuery>

namespace {

// Adds the day to 20250100; day 10 gives 20250110, the ankunft stored for reservation 100.
int dateOfDay(int day)
{
    return 20250100 + day;
}

} // namespace

clResFixture::clResFixture(clTestDB &test)
    : m_test(test)
{
}

// The hostel id is set before the database is created. A database that failed to open is returned
// unfilled, so callers must check isOpen themselves.
std::unique_ptr<clTestDB> clResFixture::openHouse(Content content)
{
    moCommon::instance()->setHostelId(1);
    std::unique_ptr<clTestDB> test(new clTestDB(clTestDB::WithReplica));
    if (!test->isOpen())
        return test;
    // The fixture only holds a reference to *test, which it never owns; the unique_ptr passes the
    // database to the caller.
    clResFixture fixture(*test);
    fixture.house();
    if (content == WithReservation100)
        fixture.reservation100();
    return test;
}

// Returns whether the row was stored; every call inside this fixture ignores that result.
bool clResFixture::insert(const QString &table, const clDict &row)
{
    return m_test.insert(table, row);
}

void clResFixture::house()
{
    for (int category = 1; category <= 3; ++category)
        insert("talterskat", {{"alterskat_id", category}, {"pos", category},
                              {"bezeichnung", QString("Alter%1").arg(category)}});
    insert("tpreiskat", {{"preiskat_id", 1}, {"bezeichnung", "Dorm"}, {"farbe", 0xff0000}, {"pos", 1}});
    insert("tpreiskat", {{"preiskat_id", 2}, {"bezeichnung", "Private"}, {"farbe", 0x00ff00}, {"pos", 2}});
    insert("tzimmer_gr", {{"zimmer_gr_id", 1}, {"bezeichnung", "Haus"}});
    // Each room row is id, name, price category, position and geschlecht; rooms 10 and 30 are
    // Dorm, and room 20 is Private.
    const QList<QVariantList> rooms = {{10, "D1", 1, 1, 2}, {20, "P2", 2, 2, 2}, {30, "E3", 1, 3, 3}};
    for (const QVariantList &room : rooms)
        insert("tzimmer", {{"zimmer_id", room[0]}, {"bezeichnung", room[1]}, {"id_preiskat", room[2]},
                           {"pos", room[3]}, {"geschlecht", room[4]}, {"id_zimmer_gr", 1}});
    const QStringList letters = {"A", "B", "C", "D", "E"};
    // Beds 101 to 104 (letters A to D) go in room 10, and beds 201 to 204 go in room 20.
    for (int bed = 0; bed < 4; ++bed) {
        insert("tbett", {{"bett_id", 101 + bed}, {"id_zimmer", 10}, {"buchstabe", letters[bed]}, {"matratze", 0}});
        insert("tbett", {{"bett_id", 201 + bed}, {"id_zimmer", 20}, {"buchstabe", letters[bed]}, {"matratze", 0}});
    }
    // Room 20 gets a fifth bed, E, which is marked as a mattress.
    insert("tbett", {{"bett_id", 205}, {"id_zimmer", 20}, {"buchstabe", "E"}, {"matratze", 1}});
    insert("tbett", {{"bett_id", 301}, {"id_zimmer", 30}, {"buchstabe", "A"}, {"matratze", 0}});
    // Days 1 to 15 use price group 1 and later days use group 2. Only day 12 uses extras group 2.
    for (int day = 1; day <= 31; ++day)
        insert("tdatum", {{"datum_id", day}, {"datum", dateOfDay(day)}, {"id_zimmer_gr", 1},
                          {"id_preis_gr", day <= 15 ? 1 : 2}, {"id_zusatz_gr", day == 12 ? 2 : 1}});
    // Each price row is price group, price category, belegung, age category and price. For
    // example, group 1 Dorm with age category 1 is 30.00 and age category 2 is 15.00, matching
    // persons 11 and 13 of reservation 100.
    const QList<QVariantList> prices = {{1, 1, 0, 1, "30.00"}, {2, 1, 0, 1, "31.00"},
                                        {1, 1, 0, 2, "15.00"}, {1, 2, 2, 1, "40.00"},
                                        {1, 2, 4, 1, "25.00"}, {2, 2, 4, 1, "25.00"}};
    for (const QVariantList &price : prices)
        insert("tpreis", {{"id_preis_gr", price[0]}, {"id_preiskat", price[1]}, {"belegung", price[2]},
                          {"id_alterskat", price[3]}, {"preis", price[4]}});
    insert("tbuchungskanal", {{"buchungskanal_id", 1}, {"bezeichnung_de", "Telefon"}, {"bezeichnung_en", "Phone"}});
    insert("tzahlungsart", {{"zahlungsart_id", 1}, {"bezeichnung", "Bar"}, {"pos", 1}});
    insert("tzahlungsart", {{"zahlungsart_id", 2}, {"bezeichnung", "Karte"}, {"pos", 2}});
}

// Adds one tbelegung row for each day from firstDay to lastDay inclusive; if firstDay is after
// lastDay, nothing is added.
void clResFixture::stay(int personId, int bedId, int firstDay, int lastDay)
{
    for (int day = firstDay; day <= lastDay; ++day)
        insert("tbelegung", {{"id_datum", day}, {"id_bett", bedId}, {"id_person", personId}});
}

void clResFixture::reservation100()
{
    // Reservation 100 has internal id 1, which its persons, extras, payments and field values
    // refer to. It arrives on day 10 for 3 nights and leaves on day 13.
    insert("treservation", {{"reservation_id", 1}, {"res_nr", 100}, {"id_parent", 0}, {"id_hostel", 1},
                            {"id_gast", 500}, {"ankunft", 20250110}, {"dauer", 3}, {"abreise", 20250113},
                            {"status", 2}, {"id_buchungskanal", 1}, {"bezahlt", 0},
                            {"bemerkung", "Fensterplatz"}, {"last_update", "2025-01-02 10:00:00"}});
    insert("tperson", {{"person_id", 11}, {"id_reservation", 1}, {"id_gast", 500}, {"id_alterskat", 1},
                       {"geschlecht", 0}, {"preis", "30.00"}, {"konflikt", 0}});
    // Person 12 has no guest, gets no stay below and has konflikt 103, while the other two have 0.
    insert("tperson", {{"person_id", 12}, {"id_reservation", 1}, {"id_gast", 0}, {"id_alterskat", 1},
                       {"geschlecht", 1}, {"preis", "30.00"}, {"konflikt", 103}});
    insert("tperson", {{"person_id", 13}, {"id_reservation", 1}, {"id_gast", 0}, {"id_alterskat", 2},
                       {"geschlecht", 1}, {"preis", "15.00"}, {"konflikt", 0}});
    // Person 11 sleeps in bed 101 on days 10 and 11, then in bed 102 on day 12. Person 13 sleeps
    // in bed 104 on all three nights.
    stay(11, 101, 10, 11);
    stay(11, 102, 12, 12);
    stay(13, 104, 10, 12);
    // Positions differ from ids, so sorting by pos gives Handtuch, Fruehstueck, Parken.
    insert("tzusatzleistung", {{"zusatzleistung_id", 1}, {"bezeichnung", "Fruehstueck"}, {"pos", 2}});
    insert("tzusatzleistung", {{"zusatzleistung_id", 2}, {"bezeichnung", "Handtuch"}, {"pos", 1}});
    insert("tzusatzleistung", {{"zusatzleistung_id", 3}, {"bezeichnung", "Parken"}, {"pos", 3}});
    // Only Fruehstueck has prices: 5.00 in extras group 1 and 8.00 in group 2, which is day 12.
    insert("tzusatz_preis", {{"id_zusatz_gr", 1}, {"id_zusatzleistung", 1}, {"preis", "5.00"}});
    insert("tzusatz_preis", {{"id_zusatz_gr", 2}, {"id_zusatzleistung", 1}, {"preis", "8.00"}});
    insert("tzusatz_x_reservation", {{"id_reservation", 1}, {"id_zusatzleistung", 2}, {"anzahl", 2}});
    // Payment ids and datum values are out of order: payment 9 has the earliest datum (1000), and
    // payments 7 and 5 share 2000. Together they total 35.00.
    insert("tzahlung", {{"zahlung_id", 7}, {"id_reservation", 1}, {"id_zahlungsart", 1}, {"datum", 2000},
                        {"betrag", "10.00"}, {"text", "Rest"}});
    insert("tzahlung", {{"zahlung_id", 5}, {"id_reservation", 1}, {"id_zahlungsart", 2}, {"datum", 2000},
                        {"betrag", "5.00"}, {"text", ""}});
    insert("tzahlung", {{"zahlung_id", 9}, {"id_reservation", 1}, {"id_zahlungsart", 1}, {"datum", 1000},
                        {"betrag", "20.00"}, {"text", "Anzahlung"}});
    insert("tresfeldwert", {{"id_reservation", 1}, {"id_resfeldtyp", 11}, {"resfeldindex", 104},
                            {"wert", "[14.00,15.00,16.00]"}});
    insert("tresfeldwert", {{"id_reservation", 1}, {"id_resfeldtyp", 16}, {"resfeldindex", 0},
                            {"wert", "RATE7"}});
}

// Guest 500 has every field filled. Guest 501 has birth date 0, country 0 and a passport number of
// one space.
void clResFixture::guests()
{
    insert("tland", {{"land_id", 1}, {"name_de", "Deutschland"}, {"name_en", "Germany"}, {"abk", "D"}, {"iso", "DE"}});
    insert("tland", {{"land_id", 2}, {"name_de", "Schweiz"}, {"name_en", "Switzerland"}, {"abk", "CH"}, {"iso", "CH"}});
    insert("tgast", {{"gast_id", 500}, {"id_hostel", 1}, {"name", "Muster"}, {"vorname", "Anna"},
                     {"geburtsdatum", 19800101}, {"id_land", 1}, {"id_passland", 2},
                     {"pass_nummer", "X123"}, {"bemerkungen", "Stammgast"}});
    insert("tgast", {{"gast_id", 501}, {"id_hostel", 1}, {"name", "Leer"}, {"vorname", "Lea"},
                     {"geburtsdatum", 0}, {"id_land", 0}, {"id_passland", 1}, {"pass_nummer", " "}});
    // Global type 1 (mail, field 6), the hostel's own type 5 with an
    // enciphered second field and an English-only third one, the card type 2.
    insert("tdetailtyp", {{"detailtyp_id", 1}, {"id_hostel", 0}, {"pos", 1}, {"bez6_de", "E-Mail"},
                          {"bez6_en", "E-mail"}});
    insert("tdetailtyp", {{"detailtyp_id", 5}, {"id_hostel", 1}, {"pos", 1}, {"bez1_de", "Geschlecht"},
                          {"bez1_en", "Gender"}, {"bez2_de", "Ausweis"}, {"bez2_en", "ID"},
                          {"bez3_en", "Notes"}, {"bez4_de", "Beruf"}, {"bez4_en", "Job"},
                          {"crypt2", 1}});
    insert("tdetailtyp", {{"detailtyp_id", 2}, {"id_hostel", 0}, {"pos", 2}, {"bez1_de", "Karte"},
                          {"bez1_en", "Card"}});
    // Guest 500 gets a mail detail and a type 5 detail; the type 5 detail fills fields 1 and 3 but
    // leaves the enciphered field 2 empty.
    insert("tgastdetail", {{"id_gast", 500}, {"id_detailtyp", 1}, {"feld6", "anna@example.org"}});
    insert("tgastdetail", {{"id_gast", 500}, {"id_detailtyp", 5}, {"feld1", "w"}, {"feld3", "vegan"}});
}

// Builds a record with no persons and status 0. abreise is dateOfDay(firstDay + nights), so
// firstDay 10 with 2 nights gives 20250112.
clDict clResFixture::newRecord(int resNr, int firstDay, int nights)
{
    return {{"res_nr", resNr}, {"id_parent", 0}, {"id_gast", 0}, {"ankunft", dateOfDay(firstDay)},
            {"dauer", nights}, {"abreise", dateOfDay(firstDay + nights)}, {"status", 0},
            {"id_buchungskanal", 1}, {"id_agent", 0}, {"bezahlt", 0}, {"id_land", 0},
            {"netto", "0.00"}, {"wichtig", 0}, {"bemerkung", ""}, {"erinnerung", 0}};
}

// Every key ends in the index, so index 0 writes id_bett0, id_zimmer0 and so on. Every person gets
// geschlecht 1, age category 1, price 30.00 and no conflict.
void clResFixture::addPerson(clDict &record, int index, int bedId, int roomId, int guestId)
{
    const QString i = QString::number(index);
    record.insert("id_bett" + i, bedId);
    record.insert("id_zimmer" + i, roomId);
    record.insert("id_gast" + i, guestId);
    record.insert("geschlecht" + i, 1);
    record.insert("id_alterskat" + i, 1);
    record.insert("preis" + i, "30.00");
    record.insert("konflikt" + i, 0);
}

// Each row is the action followed directly by id_element with no separator, listed in queue_id
// order.
QStringList clResFixture::queueRows(clDB *db)
{
    QStringList rows;
    QSqlQuery query = db->OpenQuery("SELECT action, id_element FROM ltqueue ORDER BY queue_id");
    while (query.next())
        rows.append(query.value(0).toString() + query.value(1).toString());
    return rows;
}
