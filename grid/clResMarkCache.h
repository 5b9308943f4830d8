#pragma once

#include "clResMarkDetails.h"

#include <QHash>
#include <QObject>
#include <QString>

// The detail values of one reservation, worked out once per grid load and
// copied by each of its bars (clResMarkDetails). The cache map is emptied at
// the start of every load.
class clResMarkCache : public QObject
{
    Q_OBJECT

public:
    clResMarkCache() = default;

    // Every stored object is deleted and the map is emptied.
    static void clearAll();
    // The object stored for the reservation, or null.
    static clResMarkCache *find(int reservationId);
    // Stores the object; when the id is already held the new object is
    // deleted and the stored one stays.
    static void insert(int reservationId, clResMarkCache *cache);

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
    static QHash<int, clResMarkCache *> &map();
};
