#pragma once

#include "clResMarkDetails.h"

#include <QString>

#include <unordered_map>

// The detail values of one reservation, worked out once per grid load and
// copied by each of its bars (clResMarkDetails). The map holds them by
// value and is emptied at the start of every load.
class clResMarkCache
{
public:
    // The map is emptied.
    static void clearAll();
    // The values stored for the reservation, or null; they stay where they
    // are until the map is emptied.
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
    // Only the GUI thread builds bars, so the map has no lock.
    static std::unordered_map<int, clResMarkCache> &map();
};
