#include "clResMarkList.h"

#include "clBed.h"
#include "clDB.h"
#include "clDay.h"
#include "clGridSideReads.h"
#include "clLocalStatement.h"
#include "clMarkRow.h"
#include "clOfflineConflict.h"
#include "clResMarkCache.h"
#include "clResMarkDetails.h"
#include "clResMarkRoom.h"
#include "moCommon.h"
#include "sqlText.h"

#include <algorithm>

namespace {
// Row index by bed id and by room id, each the first row that has it.
struct RowLookup
{
    explicit RowLookup(const clResMarkList::Rows &rows)
    {
        for (int i = 0; i < rows.size(); ++i) {
            if (!rows.at(i))
                continue;
            if (!byBed.contains(rows.at(i)->bedId()))
                byBed.insert(rows.at(i)->bedId(), i);
            if (!byRoom.contains(rows.at(i)->roomId()))
                byRoom.insert(rows.at(i)->roomId(), i);
        }
    }

    int find(int bedId, int roomId, bool roomView) const
    {
        const int bedRow = byBed.value(bedId, -1);
        const int roomRow = roomView ? byRoom.value(roomId, -1) : -1;
        if (bedRow < 0 || roomRow < 0)
            return qMax(bedRow, roomRow);
        return qMin(bedRow, roomRow);
    }

    QHash<int, int> byBed;
    QHash<int, int> byRoom;
};
// Rows read ahead at a time: enough to take each side's code into the cache
// once for many rows, few enough that their values stay in the data cache.
const int readAheadRows = 32;
} // namespace

clResMarkList::~clResMarkList()
{
    clear();
}

void clResMarkList::clear()
{
    m_marks.clear();
    m_index.clear();
    m_walk = 0;
}

clResMarkList::Index::const_iterator clResMarkList::indexOf(clMarkKey key) const
{
    // Of bars with the same key the last one read is found.
    const auto after = std::upper_bound(m_index.cbegin(), m_index.cend(), key,
                                        [](clMarkKey wanted, const KeyAt &entry) {
                                            return wanted < entry.first;
                                        });
    return after == m_index.cbegin() || (after - 1)->first != key ? m_index.cend() : after - 1;
}

std::unique_ptr<clResMarkBase> clResMarkList::takeFrom(Index::const_iterator &from,
                                                        clMarkKey key)
{
    Index::const_iterator found;
    if (from != m_index.cbegin() && (from - 1)->first > key) {
        found = indexOf(key);
    } else {
        while (from != m_index.cend() && from->first <= key)
            ++from;
        found = from == m_index.cbegin() || (from - 1)->first != key ? m_index.cend() : from - 1;
    }
    if (found == m_index.cend())
        return nullptr;
    return std::move(m_marks.at(size_t(found->second)));
}

bool clResMarkList::wasListed(clMarkKey key) const
{
    return indexOf(key) != m_index.cend();
}

clResMarkBase *clResMarkList::find(clMarkKey key) const
{
    const auto it = indexOf(key);
    return it == m_index.cend() ? nullptr : m_marks.at(size_t(it->second)).get();
}

int clResMarkList::visibleNights(clMarkKey key, const QDate &firstShownDay) const
{
    const clResMarkBase *mark = find(key);
    if (!mark)
        return 1;
    const QDate arrival = mark->arrivalDate();
    if (arrival >= firstShownDay)
        return mark->nights();
    return mark->nights() - int(arrival.daysTo(firstShownDay));
}

int clResMarkList::resNrOf(clMarkKey key) const
{
    const clResMarkBase *mark = find(key);
    return mark ? mark->resNr(0) : 0;
}

clMarkKey clResMarkList::keyOf(clMarkKey key) const
{
    const clResMarkBase *mark = find(key);
    return mark ? mark->key() : 0;
}

int clResMarkList::personIdOf(clMarkKey key) const
{
    const clResMarkBase *mark = find(key);
    return mark ? mark->personId() : 0;
}

QString clResMarkList::labelOf(clMarkKey key, bool withInfo) const
{
    const clResMarkBase *mark = find(key);
    return mark ? mark->labelHtml(withInfo) : QString();
}

QString clResMarkList::descriptionOf(clMarkKey key) const
{
    const clResMarkBase *mark = find(key);
    return mark ? mark->description() : QString();
}

std::vector<clKnownGuest> clResMarkList::guestsOfPersonBars() const
{
    // In a vector, not a hash with a node for each of thousands of persons;
    // a bed view's bars come by person already.
    std::vector<clKnownGuest> guests;
    guests.reserve(m_marks.size());
    for (const auto &mark : m_marks)
        guests.emplace_back(mark->personId(), mark->countsAsGuest());
    const auto byPerson = [](const clKnownGuest &a, const clKnownGuest &b) {
        return a.first < b.first;
    };
    if (!std::is_sorted(guests.cbegin(), guests.cend(), byPerson))
        std::stable_sort(guests.begin(), guests.end(), byPerson);
    return guests;
}

