#pragma once

#include "clBedListRow.h"
#include "clDict.h"

#include <QAbstractTableModel>

#include <vector>

// The beds a reservation may use over a stay, one check box each: free beds
// unticked, the reservation's own beds ticked, ordered by room position and
// bed letter.
class EditBedListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit EditBedListModel(QObject *parent = nullptr);

    // The occupancy of every bed over the nights from arrival up to the
    // departure ("yyyyMMdd" numbers bound in this order): per used bed the
    // smallest reservation number as res_nr and the gender of its person as
    // pgeschlecht. To be joined ON id_bett=bett_id as "belegung".
    static QString occupancyStatement();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Without a reservation number only free beds are listed (and none
    // when free beds are left out).
    void loadBeds(const QString &arrival, const QString &departure, const QString &resNr,
                  bool includeFreeBeds);
    // bett_id, geschlecht and id_zimmer of the k-th ticked bed under the key
    // with k appended; a bed without gender counts as mixed.
    void collectTicked(clDict &result) const;

private:
    bool hasRow(int row) const;

    std::vector<clBedListRow> m_rows;
};
