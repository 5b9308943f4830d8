#pragma once

#include "clDict.h"

#include <QDate>
#include <QString>

class clTestDB;

// A small house in a fixture replica, shared by the grid and list tests:
//
//   room 7 "Dorm 7"  (pos 1, colour 0x0000ff, category 10 "Dorm", 0x00ff00)
//       beds 101 A, 102 B, 103 C (a mattress, marked)
//   room 8 "Twin 8"  (pos 2, no colour, category 11 "Private", no colour)
//       beds 201 A (remark "window"), 202 B
//   room 9 in another room group, bed 901; bed 301 in no room
//
// The calendar (room group 1, price group 3) runs from firstDay() for
// dayCount() days, day ids 1, 2, ... in order; day 3 carries the note "Fair".
class clGridFixture
{
public:
    static constexpr int HostelId = 42;
    static constexpr int DayCount = 20;

    static QDate firstDay() { return QDate::currentDate().addDays(-5); }
    static QDate lastDay() { return firstDay().addDays(DayCount - 1); }
    static int dayId(const QDate &date) { return int(firstDay().daysTo(date)) + 1; }

    static bool fillHouse(clTestDB &test);
    static bool fillCalendar(clTestDB &test);

    // Reservations, persons and bed nights; a person's nights run from
    // "from" for "nights" nights.
    static bool addReservation(clTestDB &test, int reservationId, int number, const QDate &arrival,
                               int nights);
    static bool addPerson(clTestDB &test, int personId, int reservationId, int gender,
                          int conflict = 0);
    static bool addNights(clTestDB &test, int personId, int bedId, const QDate &from, int nights);

    // Bookings around a six-night view from viewStart() (the day before
    // today); reservation ids 5101..., numbers 31001..., persons 7101...,
    // guests 8101...:
    //
    //   31001  bed 101, from 2 days before the view, 4 nights, checked in,
    //          open amount "55.50" as field value, guest "<b>Ann" "Lee"
    //   31002  bed 102, view night 2 for 2 nights, group 5102, priority 2,
    //          paid, online block 3 "Spring Promo"
    //   31003  bed 201, view night 2 for 2 nights, group 5102
    //   31004  bed 202, view night 3 for 6 nights (past the view), netto 100,
    //          30 paid, extras TW and BF (8.00), reminder due today
    //   31005  bed 201, view night 4, cancelled
    //   31006  the additional bed 103, view night 3 for 2 nights, no person
    static QDate viewStart() { return firstDay().addDays(4); }
    static constexpr int ViewNights = 6;
    static bool fillBookings(clTestDB &test);
    // The house, its calendar and the bookings above, with the replica's
    // date range read again: the grid's tests' common start.
    static bool fillAll(clTestDB &test);

    struct Booking
    {
        int number;
        QDate arrival;
        int nights;
        int bedId;
        int gender;
        QString name;
        QString firstName;
        clDict extra;
    };
    // One reservation with one person (and guest) in one bed for its nights.
    static bool addBooking(clTestDB &test, const Booking &booking);
};
