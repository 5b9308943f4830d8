#pragma once

#include "FindGuestRow.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVariantList>

// The guests found by the guest search: last name, first name, country,
// remarks, categories and reservation numbers.
class FindGuestResultateModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int remarksColumn = 3;

    explicit FindGuestResultateModel(QObject *parent = nullptr);

    // Replaces the rows by those of the statement.
    void load(const QString &statement, const QVariantList &values = QVariantList());
    int gastId(const QModelIndex &index) const;
    // The row's guest as the search read it: its columns and change stamp,
    // and how the list names her. Empty outside the rows.
    clDict guestRead(const QModelIndex &index) const;
    void resort();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Plain character order of one column's texts, so "10" before "9".
    static bool RowLess(const FindGuestRow &a, const FindGuestRow &b, int column,
                        Qt::SortOrder order);

private:
    static QString columnText(const FindGuestRow &row, int column);

    QList<FindGuestRow> m_rows;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
