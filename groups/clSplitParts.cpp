/*
 * Builds, without saving anything, the parts a reservation record is split into: by a date, one
 * per night, one per person or one per room. build refuses a split that cannot be made. Otherwise
 * it fills parts with the reservation's own part first and the new parts after it, each a copy of
 * the record with its stay or persons cut down. It returns one weight per part, and the extras'
 * quantities are shared out by those weights. Every part after the first goes through newPart,
 * which strips what ties it to the stored reservation and gives its persons fresh negative
 * numbers.
 */
#include "clSplitParts.h"

#include "clDB.h"
#include "clExtraQuantities.h"
#include "clInterfaceMark.h"
#include "clKeyIndex.h"
#include "clNightPrices.h"
#include "sqlText.h"

#include <QMap>
#include <QRegularExpression>


namespace {

QDate recordDate(const clReservationDict &record, const char *key)
{
    return dateFromKeyText(record.value(QLatin1String(key)).toString());
}

// The departure is derived from arrival and nights, so the three stay fields always agree.
void setStay(clReservationDict &part, const QDate &arrival, int nights)
{
    part.insert(QStringLiteral("ankunft"), dateKeyText(arrival));
    part.insert(QStringLiteral("abreise"), dateKeyText(arrival.addDays(nights)));
    part.insert(QStringLiteral("dauer"), nights);
}

QList<int> equalWeights(int parts)
{
    QList<int> weights;
    for (int i = 0; i < parts; ++i)
        weights << 1;
    return weights;
}

// Every extra's quantity is shared out by the parts' weights (see
// clQuantity::split), so that the parts add up to the reservation's.
void divideExtras(const clReservationDict &record, QList<clReservationDict> &parts, const QList<int> &weights)
{
    QList<clReservationDict *> shares;
    for (clReservationDict &part : parts)
        shares << &part;
    clExtraQuantities::shareOut(record, weights, shares);
}

// A record that holds exactly the given persons, in their order.
clReservationDict withPersons(const clReservationDict &record, const QList<QList<int>> &persons)
{
    // The copy keeps every other field. The persons are taken anew and numbered from 0 in the
    // order given, so the entries of one person stay next to each other.
    clReservationDict part = record;
    clSplitParts::removePersons(part);
    int to = 0;
    for (const QList<int> &entries : persons)
        for (int from : entries)
            clNightPrices::takePerson(record, from, part, to++);
    return part;
}

// The record for the nights from arrival on, each person priced for them.
clReservationDict inNights(const clReservationDict &record, const QDate &arrival, int nights)
{
    clReservationDict part = record;
    setStay(part, arrival, nights);
    // This runs after setStay and keeps each entry at its own index. The loop stops at the first
    // index that has no preis key.
    for (clKeyIndex i; record.contains(QLatin1String("preis") + i.text()); i++)
        clNightPrices::takePerson(record, i.number(), part, i.number());
    return part;
}

QList<int> splitByArrival(const clReservationDict &record, const QDate &date,
                          QList<clReservationDict> &parts)
{
    const QDate arrival = recordDate(record, "ankunft");
    const QDate departure = recordDate(record, "abreise");
    // Each part is weighted by its nights. Arrival on the 1st, departure on the 5th and date on
    // the 3rd give before 2 and after 2, so the extras are shared 2:2.
    const int before = int(arrival.daysTo(date));
    const int after = int(date.daysTo(departure));
    parts << inNights(record, arrival, before) << clSplitParts::newPart(inNights(record, date, after));
    return {before, after};
}

QList<int> splitByNights(const clReservationDict &record, QList<clReservationDict> &parts)
{
    const QDate arrival = recordDate(record, "ankunft");
    const int nights = record.value(QStringLiteral("dauer")).toInt();
    for (int night = 0; night < nights; ++night) {
        const clReservationDict part = inNights(record, arrival.addDays(night), 1);
        // Night 0 stays the reservation's own part. Every later night becomes a new part, each
        // weighted 1.
        parts << (night == 0 ? part : clSplitParts::newPart(part));
    }
    return equalWeights(nights);
}

QList<int> splitByPersons(const clReservationDict &record, const QList<QList<int>> &persons,
                          QList<clReservationDict> &parts)
{
    for (int i = 0; i < persons.size(); ++i) {
        // Each person makes one part with all of its entries, so a person listed twice stays in
        // one part.
        const clReservationDict part = withPersons(record, {persons.at(i)});
        parts << (i == 0 ? part : clSplitParts::newPart(part));
    }
    return equalWeights(persons.size());
}

// A person sleeps in the room of its first entry; rooms come in the order of
// their ids as texts, persons without a room (empty id) first.
QList<int> splitByRooms(const clReservationDict &record, const QList<QList<int>> &persons,
                        QList<clReservationDict> &parts)
{
    // QMap orders its string keys as text, so a room id of "10" comes before "9", and the empty id
    // comes before both. The room is read from the person's first entry only.
    QMap<QString, QList<QList<int>>> personsOfRoom;
    for (const QList<int> &entries : persons)
        personsOfRoom[record.value(QLatin1String("id_zimmer") + QString::number(entries.first()))
                          .toString()]
            .append(entries);
    QList<int> roomSizes;
    for (auto it = personsOfRoom.cbegin(); it != personsOfRoom.cend(); ++it) {
        const clReservationDict part = withPersons(record, it.value());
        parts << (parts.isEmpty() ? part : clSplitParts::newPart(part));
        // A room's part is weighted by the number of persons in it, not by the number of entries.
        roomSizes << it.value().size();
    }
    return roomSizes;
}

} // namespace

