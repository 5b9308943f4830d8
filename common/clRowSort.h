#pragma once

#include <QList>
#include <QModelIndexList>
#include <QVector>

#include <algorithm>
#include <numeric>

// Sorts the rows of a table model by `less` and returns, for every old row,
// the row it moved to, so that the model can carry its persistent indexes
// (a view's selection) along.
template <class Row, class Less>
QVector<int> sortRows(QList<Row> &rows, Less less)
{
    QVector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return less(rows.at(a), rows.at(b)); });
    QList<Row> sorted;
    QVector<int> newRowOf(rows.size());
    for (int position = 0; position < order.size(); ++position) {
        sorted << rows.at(order.at(position));
        newRowOf[order.at(position)] = position;
    }
    rows = sorted;
    return newRowOf;
}

// The indexes of a table after its rows moved as `newRowOf` says, for the
// model's changePersistentIndexList: a view's selection follows its rows.
inline QModelIndexList movedIndexes(const QModelIndexList &before, const QVector<int> &newRowOf)
{
    QModelIndexList after;
    for (const QModelIndex &index : before)
        after << index.sibling(newRowOf.at(index.row()), index.column());
    return after;
}
