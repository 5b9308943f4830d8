#pragma once

#include "clResMarkDetails.h"

#include <QString>

#include <memory>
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
    // A place for the reservation's values, empty as a new one, which the
    // caller fills where it lies (a value made first and moved in cost a
    // load as much again); null when the id is already held, whose stored
    // values stay.
    static clResMarkCache *insert(int reservationId);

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
    // thousands of reservations at every load. The blocks stay from one load
    // to the next: a block of a few values each, allocated anew by every
    // load, took glibc's slow paths once the bars had emptied its cache.
    // Only the GUI thread builds bars, so nothing here has a lock.
    struct Store
    {
        std::vector<std::unique_ptr<clResMarkCache[]>> blocks;
        // The values of the blocks in use, in the order stored.
        size_t used = 0;
        // Sorted by id; a load stores its reservations mostly in id order.
        std::vector<std::pair<int, clResMarkCache *>> index;
    };
    static const size_t blockSize = 512;
    static Store &store();
};
