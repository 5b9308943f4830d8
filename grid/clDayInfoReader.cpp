#include "clDayInfoReader.h"

#include "clDB.h"
#include "clDay.h"
#include "clLocalStatement.h"
#include "sqlText.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {
// The house's beds by their kind, as the day columns count them: a regular
// bed (matratze 0), an extra bed (matratze 1), or neither; by bed id.
struct HouseBeds
{
    enum Kind { Regular, Extra, Neither };
    struct Bed
    {
        int id;
        Kind kind;
        // The person last met in the bed and whether it counts as a
        // staying guest: a person mostly keeps the bed night after night.
        int personId;
        bool staying;
    };

    explicit HouseBeds(clDB &db)
    {
        clLocalStatement beds(db, QStringLiteral("SELECT bett_id, matratze=0, matratze=1 FROM tbett"
                                                 " ORDER BY bett_id"));
        while (beds.next()) {
            const bool regular = beds.number(1) == 1;
            const bool extra = beds.number(2) == 1;
            regularCount += regular ? 1 : 0;
            extraCount += extra ? 1 : 0;
            byId.push_back({beds.number(0), regular ? Regular : extra ? Extra : Neither, 0, false});
        }
    }

    // The bed of that id, or null; searched on from `from`, which it leaves
    // there: a night's bed nights come by bed (the index's order), so a
    // night's searches walk the beds once. A bed before `from` is searched
    // from the first.
    Bed *find(int bedId, std::vector<Bed>::iterator &from)
    {
        if (from != byId.begin() && (from - 1)->id >= bedId)
            from = byId.begin();
        while (from != byId.end() && from->id < bedId)
            ++from;
        return from != byId.end() && from->id == bedId ? &*from : nullptr;
    }

    std::vector<Bed> byId;
    int regularCount = 0;
    int extraCount = 0;
};

// The persons among the given ones who count as staying guests (gender
// below 3, not the placeholder of an empty bed), each looked up once; in
// ascending order, for a binary search (a hash set of thousands of persons
// cost more to build and free than the searches). Where stays is given,
// the persons' reservations too, read with them.
QVector<int> staying(clDB &db, QVector<int> personIds, QVector<int> *stays)
{
    if (personIds.isEmpty())
        return QVector<int>();
    std::sort(personIds.begin(), personIds.end());
    personIds.erase(std::unique(personIds.begin(), personIds.end()), personIds.end());
    const QString ids = jsonIdArray(personIds);
    QVector<int> persons;
    persons.reserve(personIds.size());
    clLocalStatement query(db, QStringLiteral("SELECT person_id, geschlecht < 3, id_reservation"
                                              " FROM json_each(?)"
                                              " CROSS JOIN tperson ON person_id=value"),
                           {ids});
    while (query.next()) {
        if (query.number(1) == 1)
            persons.append(query.number(0));
        if (stays)
            stays->append(query.number(2));
    }
    std::sort(persons.begin(), persons.end());
    if (stays) {
        std::sort(stays->begin(), stays->end());
        stays->erase(std::unique(stays->begin(), stays->end()), stays->end());
    }
    return persons;
}
} // namespace

void clDayInfoReader::read(clDB &db, const std::vector<std::unique_ptr<clDay>> &days,
                           const std::vector<clKnownGuest> &knownGuests, QVector<int> *stays)
{
    if (days.empty())
        return;
    QHash<int, clDay *> byKey;
    for (const auto &day : days)
        byKey.insert(dateKeyText(day->date).toInt(), day.get());
    const QVariantList range = {dateKeyText(days.front()->date).toInt(),
                                dateKeyText(days.back()->date).toInt()};
    QSet<clDay *> known;
    // Each night's row id, by which its bed nights are read.
    std::vector<std::pair<clDay *, qint64>> nights;
    clLocalStatement rows(db,
                          QStringLiteral("SELECT datum, bemerkung, id_preis_gr, datum_id FROM tdatum"
                                         " WHERE datum>=? AND datum<=?"),
                          range);
    while (rows.next()) {
        clDay *day = byKey.value(rows.number(0));
        if (!day)
            continue;
        known.insert(day);
        nights.emplace_back(day, rows.value(3).toLongLong());
        day->note = rows.text(1);
        day->priceGroup = rows.number(2);
        day->persons = 0;
        day->freeBeds = 0;
        day->freeExtraBeds = 0;
    }
    // Free beds are the house's beds less those taken that night. One walk
    // over the nights' occupancy gives each bed night's bed and person; the
    // kinds of the beds and the genders of the persons are read once each,
    // not looked up again for every night, and the persons the caller knows
    // not at all.
    HouseBeds house(db);
    for (clDay *day : qAsConst(known)) {
        day->freeBeds = house.regularCount;
        day->freeExtraBeds = house.extraCount;
    }
    struct BedNight
    {
        clDay *day;
        int personId;
    };
    QVector<BedNight> bedNights;
    QVector<int> personIds;
    // One statement, run again for each night: a walk over the range's
    // nights joined with their dates read and copied the date of every one
    // of thousands of bed nights.
    clLocalStatement taken(db,
                           QStringLiteral("SELECT id_bett, id_person FROM tbelegung"
                                          " WHERE id_datum=?"),
                           {nights.empty() ? 0 : nights.front().second});
    // Thousands of bed nights, each read in a few calls: read in turns,
    // their values are taken from the statement's copy instead of a call
    // into SQLite for every value.
    taken.readAhead(64);
    auto bedFrom = house.byId.begin();
    for (size_t night = 0; night < nights.size(); ++night) {
        if (night > 0 && !taken.runAgain({nights[night].second}))
            break;
        clDay *day = nights[night].first;
        while (taken.next()) {
            HouseBeds::Bed *bed
                = taken.isNull(0) ? nullptr : house.find(taken.number(0), bedFrom);
            if (bed && bed->kind != HouseBeds::Neither)
                (bed->kind == HouseBeds::Regular ? day->freeBeds : day->freeExtraBeds) -= 1;
            if (taken.isNull(1))
                continue;
            const int personId = taken.number(1);
            if (bed && bed->personId == personId && personId != 0) {
                day->persons += bed->staying ? 1 : 0;
                continue;
            }
            const auto after = std::upper_bound(
                knownGuests.cbegin(), knownGuests.cend(), personId,
                [](int id, const clKnownGuest &guest) { return id < guest.first; });
            if (after != knownGuests.cbegin() && (after - 1)->first == personId) {
                day->persons += (after - 1)->second ? 1 : 0;
                if (bed)
                    *bed = {bed->id, bed->kind, personId, (after - 1)->second};
            } else {
                bedNights.append({day, personId});
                personIds.append(personId);
            }
        }
    }
    const QVector<int> guests = staying(db, personIds, stays);
    for (const BedNight &night : qAsConst(bedNights))
        if (std::binary_search(guests.cbegin(), guests.cend(), night.personId))
            ++night.day->persons;
    for (const auto &day : days)
        if (!known.contains(day.get()))
            db.GetDayInfo(*day);
}
