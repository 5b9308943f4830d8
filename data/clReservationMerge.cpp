/*
 * Merges three versions of a reservation record into the one to store: base (read earlier), theirs
 * (stored elsewhere) and mine (about to be stored). It lists the units in conflict and the units
 * theirs changed. The constructor copies theirs without its indexed entries. mergeHead,
 * mergePersons, mergeExtras and mergePayments then each decide unit by unit and append their
 * entries. Those steps set m_changedHere and m_changedThere for the cancellation check that
 * follows, and fill m_myPayments, which theirsWith and the payment accessors use. Units are named
 * by their first head key, "person N" or "extra N", the same names withUnits takes back. The
 * static helpers build related records: a cancelled stay opened again, records with payments added
 * or removed, and a comparison of versions that ignores payment order.
 */
#include "clReservationMerge.h"

#include "ReservationImportance.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clKeyIndex.h"
#include "clPaidSum.h"
#include "clPaymentText.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace {

// The head fields a save stores, each group merged as one: a stay is its
// arrival, nights and departure together.
const QList<QStringList> kHeadUnits = {
    {QStringLiteral("ankunft"), QStringLiteral("dauer"), QStringLiteral("abreise")},
    {QStringLiteral("status")},           {QStringLiteral("id_parent")},
    {QStringLiteral("id_gast")},          {QStringLiteral("ankunftszeit")},
    {QStringLiteral("id_buchungskanal")}, {QStringLiteral("id_agent")},
    {QStringLiteral("id_land")},          {QStringLiteral("wichtig")},
    {QStringLiteral("bemerkung")},        {QStringLiteral("erinnerung")},
    {QStringLiteral("rate_id")},          {QStringLiteral("qexDiscount")}};

// Keys compared in Persons::text. Which keys an entry carries comes from clDB::personKeys, so a
// key outside this list travels with the person but never makes a change or a conflict.
const QStringList kPersonFields = {QStringLiteral("id_bett"),      QStringLiteral("id_gast"),
                                   QStringLiteral("id_alterskat"), QStringLiteral("geschlecht"),
                                   QStringLiteral("preis"),        QStringLiteral("konflikt"),
                                   QStringLiteral("pricePerNight")};
// Keys read for an extra. Only z_anzahl decides a change; the other keys follow the chosen side or
// are filled in by withKnownNames.
const QStringList kExtraKeys = {QStringLiteral("zusatzleistung_id"), QStringLiteral("z_bezeichnung"),
                                QStringLiteral("z_preis"),           QStringLiteral("z_anzahl"),
                                QStringLiteral("z_def_type"),        QStringLiteral("z_def_anz")};
// Keys read for a payment. entriesOf stops at the first index without p_art, so a payment without
// p_art is never seen.
const QStringList kPaymentKeys = {QStringLiteral("zahlung_id"), QStringLiteral("p_art"),
                                  QStringLiteral("p_artbez"),   QStringLiteral("p_datum"),
                                  QStringLiteral("p_betrag"),   QStringLiteral("p_text")};

// The replica and the server write the same value in different forms
// ("60" and "60.00", NULL and 0, "true" and 1): compared in one form.
QString normal(const QString &key, const QVariant &value)
{
    // Trimmed first, so surrounding whitespace never counts as a change.
    const QString text = value.toString().trimmed();
    // Remark and per-night prices are compared as trimmed text only, so "60" and "60.00" differ
    // for these two keys.
    if (key == QLatin1String("bemerkung") || key == QLatin1String("pricePerNight"))
        return text;
    // For these two keys an empty value and the text NULL compare equal.
    if (key == QLatin1String("rate_id") || key == QLatin1String("qexDiscount"))
        return text.isEmpty() ? QStringLiteral("NULL") : text;
    // An arrival time of "0" and an empty one compare equal.
    if (key == QLatin1String("ankunftszeit"))
        return text == QLatin1String("0") ? QString() : text;
    // Importance is compared as the number reservationImportance gives, so any two forms it maps
    // to the same number are equal.
    if (key == QLatin1String("wichtig"))
        return QString::number(reservationImportance(value));
    // Every digit of a date ("20280502") or an amount counts.
    constexpr int digits = 15;
    bool isNumber = false;
    // With 'g' and 15 significant digits, "60.00" and "60" both give "60", and an eight-digit date
    // such as "20280502" stays eight digits with no exponent.
    const double number = text.toDouble(&isNumber);
    // Empty text, which a null value also gives, reads as "0", so a missing field equals zero.
    // Text that is not a number stays as it is.
    return text.isEmpty() ? QStringLiteral("0") : isNumber ? QString::number(number, 'g', digits) : text;
}

