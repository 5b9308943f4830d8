#pragma once

#include <QItemSelectionModel>
#include <QPersistentModelIndex>

class ReservationModel;

// Selection of the occupancy grid: a rectangle of free cells anchored at
// the last pressed cell, so that a reservation can be made from a block of
// free beds and nights; a press on a bar selects only the current cell.
class ReservationSelectionModel : public QItemSelectionModel
{
    Q_OBJECT

public:
    explicit ReservationSelectionModel(ReservationModel *model, QObject *parent = nullptr);

    // Called on every left press: the rectangle starts (and ends) there.
    void setAnchor(const QModelIndex &index, bool pressOnFreeCell);
    // No bar lies on the cell's night.
    static bool isFree(const QModelIndex &index);

public slots:
    void select(const QItemSelection &selection,
                QItemSelectionModel::SelectionFlags command) override;

private:
    ReservationModel *m_model;
    QPersistentModelIndex m_anchor;
    QPersistentModelIndex m_end;
    bool m_pressOnFreeCell = true;
};
