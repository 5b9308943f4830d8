#include "clDayInfoReader.h"

#include "clDB.h"
#include "clDay.h"
#include "sqlText.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

void clDayInfoReader::read(clDB &db, const std::vector<std::unique_ptr<clDay>> &days)
{
    if (days.empty())
        return;
    QHash<int, clDay *> byKey;
    for (const auto &day : days)
        byKey.insert(dateKeyText(day->date).toInt(), day.get());
    const QVariantList range = {dateKeyText(days.front()->date).toInt(),
                                dateKeyText(days.back()->date).toInt()};
    QSet<clDay *> known;
    QSqlQuery rows = db.OpenQuery(QStringLiteral("SELECT datum, bemerkung, id_preis_gr FROM tdatum"
                                                  " WHERE datum>=? AND datum<=?"),
                                   range, true);
    while (rows.next()) {
        clDay *day = byKey.value(rows.value(0).toInt());
        if (!day)
            continue;
        known.insert(day);
        day->note = rows.value(1).toString();
        day->priceGroup = rows.value(2).toInt();
        day->persons = 0;
        day->freeBeds = 0;
        day->freeExtraBeds = 0;
    }
    // Free beds are the house's beds less those taken that night: one walk
    // over the nights' occupancy counts persons and taken beds together.
    QSqlQuery house = db.OpenQuery(
        QStringLiteral("SELECT SUM(matratze=0), SUM(matratze=1) FROM tbett"), {}, true);
    const int beds = house.next() ? house.value(0).toInt() : 0;
    const int extraBeds = house.isValid() ? house.value(1).toInt() : 0;
    for (clDay *day : qAsConst(known)) {
        day->freeBeds = beds;
        day->freeExtraBeds = extraBeds;
    }
    QSqlQuery taken = db.OpenQuery(
        QStringLiteral("SELECT d.datum, SUM(p.geschlecht < 3), SUM(b.matratze=0),"
                       " SUM(b.matratze=1) FROM tdatum d CROSS JOIN tbelegung bel"
                       " LEFT JOIN tperson p ON p.person_id=bel.id_person"
                       " LEFT JOIN tbett b ON b.bett_id=bel.id_bett"
                       " WHERE bel.id_datum=d.datum_id AND d.datum>=? AND d.datum<=?"
                       " GROUP BY d.datum"),
        range, true);
    while (taken.next())
        if (clDay *day = byKey.value(taken.value(0).toInt())) {
            day->persons = taken.value(1).toInt();
            day->freeBeds = beds - taken.value(2).toInt();
            day->freeExtraBeds = extraBeds - taken.value(3).toInt();
        }
    for (const auto &day : days)
        if (!known.contains(day.get()))
            db.GetDayInfo(*day);
}
