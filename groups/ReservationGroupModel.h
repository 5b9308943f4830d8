#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QVariantList>
#include <QVector>

// The reservations of one group as the group dialog lists them: number,
// persons, arrival, nights, state, price and amount due, with the totals of
// price and due over all rows. Price and due are each reservation's own, as
// the editor computes them from its record; the totals count the members
// that are not cancelled, also when cancelled ones are listed. Read-only; the dialog reloads it
// after every change of the group and writes the open editor's live figures
// into the editor's row.
class ReservationGroupModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColumnResNr, ColumnPersons, ColumnArrival, ColumnNights, ColumnState,
                  ColumnPrice, ColumnDue, ColumnCount };

    explicit ReservationGroupModel(QObject *parent = nullptr);

    // The statement that reads the rows; "%1" takes the condition that
    // chooses the reservations, whose values are bound.
    static QString groupStatement();

    // Replaces all rows with the reservations the condition chooses, in
    // order of arrival. compact: the state column shows one-letter markers.
    void load(const QString &condition, const QVariantList &values, bool compact);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Values of a row; a row that does not exist gives 0, today or "0.00".
    int resNr(int row) const;
    QDate arrival(int row) const;
    int nights(int row) const;
    int status(int row) const;
    QString price(int row) const;
    QString due(int row) const;
    QModelIndex indexOfResNr(int resNr) const;

    // Each does nothing for a row that does not exist; price and due
    // recompute the totals.
    void setArrival(int row, const QDate &arrival);
    void setNights(int row, int nights);
    void setPrice(int row, const QString &amount);
    void setDue(int row, const QString &amount);
    void recalcTotals();
    // Headers, states and dates again, after a language switch.
    void retranslate();

    QString totalPrice() const { return m_totalPrice; }
    QString totalDue() const { return m_totalDue; }

private:
    struct GroupRow
    {
        int resNr = 0;
        QString persons;
        QString arrival;
        QString nights;
        int status = 0;
        QString price;
        QString due;
    };

    bool hasRow(int row) const { return row >= 0 && row < m_rows.size(); }
    QString cellText(const GroupRow &row, int column, int role) const;
    void rowChanged(int row, int column);

    QVector<GroupRow> m_rows;
    QString m_totalPrice;
    QString m_totalDue;
    bool m_compact = false;
};
