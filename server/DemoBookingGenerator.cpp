/*
 * Fills a hostel's tables with a reproducible demo: guests with contact details, then reservations
 * with persons, nightly bed occupancy, extras, payments and reservation field values. generate()
 * first reads the house (beds, calendar days, price tables, id lists), then writes the guests,
 * plans every stay in memory against a per-bed set of taken nights, and finally writes the stays
 * one by one. m_random is seeded from the profile, and the code keeps its draws in a fixed order,
 * so the same profile and day give the same rows. Person and payment ids count up from offsets of
 * the profile's idBase; the other ids go through id().
 */
#include "DemoBookingGenerator.h"

#include "PersonFields.h"
#include "SqlHelper.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <numeric>

namespace server {

namespace {

const QStringList firstNames = {
    QStringLiteral("Anna"),   QStringLiteral("Jürgen"), QStringLiteral("Sophie"), QStringLiteral("Liam"),
    QStringLiteral("Chloé"),  QStringLiteral("Mateo"),  QStringLiteral("Åsa"),    QStringLiteral("Noah"),
    QStringLiteral("Zoë"),    QStringLiteral("Lukas"),  QStringLiteral("Emma"),   QStringLiteral("Sean"),
    QStringLiteral("Marta"),  QStringLiteral("Yuki"),   QStringLiteral("Olivia"), QStringLiteral("Björn"),
    QStringLiteral("Lucía"),  QStringLiteral("Tomás"),  QStringLiteral("Hannah"), QStringLiteral("Pierre"),
};
const QStringList lastNames = {
    QStringLiteral("Müller"),   QStringLiteral("Berger"),  QStringLiteral("O'Brien"), QStringLiteral("García"),
    QStringLiteral("Dubois"),   QStringLiteral("Rossi"),   QStringLiteral("Nowak"),   QStringLiteral("Svensson"),
    QStringLiteral("Smith"),    QStringLiteral("Janssen"), QStringLiteral("Tanaka"),  QStringLiteral("Hoffmann"),
    QStringLiteral("Fernández"), QStringLiteral("Novák"),  QStringLiteral("Jensen"),  QStringLiteral("Schröder"),
    QStringLiteral("Costa"),    QStringLiteral("Walsh"),   QStringLiteral("Peeters"), QStringLiteral("Weiß"),
};
// Chosen by index % 4 in writeStay, so consecutive reservations cycle through the four times.
const QStringList arrivalTimes = {QStringLiteral("14:00:00"), QStringLiteral("16:30:00"),
                                  QStringLiteral("21:45:00"), QStringLiteral("00:00:00")};
// Chosen by index % 7: the three empty entries leave indices 0 to 2 of each cycle without a
// remark, and one entry spans two lines.
const QStringList remarks = {
    QString(), QString(), QString(), QStringLiteral("Late arrival, key box code sent"),
    QStringLiteral("Vegetarian breakfast\nNeeds a locker"), QStringLiteral("Birthday on the second night"),
    QStringLiteral("Asked for a lower bunk"),
};
// Values for tgastdetail.id_detailtyp, each paired in writeGuestDetails with the layout of the six
// feld columns written under it.
const int documentType = 3;
const int addressType = 4;
const int emailType = 1;
const int cardType = 2;

// Channels of stays without an agent; 9 (direct) most often.
const int ownChannels[] = {1, 2, 3, 4, 9, 9, 9};

// Formats a cent count as a decimal string: 2350 gives "23.50" and 5 gives "0.05", the zero
// padding keeping two digits after the point.
QString cents(int value)
{
    return QStringLiteral("%1.%2").arg(value / 100).arg(value % 100, 2, 10, QLatin1Char('0'));
}

// Uses the QDateTime's own fields, so a UTC value prints its UTC clock time with no conversion to
// the local zone.
QString stamp(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Key of m_prices: price group 3, category 21, occupancy 0 and age category 1 give "3/21/0/1";
// nightPrice builds the same key to look a price up.
QString priceKey(int group, int category, int occupancy, int age)
{
    return QStringLiteral("%1/%2/%3/%4").arg(group).arg(category).arg(occupancy).arg(age);
}

} // namespace

// Seeding m_random from the profile is what makes two runs with the same profile and day produce
// the same draws.
DemoBookingGenerator::DemoBookingGenerator(const QSqlDatabase &db, const DemoHostelProfile &profile,
                                           const QDate &today)
    : m_db(db)
    , m_profile(profile)
    , m_today(today)
    , m_random(profile.seed)
    , m_nextPerson(profile.idBase + 20000)
    , m_nextPayment(profile.idBase + 30000)
{
}

// The order matters: planning draws guests from m_guests, which writeGuests fills, and beds and
// days from what loadHouse cached; the first failed write ends the run with false.
bool DemoBookingGenerator::generate()
{
    loadHouse();
    if (!writeGuests())
        return false;
    planStays();
    for (int i = 0; i < m_stays.size(); ++i) {
        if (!writeStay(i, m_stays[i]))
            return false;
    }
    return true;
}

bool DemoBookingGenerator::insert(const QString &table, const QList<QPair<QString, QVariant>> &columns)
{
    return SqlHelper::insert(m_db, table, columns);
}

// Caches everything that planning and pricing need, so no query runs while stays are planned.
void DemoBookingGenerator::loadHouse()
{
    // Beds come ordered by room and letter, so each room's bed list, and therefore the beds a stay
    // takes first, follow that order; a bed whose room is missing gets 0 from the null columns.
    QSqlQuery beds = SqlHelper::run(m_db, QStringLiteral(
        "SELECT bett_id, id_zimmer, id_preiskat, geschlecht, matratze FROM tbett "
        "LEFT JOIN tzimmer ON zimmer_id=id_zimmer ORDER BY id_zimmer, buchstabe"));
    while (beds.next()) {
        const Bed bed{beds.value(0).toInt(), beds.value(1).toInt(), beds.value(2).toInt(),
                      beds.value(3).toInt(), beds.value(4).toInt() == 1};
        // m_bedIndex maps a bed id to its position in m_beds; m_regularBedsOfRoom counts only beds
        // that are not mattresses, the number a private room must be filled to.
        m_bedIndex.insert(bed.id, m_beds.size());
        m_beds.append(bed);
        m_bedsOfRoom[bed.room].append(bed.id);
        if (!bed.mattress)
            ++m_regularBedsOfRoom[bed.room];
    }
    QSqlQuery days = SqlHelper::run(m_db, QStringLiteral("SELECT datum, datum_id, id_preis_gr, id_zusatz_gr FROM tdatum"));
    while (days.next())
        m_days.insert(days.value(0).toInt(), Day{days.value(1).toInt(), days.value(2).toInt(), days.value(3).toInt()});
    QSqlQuery prices = SqlHelper::run(m_db, QStringLiteral(
        "SELECT id_preis_gr, id_preiskat, belegung, id_alterskat, preis FROM tpreis"));
    while (prices.next()) {
        const QString key = priceKey(prices.value(0).toInt(), prices.value(1).toInt(),
                                     prices.value(2).toInt(), prices.value(3).toInt());
        // Prices are read as text and turned into whole cents, e.g. "23.50" becomes 2350, so all
        // later arithmetic stays in integers.
        m_prices.insert(key, qRound(prices.value(4).toString().toDouble() * 100));
    }
    QSqlQuery extraPrices = SqlHelper::run(m_db, QStringLiteral(
        "SELECT id_zusatz_gr, id_zusatzleistung, preis FROM tzusatz_preis"));
    while (extraPrices.next()) {
        m_extraPrices.insert(QStringLiteral("%1/%2").arg(extraPrices.value(0).toInt()).arg(extraPrices.value(1).toInt()),
                             qRound(extraPrices.value(2).toString().toDouble() * 100));
    }
    // Returns a query's first column as ints in the query's order; the ORDER BY clauses fix which
    // id comes first, and index 0 is treated specially later (default age category, first agent).
    auto ids = [this](const char *sql) {
        QVector<int> result;
        QSqlQuery query = SqlHelper::run(m_db, QLatin1String(sql));
        while (query.next())
            result.append(query.value(0).toInt());
        return result;
    };
    m_ageCategories = ids("SELECT alterskat_id FROM talterskat ORDER BY pos");
    m_extras = ids("SELECT zusatzleistung_id FROM tzusatzleistung ORDER BY pos");
    m_agents = ids("SELECT agent_id FROM tagent ORDER BY agent_id");
    // Payment types whose name begins with an opening parenthesis are left out of the types that
    // payments draw from.
    m_paymentTypes = ids("SELECT zahlungsart_id FROM tzahlungsart WHERE bezeichnung NOT LIKE '(%' ORDER BY pos");
    m_users = ids("SELECT db_benutzer_id FROM tdb_benutzer ORDER BY db_benutzer_id");
}

bool DemoBookingGenerator::writeGuests()
{
    // Country 1 appears three times, which makes it the most frequent draw.
    const QVector<int> countries = {1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18, 20, 22};
    for (int g = 0; g < m_profile.guests; ++g) {
        const int guestId = id(9000 + g);
        const int country = countries[pick(countries.size())];
        // Either no birthday, stored as 0, or a date at least 18 years back with drawn extra years
        // and days.
        const QDate birthday = chance(15) ? QDate() : m_today.addYears(-(18 + pick(50))).addDays(-pick(365));
        QString passport;
        // When drawn, the passport number is C followed by a number from 10000000 upward.
        if (chance(60))
            passport = QStringLiteral("C%1").arg(10000000 + pick(89999999));
        // The column list is a braced initializer, whose elements C++ evaluates left to right, so
        // the chance and pick calls inside it keep a fixed order. Surnames use (g*7 + g/20) % 20:
        // since 7 and 20 share no factor, guests 0 to 19 get twenty different surnames, e.g. guest
        // 3 gets index 1. Details are written only after the guest row succeeds.
        if (!insert(QStringLiteral("tgast"),
                    {{QStringLiteral("gast_id"), guestId},
                     {QStringLiteral("id_hostel"), m_profile.hostelId},
                     {QStringLiteral("name"), lastNames[(g * 7 + g / 20) % lastNames.size()]},
                     {QStringLiteral("vorname"), firstNames[g % firstNames.size()]},
                     {QStringLiteral("geburtsdatum"), birthday.isValid() ? dateKey(birthday) : 0},
                     {QStringLiteral("id_land"), country},
                     {QStringLiteral("id_passland"), chance(85) ? country : 0},
                     {QStringLiteral("pass_nummer"), passport},
                     {QStringLiteral("bemerkungen"), g % 9 == 0 ? QStringLiteral("Prefers quiet rooms") : QString()},
                     {QStringLiteral("last_change"), stamp(QDateTime(m_today.addDays(-1 - pick(200)), QTime(10, 0)))}})
            || !writeGuestDetails(guestId, g))
            return false;
        // m_guests and m_guestCountries stay parallel, because a stay stores one index into both.
        m_guests.append(guestId);
        m_guestCountries.append(country);
    }
    return true;
}

bool DemoBookingGenerator::writeGuestDetails(int guestId, int index)
{
    // Writes one tgastdetail row with feld1 to feld6 taken from the list; entries past its end
    // become empty strings through QStringList::value.
    auto detail = [this, guestId](int type, const QStringList &fields) {
        QList<QPair<QString, QVariant>> columns = {{QStringLiteral("id_gast"), guestId},
                                                   {QStringLiteral("id_detailtyp"), type}};
        for (int k = 0; k < 6; ++k)
            columns.append({QStringLiteral("feld%1").arg(k + 1), fields.value(k)});
        return insert(QStringLiteral("tgastdetail"), columns);
    };
    const QString first = firstNames[index % firstNames.size()];
    // The && short-circuits below skip a detail's argument list when its chance fails, so the
    // draws inside (such as pick(900)) happen only then, and the random stream follows the earlier
    // outcomes.
    if (chance(85)) {
        const QString mail = QStringLiteral("%1.%2@mail.example").arg(first.toLower()).arg(index);
        // The phone number goes in feld1 and the e-mail in feld6, with the fields between left
        // empty; index 7 gives "+49 30 555 1007".
        if (!detail(emailType, {QStringLiteral("+49 30 555 %1").arg(1000 + index), {}, {}, {}, {}, mail}))
            return false;
    }
    // Document detail: a gender letter alternating with index parity, the document kind, an expiry
    // date written dd.MM.yyyy a drawn number of days before three years ahead, and X followed by
    // 700000 plus the index.
    if (chance(40)
        && !detail(documentType, {index % 2 ? QStringLiteral("M") : QStringLiteral("F"),
                                  chance(50) ? QStringLiteral("Passport") : QStringLiteral("ID card"),
                                  m_today.addYears(3).addDays(-pick(900)).toString(QStringLiteral("dd.MM.yyyy")),
                                  QStringLiteral("X%1").arg(700000 + index)}))
        return false;
    // Postal codes step by 7 per guest from 10115, so index 2 gives 10129; the house number cycles
    // through 1 to 90.
    if (chance(30)
        && !detail(addressType, {QStringLiteral("Hafenstraße %1").arg(1 + index % 90),
                                 QStringLiteral("%1").arg(10115 + index * 7), QStringLiteral("Berlin")}))
        return false;
    // One stored card, plain: an enciphered number would need the stations' key.
    if (index == 4
        && !detail(cardType, {QStringLiteral("Visa"), first + QStringLiteral(" Berger"),
                              QStringLiteral("4111 1111 1111 1111"), QStringLiteral("12/29")}))
        return false;
    // Guests 0 to 9 get the first category, 10 and 11 the second, 12 the third, and the rest none,
    // which makes the insert unnecessary for them.
    const int category = index < 10 ? 0 : (index < 12 ? 1 : (index == 12 ? 2 : -1));
    return category < 0
        || insert(QStringLiteral("tgast_x_kat"), {{QStringLiteral("gastkat_id"), id(45000 + index)},
                                                  {QStringLiteral("id_gast"), guestId},
                                                  {QStringLiteral("id_kategorie"), id(501 + category)}});
}

// Plans every stay in memory and writes nothing. Each stay claims its beds in m_occupied as it is
// planned, so later stays only get what earlier ones left; the fixed scenarios come before the
// random fill, so they are placed while the house is still empty.
void DemoBookingGenerator::planStays()
{
    // Arrivals and departures on the day itself, and guests in the house.
    // Draws go into variables first: C++ leaves the order in which a call's
    // arguments are evaluated to the compiler, and the demo hostel must be
    // the same whichever built the server.
    for (int i = 0; i < 4; ++i) {
        const int persons = 1 + pick(2);
        const int nights = 1 + pick(4);
        planStay(m_today, nights, persons, false);
    }
    for (int i = 0; i < 4; ++i) {
        const int nights = 1 + pick(4);
        // Arriving nights days before today makes the departure fall on today.
        planStay(m_today.addDays(-nights), nights, 1 + pick(2), false);
    }
    // Stays in the house: arrival a few days back and at least four nights.
    for (int i = 0; i < 6; ++i) {
        const int persons = 1 + pick(3);
        const int nights = 4 + pick(3);
        const int daysAgo = 1 + pick(3);
        planStay(m_today.addDays(-daysAgo), nights, persons, false);
    }
    // Two of them were extended, on the same beds and on new ones.
    if (m_stays.size() >= 2) {
        // These are the last two stays planned so far; a stay planStay could not place is not in
        // m_stays, so they may come from an earlier loop than the third.
        m_stays[m_stays.size() - 2].channel = 5;
        m_stays.last().channel = 6;
    }
    // An eight-person stay twelve days ahead, the only call that allows several rooms, so its
    // persons may spread over shared rooms.
    planStay(m_today.addDays(12), 3, 8, true);
    int attempts = 0;
    // Fills up to one less than the profile's reservation count; the cap of twenty attempts per
    // reservation ends the loop when the house is too full for planStay to place more.
    while (m_stays.size() < m_profile.reservations - 1 && attempts++ < m_profile.reservations * 20) {
        const int persons = 1 + pickSmall(6) % 4;
        const int nights = 1 + pickSmall(7);
        // Arrivals spread from 45 days back onward.
        const int offset = -45 + pick(136);
        planStay(m_today.addDays(offset), nights, persons, false);
    }
    // Bed changes and groups come before statuses and prices, because statusFor reads the fixed
    // status addGroups sets; statusFor also keeps counters, so statuses depend on this loop's
    // order.
    addBedChange();
    addGroups();
    for (Stay &stay : m_stays) {
        stay.status = statusFor(stay);
        priceStay(stay);
    }
}

// Returns false without adding a stay when findBeds finds nothing; otherwise claims the beds for
// every night and makes one person per bed, the first being the booking guest.
bool DemoBookingGenerator::planStay(const QDate &arrival, int nights, int persons, bool severalRooms)
{
    const QVector<int> beds = findBeds(arrival, nights, persons, severalRooms);
    if (beds.isEmpty())
        return false;
    Stay stay;
    stay.arrival = arrival;
    stay.nights = nights;
    stay.guest = pick(m_guests.size());
    // An agent's stay takes channel 8 for the last agent in m_agents and 7 for the others; other
    // stays take a channel from ownChannels.
    if (chance(35)) {
        stay.agent = m_agents[pick(m_agents.size())];
        stay.channel = stay.agent == m_agents.last() ? 8 : 7;
    } else {
        stay.channel = ownChannels[pick(static_cast<int>(sizeof(ownChannels) / sizeof(int)))];
    }
    for (int p = 0; p < beds.size(); ++p) {
        occupy(beds[p], arrival, nights);
        const Bed &taken = bed(beds[p]);
        Person person;
        // The first person is always the booking guest, so its chance is not drawn; the others get
        // a drawn guest or none.
        person.guest = p == 0 ? m_guests[stay.guest] : (chance(50) ? m_guests[pick(m_guests.size())] : 0);
        // Rooms sold without persons hold their beds with placeholders.
        person.gender = taken.roomGender == 3 ? 3 : (taken.roomGender < 2 ? taken.roomGender : pick(2));
        // The first age category by position is taken unless the chance fails, and then one of the
        // others.
        person.ageCategory = m_ageCategories[chance(80) ? 0 : 1 + pick(m_ageCategories.size() - 1)];
        // A placeholder is an empty bed: nobody sleeps in it, it has no age
        // group and is priced with the first. (Drawn all the same, so that
        // the rest of the demo stays as it was.)
        if (person.gender == 3) {
            person.guest = 0;
            person.ageCategory = -1;
        }
        // One bed entry per night, all the same bed until addBedChange rewrites the later nights.
        person.beds = QVector<int>(nights, beds[p]);
        person.agreedPrices = chance(8);
        stay.persons.append(person);
    }
    m_stays.append(stay);
    return true;
}

// Tries rooms in shuffled order and returns the first fit: in one room, its first free beds in
// list order; across several rooms, free beds gathered from shared rooms until there are enough.
// Returns empty when nothing fits, discarding a partial gathering.
QVector<int> DemoBookingGenerator::findBeds(const QDate &arrival, int nights, int persons,
                                            bool severalRooms)
{
    QVector<int> rooms = m_bedsOfRoom.keys().toVector();
    std::shuffle(rooms.begin(), rooms.end(), m_random);
    QVector<int> chosen;
    for (int room : rooms) {
        QVector<int> free;
        for (int bedId : m_bedsOfRoom[room]) {
            const bool mattress = bed(bedId).mattress;
            // A mattress is offered only to a single person, and the chance is drawn only in that
            // case, once for each mattress reached.
            const bool mattressWanted = mattress && persons == 1 && chance(20);
            if ((!mattress || mattressWanted) && bedFree(bedId, arrival, nights))
                free.append(bedId);
        }
        // The room's first bed decides whether it is private. A private room needs all its regular
        // beds free and exactly that many persons, e.g. a two-bed room only for two; several-room
        // requests never use private rooms.
        if (privateRoom(bed(m_bedsOfRoom[room].first()))) {
            // Private rooms go whole and only to guests who fill them.
            if (severalRooms || free.size() < m_regularBedsOfRoom[room] || persons != m_regularBedsOfRoom[room])
                continue;
            return free.mid(0, persons);
        }
        // In single-room mode a shared room with too few free beds is passed over.
        if (!severalRooms && free.size() >= persons)
            return free.mid(0, persons);
        if (severalRooms) {
            // Eight persons over a room with five free beds and then one with four: five are
            // taken, then three.
            chosen += free.mid(0, persons - chosen.size());
            if (chosen.size() == persons)
                return chosen;
        }
    }
    return QVector<int>();
}

bool DemoBookingGenerator::privateRoom(const Bed &bed) const
{
    // Category ids are the profile's categories in order, from idBase + 21.
    return m_profile.categories.value(bed.category - id(21)).privateRoom;
}

// A night with no tdatum row counts as taken, so no stay runs past the calendar cached in
// loadHouse.
bool DemoBookingGenerator::bedFree(int bed, const QDate &arrival, int nights) const
{
    const QSet<int> &nightsTaken = m_occupied[bed];
    for (int n = 0; n < nights; ++n) {
        const int key = dateKey(arrival.addDays(n));
        if (nightsTaken.contains(key) || !m_days.contains(key))
            return false;
    }
    return true;
}

// Adds each night's date key to the bed's taken set; callers check bedFree first.
void DemoBookingGenerator::occupy(int bed, const QDate &arrival, int nights)
{
    for (int n = 0; n < nights; ++n)
        m_occupied[bed].insert(dateKey(arrival.addDays(n)));
}

// Moves the first person of the first stay that arrives after today with at least three nights to
// another bed of the same room from the second night on, when one is free for all those nights.
// With four nights, night 0 stays on the old bed and nights 1 to 3 go to the new one. Only one
// stay changes: the function returns after the first move.
void DemoBookingGenerator::addBedChange()
{
    for (Stay &stay : m_stays) {
        if (stay.nights < 3 || stay.arrival <= m_today)
            continue;
        Person &person = stay.persons.first();
        const int from = person.beds.first();
        for (int other : m_bedsOfRoom[bed(from).room]) {
            const QDate secondNight = stay.arrival.addDays(1);
            if (other == from || !bedFree(other, secondNight, stay.nights - 1))
                continue;
            for (int n = 1; n < stay.nights; ++n) {
                m_occupied[from].remove(dateKey(stay.arrival.addDays(n)));
                person.beds[n] = other;
            }
            occupy(other, secondNight, stay.nights - 1);
            return;
        }
    }
}

void DemoBookingGenerator::addGroups()
{
    // future holds arrivals 6 to 29 days ahead; inHouse holds stays that arrived before today and
    // leave after tomorrow.
    QVector<int> future;
    QVector<int> inHouse;
    for (int i = 0; i < m_stays.size(); ++i) {
        const Stay &stay = m_stays[i];
        if (stay.arrival > m_today.addDays(5) && stay.arrival < m_today.addDays(30))
            future.append(i);
        else if (stay.arrival < m_today && stay.arrival.addDays(stay.nights) > m_today.addDays(1))
            inHouse.append(i);
    }
    // Gives the first size members the first member's index as parent; that member points at
    // itself, so its id_parent equals its own reservation id.
    auto group = [this](const QVector<int> &members, int size) {
        for (int m = 0; m < std::min(size, static_cast<int>(members.size())); ++m)
            m_stays[members[m]].parentIndex = members.first();
    };
    group(future, 4);
    group(inHouse, 3);
    // A group whose last member was cancelled.
    if (future.size() >= 4)
        m_stays[future[3]].fixedStatus = 5;
}

// The counters m_pastStays, m_departuresToday, m_inHouse, m_arrivalsToday and m_futureStays
// advance separately for each kind of stay, so the result depends on the order in which planStays
// calls this.
int DemoBookingGenerator::statusFor(const Stay &stay)
{
    // Past and future stays take their states in turn, so that every state
    // shows up however few stays there are.
    static const int pastStates[] = {6, 6, 4, 6, 6, 5, 6, 6, 6, 6};
    static const int futureStates[] = {0, 1, 0, 2, 0, 5, 0, 2, 1, 0, 2, 0};
    const QDate departure = stay.arrival.addDays(stay.nights);
    // A fixed status from addGroups wins over every date rule.
    if (stay.fixedStatus >= 0)
        return stay.fixedStatus;
    if (departure < m_today)
        return pastStates[m_pastStays++ % 10];
    // Departing today: every third such stay gets 6, the others 3.
    if (departure == m_today)
        return m_departuresToday++ % 3 == 2 ? 6 : 3;
    // Arrived earlier and leaving later: 3, except every third stay that arrived yesterday gets 0;
    // the counter advances only for stays that arrived yesterday.
    if (stay.arrival < m_today)
        return stay.arrival == m_today.addDays(-1) && m_inHouse++ % 3 == 0 ? 0 : 3;
    // Arriving today alternates between 3 and 2, starting with 3.
    if (stay.arrival == m_today)
        return m_arrivalsToday++ % 2 == 0 ? 3 : 2;
    return futureStates[m_futureStays++ % 12];
}

// A price missing for the person's own age category is looked up under the first age category
// instead.
int DemoBookingGenerator::nightPrice(int priceGroup, int category, int occupancy, int ageCategory) const
{
    const QString key = priceKey(priceGroup, category, occupancy, ageCategory);
    if (m_prices.contains(key))
        return m_prices.value(key);
    // The hostel prices a night without an own price with the default age category.
    return m_prices.value(priceKey(priceGroup, category, occupancy, m_ageCategories.first()));
}

// Each night is priced by that night's price group and the category of the person's first bed;
// occupancy is the stay's person count in a private room and 0 in a shared one. Agreed prices take
// 200 cents off each night, never below 0: 1500 becomes 1300, 150 becomes 0.
void DemoBookingGenerator::priceStay(Stay &stay)
{
    for (Person &person : stay.persons) {
        const Bed &held = bed(person.beds.first());
        const int occupancy = privateRoom(held) ? static_cast<int>(stay.persons.size()) : 0;
        person.nightCents.clear();
        for (int n = 0; n < stay.nights; ++n) {
            const Day day = m_days.value(dateKey(stay.arrival.addDays(n)));
            int price = nightPrice(day.priceGroup, held.category, occupancy, person.ageCategory);
            if (person.agreedPrices)
                price = std::max(0, price - 200);
            person.nightCents.append(price);
        }
    }
}

// Writes the reservation row, then its persons, extras, payments and field values, stopping at the
// first failure. The minute, hour and days-ahead draws go into variables up front, so their order
// is fixed.
bool DemoBookingGenerator::writeStay(int index, Stay &stay)
{
    const int reservationId = id(5000 + index);
    const QDate departure = stay.arrival.addDays(stay.nights);
    const int netto = netCents(stay);
    const int minute = pick(60);
    const int hour = 8 + pick(12);
    const int daysAhead = 1 + pick(90);
    // Booked and last changed before the day the demo starts: a stamp later
    // than the server's clock would hide another station's change made on
    // the first day, since a change counts as newer only by its time.
    const QDate yesterday = m_today.addDays(-1);
    // Booked the drawn number of days before arrival, but never later than yesterday: a stay
    // arriving tomorrow with one day ahead is still booked yesterday.
    const QDateTime booked(std::min(stay.arrival.addDays(-daysAhead), yesterday), QTime(hour, minute));
    // The change stamp is wall-clock time: its hours are counted on the
    // wall clock, so that a summer-time switch in the server's zone between
    // booking and change gives the same demo data as anywhere else.
    const QDateTime wallBooked(booked.date(), booked.time(), Qt::UTC);
    // Adds a drawn number of hours to the booking, capped at 23:30 yesterday; booked at 10:15 and
    // 30 hours later gives 16:15 on the next day.
    const QDateTime changed =
        std::min(wallBooked.addSecs(3600 * pick(400)), QDateTime(yesterday, QTime(23, 30), Qt::UTC));
    QVariant reminder;
    // Only a few stays get a reminder: index 5 modulo 37 gives yesterday for an odd index and
    // today for an even one (5 gets yesterday, 42 today); failing that, index 7 modulo 41 gives
    // ten days ahead; the rest keep a null reminder.
    if (index % 37 == 5)
        reminder = dateKey(m_today.addDays(index % 2 ? -1 : 0));
    else if (index % 41 == 7)
        reminder = dateKey(m_today.addDays(10));
    // A grouped stay names its group's first member, using the same id formula as reservationId;
    // other stays get 0.
    const int parentId = stay.parentIndex >= 0 ? id(5000 + stay.parentIndex) : 0;
    // Reservation numbers are the hostel id times 1000 plus index + 1, so hostel 44 with index 0
    // gives 44001. bezahlt starts at 0 and writePayments sets it; resdatum holds the booking's
    // local time as epoch seconds.
    if (!insert(QStringLiteral("treservation"),
                {{QStringLiteral("reservation_id"), reservationId},
                 {QStringLiteral("res_nr"), m_profile.hostelId * 1000 + index + 1},
                 {QStringLiteral("id_parent"), parentId},
                 {QStringLiteral("id_hostel"), m_profile.hostelId},
                 {QStringLiteral("id_gast"), m_guests[stay.guest]},
                 {QStringLiteral("ankunft"), dateKey(stay.arrival)},
                 {QStringLiteral("ankunftszeit"), arrivalTimes[index % arrivalTimes.size()]},
                 {QStringLiteral("dauer"), stay.nights},
                 {QStringLiteral("abreise"), dateKey(departure)},
                 {QStringLiteral("status"), stay.status},
                 {QStringLiteral("id_buchungskanal"), stay.channel},
                 {QStringLiteral("id_agent"), stay.agent},
                 {QStringLiteral("bezahlt"), 0},
                 {QStringLiteral("id_land"), m_guestCountries[stay.guest]},
                 {QStringLiteral("netto"), cents(netto)},
                 {QStringLiteral("wichtig"), index % 19 == 3 ? 1 : (index % 31 == 11 ? 2 : 0)},
                 {QStringLiteral("bemerkung"), remarks[index % remarks.size()]},
                 {QStringLiteral("erinnerung"), reminder},
                 {QStringLiteral("resdatum"), booked.toSecsSinceEpoch()},
                 {QStringLiteral("last_update"), stamp(changed)}}))
        return false;
    // A cancellation removes the persons and with them the beds.
    if (stay.status != 5 && !writePersons(reservationId, stay))
        return false;
    // Extras are written for cancelled stays too; -1 signals a failed insert and stops the chain
    // below before any payment.
    const int extras = writeExtras(reservationId, stay);
    // A cancelled stay owes nothing: its net and extras stay for the record.
    const int owed = stay.status == 5 ? 0 : netto + extras;
    return extras >= 0 && writePayments(reservationId, stay, owed)
        && writeFieldValues(index, reservationId, stay);
}

// Person ids come from m_nextPerson in write order. preis is the mean nightly price rounded half
// up: 2000, 2000 and 2100 over three nights sum to 6100, and (6100 + 1) / 3 gives 2033, written
// "20.33".
bool DemoBookingGenerator::writePersons(int reservationId, const Stay &stay)
{
    for (const Person &person : stay.persons) {
        const int personId = m_nextPerson++;
        int sum = 0;
        for (int price : person.nightCents)
            sum += price;
        if (!insert(QStringLiteral("tperson"), {{QStringLiteral("person_id"), personId},
                                                {QStringLiteral("id_reservation"), reservationId},
                                                {QStringLiteral("id_gast"), person.guest},
                                                {QStringLiteral("id_alterskat"), person.ageCategory},
                                                {QStringLiteral("geschlecht"), person.gender},
                                                {QStringLiteral("preis"), cents((sum + stay.nights / 2) / stay.nights)},
                                                {QStringLiteral("konflikt"), 0}}))
            return false;
        // One tbelegung row per night, with that night's tdatum id and the bed held that night, so
        // a bed change shows up as a different bed on the later nights.
        for (int n = 0; n < person.beds.size(); ++n) {
            if (!insert(QStringLiteral("tbelegung"),
                        {{QStringLiteral("id_datum"), m_days.value(dateKey(stay.arrival.addDays(n))).id},
                         {QStringLiteral("id_bett"), person.beds[n]},
                         {QStringLiteral("id_person"), personId}}))
                return false;
        }
    }
    return true;
}

// Books up to four extras by chance, in a fixed order, and returns their total cost in cents, or
// -1 when an insert fails; it reads m_extras up to index 4.
int DemoBookingGenerator::writeExtras(int reservationId, const Stay &stay)
{
    const int persons = stay.persons.size();
    QVector<QPair<int, double>> booked;
    // The first extra is booked per person and night, the fifth per person, the fourth per night
    // up to three, and the third at half a unit per person and night.
    if (chance(40))
        booked.append({m_extras[0], double(persons * stay.nights)});
    if (chance(20))
        booked.append({m_extras[4], double(persons)});
    if (chance(8))
        booked.append({m_extras[3], double(std::min(stay.nights, 3))});
    if (chance(5))
        booked.append({m_extras[2], persons * stay.nights * 0.5});
    // Each extra costs its quantity times the prices of the stay's nights
    // that have one over their number; the extras together are rounded to
    // cents once. Quantities are halves: sums of half-cent fractions.
    QVector<QPair<qint64, qint64>> fractions;
    qint64 common = 1;
    for (const auto &extra : booked) {
        if (!insert(QStringLiteral("tzusatz_x_reservation"), {{QStringLiteral("id_reservation"), reservationId},
                                                         {QStringLiteral("id_zusatzleistung"), extra.first},
                                                         {QStringLiteral("anzahl"), extra.second}}))
            return -1;
        qint64 priceSum = 0;
        qint64 pricedNights = 0;
        for (int n = 0; n < stay.nights; ++n) {
            const QString key = QStringLiteral("%1/%2")
                                    .arg(m_days.value(dateKey(stay.arrival.addDays(n))).extrasGroup)
                                    .arg(extra.first);
            if (!m_extraPrices.contains(key))
                continue;
            priceSum += m_extraPrices.value(key);
            ++pricedNights;
        }
        // An extra with no price on any of its nights is still booked but adds nothing to the
        // cost.
        if (pricedNights == 0)
            continue;
        // The extra costs quantity times priceSum over pricedNights; doubling the quantity turns
        // it into a whole count of halves, so the fraction stays exact.
        fractions.append({qRound64(extra.second * 2) * priceSum, 2 * pricedNights});
        common = std::lcm(common, 2 * pricedNights);
    }
    // Two extras: quantity 1.5 over nights priced 300 and 350 gives 3 times 650 over 4, and
    // quantity 2 with one night at 200 gives 4 times 200 over 2. With common 4 the numerator is
    // 1950 + 1600 = 3550, and (3550 + 2) / 4 gives 888 cents. With nothing booked the result is 0.
    qint64 numerator = 0;
    for (const auto &fraction : qAsConst(fractions))
        numerator += fraction.first * (common / fraction.second);
    return int((numerator + common / 2) / common);
}

// Status 6 usually pays in full, sometimes 1000 cents too much and sometimes nothing; status 3
// pays in full or a 30 percent deposit; other stays that are not cancelled sometimes pay a 20
// percent deposit. Deposits truncate: 30 percent of 1999 is 599.
bool DemoBookingGenerator::writePayments(int reservationId, const Stay &stay, int totalCents)
{
    QVector<QPair<int, QString>> payments;
    if (stay.status == 6) {
        const int roll = pick(100);
        if (roll < 85)
            payments.append({totalCents, QStringLiteral("Balance")});
        else if (roll < 93)
            payments.append({totalCents + 1000, QStringLiteral("Paid too much, credit")});
    } else if (stay.status == 3) {
        payments.append(chance(50) ? qMakePair(totalCents, QStringLiteral("Paid at check-in"))
                                   : qMakePair(totalCents * 3 / 10, QStringLiteral("Deposit")));
    } else if (stay.status != 5 && chance(30)) {
        payments.append({totalCents / 5, QStringLiteral("Deposit")});
    }
    int paid = 0;
    for (const auto &payment : payments) {
        // Amounts of 0 or less, as from a stay that owes nothing, are not written.
        if (payment.first <= 0)
            continue;
        // Paid at 15 o'clock plus drawn minutes, on the arrival day or on today when the arrival
        // is still ahead.
        const QDateTime when(std::min(stay.arrival, m_today), QTime(15, pick(60)));
        if (!insert(QStringLiteral("tzahlung"), {{QStringLiteral("zahlung_id"), m_nextPayment++},
                                                 {QStringLiteral("id_reservation"), reservationId},
                                                 {QStringLiteral("id_zahlungsart"), m_paymentTypes[pick(m_paymentTypes.size())]},
                                                 {QStringLiteral("datum"), when.toSecsSinceEpoch()},
                                                 {QStringLiteral("betrag"), cents(payment.first)},
                                                 {QStringLiteral("text"), payment.second}}))
            return false;
        paid += payment.first;
    }
    // The front desk's rule: nothing left to pay is paid, a total of
    // nothing included.
    const bool settled = paid >= totalCents;
    // Settled also covers an overpaid stay and any stay owing 0, cancelled ones included, which
    // are marked paid with no payment row.
    return !settled
        || SqlHelper::run(m_db, QStringLiteral("UPDATE treservation SET bezahlt=1 WHERE reservation_id=?"),
                          {reservationId})
               .isActive();
}

// The net is what the front desk computes from the nightly prices stored
// with each person: their sum, not the rounded mean times the nights.
int DemoBookingGenerator::netCents(const Stay &stay)
{
    int netto = 0;
    for (const Person &person : stay.persons) {
        for (int price : person.nightCents)
            netto += price;
    }
    return netto;
}

// Collects (field type, index, value) triples and then writes each with REPLACE INTO, so a later
// triple with the same reservation, type and index overwrites an earlier one. Most entries use
// index 0; per-bed entries use the bed id as their index.
bool DemoBookingGenerator::writeFieldValues(int index, int reservationId, const Stay &stay)
{
    QVector<std::tuple<int, int, QString>> values;
    // The user is chosen round-robin by stay index from m_users.
    if (chance(80))
        values.append({5, 0, QString::number(m_users[index % m_users.size()])});
    if (stay.agent) {
        // Agent stays get one of three ids by index % 3; channel 7 also gets a text holding the
        // arrival's date key and id(401).
        values.append({16, 0, QString::number(id(301 + index % 3))});
        if (stay.channel == 7)
            values.append({1, 0, QStringLiteral("7:%1:%2:1:").arg(dateKey(stay.arrival)).arg(id(401))});
        // For the first agent the value is JSON text with 3000 cents net and 450 commission per
        // night (15 percent of 3000), so two nights give "60.00" and "9.00", plus the stay's
        // computed net. It reads m_paymentTypes[1], so at least two payment types are needed.
        if (stay.agent == m_agents.first()) {
            // With the payment, the hostel's own net for the stay as booked:
            // the scale of the interface's prices whatever the stay becomes.
            values.append({4, 0, QStringLiteral("{\"zahlungsart\":%1,\"dauer\":%2,\"netto\":\"%3\",\"kommProzent\":15,\"kommBetrag\":\"%4\",\"hostelNetto\":\"%5\"}")
                                     .arg(m_paymentTypes[1]).arg(stay.nights)
                                     .arg(cents(stay.nights * 3000)).arg(cents(stay.nights * 450))
                                     .arg(cents(netCents(stay)))});
        }
    }
    // Stay indices 20 to 24 carry one-off fields, so these appear only when the plan reaches 25
    // stays.
    if (index == 20)
        values.append({13, 0, QStringLiteral("SPRING10")});
    if (index == 21)
        values.append({10, 0, QStringLiteral("0.00 (voucher)")});
    if (index == 22 || index == 23)
        values.append({3, 0, QStringLiteral("Visa **** 1111")});
    if (index == 24) {
        values.append({7, 0, QStringLiteral("tok_4f2a91")});
        values.append({7, 1, QStringLiteral("tok_88c1e0")});
        values.append({9, 0, QStringLiteral("{\"Cardholder\":\"Anna Berger\",\"ExpireDate\":\"12/28\",\"Type\":\"Visa\",\"maskedCC\":\"411111xxxxxx1111\"}")});
        values.append({9, 1, QStringLiteral("{\"Cardholder\":\"Anna Berger\",\"ExpireDate\":\"03/27\",\"Type\":\"MasterCard\",\"maskedCC\":\"555555xxxxxx4444\"}")});
    }
    // Every person's nightly prices go with it, under each bed it holds, so
    // that its stay costs their sum wherever it is computed; so does the mark
    // of a person the interface paid for, naming how many it paid for.
    const bool paidByInterface = stay.agent && stay.agent == m_agents.first();
    // Placeholders (gender 3) are not counted in paidFor and get no interface mark, but their
    // nightly prices are still written.
    const auto sleeps = [](const Person &person) { return person.gender != 3; };
    const QString paidFor = QString::number(std::count_if(stay.persons.cbegin(), stay.persons.cend(), sleeps));
    // Cancelled stays have no persons written, so they get no per-person fields.
    if (stay.status != 5) {
        for (const Person &person : stay.persons) {
            QStringList prices;
            for (int price : person.nightCents)
                prices << cents(price);
            const QString list = QLatin1Char('[') + prices.join(QLatin1Char(',')) + QLatin1Char(']');
            // Sorted and de-duplicated, so a person who changed beds writes its price list once
            // under each of its two beds, not once per night.
            QVector<int> beds = person.beds;
            std::sort(beds.begin(), beds.end());
            beds.erase(std::unique(beds.begin(), beds.end()), beds.end());
            for (int bed : qAsConst(beds)) {
                values.append({PersonFields::agreedPrices, bed, list});
                if (paidByInterface && sleeps(person))
                    values.append({PersonFields::paidByInterface, bed, paidFor});
            }
        }
    }
    for (const auto &value : values) {
        if (!SqlHelper::run(m_db, QStringLiteral("REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp, resfeldindex, wert) "
                                                 "VALUES (?, ?, ?, ?)"),
                            {reservationId, std::get<0>(value), std::get<1>(value), std::get<2>(value)})
                 .isActive())
            return false;
    }
    return true;
}

} // namespace server
