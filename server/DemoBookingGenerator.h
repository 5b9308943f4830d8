#pragma once

#include "DemoHostelProfile.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

#include <algorithm>

namespace server {

// Guests and reservations around a given day on top of a house written by
// DemoDataGenerator: every state, arrivals and departures on that day,
// groups, extras, payments and field values, and no conflict: a fresh start
// shows none. Deterministic for a profile and a day. Beds are taken from what
// the file holds, so the bookings never overlap.
class DemoBookingGenerator
{
public:
    DemoBookingGenerator(const QSqlDatabase &db, const DemoHostelProfile &profile, const QDate &today);

    bool generate();

private:
    struct Bed
    {
        int id = 0;
        int room = 0;
        int category = 0;
        int roomGender = 2;
        bool mattress = false;
    };
    struct Day
    {
        int id = 0;
        int priceGroup = 0;
        int extrasGroup = 0;
    };
    struct Person
    {
        int guest = 0;
        int ageCategory = 0;
        int gender = 2;
        // Bed per night.
        QVector<int> beds;
        bool agreedPrices = false;
        QVector<int> nightCents;
    };
    struct Stay
    {
        QDate arrival;
        int nights = 1;
        int status = 0;
        // A state chosen while planning; -1 lets the dates decide.
        int fixedStatus = -1;
        int parentIndex = -1;
        int guest = 0;
        int channel = 9;
        int agent = 0;
        QVector<Person> persons;
    };

    void loadHouse();
    bool writeGuests();
    bool writeGuestDetails(int guestId, int index);
    void planStays();
    bool planStay(const QDate &arrival, int nights, int persons, bool severalRooms);
    QVector<int> findBeds(const QDate &arrival, int nights, int persons, bool severalRooms);
    bool bedFree(int bed, const QDate &arrival, int nights) const;
    void occupy(int bed, const QDate &arrival, int nights);
    void addBedChange();
    void addGroups();
    int statusFor(const Stay &stay);
    static int netCents(const Stay &stay);
    void priceStay(Stay &stay);
    int nightPrice(int priceGroup, int category, int occupancy, int ageCategory) const;
    bool writeStay(int index, Stay &stay);
    bool writePersons(int reservationId, const Stay &stay);
    int writeExtras(int reservationId, const Stay &stay);
    bool writePayments(int reservationId, const Stay &stay, int totalCents);
    bool writeFieldValues(int index, int reservationId, const Stay &stay);
    bool insert(const QString &table, const QList<QPair<QString, QVariant>> &columns);

    int pick(int count) { return static_cast<int>(m_random.bounded(count)); }
    bool chance(int percent) { return pick(100) < percent; }
    // The smaller of two draws: short stays and small parties come first.
    int pickSmall(int count)
    {
        const int first = pick(count);
        const int second = pick(count);
        return std::min(first, second);
    }
    int id(int offset) const { return m_profile.idBase + offset; }
    static int dateKey(const QDate &day) { return day.toString(QStringLiteral("yyyyMMdd")).toInt(); }

    QSqlDatabase m_db;
    const DemoHostelProfile &m_profile;
    QDate m_today;
    QRandomGenerator m_random;

    const Bed &bed(int bedId) const { return m_beds[m_bedIndex.value(bedId)]; }
    bool privateRoom(const Bed &bed) const;

    QVector<Bed> m_beds;
    QHash<int, int> m_bedIndex; // bed id -> index in m_beds
    QMap<int, QVector<int>> m_bedsOfRoom;
    QMap<int, int> m_regularBedsOfRoom;
    QHash<int, Day> m_days; // by yyyyMMdd
    QHash<QString, int> m_prices; // "group/category/occupancy/age" -> cents
    QHash<QString, int> m_extraPrices; // "group/extra" -> cents
    QVector<int> m_ageCategories; // by pos, [0] is the default
    QVector<int> m_extras;
    QVector<int> m_agents;
    QVector<int> m_paymentTypes;
    QVector<int> m_users;
    QVector<int> m_guests;
    QVector<int> m_guestCountries;
    QHash<int, QSet<int>> m_occupied; // bed -> yyyyMMdd
    QVector<Stay> m_stays;
    int m_pastStays = 0;
    int m_departuresToday = 0;
    int m_inHouse = 0;
    int m_arrivalsToday = 0;
    int m_futureStays = 0;
    int m_nextPerson = 0;
    int m_nextPayment = 0;
};

} // namespace server