// Joins the unit's normalized values with '|', so the unit has changed when any of its keys has. A
// key the record lacks counts as its normalized empty value.
QString unitText(const clDict &record, const QStringList &unit)
{
    QStringList texts;
    for (const QString &key : unit)
        texts << normal(key, record.value(key));
    return texts.join(QLatin1Char('|'));
}

// Indexed entries of one kind: every entry as a record without its index.
QList<clDict> entriesOf(const clDict &record, const QString &stopKey, const QStringList &keys)
{
    QList<clDict> entries;
    // Reading stops at the first index without stopKey, so an entry after a gap is not seen.
    // appendEntries always writes entries back without gaps.
    for (clKeyIndex i; record.contains(stopKey + i.text()); i++) {
        clDict entry;
        for (const QString &key : keys) {
            // A key absent at this index stays absent from the entry instead of becoming an empty
            // value, so comparing entries still sees the difference.
            if (record.contains(key + i.text()))
                entry.insert(key, record.value(key + i.text()));
        }
        entries << entry;
    }
    return entries;
}

// A person is listed once per bed: the person's entries, in the order the
// record lists persons, compared as one text.
struct Persons
{
    // Person ids in the order each first appears. entries keeps every bed entry of each person.
    QList<qlonglong> order;
    QMap<qlonglong, QList<clDict>> entries;

    explicit Persons(const clDict &record)
    {
        for (const clDict &entry : entriesOf(record, QStringLiteral("person_id"), clDB::personKeys())) {
            // An entry without person_id is grouped under id 0.
            const qlonglong id = entry.value(QStringLiteral("person_id")).toLongLong();
            if (!entries.contains(id))
                order << id;
            entries[id] << entry;
        }
    }

    // The beds the person holds or, in conflict, asks for.
    QSet<int> beds(qlonglong id) const
    {
        QSet<int> beds;
        for (const clDict &entry : entries.value(id)) {
            const int conflict = entry.value(QStringLiteral("konflikt")).toInt();
            // A konflikt above 0 is taken as the bed asked for, in place of id_bett.
            beds << (conflict > 0 ? conflict : entry.value(QStringLiteral("id_bett")).toInt());
        }
        // Bed 0 is no bed, so it never matches another person's beds in addedTo.
        beds.remove(0);
        return beds;
    }

    QString text(qlonglong id) const
    {
        QStringList beds;
        for (const clDict &entry : entries.value(id)) {
            QStringList fields;
            for (const QString &key : kPersonFields)
                fields << normal(key, entry.value(key));
            beds << fields.join(QLatin1Char('|'));
        }
        // Sorted, so the same beds listed in another order give the same text. A person the
        // version does not hold gives an empty text, and mergePersons and chosenOver use that
        // empty text for absence.
        beds.sort();
        return beds.join(QLatin1Char(';'));
    }
};

// Booked extras: service -> its entry; a quantity of 0 is no booking.
QMap<int, clDict> extrasOf(const clDict &record)
{
    QMap<int, clDict> extras;
    // Keyed by zusatzleistung_id: a later entry for the same service replaces an earlier one.
    for (const clDict &entry : entriesOf(record, QStringLiteral("z_anzahl"), kExtraKeys)) {
        if (entry.value(QStringLiteral("z_anzahl")).toDouble() > 0)
            extras.insert(entry.value(QStringLiteral("zusatzleistung_id")).toInt(), entry);
    }
    return extras;
}

QString quantityText(const QMap<int, clDict> &extras, int service)
{
    // A service the map lacks reads as "0", so an unbooked extra and one with quantity 0 compare
    // equal.
    return normal(QStringLiteral("z_anzahl"), extras.value(service).value(QStringLiteral("z_anzahl")));
}

// The unit names put in m_conflicts and m_changedThereUnits, and taken back by withUnits.
QString personUnit(qlonglong id)
{
    return QStringLiteral("person %1").arg(id);
}

QString extraUnit(int service)
{
    return QStringLiteral("extra %1").arg(service);
}

