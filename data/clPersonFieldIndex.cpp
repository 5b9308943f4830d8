/*
 * Computes the index under which a person's own reservation field rows are kept, from which
 * persons of a reservation share a bed. The bed-to-persons map is built through add, either from a
 * record's entries (ofRecord) or from the replica (stored). of turns a person's place among a
 * bed's sorted persons into bed plus place times a million. renumbered compares the map as it was
 * with the replica's current one and rewrites resfeldindex in two passes.
 */
#include "clPersonFieldIndex.h"

#include "clDB.h"
#include "clKeyIndex.h"
#include "clLocalTransaction.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// A bed number stays below it.
const int kPersonStep = 1000000;
// The field type of a person's agreed prices by night.
const int kAgreedPrices = 11;

} // namespace

clPersonFieldIndex clPersonFieldIndex::ofRecord(const clReservationDict &record)
{
    clPersonFieldIndex index;
    for (clKeyIndex i; record.contains(QLatin1String("person_id") + i.text()); i++) {
        const int personId = record.value(QLatin1String("person_id") + i.text()).toInt();
        // A person_id of 0 is a person not stored yet, so she gets no index.
        if (personId != 0)
            index.add(personId, bedOf(record, i.text()));
    }
    return index;
}

int clPersonFieldIndex::bedOf(const clReservationDict &record, const QString &i)
{
    // A nonzero "konflikt" bed wins over "id_bett", matching the IFNULL(NULLIF(konflikt, 0),
    // id_bett) of stored().
    const int bed = record.value(QLatin1String("konflikt") + i).toInt();
    return bed != 0 ? bed : record.value(QLatin1String("id_bett") + i).toInt();
}

clPersonFieldIndex clPersonFieldIndex::stored(clDB &db, const QVariant &reservationId)
{
    clPersonFieldIndex index;
    // The LEFT JOIN keeps persons without an occupancy row; their bed reads as 0, so of() gives
    // them no index. DISTINCT keeps each (person, bed) pair once however many occupancy rows it
    // has.
    QSqlQuery query = db.OpenQuery(QStringLiteral("SELECT DISTINCT person_id, IFNULL(NULLIF(konflikt, 0), id_bett)"
                                                  " FROM tperson LEFT JOIN tbelegung ON id_person=person_id"
                                                  " WHERE id_reservation=?"),
                                   {reservationId});
    while (query.next())
        index.add(query.value(0).toInt(), query.value(1).toInt());
    return index;
}

// The rows that move are set aside under a negative index first, so that
// two persons trading places do not overwrite each other.
void clPersonFieldIndex::renumbered(clLocalTransaction &tx, clDB &db, const QVariant &reservationId,
                                    const clPersonFieldIndex &before, const QMap<int, int> &newOfOld)
{
    const clPersonFieldIndex after = stored(db, reservationId);
    QMap<int, int> moves;
    for (auto bed = before.m_personsOfBed.cbegin(); bed != before.m_personsOfBed.cend(); ++bed) {
        for (const int person : bed.value()) {
            const int from = before.of(person, bed.key());
            // A person missing from newOfOld keeps her number. The target is her place on the same
            // bed in the map read after renumbering.
            const int to = after.of(newOfOld.value(person, person), bed.key());
            // A 0 on either side means she is not on that bed in one of the maps, so nothing
            // moves. Example: bed 12 holds persons 5 and 9 (indexes 12 and 1000012). Person 5
            // becomes 20, and after holds [9, 20]. So person 5 moves from 12 to 1000012, and
            // person 9 moves from 1000012 to 12.
            if (from > 0 && to > 0 && from != to)
                moves.insert(from, to);
        }
    }
    const QString rows = QStringLiteral(" WHERE id_reservation=? AND id_resfeldtyp IN (?, ?) AND resfeldindex=?");
    for (auto it = moves.cbegin(); it != moves.cend(); ++it)
        tx.exec(QStringLiteral("UPDATE tresfeldwert SET resfeldindex=?") + rows,
                {-it.value(), reservationId, kAgreedPrices, clDB::interfacePaidField, it.key()});
    // The second pass lifts each parked row from -target to target.
    for (auto it = moves.cbegin(); it != moves.cend(); ++it)
        tx.exec(QStringLiteral("UPDATE tresfeldwert SET resfeldindex=?") + rows,
                {it.value(), reservationId, kAgreedPrices, clDB::interfacePaidField, -it.value()});
}

void clPersonFieldIndex::add(int personId, int bed)
{
    // operator[] creates an empty list for a bed not seen yet.
    QList<int> &persons = m_personsOfBed[bed];
    // The list is kept sorted and without duplicates, so a person's position equals the count of
    // smaller person numbers on the bed.
    const auto at = std::lower_bound(persons.begin(), persons.end(), personId);
    if (at == persons.end() || *at != personId)
        persons.insert(at, personId);
}

int clPersonFieldIndex::of(int personId, int bed) const
{
    const int position = m_personsOfBed.value(bed).indexOf(personId);
    // Example: position 2 on bed 40 gives 2000040. Bed 0 or a person not on the bed gives 0.
    return bed > 0 && position >= 0 ? bed + position * kPersonStep : 0;
}
