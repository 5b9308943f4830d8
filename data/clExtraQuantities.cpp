/*
 * Works out the default quantities of a reservation's extras and keeps their booked quantities in
 * line when persons leave, the stay changes, or versions from other stations are merged or split.
 * defaultQuantity reads the extra's rule text from tzusatzleistung, keeps the persons that match
 * its room, age-group and agent rules, and then scales the base quantity by nights, persons or
 * prices. followDefaults moves a quantity to its new default only when it equalled its old one.
 * withoutPersons fills in missing definitions, removes the persons' rows and replays
 * followRemovedPerson, so that lowerAsTheirs can apply the same removal to any version. Extras and
 * persons are indexed entries, each key a name plus clKeyIndex text, walked until the key is
 * missing.
 */
#include "clExtraQuantities.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clKeyIndex.h"
#include "clQuantity.h"

#include <QMap>
#include <QSqlQuery>
#include <QStringList>

namespace {

// "key=value" lines; a line with no or two "=" is no rule, and a later line
// overrides an earlier one with the same key. Keys and values are not trimmed.
QMap<QString, QString> parseRules(QString text)
{
    // Every kind of line break becomes "|" so that one split gives the lines, and a literal "|"
    // also ends a line; "MinNights=2\r\nMaxNights=7" becomes "MinNights=2|MaxNights=7".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    text.replace(QLatin1Char('\r'), QLatin1Char('|'));
    text.replace(QLatin1Char('\n'), QLatin1Char('|'));
    QMap<QString, QString> rules;
    for (const QString &line : text.split(QLatin1Char('|'))) {
        const QStringList parts = line.split(QLatin1Char('='));
        if (parts.size() == 2)
            rules.insert(parts.at(0), parts.at(1));
    }
    return rules;
}

// Ids from a rule, each read as an integer and written back, so that only
// numbers reach a statement and "07" matches 7.
QSet<QString> idSet(const QString &list)
{
    QSet<QString> ids;
    for (const QString &item : list.split(QLatin1Char(',')))
        ids.insert(QString::number(item.trimmed().toInt()));
    return ids;
}

QSet<QString> roomsOfPriceCategories(const QSet<QString> &categories)
{
    QSet<QString> rooms;
    clDB *db = clDB::instance();
    if (!db || categories.isEmpty())
        return rooms;
    clDict found;
    // Both columns are zimmer_id, so the map's keys are the room ids and a room listed twice
    // collapses into one key; each category id has already passed through idSet.
    db->QueryKeyValueMap(QStringLiteral("SELECT zimmer_id, zimmer_id FROM tzimmer WHERE id_preiskat IN (")
                             + QStringList(categories.values()).join(QLatin1Char(',')) + QLatin1Char(')'),
                         found);
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        rooms.insert(it.key());
    return rooms;
}

QString extraValue(const QString &column, const QString &extraId)
{
    clDB *db = clDB::instance();
    // The column name is pasted into the statement while the id is bound; without a database the
    // value is empty.
    return db ? db->QueryValue(QStringLiteral("SELECT ") + column
                                   + QStringLiteral(" FROM tzusatzleistung WHERE zusatzleistung_id=?"),
                               {extraId})
                    .toString()
              : QString();
}

} // namespace

bool clExtraQuantities::followRemovedPerson(const clReservationDict &before, clReservationDict &after)
{
    // A removal moves only the defaults that count persons or their prices.
    return followDefaults(before, after, true);
}

// A stay's nights move every default: per night, the prices of the nights,
// and the rules on the number of nights of any type.
bool clExtraQuantities::followStay(const clReservationDict &before, clReservationDict &after)
{
    return followDefaults(before, after, false);
}

