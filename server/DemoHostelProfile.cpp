/*
 * Builds the two fixed demo hostel profiles that the generators turn into hostel files. Each
 * profile takes its logins from DemoAccounts, picks an id base and a random seed, and lists
 * categories and rooms. Each room names its category by its index in that profile's category list.
 */
#include "DemoHostelProfile.h"

#include "DemoAccounts.h"

namespace server {

DemoHostelProfile DemoHostelProfile::demoHostel()
{
    DemoHostelProfile profile;
    profile.hostelId = DemoAccounts::demoHostelId();
    // The ids of this hostel start at 1000 and those of the second hostel at 500000, so the two
    // files use separate id ranges.
    profile.idBase = 1000;
    profile.name = QStringLiteral("Lindenhof Hostel");
    profile.loginName = DemoAccounts::demoHostelLogin();
    profile.password = DemoAccounts::demoHostelPassword();
    profile.seed = 20260412;
    profile.categories = {
        {QStringLiteral("Dorm 8"), 0xC8E6FF, 2250, false},
        {QStringLiteral("Dorm 6"), 0xB4F0C8, 2550, false},
        {QStringLiteral("Dorm 4"), 0xFFF0AA, 2890, false},
        {QStringLiteral("Double"), 0xFFD2B4, 3600, true},
        {QStringLiteral("Single"), 0xE6C8FF, 5400, true},
        {QStringLiteral("Apartment"), 0, 4200, true},
    };
    // Room fields are name, category index, gender code, beds, mattresses and colour. "101 Dorm"
    // is category 0 ("Dorm 8"), mixed, with 8 beds and no mattress. "401 Apartment" is category 5,
    // sold without persons, with 2 beds and 1 mattress.
    profile.rooms = {
        {QStringLiteral("101 Dorm"), 0, 2, 8, 0, 0x3C78B4},
        {QStringLiteral("102 Ladies"), 1, 0, 6, 0, 0xB43C78},
        {QStringLiteral("103 Dorm"), 1, 1, 6, 0, 0},
        {QStringLiteral("201 Dorm"), 2, 2, 4, 1, 0x3C9678},
        {QStringLiteral("202 Ladies"), 2, 0, 4, 0, 0xB45A8C},
        {QStringLiteral("203"), 3, 2, 2, 0, 0},
        {QStringLiteral("204"), 3, 2, 2, 1, 0x8C6E3C},
        {QStringLiteral("205"), 3, 2, 2, 0, 0},
        {QStringLiteral("206 Twin"), 3, 2, 2, 0, 0},
        {QStringLiteral("301"), 4, 2, 1, 0, 0x6E3CB4},
        {QStringLiteral("302"), 4, 2, 1, 0, 0},
        {QStringLiteral("401 Apartment"), 5, 3, 2, 1, 0x505050},
    };
    profile.reservations = 150;
    profile.guests = 110;
    return profile;
}

DemoHostelProfile DemoHostelProfile::secondHostel()
{
    DemoHostelProfile profile;
    profile.hostelId = DemoAccounts::secondHostelId();
    profile.idBase = 500000;
    profile.name = QStringLiteral("Riverside Harbour House");
    profile.loginName = DemoAccounts::secondHostelLogin();
    profile.password = DemoAccounts::secondHostelPassword();
    profile.seed = 17;
    // Two categories with one room each, filled with 12 reservations and 12 guests in all.
    profile.categories = {
        {QStringLiteral("Dorm 4"), 0xFFF0AA, 2400, false},
        {QStringLiteral("Double"), 0xFFD2B4, 3300, true},
    };
    profile.rooms = {
        {QStringLiteral("A Dorm"), 0, 2, 4, 0, 0},
        {QStringLiteral("B Double"), 1, 2, 2, 0, 0},
    };
    profile.reservations = 12;
    profile.guests = 12;
    return profile;
}

} // namespace server
