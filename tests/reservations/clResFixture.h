#pragma once

#include "clDict.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class clDB;
class clTestDB;

// A small house in a fixture replica, for the reservation and guest tests.
//
// Rooms: 10 "D1" (dorm, price category 1, beds 101-104 "A"-"D"), 20 "P2"
// (price category 2, regular beds 201-204 and mattress 205), 30 "E3" (gender
// code 3, price category 1, bed 301). Days 2025-01-01 .. 2025-01-31 with
// datum_id = day of month; price group 1 up to the 15th, 2 after; extras
// group 1, except group 2 on the 12th. Age categories 1 (pos 1), 2, 3.
// Prices: category 1 bed price 30.00 (group 1) / 31.00 (group 2) for age 1,
// 15.00 for age 2 (group 1); category 2 only whole-room prices for age 1:
// 40.00 with 2 persons, 25.00 with 4.
//
// Reservation 100 (reservation_id 1, 2025-01-10 for 3 nights, channel 1):
// person 11 (guest 500) on bed 101 the 10th and 11th and on 102 the 12th,
// person 12 in conflict on bed 103, person 13 on bed 104; extra 1
// (breakfast, 5.00 / 8.00) priced, extra 2 (towel) booked twice without a
// price, extra 3 neither; payments 9 (time 1000), 5 and 7 (both time 2000);
// agreed prices for bed 104 and rate "RATE7".
class clResFixture
{
public:
    enum Content { HouseOnly, WithReservation100 };

    explicit clResFixture(clTestDB &test);

    // A fixture replica of hostel 1, the hostel of the house, with the house
    // and (unless only the house is asked for) reservation 100 in it; it is
    // filled only when it opened, so a test checks isOpen() on it.
    static std::unique_ptr<clTestDB> openHouse(Content content = WithReservation100);

    void house();
    void reservation100();
    void guests();

    bool insert(const QString &table, const clDict &row);
    // A stay of a person on one bed, one bed night per night.
    void stay(int personId, int bedId, int firstDay, int lastDay);

    // The offline queue as "<action><id_element>" texts, in queue order.
    static QStringList queueRows(clDB *db);

    // A new reservation record for the house, as the editor builds it.
    static clDict newRecord(int resNr, int firstDay, int nights);
    static void addPerson(clDict &record, int index, int bedId, int roomId, int guestId = 0);

private:
    clTestDB &m_test;
};
