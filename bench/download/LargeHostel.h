#pragma once

#include <QDate>
#include <QSqlDatabase>

namespace server {
class ServerContext;
}

// A large hostel for the download benchmark, written into the demo hostel's
// file of a local booking server: the demo house grown to 300 beds, three
// years of days, and 60 000 reservations with persons, bed nights, payments
// and a guest each.
class LargeHostel
{
public:
    static constexpr int beds = 300;
    static constexpr int reservations = 60000;

    static bool install(server::ServerContext &context, int hostelId, const QDate &today);

private:
    static bool writeBookings(QSqlDatabase &db);
};
