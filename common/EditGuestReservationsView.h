#pragma once

#include <QTableView>

class QAbstractItemModel;

// The guest editor's list of the guest's reservations: whole rows, sortable,
// newest arrival first.
class EditGuestReservationsView : public QTableView
{
    Q_OBJECT

public:
    static constexpr int columnCount = 4;
    static constexpr int arrivalColumn = 2;

    explicit EditGuestReservationsView(QWidget *parent = nullptr);

    // Takes a model of exactly four columns (state, number, arrival, nights);
    // any other model is left out.
    void setReservationsModel(QAbstractItemModel *model);
};