bool clResMarkList::next(const QHash<int, int> &rowOfBed, clMarkKey &key, int &row,
                         QDate &firstDay)
{
    if (m_walk >= count()) {
        rewind();
        return false;
    }
    const clResMarkBase *mark = m_marks.at(size_t(m_walk++)).get();
    key = mark->key();
    row = mark->row() ? rowOfBed.value(mark->row()->bedId(), -1) : -1;
    firstDay = mark->arrivalDate();
    return true;
}

clResMarkList::Marks clResMarkList::read(const QString &statement, const QVariantList &values,
                                         const Rows &rows, bool roomView,
                                         const QDate &businessDate,
                                         clResMarkList *earlier,
                                         clGridSideReads *sideReads, bool *failed)
{
    Marks marks;
    clDB *db = clDB::instance();
    if (!db)
        return marks;
    clLocalStatement query(*db, statement, values);
    const RowLookup lookup(rows);
    const clMarkRow columns(query);
    // SQLite's stepping and the making of a bar each bring more code than
    // the processor's first cache holds: read a row at a time, each pushed
    // the other's code out (the load's instruction cache misses three times
    // the bare statement's).
    query.readAhead(readAheadRows);
    clResMarkBase *previous = nullptr;
    // A bed view's bar is keyed by its person.
    const bool withEarlier = earlier && earlier->count() > 0 && !roomView;
    auto earlierAt = withEarlier ? earlier->m_index.cbegin() : Index::const_iterator();
    while (query.next()) {
        const int row = lookup.find(columns.number(clMarkRow::IdBett),
                                    columns.number(clMarkRow::ZimmerId), roomView);
        if (row < 0)
            continue;
        std::unique_ptr<clResMarkBase> before
            = withEarlier ? earlier->takeFrom(earlierAt, columns.number(clMarkRow::PersonId))
                          : nullptr;
        std::unique_ptr<clResMarkBase> mark(clResMarkBase::fromQuery(
            roomView, columns, rows.at(row).get(), businessDate, previous, std::move(before)));
        if (previous && previous->mergeNext(mark.get()))
            continue;
        previous = mark.get();
        marks.push_back(std::move(mark));
    }
    // The details of all their reservations in one statement, then each bar
    // takes its own.
    QVector<int> reservations;
    reservations.reserve(int(marks.size()));
    for (const auto &mark : marks)
        if (mark->reservationCount() == 1 && mark->reservationId() != 0)
            reservations.append(mark->reservationId());
    const bool detailsRead
        = clResMarkDetails::preload(std::move(reservations), businessDate, roomView,
                                    sideReads ? sideReads->takeRules() : nullptr);
    if (failed)
        *failed = query.failed() || !detailsRead;
    for (const auto &mark : marks)
        mark->loadDetails();
    markAwaiting(marks, clOfflineConflict::waitingReservations(*db));
    return marks;
}

void clResMarkList::markAwaiting(const Marks &marks, const QSet<int> &waiting)
{
    for (const auto &mark : marks) {
        mark->m_awaitingChoice = false;
        for (int i = 0; i < mark->reservationCount() && !waiting.isEmpty(); ++i)
            mark->m_awaitingChoice |= waiting.contains(mark->resNr(i));
    }
}

void clResMarkList::reindex()
{
    // A sorted list, refilled in place: a hash allocated and freed a node for
    // each of the thousands of bars at every load. A load's bars mostly come
    // in key order already (bed view: by person).
    m_index.clear();
    m_index.reserve(size_t(count()));
    for (int i = 0; i < count(); ++i)
        m_index.emplace_back(m_marks.at(size_t(i))->key(), i);
    const auto byKey = [](const KeyAt &a, const KeyAt &b) { return a.first < b.first; };
    if (!std::is_sorted(m_index.cbegin(), m_index.cend(), byKey))
        std::stable_sort(m_index.begin(), m_index.end(), byKey);
    rewind();
}

clDB *clResMarkList::beginRead(bool &hidePersonDetail)
{
    clResMarkCache::clearAll();
    clDB *db = clDB::instance();
    if (!db) {
        clear();
        return nullptr;
    }
    hidePersonDetail
        = db->get_GlobalValue(QStringLiteral("FmEdResHidePersonDetail")).toInt() == 1;
    return db;
}

