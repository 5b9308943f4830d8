#include "clResMarkList.h"

#include "clBed.h"
#include "clDB.h"
#include "clDay.h"
#include "clMarkRow.h"
#include "clResMarkCache.h"
#include "clResMarkDetails.h"
#include "moCommon.h"

#include <QSqlQuery>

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

clResMarkBase *clResMarkList::find(clMarkKey key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.cend() ? nullptr : m_marks.at(size_t(*it)).get();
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

void clResMarkList::load(const clDay &firstDay, int nights, const Rows &rows,
                         const QString &showKat, bool zimmerlist, bool roomView,
                         bool showMatratzen)
{
    clear();
    clResMarkCache::clearAll();
    clDB *db = clDB::instance();
    if (!db)
        return;
    const bool hide
        = db->get_GlobalValue(QStringLiteral("FmEdResHidePersonDetail")).toInt() == 1;
    // Every reservation's details in a few statements, before the bars ask.
    const QDate businessDate = moCommon::instance()->businessDate();
    clResMarkDetails::preload(firstDay.date, firstDay.date.addDays(nights), businessDate,
                              roomView);

    QSqlQuery query = db->OpenQuery(
        clResMarkBase::buildQuery(roomView, showKat, zimmerlist, showMatratzen, hide),
        clResMarkBase::queryValues(roomView, firstDay, nights), true);
    const RowLookup lookup(rows);
    const clMarkRow columns(query);
    clResMarkBase *previous = nullptr;
    while (query.next()) {
        const int row = lookup.find(columns.number(QStringLiteral("id_bett")),
                                    columns.number(QStringLiteral("zimmer_id")), roomView);
        if (row < 0)
            continue;
        std::unique_ptr<clResMarkBase> mark(
            clResMarkBase::fromQuery(roomView, columns, rows.at(row).get(), businessDate));
        if (previous && previous->mergeNext(mark.get()))
            continue;
        m_index.insert(mark->key(), count());
        previous = mark.get();
        m_marks.push_back(std::move(mark));
    }
    rewind();
}
