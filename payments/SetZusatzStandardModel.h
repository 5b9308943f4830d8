#pragma once

#include "clDict.h"

#include <QString>

// The default quantities of extra services. The hostel gives each extra a
// base quantity, a rule how it scales (per night, per person, with the
// prices) and optional conditions (nights, rooms, age groups, agents).
class SetZusatzStandardModel
{
public:
    // The default quantity of extra j of the reservation, as a decimal text.
    // With storedDefault an extra of no scaling type gives its stored base
    // quantity exactly as stored.
    static QString defaultQuantity(const clReservationDict &record, const QString &j,
                                   bool storedDefault);
};
