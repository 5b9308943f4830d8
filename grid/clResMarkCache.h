#pragma once

#include "clResMarkDetails.h"

#include <QString>

#include <deque>
#include <utility>
#include <vector>

// The detail values of one reservation, worked out once per grid load and
// copied by each of its bars (clResMarkDetails). The store holds them by
// value and is emptied at the start of every load.
class clResMarkCache
{
public:
    // The store is emptied.
    static void clearAll();
    // The values stored for the reservation, or null; they stay where they
    // are until the store is emptied.
    static clResMarkCache *find(int reservationId);
    // Stores the values; when the id is already held the stored ones stay.
    static void insert(int reservationId, clResMarkCache &&cache);

    QString openAmount;
    bool paymentOverdue = true;
    QString blockTitle;
    int roomCount = 0;
    int groupRoomCount = 0;
    QString extrasCodes;
    // What bars that work the open amount out later need of the
    // reservation (the inputs only where the bars do not carry them), and
    // whether one of them has worked it out.
    clResMarkDetails::AmountDetails amount;
    clResMarkDetails::Inputs inputs;
    bool amountSettled = false;

private:
    // The values in blocks that keep their places as more come, and an
    // index by reservation id: a hash map allocated a node for each of
    // thousands of reservations at every load. Only the GUI thread builds
    // bars, so neither has a lock.
    struct Store
    {
        std::deque<clResMarkCache> values;
        // Sorted by id; a load stores its reservations mostly in id order.
        std::vector<std::pair<int, clResMarkCache *>> index;
    };
    static Store &store();
};