bool clExtraQuantities::followDefaults(const clReservationDict &before, clReservationDict &after, bool personsOnly)
{
    bool leftOff = false;
    for (clKeyIndex j; after.contains(QStringLiteral("zusatzleistung_id") + j.text()); j++) {
        const QString &n = j.text();
        const int type = after.value(QStringLiteral("z_def_type") + n).toInt();
        // With personsOnly only types 2 to 5 move, and type 1 and any other type are left alone;
        // an index whose service differs between before and after is skipped because the entries
        // no longer line up.
        if ((personsOnly && (type < 2 || type > 5))
            || before.value(QStringLiteral("zusatzleistung_id") + n) != after.value(QStringLiteral("zusatzleistung_id") + n))
            continue;
        const QString quantity = clQuantity::of(before.value(QStringLiteral("z_anzahl") + n));
        // An unbooked (zero) or negative quantity is never moved.
        if (clDecimalString::isZero(quantity) || quantity.startsWith(QLatin1Char('-')))
            continue;
        const QString now = defaultQuantity(after, n, false);
        // Only a quantity that equalled its old default takes the new one. With base 2, 2 persons
        // and type 2, the old default is 4; a quantity of 4 becomes 2 once a person leaves, while
        // 5 stays 5 and sets leftOff because 5 differs from 2.
        if (clDecimalString::isZero(clDecimalString::subtract(quantity, defaultQuantity(before, n, false))))
            after.insert(QStringLiteral("z_anzahl") + n, now);
        else
            leftOff |= !clDecimalString::isZero(clDecimalString::subtract(quantity, now));
    }
    return leftOff;
}

QString clExtraQuantities::defaultQuantity(const clReservationDict &record, const QString &j, bool storedDefault)
{
    const QString storedBase = record.value(QStringLiteral("z_def_anz") + j).toString();
    bool isInteger = false;
    const int baseNumber = storedBase.toInt(&isInteger);
    // A base that is no integer or is 0 counts as 1, so "2.5" and "" both give "1".
    const QString base = isInteger && baseNumber != 0 ? storedBase : QStringLiteral("1");

    const QMap<QString, QString> rules = parseRules(
        extraValue(QStringLiteral("anz_modifier"), record.value(QStringLiteral("zusatzleistung_id") + j).toString()));
    const int stay = record.value(QStringLiteral("dauer")).toInt();
    int nights = stay;
    // LimitNightsMax caps only the nights used for scaling; MinNights and MaxNights below test the
    // uncapped stay.
    if (rules.contains(QStringLiteral("LimitNightsMax")))
        nights = qMin(nights, rules.value(QStringLiteral("LimitNightsMax")).toInt());
    const QSet<QString> rooms =
        rules.contains(QStringLiteral("ConnectedRoomtypes"))
            ? roomsOfPriceCategories(idSet(rules.value(QStringLiteral("ConnectedRoomtypes"))))
            : QSet<QString>();
    const QSet<QString> ageGroups = rules.contains(QStringLiteral("ConnectedAgecategories"))
                                        ? idSet(rules.value(QStringLiteral("ConnectedAgecategories")))
                                        : QSet<QString>();
    const QSet<QString> agents = rules.contains(QStringLiteral("ConnectedAgent"))
                                     ? idSet(rules.value(QStringLiteral("ConnectedAgent")))
                                     : QSet<QString>();

    int count = 0;
    QString priceSum = QStringLiteral("0.0");
    // The persons' stays, exact: the sum of their nightly prices, not the
    // rounded mean times the nights.
    QString staySum = QStringLiteral("0.0");
    // A person who changes beds during the stay has a row for each bed and
    // counts once.
    QSet<int> counted;
    for (clKeyIndex i; record.contains(QStringLiteral("id_alterskat") + i.text()); i++) {
        const QString &n = i.text();
        const int person = record.value(QStringLiteral("person_id") + n).toInt();
        // Rows whose person_id is 0 or less are never treated as repeats, so each of them counts.
        if (person > 0 && counted.contains(person))
            continue;
        // The person is marked before the room and age filters run, so only a person's first row
        // is tested and any later rows are skipped whatever their bed.
        counted.insert(person);
        if (!rooms.isEmpty() && !rooms.contains(record.value(QStringLiteral("id_zimmer") + n).toString()))
            continue;
        if (!ageGroups.isEmpty()
            && !ageGroups.contains(record.value(QStringLiteral("id_alterskat") + n).toString()))
            continue;
        // A row with geschlecht 3 adds nothing to the count, but its prices still go into both
        // sums.
        if (record.value(QStringLiteral("geschlecht") + n).toInt() != 3)
            ++count;
        const QString price = record.value(QStringLiteral("preis") + n).toString();
        priceSum = clDecimalString::add(priceSum, price);
        // Without a cap this is the exact stay price; with one it is the nightly price times the
        // capped nights, e.g. price 20 and LimitNightsMax=3 over a stay of 5 give 60.
        const QString personStay = nights == stay ? clDB::PersonStayPrice(record, n)
                                                  : clDecimalString::multiply(price, QString::number(nights));
        staySum = clDecimalString::add(staySum, personStay);
    }

    QString result;
    const QString nightsText = QString::number(nights);
    const QString countText = QString::number(count);
    // With base 2, type 3, 3 nights and 2 persons counted, the result is 2 × 6 = 12. Other types
    // return the stored text only when storedDefault is set, and otherwise the base after its
    // fallback to 1.
    switch (record.value(QStringLiteral("z_def_type") + j).toInt()) {
    case 1: result = clDecimalString::multiply(base, nightsText); break;
    case 2: result = clDecimalString::multiply(base, countText); break;
    case 3: result = clDecimalString::multiply(base, clDecimalString::multiply(nightsText, countText)); break;
    case 4: result = clDecimalString::multiply(base, staySum); break;
    case 5: result = clDecimalString::multiply(base, priceSum); break;
    default: result = storedDefault ? storedBase : base; break;
    }

    // These conditions zero the result for every type, after the scaling.
    if (rules.contains(QStringLiteral("MinNights")) && stay < rules.value(QStringLiteral("MinNights")).toInt())
        result = QStringLiteral("0");
    if (rules.contains(QStringLiteral("MaxNights")) && stay > rules.value(QStringLiteral("MaxNights")).toInt())
        result = QStringLiteral("0");
    // id_agent is read once for the whole reservation, without an index.
    if (!agents.isEmpty() && !agents.contains(record.value(QStringLiteral("id_agent")).toString()))
        result = QStringLiteral("0");
    return result;
}

