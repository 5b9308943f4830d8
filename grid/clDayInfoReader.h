#pragma once

#include <QVector>

#include <memory>
#include <utility>
#include <vector>

class clDB;
class clDay;

// A person's id and whether the person counts as a staying guest (gender
// below 3).
using clKnownGuest = std::pair<int, bool>;

// Fills the figures of the grid's day columns (persons, free beds, note,
// price group) with a few statements for all days instead of the four per
// day of clDB::GetDayInfo, with the same values; a day the replica holds no
// row for is read with GetDayInfo itself.
class clDayInfoReader
{
public:
    // knownGuests: persons whose standing is already known, sorted by id
    // (of equal ids the last counts); only the others are looked up.
    // stays, where given: the reservations of the persons looked up, in
    // ascending order, each once (of all persons the nights hold, where no
    // guest is known).
    static void read(clDB &db, const std::vector<std::unique_ptr<clDay>> &days,
                     const std::vector<clKnownGuest> &knownGuests = {},
                     QVector<int> *stays = nullptr);
};
