/*
 * Builds a large benchmark hostel. install creates the hostel file and generates the demo profile
 * with rooms sized from beds but with no guests or reservations of its own. writeBookings then
 * adds the fixed count of reservations, each with a guest, a payment, its persons and one
 * occupancy row per person and night, all inside one SqlHelper::inTransaction call. The fixed
 * random seed makes every run write the same rows.
 */
#include "LargeHostel.h"

#include "DbConnection.h"
#include "DemoDataGenerator.h"
#include "DemoHostelProfile.h"
#include "ServerContext.h"
#include "SqlHelper.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QVector>

namespace {
// Row i gets base + i for guests, reservations and payments; person ids run on from their base
// across all reservations.
const int roomSize = 10;
const int firstGuestId = 2000000;
const int firstReservationId = 3000000;
const int firstPersonId = 4000000;
const int firstPaymentId = 5000000;

QSqlQuery prepared(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    query.prepare(sql);
    return query;
}

// Values are bound by position, so the list must follow the placeholders' order.
bool run(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    return query.exec();
}
}

bool LargeHostel::install(server::ServerContext &context, int hostelId, const QDate &today)
{
    server::DemoHostelProfile profile = server::DemoHostelProfile::demoHostel();
    profile.rooms.clear();
    // Beds are cut into whole rooms of ten: with 95 beds there are 9 rooms, named R100 to R108,
    // and the last 5 beds are dropped.
    for (int r = 0; r < beds / roomSize; ++r)
        profile.rooms.append({QStringLiteral("R%1").arg(100 + r), r % 3, 2, roomSize, 0, 0});
    profile.reservations = 0;
    profile.guests = 0;
    if (!context.database().createHostelFile(hostelId))
        return false;
    server::DbConnection connection(context.database().hostelPath(hostelId));
    return server::SqlHelper::inTransaction(connection.db(), [&] {
        return server::DemoDataGenerator(connection.db(), profile, today).generate()
               && writeBookings(connection.db());
    });
}

// Bookings follow one another on each bed, so the house never holds two
// persons in one bed on one night.
bool LargeHostel::writeBookings(QSqlDatabase &db)
{
    QVector<int> dayIds;
    QVector<qint64> dayKeys;
    QSqlQuery days(db);
    // Day indices follow date order, so index arrival + n is the n-th night of a stay.
    days.exec(QStringLiteral("SELECT datum_id, datum FROM tdatum ORDER BY datum"));
    while (days.next()) {
        dayIds << days.value(0).toInt();
        dayKeys << days.value(1).toLongLong();
    }
    QVector<int> bedIds;
    QSqlQuery bedRows(db);
    // Only beds whose matratze is 0 take bookings.
    bedRows.exec(QStringLiteral("SELECT bett_id FROM tbett WHERE matratze = 0 ORDER BY bett_id"));
    while (bedRows.next())
        bedIds << bedRows.value(0).toInt();
    if (dayIds.isEmpty() || bedIds.isEmpty())
        return false;

    QSqlQuery guest = prepared(db, QStringLiteral("INSERT INTO tgast (gast_id, name, vorname, geburtsdatum, "
                                                  "pass_nummer, last_change) VALUES (?, ?, ?, ?, ?, ?)"));
    QSqlQuery reservation = prepared(
        db, QStringLiteral("INSERT INTO treservation (reservation_id, res_nr, id_gast, ankunft, dauer, "
                           "abreise, status, netto, bemerkung, resdatum, last_update) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery person = prepared(db, QStringLiteral("INSERT INTO tperson (person_id, id_reservation, "
                                                   "id_gast, id_alterskat, geschlecht, preis) "
                                                   "VALUES (?, ?, ?, 1, ?, ?)"));
    QSqlQuery night = prepared(db, QStringLiteral("INSERT INTO tbelegung (id_datum, id_bett, id_person) "
                                                  "VALUES (?, ?, ?)"));
    QSqlQuery payment = prepared(db, QStringLiteral("INSERT INTO tzahlung (zahlung_id, id_reservation, "
                                                    "id_zahlungsart, datum, betrag, text) "
                                                    "VALUES (?, ?, 0, ?, ?, ?)"));
    QRandomGenerator random(20260412);
    // For each bed, this holds the first day index at which it is free again.
    QVector<int> nextFreeDay(bedIds.size(), 0);
    int personId = firstPersonId;
    for (int i = 0; i < reservations; ++i) {
        // bounded(4) yields 0 to 3, and only 3 / 3 gives 1, so a quarter of reservations have 2
        // persons and the rest have 1.
        const int persons = 1 + int(random.bounded(4)) / 3;
        const int nights = 1 + int(random.bounded(4));
        // Keeps the group's last bed in range: with 100 beds, i = 3 and 2 persons, 21 % 99 = 21,
        // so beds 21 and 22 are used.
        const int firstBed = (i * 7) % (bedIds.size() - persons + 1);
        int arrival = 0;
        for (int p = 0; p < persons; ++p)
            arrival = qMax(arrival, nextFreeDay[firstBed + p]);
        // A stay that would reach the end of the day list gets a random arrival of at most size -
        // nights - 1, so the departure index stays valid but the stay may overlap earlier ones.
        if (arrival + nights >= dayIds.size())
            arrival = int(random.bounded(dayIds.size() - nights));
        const int reservationId = firstReservationId + i;
        const int guestId = firstGuestId + i;
        const QString stamp = QStringLiteral("2026-01-01 10:00:00");
        // The price is the same for every person: for i = 35 it is 20 + 5, giving "25.50".
        const QString price = QStringLiteral("%1.50").arg(20 + i % 30);
        if (!run(guest, {guestId, QStringLiteral("Gast%1").arg(i), QStringLiteral("Vorname"), 19800101 + i % 28,
                         QStringLiteral("P%1").arg(i), stamp})
            || !run(reservation, {reservationId, 100000 + i, guestId, dayKeys[arrival], nights,
                                  dayKeys[qMin(arrival + nights, dayKeys.size() - 1)], i % 7 == 5 ? 5 : i % 4,
                                  QStringLiteral("%1.00").arg(nights * persons * 25),
                                  QStringLiteral("Bemerkung %1, mit Text").arg(i), 1767261600 + i, stamp})
            || !run(payment, {firstPaymentId + i, reservationId, 1767261600 + i, price,
                              QStringLiteral("Anzahlung")}))
            return false;
        for (int p = 0; p < persons; ++p) {
            const int bed = firstBed + p;
            // Only the first person carries the guest id, and the gender value alternates from
            // person to person.
            if (!run(person, {personId, reservationId, p == 0 ? guestId : 0, p % 2, price}))
                return false;
            for (int n = 0; n < nights; ++n) {
                // A bed already taken by a random fallback stay is left out.
                night.bindValue(0, dayIds[arrival + n]);
                night.bindValue(1, bedIds[bed]);
                night.bindValue(2, personId);
                night.exec();
            }
            // The free day only moves forward, so an earlier random fallback stay cannot pull a
            // bed's free day back.
            nextFreeDay[bed] = qMax(nextFreeDay[bed], arrival + nights);
            ++personId;
        }
    }
    return true;
}
