#pragma once

#include "EditGuestReservationRow.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVector>
#include <QVariantList>

// The reservations in which one guest takes part, as main guest or as the
// guest of a person: state, number, arrival and nights.
class EditGuestReservationsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit EditGuestReservationsModel(QObject *parent = nullptr);

    // Replaces the rows by those of the statement (columns status, res_nr,
    // ankunft and dauer); a failing statement leaves the list empty.
    void load(const QString &statement, const QVariantList &values = QVariantList());
    // The guest's reservations, newest arrival first.
    void loadGuest(int guestId);
    static QString guestReservationsStatement();

    void setRows(const QList<EditGuestReservationRow> &rows);
    int resNr(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    static bool LessThan(const EditGuestReservationRow &a, const EditGuestReservationRow &b,
                         int column, Qt::SortOrder order);

private:
    void movePersistentIndexes(const QVector<int> &newRowOf);

    QList<EditGuestReservationRow> m_rows;
};
