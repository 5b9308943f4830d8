/*
 * Keeps the grid's selection to free cells. A press records an anchor and whether it fell on a
 * free cell, and each later Select command is rebuilt as the rectangle from that anchor to the
 * current cell. A wholly free rectangle is selected as one range, otherwise only its free cells. A
 * press on a taken cell selects just the current cell, and clearing commands pass to Qt unchanged.
 */
#include "ReservationSelectionModel.h"

#include "ReservationModel.h"

ReservationSelectionModel::ReservationSelectionModel(ReservationModel *model, QObject *parent)
    : QItemSelectionModel(model, parent)
    , m_model(model)
{
}

void ReservationSelectionModel::setAnchor(const QModelIndex &index, bool pressOnFreeCell)
{
    m_anchor = index;
    m_end = index;
    m_pressOnFreeCell = pressOnFreeCell;
}

// The later nights of a bar show no text, yet the bed is taken on them.
bool ReservationSelectionModel::isFree(const QModelIndex &index)
{
    return index.data(Qt::DisplayRole).toString().isEmpty()
        && !index.data(ReservationModel::TakenRole).toBool();
}

void ReservationSelectionModel::select(const QItemSelection &selection,
                                       QItemSelectionModel::SelectionFlags command)
{
    // Clearing, and anything before the first press, is Qt's own.
    if (!m_model || !m_anchor.isValid() || !(command & QItemSelectionModel::Select)) {
        QItemSelectionModel::select(selection, command);
        return;
    }
    const QModelIndex current = currentIndex();
    // The end moves only onto free cells, so dragging across a bar leaves the rectangle at the
    // last free cell reached.
    if (m_pressOnFreeCell && current.isValid() && isFree(current))
        m_end = current;
    if (!m_pressOnFreeCell || !m_end.isValid()) {
        QItemSelectionModel::select(QItemSelection(current, current), command);
        return;
    }
    // Anchor (3,5) and end (1,7) give rows 1 to 3 and columns 5 to 7, nine cells.
    const int top = qMin(m_anchor.row(), m_end.row());
    const int bottom = qMax(m_anchor.row(), m_end.row());
    const int left = qMin(m_anchor.column(), m_end.column());
    const int right = qMax(m_anchor.column(), m_end.column());
    QModelIndexList cells;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            cells.append(m_model->index(row, column));
    if (m_model->allCellsFree(cells)) {
        QItemSelectionModel::select(
            QItemSelection(m_model->index(top, left), m_model->index(bottom, right)), command);
        return;
    }
    // Each free cell is merged as its own range, so taken cells inside the rectangle stay
    // unselected.
    QItemSelection freeCells;
    for (const QModelIndex &cell : qAsConst(cells))
        if (isFree(cell))
            freeCells.merge(QItemSelection(cell, cell), QItemSelectionModel::Select);
    QItemSelectionModel::select(freeCells, command);
}