clSplitParts::Refusal clSplitParts::build(const clReservationDict &record, Mode mode,
                                          const QDate &date, QList<clReservationDict> &parts,
                                          QList<int> *partWeights)
{
    parts.clear();
    QList<int> weights;
    clReservationDict source = record;
    // A record with no parent becomes the parent of its parts. One that already has a parent keeps
    // it, so every part lands in the same group.
    if (source.value(QStringLiteral("id_parent")).toInt() == 0)
        source.insert(QStringLiteral("id_parent"), source.value(QStringLiteral("reservation_id")));
    const QList<QList<int>> people = persons(source);

    switch (mode) {
    case ByArrival:
        // Both parts keep at least one night.
        if (!(date > recordDate(source, "ankunft") && date < recordDate(source, "abreise")))
            return DateOutsideStay;
        weights = splitByArrival(source, date, parts);
        break;
    case ByNights:
        // A stay of one night, or of none, cannot be split by nights.
        if (source.value(QStringLiteral("dauer")).toInt() <= 1)
            return SingleNight;
        weights = splitByNights(source, parts);
        break;
    case ByPersons:
    case ByRooms:
        if (people.isEmpty())
            return NoPersons;
        weights = mode == ByPersons ? splitByPersons(source, people, parts)
                                    : splitByRooms(source, people, parts);
        break;
    }
    // Extras are shared only once every part exists, using the weights the chosen split returned.
    divideExtras(source, parts, weights);
    if (partWeights)
        *partWeights = weights;
    return Accepted;
}

// Entries with the same nonzero person_id make one person, and each entry with id 0 stands alone.
// For example, ids 5, 7, 5, 0 give {{0, 2}, {1}, {3}}.
QList<QList<int>> clSplitParts::persons(const clReservationDict &record)
{
    QList<QList<int>> result;
    QMap<int, int> personOfNumber;
    for (clKeyIndex i; record.contains(QLatin1String("person_id") + i.text()); i++) {
        const int number = record.value(QLatin1String("person_id") + i.text()).toInt();
        if (number != 0 && personOfNumber.contains(number)) {
            result[personOfNumber.value(number)].append(i.number());
            continue;
        }
        if (number != 0)
            personOfNumber.insert(number, result.size());
        result.append({i.number()});
    }
    return result;
}

void clSplitParts::renumberNewPersons(clReservationDict &record, int firstEntry)
{
    // The new numbers go below every id already in the record, so they never collide with an
    // existing one.
    int lowest = 0;
    for (clKeyIndex i; record.contains(QLatin1String("person_id") + i.text()); i++)
        lowest = qMin(lowest, record.value(QLatin1String("person_id") + i.text()).toInt());
    QMap<int, int> newNumberOf;
    for (clKeyIndex i; record.contains(QLatin1String("person_id") + i.text()); i++) {
        if (i.number() < firstEntry)
            continue;
        const QString key = QLatin1String("person_id") + i.text();
        const int old = record.value(key).toInt();
        int number = newNumberOf.value(old);
        // value returns 0 for an id not met yet, and new numbers are always negative, so 0 here
        // means none. For example, ids 5, 5, -1 renumbered from entry 0: lowest is -1, so they
        // become -2, -2, -3.
        if (old == 0 || number == 0) {
            number = --lowest;
            if (old != 0)
                newNumberOf.insert(old, number);
        }
        record.insert(key, number);
    }
}

void clSplitParts::removePersons(clReservationDict &record)
{
    int count = 0;
    // The entries are counted before any key is removed, because the count is read from the
    // person_id keys that the loop below deletes.
    while (record.contains(QLatin1String("person_id") + QString::number(count)))
        ++count;
    for (int i = 0; i < count; ++i)
        for (const QString &key : clDB::personKeys())
            record.remove(key + QString::number(i));
}

bool clSplitParts::isPaymentKey(const QString &key)
{
    static const QRegularExpression paymentKey(
        QStringLiteral("^(zahlung_id|p_datum|p_art|p_artbez|p_text|p_betrag)\\d+$"));
    return paymentKey.match(key).hasMatch();
}

void clSplitParts::removePayments(clReservationDict &record)
{
    for (const QString &key : record.keys())
        if (isPaymentKey(key))
            record.remove(key);
}

clReservationDict clSplitParts::newPart(const clReservationDict &record)
{
    // A new part has no number, no last update and no reservation id until it is saved. The
    // payments stay with the reservation.
    clReservationDict part = record;
    part.insert(QStringLiteral("res_nr"), 0);
    part.insert(QStringLiteral("last_update"), QString());
    part.remove(QStringLiteral("reservation_id"));
    removePayments(part);
    for (clKeyIndex i; part.contains(QLatin1String("person_id") + i.text()); i++)
        clInterfaceMark::leave(part, i.text(), record.value(QStringLiteral("reservation_id")));
    // Every person of the part gets a new negative number, shared by all the entries of one
    // person.
    renumberNewPersons(part, 0);
    return part;
}
