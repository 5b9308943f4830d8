#pragma once

#include "clDict.h"
#include "clExtraServiceItem.h"

#include <QAbstractTableModel>
#include <QVector>

// The extra services of the reservation the editor shows: name (with a tick
// for booked ones), quantity, unit price and line total. A typed quantity or
// a tick is reported to the editor, which writes the record and reloads.
class ZusatzleistungenModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int columns = 4;

    explicit ZusatzleistungenModel(QObject *parent = nullptr);

    void loadExtras(const clReservationDict &record);
    // The exact sum of the line totals of the ticked rows.
    QString total() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void signalZusatzleistungenChanged(int row, const QString &quantity);
    void signalZusatzleistungenLoaded();

private:
    bool hasRow(int row) const { return row >= 0 && row < m_rows.size(); }
    QString cellText(const clExtraServiceItem &row, int column) const;
    void rowChanged(int row);

    QVector<clExtraServiceItem> m_rows;
};