QSet<int> clExtraQuantities::removedPersons(const clReservationDict &base, const clReservationDict &mine)
{
    QSet<int> kept;
    for (clKeyIndex i; mine.contains(QStringLiteral("person_id") + i.text()); i++)
        kept.insert(mine.value(QStringLiteral("person_id") + i.text()).toInt());
    QSet<int> removed;
    for (clKeyIndex i; base.contains(QStringLiteral("person_id") + i.text()); i++) {
        const int person = base.value(QStringLiteral("person_id") + i.text()).toInt();
        // Ids of 0 or less are never reported: those rows have no stored person to remove.
        if (person > 0 && !kept.contains(person))
            removed.insert(person);
    }
    return removed;
}

void clExtraQuantities::lowerAsTheirs(const clReservationDict &base, const clReservationDict &theirs,
                                      const clReservationDict &mine, clReservationDict &merged)
{
    const QSet<int> removed = removedPersons(base, mine);
    if (removed.isEmpty())
        return;
    // Base and theirs go through the same removal, so mine is judged against what the removal left
    // of base.
    const clReservationDict madeOfBase = withoutPersons(base, removed);
    const clReservationDict lowered = withoutPersons(theirs, removed);
    for (clKeyIndex j; merged.contains(QStringLiteral("zusatzleistung_id") + j.text()); j++) {
        const QVariant service = merged.value(QStringLiteral("zusatzleistung_id") + j.text());
        const QString held = entryOf(lowered, service);
        const QString mineEntry = entryOf(mine, service);
        const QString baseEntry = entryOf(madeOfBase, service);
        // The extra is skipped when the lowered theirs lacks it, or when mine and the lowered base
        // disagree on holding it at all, i.e. mine added or dropped it.
        if (held.isEmpty() || mineEntry.isEmpty() != baseEntry.isEmpty())
            continue;
        // An extra only theirs holds follows the removal as well; one mine
        // holds otherwise than the removal left it of base was typed.
        const bool typed = !mineEntry.isEmpty()
                           && !clDecimalString::isZero(clDecimalString::subtract(
                               clQuantity::of(mine.value(QStringLiteral("z_anzahl") + mineEntry)),
                               clQuantity::of(madeOfBase.value(QStringLiteral("z_anzahl") + baseEntry))));
        // Theirs held 6 for 3 persons; after the removal it holds 4 for 2, and merged takes 4
        // unless mine's quantity differs from lowered base's.
        if (!typed)
            merged.insert(QStringLiteral("z_anzahl") + j.text(), lowered.value(QStringLiteral("z_anzahl") + held));
    }
}

