#include "clReservationSplitter.h"

#include "clCrossChange.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clExtraQuantities.h"
#include "clHeldSave.h"
#include "clInterfaceMark.h"
#include "clKeyIndex.h"
#include "clMovedCredit.h"
#include "clNightPrices.h"
#include "clPaidSum.h"
#include "clReservationMerge.h"
#include "clRecordNames.h"

#include <QSet>

clReservationSplitter::clReservationSplitter(clDB &db)
    : m_db(db)
{
}

clReservationSplitter::Outcome clReservationSplitter::split(int resNr, clSplitParts::Mode mode,
                                                            const QDate &date)
{
    m_savedParts.clear();
    m_newNumbers.clear();
    m_conflictNumbers.clear();
    m_movedCredit.clear();
    const clReservationDict record = m_db.GetReservation(resNr);
    if (!record.contains(QStringLiteral("res_nr")))
        return NotFound;
    QList<clReservationDict> parts;
    QList<int> weights;
    switch (clSplitParts::build(record, mode, date, parts, &weights)) {
    case clSplitParts::DateOutsideStay:
        return DateOutsideStay;
    case clSplitParts::SingleNight:
        return SingleNight;
    case clSplitParts::NoPersons:
        return NoPersons;
    case clSplitParts::Accepted:
        break;
    }
    for (clReservationDict &part : parts)
        price(part);
    const QList<clReservationDict> asBuilt = parts;
    // The payments stay with the reservation; what it holds beyond its own
    // part moves on to the new parts as a credit.
    QList<clReservationDict *> newParts;
    for (int c = 1; c < parts.size(); ++c)
        newParts << &parts[c];
    QString moved = clMovedCredit::shareOutSplit(parts[0], newParts);

    // Kept over another station's change, the parts share out the
    // quantities the server holds, and a part that cannot be made puts
    // them back whole. A person that station added sleeps in the parts of
    // her nights, or of her room, or in a part of her own in a split by
    // persons; one it removed is in no part. The extras are shared out by
    // the parts' nights, or by the persons each part then holds. The credit
    // is what the server's version holds beyond the part kept, shared out
    // once the persons are in their parts, so that the money taken for a
    // person goes with her nights: a payment taken there meanwhile moves on
    // with it. The question may come again over a newer change: each time
    // the new parts start as the split built them.
    clReservationDict shortened = parts.at(0);
    clReservationDict whole = record;
    const auto shareAsHeld = [&](const clReservationDict &theirs, clReservationDict &merged) {
        parts = asBuilt;
        priceAddedPersons(record, theirs, merged);
        followPersonsChangedElsewhere(record, theirs, mode, merged, parts);
        newParts.clear();
        for (int c = 1; c < parts.size(); ++c)
            newParts << &parts[c];
        QList<int> held = weights;
        if (mode == clSplitParts::ByPersons || mode == clSplitParts::ByRooms) {
            held = {clSplitParts::persons(merged).size()};
            for (int c = 1; c < parts.size(); ++c)
                held << clSplitParts::persons(parts.at(c)).size();
        }
        QList<clReservationDict *> shares = {&merged};
        shares << newParts;
        clExtraQuantities::shareOut(theirs, held, shares);
        clExtraQuantities::shareOut(theirs, held, {&shortened});
        clExtraQuantities::shareOut(theirs, {1}, {&whole});
        price(merged);
        for (int c = 1; c < parts.size(); ++c)
            price(parts[c]);
        moved = clMovedCredit::shareOutSplitAsHeld(theirs, merged, newParts);
    };
    clReservationDict sent = parts.at(0);
    bool otherKept = false;
    const QString named = clRecordNames::reservation(m_db, resNr, record);
    const clCrossChange::Explanation explanation = {
        tr("SplitReservationChangedAtOtherStation %1").arg(named),
        tr("SplitReservationChangedAtOtherStationStoredHere %1").arg(named)};
    if (!clHeldSave::isSaved(
            clCrossChange::storeStep(m_db, sent, record, explanation, otherKept, nullptr, shareAsHeld)))
        return otherKept ? ChangedElsewhere : SourceNotSaved;
    for (int c = 1; c < parts.size(); ++c) {
        clReservationDict part = parts.at(c);
        if (clHeldSave::saveHeld(m_db, part) == 0) {
            undo(whole, shortened, sent, moved);
            return PartNotSaved;
        }
        m_savedParts << part;
        m_newNumbers << part.value(QStringLiteral("res_nr")).toInt();
    }
    m_movedCredit = moved;
    for (int c = 1; c < parts.size(); ++c) {
        if (!clHeldSave::settle(m_db, m_newNumbers.at(c - 1), clHeldSave::bedsOf(parts.at(c))))
            m_conflictNumbers << m_newNumbers.at(c - 1);
    }
    return m_conflictNumbers.isEmpty() ? Done : PartsInConflict;
}