// The name of an indexed entry ("person_id" of "person_id3"); empty for
// any other key.
QString indexedName(const QString &key)
{
    // The greedy match keeps everything before the trailing digits: "p_art12" gives "p_art". A key
    // made only of digits has no non-digit before them and gives an empty name.
    static const QRegularExpression indexed(QStringLiteral("^(.*\\D)(\\d+)$"));
    const QRegularExpressionMatch match = indexed.match(key);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool isIndexedEntry(const QString &key)
{
    const QString name = indexedName(key);
    // The constructor leaves keys of these three entry kinds out of its copy of theirs, because
    // each merge step writes its own entries.
    return clDB::personKeys().contains(name) || kExtraKeys.contains(name) || kPaymentKeys.contains(name);
}

// The record without the indexed entries of the keys.
clDict withoutEntries(clDict record, const QStringList &keys)
{
    for (auto it = record.begin(); it != record.end();)
        it = keys.contains(indexedName(it.key())) ? record.erase(it) : it + 1;
    return record;
}

bool isCancelled(const clDict &record)
{
    // Status 5 is what this code treats as cancelled, here and in withCancellationNote.
    return record.value(QStringLiteral("status")).toInt() == 5;
}


// A person the other station added (unknown to base) in one of beds; 0
// when there is none.
qlonglong addedTo(const Persons &there, const Persons &before, const QSet<int> &beds)
{
    // Only persons unknown to base count, so a person both versions already held is never a twin.
    // The first such person in theirs' order is returned.
    for (qlonglong id : there.order) {
        if (!before.entries.contains(id) && there.beds(id).intersects(beds))
            return id;
    }
    return 0;
}

void appendEntries(clDict &record, const QList<clDict> &entries)
{
    // Each entry's keys get its position in the list as suffix, counting from 0. Any key of the
    // same name already in the record is written over.
    for (int index = 0; index < entries.size(); ++index) {
        const clDict &entry = entries.at(index);
        for (auto it = entry.cbegin(); it != entry.cend(); ++it)
            record.insert(it.key() + QString::number(index), it.value());
    }
}

// Persons, extras and payments of both sides together may pay the
// reservation or leave it open; the extras cost what the nights of the
// merged stay cost.
void markPaidAtStayPrices(clReservationDict &record)
{
    // Prices are read into a copy and only bezahlt is taken back. The record keeps its own extra
    // prices, while its paid mark follows the nights of the merged stay.
    clReservationDict priced = record;
    clDB::instance()->ReadExtraNightPrices(priced, priced.value(QStringLiteral("ankunft")).toInt(),
                                           priced.value(QStringLiteral("abreise")).toInt());
    clDB::MarkPaid(priced);
    record.insert(QStringLiteral("bezahlt"), priced.value(QStringLiteral("bezahlt")));
}

} // namespace

clReservationMerge::clReservationMerge(const clReservationDict &base, const clReservationDict &theirs,
                                       const clReservationDict &mine, const clReservationDict &chosenAgainst)
    : m_base(base)
    , m_theirs(theirs)
    , m_mine(mine)
    , m_against(chosenAgainst)
{
    // The merge starts from theirs without any indexed entries, so every head field that no step
    // changes stays theirs.
    for (auto it = theirs.cbegin(); it != theirs.cend(); ++it) {
        if (!isIndexedEntry(it.key()))
            m_merged.insert(it.key(), it.value());
    }
    // These steps must run before the cancellation check. They set m_changedHere and
    // m_changedThere, and mergePayments fills m_myPayments, which theirsWith needs.
    mergeHead();
    mergePersons();
    mergeExtras();
    mergePayments();

    // Cancelled there means only theirs holds status 5. A base or a mine already cancelled is no
    // new cancellation.
    const bool cancelledThere = cancelledElsewhere(m_base, theirs, mine);
    const bool cancelledHere = isCancelled(mine) && !isCancelled(m_base) && !isCancelled(theirs);
    // A cancellation that meets changes from the other side is reported as a status conflict,
    // placed first in the list.
    m_cancellationMet = (cancelledThere && m_changedHere) || (cancelledHere && m_changedThere);
    if (m_cancellationMet)
        m_conflicts.prepend(QStringLiteral("status"));
    // Whatever was chosen, the cancellation stands: only the payments go on.
    if (cancelledThere) {
        // Everything merged so far is dropped: the result is theirs plus only the payments this
        // station added since base.
        m_merged = theirsWith(m_myPayments);
        return;
    }
    // The net and the mark follow from the inputs as merged, whatever either
    // side's figures said: the net is the server's as stored while the
    // persons, their prices and the nights are the server's.
    m_merged.insert(QStringLiteral("netto"), clDB::NetAsStored(m_merged, m_theirs));
    // The paid mark comes last, from the merged payments and the prices of the merged stay.
    markPaidAtStayPrices(m_merged);
}

