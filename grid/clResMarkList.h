#pragma once

#include "clDayInfoReader.h"
#include "clResMarkBase.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVector>
#include <QVariantList>

#include <memory>
#include <utility>
#include <vector>

class clBed;
class clDB;
class clDay;
class clGridSideReads;

// The bars of the shown nights, in the order the grid's statement gives
// them, with an index from bar key to position. Owns the bars.
class clResMarkList
{
public:
    using Rows = QList<std::shared_ptr<clBed>>;

    clResMarkList() = default;
    ~clResMarkList();
    clResMarkList(const clResMarkList &) = delete;
    clResMarkList &operator=(const clResMarkList &) = delete;

    void clear();
    int count() const { return int(m_marks.size()); }
    clResMarkBase *find(clMarkKey key) const;
    // The bar's nights from the first shown day on; 1 for an unknown key.
    int visibleNights(clMarkKey key, const QDate &firstShownDay) const;
    int resNrOf(clMarkKey key) const;
    clMarkKey keyOf(clMarkKey key) const;
    int personIdOf(clMarkKey key) const;
    QString labelOf(clMarkKey key, bool withInfo) const;
    QString descriptionOf(clMarkKey key) const;
    // Bed view: each bar's person and whether it counts as a staying guest,
    // so that the day columns need not look the same persons up again;
    // sorted by person, of equal persons in list order.
    std::vector<clKnownGuest> guestsOfPersonBars() const;

    // Walks the bars in list order: each step gives the key, the shown row
    // (index in rowOfBed's rows, -1 when not shown) and the first day.
    void rewind() { m_walk = 0; }
    bool next(const QHash<int, int> &rowOfBed, clMarkKey &key, int &row, QDate &firstDay);

    // Rebuilds the list for the shown nights and rows of a view; in room
    // view a room's following days with the same reservations become one bar.
    // The details are those side reads, where they were started. False
    // where the bars or their details could not all be read (the replica
    // was locked longer than the connection waits).
    bool load(const clDay &firstDay, int nights, const Rows &rows, const QString &showKat,
              bool zimmerlist, bool roomView, bool showMatratzen,
              clGridSideReads *sideReads = nullptr);
    // A bed view's bars again where only the given reservations (sorted,
    // each once) changed since its last load or refresh: their bars are
    // read anew, the others kept; the same bars a load gives. False, with
    // the list unchanged, where their bars or details could not be read.
    bool refresh(const QVector<int> &reservations, const clDay &firstDay, int nights,
                 const Rows &rows, const QString &showKat, bool zimmerlist, bool showMatratzen,
                 clGridSideReads *sideReads = nullptr);
    // Moves the shown nights (as many as before) from the first night
    // `from` to `to`: keeps the bars that still show, drops the others and
    // reads only the nights that come in, with the same bars a load of the
    // new nights gives. False, with the list unchanged, when fewer than
    // `nights` lie between the two or the list cannot follow (the caller
    // loads it anew).
    bool step(const QDate &from, const QDate &to, int nights, const Rows &rows,
              const QString &showKat, bool zimmerlist, bool roomView, bool showMatratzen);

private:
    using Marks = std::vector<std::unique_ptr<clResMarkBase>>;
    // A bar's key and its position in m_marks.
    using KeyAt = std::pair<clMarkKey, int>;
    using Index = std::vector<KeyAt>;

    // earlier: the list of the load before, or null; its bars of a key
    // that is read again are taken out of it and filled as the new bars.
    // failed, where given, tells whether the statement failed before its
    // last row or its bars' details could not all be read.
    static Marks read(const QString &statement, const QVariantList &values, const Rows &rows,
                      bool roomView, const QDate &businessDate,
                      clResMarkList *earlier = nullptr,
                      clGridSideReads *sideReads = nullptr, bool *failed = nullptr);
    // Empties the details' store for a read of bars; the replica, and
    // whether the bars show the reservation's guest instead of the
    // person's. Null, with the list emptied, without a replica.
    clDB *beginRead(bool &hidePersonDetail);
    bool stepRooms(const QDate &from, const QDate &to, int nights, const Rows &rows,
                   const QString &showKat, bool zimmerlist, const QDate &businessDate);
    void dropOutside(const QDate &first, const QDate &end);
    // Marks the bars whose reservation's change waits in the conflict list
    // for the user's choice.
    static void markAwaiting(const Marks &marks, const QSet<int> &waiting);
    void reindex();
    Index::const_iterator indexOf(clMarkKey key) const;
    // The bar find(key) finds, taken out of the list (its place left empty),
    // searched from `from` on and left there for the next key: a bed view's
    // rows come in key order, so a load walks the bars of the load before
    // once. A key before `from` is searched anew.
    std::unique_ptr<clResMarkBase> takeFrom(Index::const_iterator &from, clMarkKey key);
    // The key was in the list when it was last indexed, whatever was
    // dropped since.
    bool wasListed(clMarkKey key) const;

    Marks m_marks;
    int m_walk = 0;
    // By key; of equal keys in list order.
    Index m_index;
};