bool clResMarkList::load(const clDay &firstDay, int nights, const Rows &rows,
                         const QString &showKat, bool zimmerlist, bool roomView,
                         bool showMatratzen, clGridSideReads *sideReads)
{
    bool hide = false;
    if (!beginRead(hide))
        return true;
    const QDate businessDate = moCommon::instance()->businessDate();
    // The bars of the load before stay until the new ones are read: a
    // refresh reads mostly the same persons again, and fills their bars
    // anew, names and remarks kept where they are the same, instead of
    // freeing thousands of bars and allocating as many. What is left of
    // them (bars no longer shown) goes with clear().
    bool failed = false;
    Marks marks
        = read(clResMarkBase::buildQuery(roomView, showKat, zimmerlist, showMatratzen, hide),
               clResMarkBase::queryValues(roomView, firstDay, nights), rows, roomView,
               businessDate, this, sideReads, &failed);
    clear();
    m_marks = std::move(marks);
    reindex();
    return !failed;
}

bool clResMarkList::refresh(const QVector<int> &reservations, const clDay &firstDay, int nights,
                            const Rows &rows, const QString &showKat, bool zimmerlist,
                            bool showMatratzen, clGridSideReads *sideReads)
{
    bool hide = false;
    clDB *db = beginRead(hide);
    if (!db)
        return true;
    QVariantList values{jsonIdArray(reservations)};
    values += clResMarkBase::queryValues(false, firstDay, nights);
    bool failed = false;
    Marks changed = read(
        clResMarkBase::buildQuery(false, showKat, zimmerlist, showMatratzen, hide,
                                  QStringLiteral("reservation_id IN (SELECT value FROM json_each(?))"
                                                 " AND ankunft<? AND abreise>?")),
        values, rows, false, moCommon::instance()->businessDate(), nullptr, sideReads, &failed);
    // The bars kept are the changed reservations' last ones read; dropped,
    // their beds would look free.
    if (failed)
        return false;
    // A changed reservation's bars go, whether its persons moved, left the
    // nights or the reservation is gone; those still shown were read anew.
    m_marks.erase(std::remove_if(m_marks.begin(), m_marks.end(),
                                 [&](const std::unique_ptr<clResMarkBase> &mark) {
                                     return std::binary_search(reservations.cbegin(),
                                                               reservations.cend(),
                                                               mark->reservationId());
                                 }),
                  m_marks.end());
    // A kept bar's room counts are read again when asked for: a group's
    // counts follow its other reservations' beds.
    for (const auto &mark : m_marks) {
        mark->m_roomCount = -1;
        mark->m_groupRoomCount = -1;
    }
    markAwaiting(m_marks, clOfflineConflict::waitingReservations(*db));
    for (auto &mark : changed)
        m_marks.push_back(std::move(mark));
    // In the order of a load's statement: by person.
    std::stable_sort(m_marks.begin(), m_marks.end(), [](const auto &a, const auto &b) {
        return a->key() < b->key();
    });
    reindex();
    return true;
}

bool clResMarkList::step(const QDate &from, const QDate &to, int nights, const Rows &rows,
                         const QString &showKat, bool zimmerlist, bool roomView,
                         bool showMatratzen)
{
    clDB *db = clDB::instance();
    const int shift = int(from.daysTo(to));
    if (!db || shift == 0 || qAbs(shift) >= nights)
        return false;
    const QDate businessDate = moCommon::instance()->businessDate();
    const QDate end = to.addDays(nights);
    if (roomView)
        return stepRooms(from, to, nights, rows, showKat, zimmerlist, businessDate);

    // The reservations that come in: those that overlap the new nights and
    // did not overlap the old ones.
    const bool forward = shift > 0;
    const QString incoming = forward ? QStringLiteral("ankunft>=? AND ankunft<? AND abreise>?")
                                     : QStringLiteral("abreise>? AND abreise<=? AND ankunft<?");
    const int first = dateKeyText(to).toInt();
    const int last = dateKeyText(end).toInt();
    const QVariantList bounds
        = forward ? QVariantList{dateKeyText(from.addDays(nights)).toInt(), last, first}
                  : QVariantList{first, dateKeyText(from).toInt(), last};
    const bool hide
        = db->get_GlobalValue(QStringLiteral("FmEdResHidePersonDetail")).toInt() == 1;
    Marks added = read(clResMarkBase::buildQuery(false, showKat, zimmerlist, showMatratzen, hide,
                                                 incoming),
                       bounds, rows, false, businessDate);

    // A person's bar stays while it reaches into the new nights.
    dropOutside(to, end);
    for (auto &mark : added)
        if (!wasListed(mark->key()))
            m_marks.push_back(std::move(mark));
    // In the order of a load's statement: by person.
    std::stable_sort(m_marks.begin(), m_marks.end(), [](const auto &a, const auto &b) {
        return a->key() < b->key();
    });
    reindex();
    return true;
}