void clReservationSplitter::price(clReservationDict &part)
{
    m_db.CalcReservationPrices(part, 0);
    m_db.ReadExtraNightPrices(part, part.value(QStringLiteral("ankunft")).toInt(),
                              part.value(QStringLiteral("abreise")).toInt());
}

namespace {

// The entries of `of` whose persons `other` does not hold: of theirs over
// the record read, persons another station added meanwhile; of the record
// over theirs, persons it removed.
QList<int> entriesNotIn(const clReservationDict &of, const clReservationDict &other)
{
    QSet<int> known;
    for (clKeyIndex i; other.contains(QStringLiteral("person_id") + i.text()); i++)
        known << other.value(QStringLiteral("person_id") + i.text()).toInt();
    QList<int> entries;
    for (clKeyIndex i; of.contains(QStringLiteral("person_id") + i.text()); i++) {
        const int person = of.value(QStringLiteral("person_id") + i.text()).toInt();
        if (person != 0 && !known.contains(person))
            entries << i.number();
    }
    return entries;
}

// The persons another station moved to another bed meanwhile, each listed
// once in both: pairs of her entry in record and in theirs.
QList<QPair<int, int>> bedsMovedElsewhere(const clReservationDict &record, const clReservationDict &theirs)
{
    const auto onlyEntry = [](const clReservationDict &of, int person) {
        int found = -1;
        for (clKeyIndex i; of.contains(QStringLiteral("person_id") + i.text()); i++) {
            if (of.value(QStringLiteral("person_id") + i.text()).toInt() != person)
                continue;
            if (found >= 0)
                return -1;
            found = i.number();
        }
        return found;
    };
    QList<QPair<int, int>> moved;
    for (clKeyIndex i; record.contains(QStringLiteral("person_id") + i.text()); i++) {
        const int person = record.value(QStringLiteral("person_id") + i.text()).toInt();
        const int mine = onlyEntry(record, person);
        const int there = person > 0 ? onlyEntry(theirs, person) : -1;
        if (mine < 0 || there < 0)
            continue;
        for (const char *key : {"id_bett", "konflikt"}) {
            if (record.value(QLatin1String(key) + i.text()).toInt()
                != theirs.value(QLatin1String(key) + QString::number(there)).toInt()) {
                moved << qMakePair(mine, there);
                break;
            }
        }
    }
    return moved;
}

// One person on one bed in both records.
bool sameEntry(const clReservationDict &a, const QString &i, const clReservationDict &b, const QString &k)
{
    for (const char *key : {"person_id", "id_bett"}) {
        if (a.value(QLatin1String(key) + i).toInt() != b.value(QLatin1String(key) + k).toInt())
            return false;
    }
    return true;
}

} // namespace

// A person another station added meanwhile comes into the shortened
// reservation with the merge of the user's split over that change, with
// the prices of the whole stay: it keeps those of the nights left.
void clReservationSplitter::priceAddedPersons(const clReservationDict &record, const clReservationDict &theirs,
                                              clReservationDict &merged)
{
    const QList<int> added = entriesNotIn(theirs, record);
    if (added.isEmpty())
        return;
    for (clKeyIndex i; merged.contains(QStringLiteral("person_id") + i.text()); i++) {
        for (int entry : added) {
            if (sameEntry(merged, i.text(), theirs, QString::number(entry)))
                clNightPrices::takePerson(theirs, entry, merged, i.number());
        }
    }
    price(merged);
}