void clExtraQuantities::shareOut(const clReservationDict &held, const QList<int> &weights,
                                    const QList<clReservationDict *> &records)
{
    // A copy of the last record drives the walk, so the inserts below cannot change it; records
    // must not be empty.
    const clReservationDict shared = *records.last();
    for (clKeyIndex j; shared.contains(QStringLiteral("zusatzleistung_id") + j.text()); j++) {
        const QVariant service = shared.value(QStringLiteral("zusatzleistung_id") + j.text());
        const QString entry = entryOf(held, service);
        const QStringList shares = clQuantity::split(
            entry.isEmpty() ? QStringLiteral("0") : clQuantity::of(held.value(QStringLiteral("z_anzahl") + entry)),
            weights);
        // Record c reads shares.at(c), so the split must give at least one share per record.
        for (int c = 0; c < records.size(); ++c) {
            const QString own = entryOf(*records.at(c), service);
            if (!own.isEmpty())
                records.at(c)->insert(QStringLiteral("z_anzahl") + own, shares.at(c));
        }
    }
}

// A version from the server names its extras without their definitions,
// which tell the extras that follow the persons: taken from the replica.
void clExtraQuantities::addDefinitions(clReservationDict &record)
{
    clDB *db = clDB::instance();
    // Without a database the loop does not run and nothing is added.
    for (clKeyIndex j; db && record.contains(QStringLiteral("zusatzleistung_id") + j.text()); j++) {
        if (record.contains(QStringLiteral("z_def_type") + j.text()))
            continue;
        QSqlQuery query = db->OpenQuery(
            QStringLiteral("SELECT def_type, def_anz FROM tzusatzleistung WHERE zusatzleistung_id=?"),
            {record.value(QStringLiteral("zusatzleistung_id") + j.text())});
        // A service the replica lacks gets no definition; followDefaults then reads its type as 0
        // and skips it when personsOnly is set.
        if (!query.next())
            continue;
        record.insert(QStringLiteral("z_def_type") + j.text(), query.value(0));
        record.insert(QStringLiteral("z_def_anz") + j.text(), query.value(1));
    }
}

// Every row of the persons goes: a person who changes beds has one for each bed.
clReservationDict clExtraQuantities::withoutPersons(clReservationDict record, const QSet<int> &persons)
{
    addDefinitions(record);
    // The copy taken before the removal is what followRemovedPerson compares against.
    const clReservationDict before = record;
    clKeyIndex i;
    // i advances only past a kept row; after a removal the same index is read again.
    while (record.contains(QStringLiteral("person_id") + i.text())) {
        if (persons.contains(record.value(QStringLiteral("person_id") + i.text()).toInt()))
            clDB::RemovePerson(record, i.number());
        else
            i++;
    }
    // The leftOff answer is dropped here: a quantity that was off its default stays as it was.
    followRemovedPerson(before, record);
    return record;
}

QString clExtraQuantities::entryOf(const clReservationDict &record, const QVariant &service)
{
    for (clKeyIndex j; record.contains(QStringLiteral("zusatzleistung_id") + j.text()); j++) {
        // Ids are compared as text, so a number and its text form match.
        if (record.value(QStringLiteral("zusatzleistung_id") + j.text()).toString() == service.toString())
            return j.text();
    }
    return QString();
}
