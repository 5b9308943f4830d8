#pragma once

#include <QSqlDatabase>

namespace server {

// What a reservation costs and what is paid on it, as the reservation editor
// shows it: the beds (the stored net; for a reservation without one, the
// nightly prices of each person's stay), the extras booked (each quantity
// times the prices of the stay's nights over their number), and the
// payments. Whole units of the money's decimals. A cancelled reservation
// owes only its cancellation charge: the extra the hostel setting
// "CancellationChargeExtra" names, as booked; its beds and other extras stay
// stored for the record and cost nothing.
struct ReservationAmounts
{
    qint64 beds = 0;
    qint64 extras = 0;
    qint64 paid = 0;
    bool cancelled = false;

    qint64 total() const { return beds + extras; }
    qint64 open() const { return total() - paid; }

    static ReservationAmounts of(const QSqlDatabase &db, qint64 reservationId, int decimals);
    // The decimals of the hostel's money format.
    static int moneyDecimals(const QSqlDatabase &db);
};

} // namespace server