// A person another station moved to another bed meanwhile sleeps there in
// every part, and in a split by rooms in the part of the room she sleeps
// in. A person it removed meanwhile leaves every part (a part of
// a split by persons or rooms left without persons is not made). A person
// it added goes into the later parts of a split by date or nights; in a
// split by rooms she goes to the part of her room, or to a part of her own
// when no part has her room, and in a split by persons to a part of her own.
void clReservationSplitter::followPersonsChangedElsewhere(const clReservationDict &record,
                                                          const clReservationDict &theirs, clSplitParts::Mode mode,
                                                          clReservationDict &merged, QList<clReservationDict> &parts)
{
    // The persons removed there go first, while every entry still sits on
    // the bed the record gave it: a person moved there onto the bed of one
    // removed is not taken for him.
    const QList<int> removed = entriesNotIn(record, theirs);
    for (int entry : removed) {
        removeBed(merged, record, entry);
        for (int c = parts.size() - 1; c >= 1; --c) {
            removeBed(parts[c], record, entry);
            if (mode != clSplitParts::ByArrival && mode != clSplitParts::ByNights
                && !parts.at(c).contains(QStringLiteral("person_id0")))
                parts.removeAt(c);
        }
    }
    // All moves at once: two persons swapped there each find their own
    // entries, not the other's already moved onto her bed.
    const QList<QPair<int, int>> moves = bedsMovedElsewhere(record, theirs);
    for (int c = 0; c < parts.size(); ++c) {
        clReservationDict &part = c == 0 ? merged : parts[c];
        QList<QList<int>> onBeds;
        for (const auto &move : moves)
            onBeds << entriesOnBedOf(part, record, move.first);
        for (int m = 0; m < moves.size(); ++m)
            moveBed(part, onBeds.at(m), theirs, moves.at(m).second);
    }
    if (mode == clSplitParts::ByRooms) {
        for (const auto &move : moves)
            followRoomMovedTo(theirs, move.second, merged, parts);
    }
    const QList<int> added = entriesNotIn(theirs, record);
    for (int entry : added) {
        if (mode == clSplitParts::ByArrival || mode == clSplitParts::ByNights) {
            for (int c = 1; c < parts.size(); ++c)
                addPerson(theirs, entry, parts[c]);
            continue;
        }
        // The server's version names her bed (or the one she asks for), not
        // its room.
        const QString bed = QStringLiteral("id_bett") + QString::number(entry);
        const int room = roomOf(theirs, QString::number(entry));
        int c = mode == clSplitParts::ByRooms ? partOfRoom(parts, room) : -1;
        if (c == 0 || !removePerson(merged, theirs, entry))
            continue;
        if (c < 0) {
            // A new part of the reservation's group, as the split built the others.
            clReservationDict own = clSplitParts::newPart(record);
            if (own.value(QStringLiteral("id_parent")).toInt() == 0)
                own.insert(QStringLiteral("id_parent"), record.value(QStringLiteral("reservation_id")));
            clSplitParts::removePersons(own);
            parts << own;
            c = parts.size() - 1;
        }
        addPerson(theirs, entry, parts[c]);
        for (clKeyIndex i; parts.at(c).contains(QStringLiteral("person_id") + i.text()); i++) {
            if (parts.at(c).value(QStringLiteral("id_bett") + i.text()) == theirs.value(bed))
                parts[c].insert(QStringLiteral("id_zimmer") + i.text(), room);
        }
    }
}

// The entries of part on the bed of entry of record, as removeBed finds them.
QList<int> clReservationSplitter::entriesOnBedOf(const clReservationDict &part, const clReservationDict &record,
                                                 int entry)
{
    const QString n = QString::number(entry);
    QList<int> entries;
    for (clKeyIndex i; part.contains(QStringLiteral("person_id") + i.text()); i++) {
        if (part.value(QStringLiteral("id_bett") + i.text()).toInt()
                == record.value(QStringLiteral("id_bett") + n).toInt()
            && part.value(QStringLiteral("konflikt") + i.text()).toInt()
                   == record.value(QStringLiteral("konflikt") + n).toInt())
            entries << i.number();
    }
    return entries;
}

