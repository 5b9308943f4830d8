#pragma once

#include "clDict.h"
#include "clPersonRow.h"

#include <QAbstractTableModel>
#include <QVector>

// The persons (beds) of the reservation the editor shows, one row per
// person in the order of the record's person indexes. Built from the record
// and never writing to it: the editor changes the record and reloads.
class ReservationPersonenModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int columns = 6;
    // The hostel whose first column carries a padded header.
    static constexpr int paddedHeaderHostel = 56;

    // Who a row shows, by what a reload keeps: the reservation, the
    // person's number and its bed (a person not stored yet has number 0).
    struct Person
    {
        int resNr = 0;
        int personId = 0;
        int bedId = 0;
    };

    explicit ReservationPersonenModel(QObject *parent = nullptr);

    // guestTexts: by person index, the line of a guest not yet stored.
    void loadPersons(const clReservationDict &record,
                     const QMap<QString, QString> &guestTexts = QMap<QString, QString>());
    void rowChanged(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    QString personIndex(int row) const;
    int guestId(int row) const;
    int bedId(int row) const;
    QString ageGroupText(int row) const;
    QString priceText(int row) const;
    Person personOf(int row) const;
    // The row that shows the person now; -1 when none does.
    int rowOf(const Person &person) const;

signals:
    void signalResPersonenChanged();

private:
    bool hasRow(int row) const { return row >= 0 && row < m_rows.size(); }
    QString cellText(const clPersonRow &row, int column) const;
    QVariant background(const clPersonRow &row, int column) const;

    QVector<clPersonRow> m_rows;
    QVector<int> m_personIds;
    int m_resNr = 0;
    int m_hostelId;
};
