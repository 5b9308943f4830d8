#pragma once

#include <QString>
#include <QVector>

namespace server {

// The shape of one demo hostel: its logins, its house and how busy it is.
// Ids of every table start at idBase so that two hostels never share ids
// and ids of different tables rarely coincide.
struct DemoHostelProfile
{
    struct Category
    {
        QString name;
        int colour = 0;
        // Price of a bed per night in the low season, in cents.
        int bedPriceCents = 0;
        // Private categories are also priced per person when booked whole.
        bool privateRoom = false;
    };
    struct Room
    {
        QString name;
        int category = 0; // index into categories
        int gender = 2;   // 0 female, 1 male, 2 mixed, 3 sold without persons
        int beds = 0;
        int mattresses = 0;
        int colour = 0;
    };

    int hostelId = 0;
    int idBase = 0;
    QString name;
    QString loginName;
    QString password;
    quint32 seed = 0;
    QVector<Category> categories;
    QVector<Room> rooms;
    int reservations = 0;
    int guests = 0;

    static DemoHostelProfile demoHostel();
    static DemoHostelProfile secondHostel();
};

} // namespace server