void clResMarkList::dropOutside(const QDate &firstNight, const QDate &endNight)
{
    const int first = dateKeyText(firstNight).toInt();
    const int end = dateKeyText(endNight).toInt();
    m_marks.erase(std::remove_if(m_marks.begin(), m_marks.end(),
                                 [&](const std::unique_ptr<clResMarkBase> &mark) {
                                     return !mark->overlaps(first, end);
                                 }),
                  m_marks.end());
}

bool clResMarkList::stepRooms(const QDate &from, const QDate &to, int nights, const Rows &rows,
                              const QString &showKat, bool zimmerlist,
                              const QDate &businessDate)
{
    const QDate end = to.addDays(nights);
    const bool forward = to > from;
    // The nights that come in, read as a load of just those nights reads
    // them; a load starts a room's bar on the first shown night, so the
    // bars that now begin before it are read again for that night, in the
    // same statement: the whole run over the persons is the larger part of
    // its cost. Nights that meet would merge into one bar: that is a load.
    const QDate inFirst = forward ? from.addDays(nights) : to;
    const int inNights = int(qAbs(from.daysTo(to)));
    if (forward && inFirst == to.addDays(1))
        return false;
    const QString ids = idListText(showKat);
    // Found from their bed nights, the nights cost about 10 M instructions
    // each (the large hostel); found from every person's, 76 M and 7 M a
    // night: from about three weeks on the walk over the persons is cheaper.
    const bool fromNights = inNights < 21;
    Marks added;
    Marks heads;
    if (forward) {
        const auto key = [](const QDate &date) { return dateKeyText(date).toInt(); };
        Marks both = read(
            clResMarkRoom::buildQuery(ids, zimmerlist, true, fromNights),
            {key(end), key(to), key(inFirst), key(to.addDays(1)), key(end), key(inFirst),
             key(inFirst), key(to), key(to.addDays(1))},
            rows, true, businessDate);
        for (auto &mark : both)
            (mark->arrivalDate() == to ? heads : added).push_back(std::move(mark));
    } else {
        added = read(clResMarkRoom::buildQuery(ids, zimmerlist, false, fromNights),
                     clResMarkBase::queryValues(true, clDay(inFirst), inNights), rows, true,
                     businessDate);
    }

    // Every bar that now begins before the first night takes the place of
    // the head read for it, which must hold the same reservations.
    std::vector<std::pair<clResMarkBase *, clResMarkBase *>> replaced;
    for (const auto &mark : m_marks) {
        const QDate arrival = mark->arrivalDate();
        if (!forward || arrival >= to || arrival.addDays(mark->nights()) <= to)
            continue;
        const auto head = std::find_if(heads.begin(), heads.end(), [&](const auto &h) {
            return h->row() == mark->row();
        });
        if (head == heads.end() || !clResMarkRoom::sameReservations(**head, *mark))
            return false;
        replaced.emplace_back(mark.get(), head->get());
    }
    for (const auto &pair : replaced) {
        const QDate arrival = pair.first->arrivalDate();
        pair.second->m_nights = int(to.daysTo(arrival.addDays(pair.first->nights())));
    }
    for (auto &head : heads)
        for (const auto &pair : replaced)
            if (pair.second == head.get())
                m_marks.push_back(std::move(head));
    dropOutside(to, end);
    if (forward) {
        m_marks.erase(std::remove_if(m_marks.begin(), m_marks.end(),
                                     [&](const auto &mark) { return mark->arrivalDate() < to; }),
                      m_marks.end());
    }
    // Bars that now reach past the last night end there.
    for (const auto &mark : m_marks)
        if (mark->arrivalDate().addDays(mark->nights()) > end)
            mark->m_nights = int(mark->arrivalDate().daysTo(end));
    for (auto &mark : added)
        m_marks.push_back(std::move(mark));
    // In the order of a load's statement: by room, then by night; a bar
    // that ends where the next one of its room begins takes it over when it
    // holds the same reservations, as in a load.
    std::stable_sort(m_marks.begin(), m_marks.end(), [](const auto &a, const auto &b) {
        const int roomA = a->row() ? a->row()->roomId() : 0;
        const int roomB = b->row() ? b->row()->roomId() : 0;
        return roomA != roomB ? roomA < roomB : a->arrivalDate() < b->arrivalDate();
    });
    Marks merged;
    for (auto &mark : m_marks) {
        if (!merged.empty() && merged.back()->mergeNext(mark.get()))
            continue;
        merged.push_back(std::move(mark));
    }
    m_marks = std::move(merged);
    reindex();
    return true;
}
