#pragma once

#include "clDict.h"
#include "clExtraServiceItem.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QString>
#include <QVector>

// The default quantities of extra services. The hostel gives each extra a
// base quantity, a rule how it scales (per night, per person, with the
// prices) and optional conditions (nights, rooms, age groups, agents).
// As a table it lists the extras whose quantity differs from that default,
// each with a tick for taking the default.
class SetZusatzStandardModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int columns = 3;

    explicit SetZusatzStandardModel(QObject *parent = nullptr);

    // The default quantity of extra j of the reservation (clExtraQuantities).
    static QString defaultQuantity(const clReservationDict &record, const QString &j,
                                   bool storedDefault);

    // After a person left the reservation (before: with it, after: without
    // it): an extra that counts persons or their prices and stood at its
    // default takes its default without the person. True when such an extra
    // off its default before is now off its new default, for the user to
    // answer.
    static bool followRemovedPerson(const clReservationDict &before, clReservationDict &after);

    // The extras of settled are left out: their quantity stands as it is.
    void loadRows(const clReservationDict &record, const QSet<int> &settled = {});
    // An extra booked twice answers with its first row.
    bool isOffered(int extraId) const { return firstRow(extraId) != nullptr; }
    bool isChecked(int extraId) const;
    QString defaultFor(int extraId) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool hasRow(int row) const { return row >= 0 && row < m_rows.size(); }
    const clExtraServiceItem *firstRow(int extraId) const;

    QVector<clExtraServiceItem> m_rows;
};