void clReservationMerge::mergeHead()
{
    for (const QStringList &unit : kHeadUnits) {
        // Compared in normalized form, so the same value written differently is no change.
        const QString before = unitText(m_base, unit);
        const QString there = unitText(m_theirs, unit);
        const QString here = unitText(m_mine, unit);
        if (there != before)
            m_changedThereUnits << unit.first();
        m_changedThere |= there != before;
        // Unchanged here: theirs, already copied by the constructor, stays.
        if (here == before)
            continue;
        m_changedHere = true;
        // A conflict needs both sides to change the unit to different values, with the user not
        // having seen theirs and chosen against it. For example, with base A, theirs B and mine C,
        // an m_against holding B takes C; an empty m_against, or one holding A, keeps B and lists
        // the unit. When theirs is unchanged or equals mine, mine is taken.
        if (there != before && there != here && !chosenOver(there, unitText(m_against, unit))) {
            m_conflicts << unit.first();
            continue;
        }
        // All keys of the unit are written together, so arrival, nights and departure never come
        // from different sides.
        for (const QString &key : unit)
            m_merged.insert(key, m_mine.value(key));
    }
}

void clReservationMerge::mergePersons()
{
    const Persons before(m_base);
    const Persons there(m_theirs);
    const Persons here(m_mine);
    const Persons against(m_against);
    QList<clDict> merged;
    bool personsChangedThere = false;
    bool personsChangedHere = false;
    // The first pass goes over theirs' persons in their order. Each person's bed entries are
    // appended as one block.
    for (qlonglong id : there.order) {
        const bool known = before.entries.contains(id);
        if (!known || there.text(id) != before.text(id)) {
            personsChangedThere = true;
            m_changedThereUnits << personUnit(id);
        }
        // A person unknown to base that this station names too is one it
        // sent itself before (renumbered since): its version here counts.
        if (!known) {
            merged << (here.entries.contains(id) ? here.entries.value(id) : there.entries.value(id));
            continue;
        }
        // A person known to base but missing here was removed here, and the removal counts as a
        // change here.
        const bool removedHere = !here.entries.contains(id);
        const bool changedHere = removedHere || here.text(id) != before.text(id);
        const bool changedThere = there.text(id) != before.text(id);
        personsChangedHere |= changedHere;
        // When both sides changed the person differently, or it was removed here and changed
        // there, theirs stays and the person is a conflict. If the user chose against theirs,
        // mine's version or mine's removal applies instead. Equal changes on both sides take mine,
        // which matches theirs.
        if (changedHere && changedThere && (removedHere || here.text(id) != there.text(id))
            && !chosenOver(there.text(id), against.text(id))) {
            m_conflicts << personUnit(id);
            merged << there.entries.value(id);
        } else if (removedHere) {
            continue;
        } else {
            merged << (changedHere ? here.entries.value(id) : there.entries.value(id));
        }
    }
    // The second pass covers persons of base that theirs removed.
    for (qlonglong id : before.order) {
        if (there.entries.contains(id))
            continue;
        personsChangedThere = true;
        m_changedThereUnits << personUnit(id);
        // Removed there; changed here as well is a conflict, else it stays removed.
        if (here.entries.contains(id) && here.text(id) != before.text(id)) {
            personsChangedHere = true;
            // The empty text stands for the removal. Mine's version is kept only when the against
            // version also lacked the person, meaning the user saw it removed.
            if (chosenOver(QString(), against.text(id)))
                merged << here.entries.value(id);
            else
                m_conflicts << personUnit(id);
        }
    }
    // The third pass covers persons only this station holds.
    for (qlonglong id : here.order) {
        if (before.entries.contains(id) || there.entries.contains(id))
            continue;
        personsChangedHere = true;
        // Added on both stations to the same bed: the same person once, or
        // a conflict, never two persons for one bed's nights.
        const qlonglong twin = addedTo(there, before, here.beds(id));
        if (twin == 0)
            merged << here.entries.value(id);
        else if (there.text(twin) != here.text(id))
            m_conflicts << personUnit(id);
    }
    m_changedHere |= personsChangedHere;
    m_changedThere |= personsChangedThere;
    // Order in the record: theirs' persons, then base persons removed there but kept here, then
    // the persons new here.
    appendEntries(m_merged, merged);
}

