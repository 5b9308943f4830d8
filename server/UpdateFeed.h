#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace server {

// The update feed of one station ("getupdate.php"): the change log's
// statements above the station's lastsync, made fit for the station, and the
// script's last statement advances lastsync. The station notices changed
// beds, rooms, days and age categories by a literal "INSERT INTO" of their
// table, so such rows go out as a DELETE followed by an INSERT INTO.
class UpdateFeed
{
public:
    // Change-log rows sent at most per request; the next pass takes the rest.
    static constexpr int maxChanges = 2000;

    UpdateFeed(const QSqlDatabase &db, qint64 lastsync);

    QString script() const { return m_script; }
    bool reservationsChanged() const { return !m_ids.isEmpty(); }
    QString resIds() const { return m_ids.join(QLatin1Char(',')); }
    QString resActions() const { return m_actions.join(QLatin1Char(',')); }
    QString resPortale() const { return m_portals.join(QLatin1Char(',')); }
    QString resAlteAnkunft() const { return m_arrivals.join(QLatin1Char(',')); }

    // One statement of the change log as the station runs it.
    static QString forStation(const QString &statement);
    // The literals of "(a,'b;c',3)" without the brackets, quote-aware.
    static QStringList valueList(const QString &text);

private:
    void addStatement(const QString &statement);
    void noteReservation(const QString &statement);

    QString m_script;
    QStringList m_ids;
    QStringList m_actions;
    QStringList m_portals;
    QStringList m_arrivals;
};

} // namespace server
