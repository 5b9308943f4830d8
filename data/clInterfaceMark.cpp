/*
 * Reads and rewrites per-person payment marks on a reservation record. Each mark is stored under
 * the mark key plus the slot index as "count", "count@holder" or "count@holder@person". holder
 * finds the reservation a mark names, or else the record's own id. paidFor, paidPerson and
 * coverage count a mark only where it belongs to that holder. leave turns a plain mark into one
 * that names the holder when a part is split off, and join turns it back, or drops it, when the
 * slot returns. Slots are walked while a person_id key with the index's text exists.
 */
#include "clInterfaceMark.h"

#include "clKeyIndex.h"

#include <QSet>

namespace {

const QLatin1String markKey("paidByInterface");
const QLatin1Char holderSeparator('@');

QString markOf(const clReservationDict &record, const QString &i)
{
    return record.value(markKey + i).toString();
}

// The reservation a mark names; empty for a plain count.
QString namedHolder(const QString &mark)
{
    // For example, "2@123@7" names holder "123" and person 7 for 2 persons; "2" names neither.
    return mark.section(holderSeparator, 1, 1);
}

// The person of that reservation a mark names; 0 for none.
int namedPerson(const QString &mark)
{
    return mark.section(holderSeparator, 2, 2).toInt();
}

QString namingMark(int persons, const QString &holder, int person)
{
    // namingMark(2, "123", 0) gives "2@123".
    QString mark = QString::number(persons) + holderSeparator + holder;
    if (person > 0)
        mark += holderSeparator + QString::number(person);
    return mark;
}

// Only the server's numbers name a person for good: the replay gives a
// station's temporary number another one.
int storedPerson(const clReservationDict &record, const QString &i)
{
    // A negative person_id gives 0.
    return qMax(0, record.value(QLatin1String("person_id") + i).toInt());
}

int personsOf(const QString &mark)
{
    return mark.section(holderSeparator, 0, 0).toInt();
}

QString ownId(const clReservationDict &record)
{
    return record.value(QStringLiteral("reservation_id")).toString();
}

} // namespace

QVariant clInterfaceMark::holder(const clReservationDict &record)
{
    // The first slot with a named mark decides.
    for (clKeyIndex i; record.contains(QLatin1String("person_id") + i.text()); i++) {
        const QString mark = markOf(record, i.text());
        if (isMark(mark) && !namedHolder(mark).isEmpty())
            return namedHolder(mark);
    }
    return record.value(QStringLiteral("reservation_id"));
}

int clInterfaceMark::paidFor(const clReservationDict &record, const QString &i)
{
    const QString mark = markOf(record, i);
    const QString named = namedHolder(mark);
    const QString paidBy = holder(record).toString();
    // A plain mark counts only when no slot names another holder; a named one counts only when it
    // names the holder.
    const bool forHolder = named.isEmpty() ? paidBy == ownId(record) : named == paidBy;
    return forHolder ? personsOf(mark) : 0;
}

int clInterfaceMark::coverage(const clReservationDict &record, int &marked)
{
    constexpr int emptyBed = 3;
    int covered = 0;
    QSet<QString> persons;
    for (clKeyIndex i; record.contains(QLatin1String("person_id") + i.text()); i++) {
        const int mark = paidFor(record, i.text());
        // Slots without a mark or holding an empty bed are skipped.
        if (mark <= 0 || record.value(QLatin1String("geschlecht") + i.text()).toInt() == emptyBed)
            continue;
        // The largest count, not a sum.
        covered = qMax(covered, mark);
        const int personId = record.value(QLatin1String("person_id") + i.text()).toInt();
        // A slot without a positive id is told apart by its index.
        persons.insert(personId > 0 ? QString::number(personId) : QLatin1Char('#') + i.text());
    }
    marked = int(persons.size());
    return covered;
}

bool clInterfaceMark::marksAny(const clReservationDict &record)
{
    for (clKeyIndex i; record.contains(QLatin1String("person_id") + i.text()); i++) {
        if (isMark(markOf(record, i.text())))
            return true;
    }
    return false;
}

bool clInterfaceMark::isMark(const QString &value)
{
    // Text that does not start with a positive number is no mark.
    return personsOf(value) > 0;
}

int clInterfaceMark::paidPerson(const clReservationDict &record, const QString &i)
{
    if (paidFor(record, i) <= 0)
        return 0;
    const QString mark = markOf(record, i);
    return namedHolder(mark).isEmpty() ? storedPerson(record, i) : namedPerson(mark);
}

// A mark that names its reservation already keeps that name and person: a
// part split again still holds no payment of its own.
void clInterfaceMark::leave(clReservationDict &part, const QString &i, const QVariant &holder)
{
    const QString mark = markOf(part, i);
    // Only plain marks are rewritten, and only for a positive holder id.
    if (isMark(mark) && holder.toInt() > 0 && namedHolder(mark).isEmpty())
        part.insert(markKey + i, namingMark(personsOf(mark), holder.toString(), storedPerson(part, i)));
}

void clInterfaceMark::join(clReservationDict &record, const QString &i, const QVariant &holder, const QVariant &from)
{
    const QString mark = markOf(record, i);
    const int persons = personsOf(mark);
    const bool named = !namedHolder(mark).isEmpty();
    const QString payment = named ? namedHolder(mark) : from.toString();
    const int person = named ? namedPerson(mark) : storedPerson(record, i);
    // Removed first, so every early return leaves the slot unmarked.
    record.remove(markKey + i);
    if (persons <= 0 || payment.isEmpty() || payment != holder.toString())
        return;
    // Back on its own reservation, the mark becomes a plain count again.
    if (payment == ownId(record))
        record.insert(markKey + i, persons);
    else
        record.insert(markKey + i, namingMark(persons, payment, person));
}