void clReservationMerge::mergeExtras()
{
    const QMap<int, clDict> before = extrasOf(m_base);
    const QMap<int, clDict> there = extrasOf(m_theirs);
    const QMap<int, clDict> here = extrasOf(m_mine);
    // Every service any version books, sorted and without duplicates, so merged extras are written
    // in service order.
    QList<int> services = before.keys() + there.keys() + here.keys();
    std::sort(services.begin(), services.end());
    services.erase(std::unique(services.begin(), services.end()), services.end());
    QList<clDict> merged;
    for (int service : qAsConst(services)) {
        const QString b = quantityText(before, service);
        const QString t = quantityText(there, service);
        const QString m = quantityText(here, service);
        if (t != b)
            m_changedThereUnits << extraUnit(service);
        m_changedThere |= t != b;
        m_changedHere |= m != b;
        // Mine wins whenever it changed the quantity and theirs left it as in base, agrees with
        // mine, or was seen and chosen against. For example, base 1, theirs 2 and mine 3 with no
        // such choice keeps 2 and lists the extra.
        const bool takeMine =
            m != b && (t == b || t == m || chosenOver(t, quantityText(extrasOf(m_against), service)));
        if (m != b && !takeMine)
            m_conflicts << extraUnit(service);
        // An empty entry means the chosen side does not book the service (quantity 0 or absent),
        // so the extra is left out.
        const clDict entry = takeMine ? here.value(service) : there.value(service);
        if (!entry.isEmpty())
            merged << withKnownNames(entry);
    }
    appendEntries(m_merged, merged);
}

// The server names an extra's quantity only: name and price as this station
// knows them.
clDict clReservationMerge::withKnownNames(clDict entry) const
{
    // Only keys the entry lacks are filled, from this station's entries for the same service,
    // those with quantity 0 included. Values the entry already holds are kept.
    const int service = entry.value(QStringLiteral("zusatzleistung_id")).toInt();
    for (const clDict &known : entriesOf(m_mine, QStringLiteral("z_anzahl"), kExtraKeys)) {
        if (known.value(QStringLiteral("zusatzleistung_id")).toInt() != service)
            continue;
        for (auto it = known.cbegin(); it != known.cend(); ++it) {
            if (!entry.contains(it.key()))
                entry.insert(it.key(), it.value());
        }
    }
    return entry;
}

// Payments are never changed or removed by a save: the server's stay, and
// those booked here since the base are added. A payment without a number
// is not stored yet and is known by what it holds: one the base sent (the
// credit a split moved) does not hide another one booked here.
void clReservationMerge::mergePayments()
{
    // A stored payment is known by its number. An unnumbered one is known by its type, date,
    // amount and text as raw strings, so a difference in form alone makes it another payment.
    const auto identity = [](const clDict &entry) {
        const qlonglong number = entry.value(QStringLiteral("zahlung_id")).toLongLong();
        if (number != 0)
            return QString::number(number);
        QStringList held;
        for (const char *key : {"p_art", "p_datum", "p_betrag", "p_text"})
            held << entry.value(QLatin1String(key)).toString();
        return held.join(QLatin1Char('|'));
    };
    // known holds only base's and theirs' payments. A payment of mine that base held and theirs
    // removed is therefore not added again.
    QSet<QString> known;
    for (const clDict &entry : entriesOf(m_base, QStringLiteral("p_art"), kPaymentKeys))
        known << identity(entry);
    // All of theirs' payments stay, in their order: this step never removes one.
    QList<clDict> merged = entriesOf(m_theirs, QStringLiteral("p_art"), kPaymentKeys);
    for (const clDict &entry : qAsConst(merged))
        known << identity(entry);
    for (const clDict &entry : entriesOf(m_mine, QStringLiteral("p_art"), kPaymentKeys)) {
        if (known.contains(identity(entry)))
            continue;
        // Each payment added here counts as a change here and is kept in m_myPayments.
        m_changedHere = true;
        merged << entry;
        m_myPayments << entry;
    }
    appendEntries(m_merged, merged);
}

bool clReservationMerge::replacesTheirRemark() const
{
    const QStringList remark = {QStringLiteral("bemerkung")};
    const QString there = unitText(m_theirs, remark);
    // True when theirs changed the remark since base and the merged record stores another remark;
    // both are compared trimmed.
    return there != unitText(m_base, remark) && unitText(m_merged, remark) != there;
}

// The server's value is the one the user saw and chose against.
bool clReservationMerge::chosenOver(const QString &theirText, const QString &againstText) const
{
    // An empty m_against means no choice was made, so nothing is chosen over and conflicts stay
    // conflicts. Both texts must be of the same kind: unit text, person text or quantity text.
    return !m_against.isEmpty() && theirText == againstText;
}