// The entries of part take the bed of entry `there` of theirs.
void clReservationSplitter::moveBed(clReservationDict &part, const QList<int> &entries,
                                    const clReservationDict &theirs, int there)
{
    const QString t = QString::number(there);
    const QVariant bed = theirs.value(QStringLiteral("id_bett") + t);
    for (int entry : entries) {
        const QString i = QString::number(entry);
        part.insert(QStringLiteral("id_bett") + i, bed);
        part.insert(QStringLiteral("konflikt") + i, theirs.value(QStringLiteral("konflikt") + t));
        part.insert(QStringLiteral("id_zimmer") + i, roomOf(part, i));
    }
}

// In a split by rooms the person of entry of theirs, moved there to a room
// another part holds, goes to that part with her nights and prices; a new
// part she leaves without persons is not made. When she is the only person
// of the reservation kept, which cannot be left empty, the persons of that
// part join her there instead, and that part is not made.
void clReservationSplitter::followRoomMovedTo(const clReservationDict &theirs, int entry,
                                              clReservationDict &merged, QList<clReservationDict> &parts)
{
    const QVariant bed = theirs.value(QStringLiteral("id_bett") + QString::number(entry));
    const int room = roomOf(theirs, QString::number(entry));
    const auto part = [&](int c) -> clReservationDict & { return c == 0 ? merged : parts[c]; };
    int from = -1;
    int to = -1;
    for (int c = 0; c < parts.size(); ++c) {
        const int hers = entryOnBed(part(c), bed);
        if (hers >= 0)
            from = c;
        for (clKeyIndex i; part(c).contains(QStringLiteral("person_id") + i.text()); i++) {
            if (i.number() != hers && roomOf(part(c), i.text()) == room)
                to = c;
        }
    }
    if (from < 0 || to < 0 || from == to)
        return;
    if (from == 0 && !merged.contains(QStringLiteral("person_id1"))) {
        QList<int> joining;
        for (clKeyIndex i; parts.at(to).contains(QStringLiteral("person_id") + i.text()); i++) {
            const int there = entryOnBed(theirs, parts.at(to).value(QStringLiteral("id_bett") + i.text()));
            if (there < 0)
                return;
            joining << there;
        }
        for (int there : joining) {
            int last = 0;
            while (merged.contains(QStringLiteral("person_id") + QString::number(last)))
                ++last;
            clNightPrices::takePerson(theirs, there, merged, last);
            merged.insert(QStringLiteral("id_zimmer") + QString::number(last), room);
        }
        parts.removeAt(to);
        return;
    }
    clDB::RemovePerson(part(from), entryOnBed(part(from), bed));
    if (to == 0) {
        int last = 0;
        while (merged.contains(QStringLiteral("person_id") + QString::number(last)))
            ++last;
        clNightPrices::takePerson(theirs, entry, merged, last);
    } else {
        addPerson(theirs, entry, parts[to]);
    }
    part(to).insert(QStringLiteral("id_zimmer") + QString::number(entryOnBed(part(to), bed)), room);
    if (from > 0 && !parts.at(from).contains(QStringLiteral("person_id0")))
        parts.removeAt(from);
}

// The entry of part on the bed, -1 when none is.
int clReservationSplitter::entryOnBed(const clReservationDict &part, const QVariant &bed)
{
    for (clKeyIndex i; part.contains(QStringLiteral("person_id") + i.text()); i++) {
        if (part.value(QStringLiteral("id_bett") + i.text()).toInt() == bed.toInt())
            return i.number();
    }
    return -1;
}

// Person entry of theirs as a new person at the end of the part.
void clReservationSplitter::addPerson(const clReservationDict &theirs, int entry, clReservationDict &part)
{
    int last = 0;
    while (part.contains(QStringLiteral("person_id") + QString::number(last)))
        ++last;
    clNightPrices::takePerson(theirs, entry, part, last);
    clInterfaceMark::leave(part, QString::number(last), theirs.value(QStringLiteral("reservation_id")));
    clSplitParts::renumberNewPersons(part, last);
}

bool clReservationSplitter::removePerson(clReservationDict &merged, const clReservationDict &theirs, int entry)
{
    for (clKeyIndex i; merged.contains(QStringLiteral("person_id") + i.text()); i++) {
        if (sameEntry(merged, i.text(), theirs, QString::number(entry))) {
            clDB::RemovePerson(merged, i.number());
            return true;
        }
    }
    return false;
}

