#include "clPersonFieldIndex.h"

#include "clKeyIndex.h"

#include <algorithm>

namespace {

// A bed number stays below it.
const int kPersonStep = 1000000;

} // namespace

clPersonFieldIndex clPersonFieldIndex::ofRecord(const clReservationDict &record)
{
    clPersonFieldIndex index;
    for (clKeyIndex i; record.contains(QLatin1String("person_id") + i.text()); i++) {
        const int personId = record.value(QLatin1String("person_id") + i.text()).toInt();
        if (personId != 0)
            index.add(personId, bedOf(record, i.text()));
    }
    return index;
}

int clPersonFieldIndex::bedOf(const clReservationDict &record, const QString &i)
{
    const int bed = record.value(QLatin1String("konflikt") + i).toInt();
    return bed != 0 ? bed : record.value(QLatin1String("id_bett") + i).toInt();
}

void clPersonFieldIndex::add(int personId, int bed)
{
    QList<int> &persons = m_personsOfBed[bed];
    const auto at = std::lower_bound(persons.begin(), persons.end(), personId);
    if (at == persons.end() || *at != personId)
        persons.insert(at, personId);
}

int clPersonFieldIndex::of(int personId, int bed) const
{
    const int position = m_personsOfBed.value(bed).indexOf(personId);
    return bed > 0 && position >= 0 ? bed + position * kPersonStep : 0;
}