clReservationDict clReservationMerge::theirsWithMyPayments() const
{
    // Returns an empty record, not theirs, when there is nothing to add, so callers can test
    // isEmpty.
    return m_myPayments.isEmpty() ? clReservationDict() : theirsWith(m_myPayments);
}

clReservationDict clReservationMerge::theirsWithMyMoney() const
{
    const QList<clDict> money = myMoney();
    return money.isEmpty() ? clReservationDict() : theirsWith(money);
}

clReservationDict clReservationMerge::theirsWithMovedMoney() const
{
    const QList<clDict> moved = myPaymentsMoving(true);
    return moved.isEmpty() ? clReservationDict() : theirsWith(moved);
}

QList<clDict> clReservationMerge::myPaymentsMoving(bool stored) const
{
    QList<clDict> payments;
    for (const clDict &payment : m_myPayments) {
        // A payment counts as moved when it has the moved-credit type or already has a number.
        // stored true returns those; false returns the unnumbered payments of any other type.
        const bool moved = payment.value(QStringLiteral("p_art")).toString() == clPaymentText::movedCreditType
            || payment.value(QStringLiteral("zahlung_id")).toLongLong() > 0;
        if (moved == stored)
            payments << payment;
    }
    return payments;
}

clReservationDict clReservationMerge::theirsWith(const QList<clDict> &myPayments) const
{
    // Theirs as stored, with its extras rewritten using the names and prices this station knows,
    // the given payments placed after theirs, and the paid mark recomputed.
    clReservationDict record = m_theirs;
    QList<clDict> extras;
    for (const clDict &entry : entriesOf(m_theirs, QStringLiteral("z_anzahl"), kExtraKeys))
        extras << withKnownNames(entry);
    appendEntries(record, extras);
    // Theirs' payments come first and the given ones after, indexed from 0.
    const QList<clDict> payments = entriesOf(m_theirs, QStringLiteral("p_art"), kPaymentKeys) + myPayments;
    appendEntries(record, payments);
    markPaidAtStayPrices(record);
    return record;
}

bool clReservationMerge::cancelledElsewhere(const clReservationDict &base, const clReservationDict &theirs,
                                            const clReservationDict &mine)
{
    return isCancelled(theirs) && !isCancelled(base) && !isCancelled(mine);
}

clReservationDict clReservationMerge::reopened(const clReservationDict &base, const clReservationDict &theirs,
                                               const clReservationDict &mine)
{
    // Passing theirs as base means theirs changed nothing. Every change of mine, its status
    // included, is then taken without conflict and no cancellation is found, while mine carries
    // only payments base did not hold. The cancellation note is then put back using the real base
    // and theirs.
    return withCancellationNote(clReservationMerge(theirs, theirs, withPaymentsNewSince(base, mine)).merged(), base,
                                theirs);
}

// A payment read with base that the cancelled version no longer holds went
// elsewhere with the cancellation (a combination moved it): opening the
// stay again must not take it back. Payments new since base, typed here or
// moved here by this station's own step, go with the opening.
clReservationDict clReservationMerge::withPaymentsNewSince(const clReservationDict &base,
                                                           const clReservationDict &mine)
{
    QSet<qlonglong> read;
    for (const clDict &entry : entriesOf(base, QStringLiteral("p_art"), kPaymentKeys))
        read << entry.value(QStringLiteral("zahlung_id")).toLongLong();
    QList<clDict> payments;
    for (const clDict &entry : entriesOf(mine, QStringLiteral("p_art"), kPaymentKeys)) {
        // Payments are compared by number only: a payment of mine whose number base does not hold
        // goes with the opening.
        if (!read.contains(entry.value(QStringLiteral("zahlung_id")).toLongLong()))
            payments << entry;
    }
    // The other fields of mine are kept as they are.
    clReservationDict record = withoutEntries(mine, kPaymentKeys);
    appendEntries(record, payments);
    return record;
}

QList<clDict> clReservationMerge::paymentsOf(const clReservationDict &record)
{
    return entriesOf(record, QStringLiteral("p_art"), kPaymentKeys);
}

clReservationDict clReservationMerge::withPayments(const clReservationDict &record, const QList<clDict> &payments)
{
    clReservationDict result = withoutEntries(record, kPaymentKeys);
    // The record's own payments come first, then the given ones, indexed again from 0.
    appendEntries(result, paymentsOf(record) + payments);
    return result;
}

