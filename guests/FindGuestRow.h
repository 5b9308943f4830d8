#pragma once

#include "clDict.h"

#include <QString>

// One guest found by the guest search.
struct FindGuestRow
{
    int gast_id = 0;
    QString name;
    QString vorname;
    QString land;        // residence country
    QString bemerkungen; // remarks
    QString kats;        // the guest's categories, comma-joined
    QString resno;       // numbers of the reservations the guest is main guest of
    clDict read;         // the guest's columns as the search read them, with its change stamp
};