// The part with a person in the room, the reservation's own first; -1 when
// none has one.
int clReservationSplitter::partOfRoom(const QList<clReservationDict> &parts, int room) const
{
    for (int c = 0; c < parts.size(); ++c) {
        for (clKeyIndex i; parts.at(c).contains(QStringLiteral("person_id") + i.text()); i++) {
            if (roomOf(parts.at(c), i.text()) == room)
                return c;
        }
    }
    return -1;
}

// The server's version of a reservation names its persons' beds, not their
// rooms: a room is read from the bed, wherever the record came from.
int clReservationSplitter::roomOfBed(const QVariant &bed) const
{
    return m_db.QueryValue(QStringLiteral("SELECT id_zimmer FROM tbett WHERE bett_id=?"), {bed}).toInt();
}

int clReservationSplitter::roomOf(const clReservationDict &part, const QString &i) const
{
    const int bed = part.value(QStringLiteral("id_bett") + i).toInt();
    return roomOfBed(bed > 0 ? bed : part.value(QStringLiteral("konflikt") + i).toInt());
}

// The entries of part on the bed (or, in conflict, asking for the bed) of
// entry of record go; a person is on one bed a night, so the bed names her
// also where a new part gave her a number of its own.
void clReservationSplitter::removeBed(clReservationDict &part, const clReservationDict &record, int entry)
{
    const QString n = QString::number(entry);
    for (clKeyIndex i; part.contains(QStringLiteral("person_id") + i.text());) {
        if (part.value(QStringLiteral("id_bett") + i.text()).toInt()
                == record.value(QStringLiteral("id_bett") + n).toInt()
            && part.value(QStringLiteral("konflikt") + i.text()).toInt()
                   == record.value(QStringLiteral("konflikt") + n).toInt())
            clDB::RemovePerson(part, i.number());
        else
            i++;
    }
}

// The parts saved so far are cancelled, so that their persons let the beds
// go, and the reservation takes its stay and persons back: what the split
// changed, put onto the version stored (which may carry another station's
// change that the user saved the split over).
void clReservationSplitter::undo(const clReservationDict &record, const clReservationDict &shortened,
                                 const clReservationDict &stored, const QString &moved)
{
    const int resNr = record.value(QStringLiteral("res_nr")).toInt();
    const QString comment = QStringLiteral("split of res_no : %1 not completed").arg(resNr);
    // With the hold: a part another station changed meanwhile is in use
    // there, and keeps what it holds.
    QString returned = moved;
    for (clReservationDict part : qAsConst(m_savedParts)) {
        returned = clDecimalString::subtract(returned, giveCreditBack(part, resNr));
        clDict held;
        m_db.StornoReservationUnlessChanged(part.value(QStringLiteral("res_nr")).toInt(), comment,
                                            part.value(QStringLiteral("last_update")).toString(), held, part);
    }
    m_newNumbers.clear();
    clReservationDict restored = clReservationMerge(shortened, stored, record).merged();
    // The reservation keeps the money it took, the credit moved out too.
    clMovedCredit::moveBack(restored, resNr, returned);
    restored.insert(QStringLiteral("allowKonflikt"), true);
    clCrossChange::storeReservation(m_db, restored, stored);
}

// A part cancelled again holds none of the credit the split moved to it,
// which no one could then pay out from a cancelled stay: it goes back first,
// with the hold, as the cancellation goes. The credit the part still holds
// (another station changed it meanwhile).
QString clReservationSplitter::giveCreditBack(clReservationDict &part, int resNr)
{
    const QString credit = clPaidSum::of(part);
    if (clDecimalString::isZero(credit))
        return credit;
    clReservationDict back = part;
    clMovedCredit::moveBack(back, resNr, clDecimalString::subtract(QStringLiteral("0"), credit));
    back.insert(QStringLiteral("allowKonflikt"), true);
    clDict held;
    if (!clHeldSave::isSaved(m_db.UpdateReservationUnlessChanged(back, held, part)))
        return credit;
    part.insert(QStringLiteral("last_update"), back.value(QStringLiteral("last_update")));
    return QStringLiteral("0.00");
}
