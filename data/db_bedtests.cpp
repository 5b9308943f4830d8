#include "clDB.h"

// A reservation takes a room as a whole when its entries fill every regular
// bed of the room; its persons are then priced by the room's occupancy
// instead of per bed. Entries with gender code 3 hold a bed without a person:
// they count toward filling the room, not toward its persons.

void clDB::SetPersonBed(clReservationDict &record, int index, int bedId, int guestId, int gender,
                        int ageCategory, int conflict)
{
    const QString i = QString::number(index);
    if (gender < 0)
        gender = QueryValue(QStringLiteral("SELECT geschlecht FROM tzimmer"
                                           " LEFT JOIN tbett ON id_zimmer=zimmer_id"
                                           " WHERE bett_id = ?"),
                            {bedId})
                     .toInt();
    if (gender == 3)
        ageCategory = -1;
    record.insert(QLatin1String("id_bett") + i, bedId);
    record.insert(QLatin1String("id_gast") + i, guestId);
    record.insert(QLatin1String("geschlecht") + i, gender);
    record.insert(QLatin1String("id_alterskat") + i, ageCategory);
    record.insert(QLatin1String("preis") + i, 0);
    record.insert(QLatin1String("konflikt") + i, conflict);
    record.insert(QLatin1String("id_zimmer") + i,
                  QueryValue(QStringLiteral("SELECT id_zimmer FROM tbett WHERE bett_id = ?"),
                             {bedId})
                      .toInt());
}

void clDB::CountRoomOccupancy(const clReservationDict &record, QMap<QString, int> &regularBeds,
                              QMap<QString, int> &persons, QMap<QString, int> &allEntries)
{
    for (clKeyIndex i; record.contains(QLatin1String("preis") + i.text()); i++) {
        const QString room = record.value(QLatin1String("id_zimmer") + i.text()).toString();
        const QString bedKey = QLatin1String("id_bett") + i.text();
        if (record.contains(bedKey)) {
            int bed = record.value(bedKey).toInt();
            // A person in conflict has no bed, but the bed it asked for
            // tells the size of the room it wants.
            if (bed < 1)
                bed = record.value(QLatin1String("konflikt") + i.text()).toInt();
            regularBeds[room] =
                QueryValue(QStringLiteral("SELECT count(*) FROM tbett as b1"
                                          " LEFT JOIN tbett as b2 ON b1.id_zimmer=b2.id_zimmer"
                                          " WHERE not b2.matratze and b1.bett_id=?"),
                           {bed})
                    .toInt();
        } else {
            regularBeds[room] = 0;
        }
        if (record.value(QLatin1String("geschlecht") + i.text()).toInt() != 3)
            persons[room] += 1;
        allEntries[room] += 1;
    }
}

int clDB::PersonRoomOccupancy(const clReservationDict &record, const QString &index,
                              const QMap<QString, int> &regularBeds,
                              const QMap<QString, int> &persons,
                              const QMap<QString, int> &allEntries)
{
    const QString room = record.value(QLatin1String("id_zimmer") + index).toString();
    if (!persons.contains(room))
        return 0;
    if (allEntries.value(room) < regularBeds.value(room))
        return 0;
    return persons.value(room);
}
