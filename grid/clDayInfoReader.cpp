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
    QSqlQuery persons = db.OpenQuery(
        QStringLiteral("SELECT datum, count(*) FROM tdatum CROSS JOIN tbelegung CROSS JOIN tperson"
                       " WHERE id_datum=datum_id AND id_person=person_id AND datum>=? AND datum<=?"
                       " AND geschlecht < 3 GROUP BY datum"),
        range, true);
    while (persons.next())
        if (clDay *day = byKey.value(persons.value(0).toInt()))
            day->persons = persons.value(1).toInt();
    QSqlQuery free = db.OpenQuery(
        QStringLiteral("SELECT d.datum, sum(matratze=0), sum(matratze=1) FROM tdatum d"
                       " CROSS JOIN tbett LEFT JOIN tzimmer ON id_zimmer=zimmer_id"
                       " LEFT JOIN tzimmer_gr ON tzimmer.id_zimmer_gr=zimmer_gr_id"
                       " LEFT JOIN tbelegung ON bett_id=id_bett AND id_datum=d.datum_id"
                       " WHERE id_bett is null AND d.datum>=? AND d.datum<=? GROUP BY d.datum"),
        range, true);
    while (free.next())
        if (clDay *day = byKey.value(free.value(0).toInt())) {
            day->freeBeds = free.value(1).toInt();
            day->freeExtraBeds = free.value(2).toInt();
        }
    for (const auto &day : days)
        if (!known.contains(day.get()))
            db.GetDayInfo(*day);
}