clReservationDict clReservationMerge::withoutPayments(const clReservationDict &record, const QList<clDict> &payments)
{
    QList<clDict> left = paymentsOf(record);
    // removeOne takes out only the first entry equal in every key, so a payment listed twice must
    // be named twice.
    for (const clDict &payment : payments)
        left.removeOne(payment);
    clReservationDict result = withoutEntries(record, kPaymentKeys);
    appendEntries(result, left);
    return result;
}

clReservationDict clReservationMerge::withoutPaymentsSince(const clReservationDict &base,
                                                         const clReservationDict &mine, bool movedOnly)
{
    // Merging base with itself means nothing changed there, so the payments counted as this
    // station's are those mine adds to base.
    const clReservationMerge here(base, base, mine);
    return withoutPayments(mine, movedOnly ? here.myMovedMoney() : here.myPayments());
}

QList<clDict> clReservationMerge::storedFromHereSince(const clReservationDict &base, const clReservationDict &theirs,
                                                      const clReservationDict &mine)
{
    const auto numbers = [](const clReservationDict &record) {
        QSet<qlonglong> held;
        for (const clDict &entry : entriesOf(record, QStringLiteral("p_art"), kPaymentKeys))
            held << entry.value(QStringLiteral("zahlung_id")).toLongLong();
        return held;
    };
    const QSet<qlonglong> read = numbers(base);
    const QSet<qlonglong> own = numbers(mine);
    QList<clDict> stored;
    for (const clDict &entry : entriesOf(theirs, QStringLiteral("p_art"), kPaymentKeys)) {
        const qlonglong number = entry.value(QStringLiteral("zahlung_id")).toLongLong();
        // A payment that theirs and mine both hold by number, but base did not, was stored from
        // here since base. For example, base holding 7, mine 7 and 12, and theirs 7, 12 and 15
        // gives 12. Numbers 0 and below never count.
        if (number > 0 && own.contains(number) && !read.contains(number))
            stored << entry;
    }
    return stored;
}

bool clReservationMerge::paidElsewhereSince(const clReservationDict &base, const clReservationDict &theirs,
                                            const clReservationDict &mine)
{
    const QList<clDict> money = clReservationMerge(base, theirs, mine).myMoney();
    const QList<clDict> storedFromHere = storedFromHereSince(base, theirs, mine);
    // The paid amount already accounted for: base's sum plus what this station itself stored since
    // base.
    const QString seen = clDecimalString::add(clPaidSum::of(base), clPaidSum::of(storedFromHere));
    // Without money typed here the answer is always false.
    return !money.isEmpty() && clPaidSum::movedAsTypedSince(seen, theirs, clPaidSum::of(money));
}

bool clReservationMerge::creditSpentElsewhere(const clReservationDict &base, const clReservationDict &theirs,
                                              const clReservationDict &mine)
{
    // Money typed here is weighed on its own (paidElsewhereSince): it may
    // be the money booked there, which then waits in the list.
    const clReservationDict withMyMoney = clReservationMerge(base, base, mine).theirsWithMyMoney();
    // The first merge adds the money typed here to base, so this second merge treats that money as
    // known. Only other payments of mine, such as credit given, stay in m_myPayments. With no such
    // money, plain base is used.
    const clReservationMerge merge(withMyMoney.isEmpty() ? base : withMyMoney, theirs, mine);
    const auto owes = [](const clReservationDict &record) {
        const QString open = clDecimalString::roundDefault(clDB::OpenAmount(record));
        // A record owes when its open amount is above zero after rounding; zero and credit do not
        // owe.
        return !clDecimalString::isZero(open) && !clDecimalString::isNegative(open);
    };
    // True when this station gave credit away and the merged record is left owing, while mine
    // alone did not owe.
    return !merge.myCreditGiven().isEmpty() && owes(merge.merged()) && !owes(mine);
}

QList<clDict> clReservationMerge::myCreditGiven() const
{
    QList<clDict> given;
    for (const clDict &payment : m_myPayments) {
        // Credit given is a moved-credit payment with a negative amount.
        if (payment.value(QStringLiteral("p_art")).toString() == clPaymentText::movedCreditType
            && clDecimalString::isNegative(payment.value(QStringLiteral("p_betrag")).toString()))
            given << payment;
    }
    return given;
}

