#pragma once

#include "FindReservationResultRow.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVariantList>

// The hits of the reservation search: state marker, agent code, number,
// guest, arrival ("yyyyMMdd"), nights, persons and remark. Sorts numbers as
// numbers and every other column by its plain characters.
class FindReservationResultateModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        StatusColumn = 0,
        AgentColumn,
        ResNoColumn,
        NameColumn,
        ArrivalColumn,
        NightsColumn,
        PersonsColumn,
        RemarkColumn,
        ColumnCount
    };

    explicit FindReservationResultateModel(QObject *parent = nullptr);

    // Replaces the rows by those of the statement, its values bound in order.
    void load(const QString &statement, const QVariantList &values = QVariantList());
    void resort();
    // Reservations listed before all others, in any order of the columns.
    void setPinned(const QList<int> &numbers);
    int resNr(const QModelIndex &index) const;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    static bool RowLess(const FindReservationResultRow &a, const FindReservationResultRow &b,
                        int column, Qt::SortOrder order);

private slots:
    void followRenumbering(int temporary, int serverNumber);

private:
    QList<FindReservationResultRow> m_rows;
    QList<int> m_pinned;
    int m_sortColumn = ArrivalColumn;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
};
