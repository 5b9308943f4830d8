#pragma once

#include "clResMarkBase.h"

#include <QHash>
#include <QList>

#include <memory>
#include <vector>

class clBed;
class clDay;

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

    // Walks the bars in list order: each step gives the key, the shown row
    // (index in rowOfBed's rows, -1 when not shown) and the first day.
    void rewind() { m_walk = 0; }
    bool next(const QHash<int, int> &rowOfBed, clMarkKey &key, int &row, QDate &firstDay);

    // Rebuilds the list for the shown nights and rows of a view; in room
    // view a room's following days with the same reservations become one bar.
    void load(const clDay &firstDay, int nights, const Rows &rows, const QString &showKat,
              bool zimmerlist, bool roomView, bool showMatratzen);

private:
    std::vector<std::unique_ptr<clResMarkBase>> m_marks;
    int m_walk = 0;
    QHash<clMarkKey, int> m_index;
};