// A payment renumbered in the replica moves among its payments.
bool clReservationMerge::sameVersion(const clReservationDict &one, const clReservationDict &other)
{
    // Everything except payments must match exactly, index by index.
    if (withoutEntries(one, kPaymentKeys) != withoutEntries(other, kPaymentKeys))
        return false;
    QList<clDict> left = entriesOf(other, QStringLiteral("p_art"), kPaymentKeys);
    for (const clDict &entry : entriesOf(one, QStringLiteral("p_art"), kPaymentKeys)) {
        // Each payment of one must match a payment of other in every key, and each match is used
        // only once. The same two payments at swapped indices are therefore the same version.
        if (!left.removeOne(entry))
            return false;
    }
    // Any payment other holds beyond these makes the versions differ.
    return left.isEmpty();
}

clReservationDict clReservationMerge::withoutUnbookedPayments(const clReservationDict &record)
{
    QList<clDict> booked;
    for (const clDict &entry : entriesOf(record, QStringLiteral("p_art"), kPaymentKeys)) {
        // Only numbered payments stay, indexed again from 0.
        if (entry.value(QStringLiteral("zahlung_id")).toLongLong() > 0)
            booked << entry;
    }
    clReservationDict kept = withoutEntries(record, kPaymentKeys);
    appendEntries(kept, booked);
    return kept;
}

// A cancellation puts its note in front of the remark it found: what the
// cancelled remark holds before base's remark is that note.
clReservationDict clReservationMerge::withCancellationNote(clReservationDict record, const clReservationDict &base,
                                                           const clReservationDict &theirs)
{
    const QString key = QStringLiteral("bemerkung");
    // Only a cancelled theirs carries a note.
    if (theirs.value(QStringLiteral("status")).toInt() != 5)
        return record;
    const QString cancelled = theirs.value(key).toString();
    const QString before = base.value(key).toString();
    // With base remark R and theirs "N\nR", the note is "N\n", and then "N" once the newlines go.
    // When theirs does not end with R, or R is empty, theirs' whole remark is the note.
    QString note = !before.isEmpty() && cancelled.endsWith(before) ? cancelled.left(cancelled.size() - before.size())
                                                                   : cancelled;
    while (note.endsWith(QLatin1Char('\n')))
        note.chop(1);
    const QString remark = record.value(key).toString();
    // Nothing is added when there is no note or the remark already contains it, so applying this
    // twice adds the note once.
    if (note.isEmpty() || remark.contains(note))
        return record;
    // The note goes first, on its own line.
    record.insert(key, remark.isEmpty() ? note : note + QLatin1Char('\n') + remark);
    return record;
}

// Persons and extras named keep their place in record; those only from
// holds come after the others.
clReservationDict clReservationMerge::withUnits(const clReservationDict &record, const clReservationDict &from,
                                                const QStringList &units)
{
    clReservationDict result = record;
    // A head unit named by its first key takes all of its keys from from.
    for (const QStringList &unit : kHeadUnits) {
        if (!units.contains(unit.first()))
            continue;
        for (const QString &key : unit)
            result.insert(key, from.value(key));
    }
    const Persons here(record);
    const Persons there(from);
    QList<clDict> persons;
    for (qlonglong id : here.order) {
        if (!units.contains(personUnit(id)))
            persons << here.entries.value(id);
        else
            persons << there.entries.value(id);
    }
    // Named persons that only from holds are appended after the others.
    for (qlonglong id : there.order) {
        if (!here.entries.contains(id) && units.contains(personUnit(id)))
            persons << there.entries.value(id);
    }
    const QMap<int, clDict> fromExtras = extrasOf(from);
    QList<clDict> extras;
    QSet<int> services;
    // Every extra of record keeps its place, even one with quantity 0. A named extra takes from's
    // quantity, or 0 when from does not book it.
    for (clDict entry : entriesOf(record, QStringLiteral("z_anzahl"), kExtraKeys)) {
        const int service = entry.value(QStringLiteral("zusatzleistung_id")).toInt();
        services << service;
        if (units.contains(extraUnit(service)))
            entry.insert(QStringLiteral("z_anzahl"), fromExtras.value(service).value(QStringLiteral("z_anzahl"), 0));
        extras << entry;
    }
    // Named services that only from books come after, with from's entry.
    for (auto it = fromExtras.cbegin(); it != fromExtras.cend(); ++it) {
        if (!services.contains(it.key()) && units.contains(extraUnit(it.key())))
            extras << it.value();
    }
    // The old person and extra keys are removed before both lists are written back from 0, so no
    // old index remains.
    result = withoutEntries(result, clDB::personKeys() + kExtraKeys);
    appendEntries(result, persons);
    appendEntries(result, extras);
    return result;
}
