#pragma once

#include "DemoHostelProfile.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace server {

// Fills a new hostel file with everything but the bookings: the hostel and
// its settings, login levels and users, the house, the calendar with its
// groups, prices, extras, lookup lists and the guest data model.
// DemoBookingGenerator adds guests and reservations on top.
class DemoDataGenerator
{
public:
    DemoDataGenerator(const QSqlDatabase &db, const DemoHostelProfile &profile, const QDate &today);

    bool generate();

    // First and last calendar day the generator writes.
    static QDate firstDay(const QDate &today) { return today.addYears(-1); }
    static QDate lastDay(const QDate &today) { return today.addYears(2); }

private:
    bool writeHostel();
    bool writeConfiguration();
    bool writeSettings();
    bool writeLoginLevels();
    bool writeUsers();
    bool writeRightSettings();
    bool writeHouse();
    bool writeDayGroups();
    bool writeCalendar();
    bool writeAgeCategoriesAndPrices();
    bool writeContingents();
    bool writeExtras();
    bool writePaymentsAndChannels();
    bool writeAgentsAndRates();
    bool writeCountries();
    bool writeTextBlocks();
    bool writeGuestModel();

    bool insert(const QString &table, const QList<QPair<QString, QVariant>> &columns);
    bool setting(const QString &key, const QString &value);
    bool stampUserHash(int userId);
    int priceGroupOf(const QDate &day) const;
    static QString viewSetting(const QString &name, int startOffset, int nights, const QString &filter,
                               bool roomView, bool roomList);
    int id(int offset) const { return m_profile.idBase + offset; }

    QSqlDatabase m_db;
    const DemoHostelProfile &m_profile;
    QDate m_today;
};

} // namespace server
