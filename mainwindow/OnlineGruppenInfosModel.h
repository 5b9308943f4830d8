#pragma once

#include "clGroupDay.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QMap>
#include <QVector>

// The thin rows above the grid: for every shown night the online group, the
// price group and the extras group of the hostel calendar, each in the
// group's colour. Column 0 holds the row labels, column c the c-th night.
class OnlineGruppenInfosModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum RowType { OnlineRow = 0, PriceRow = 1, ExtrasRow = 2, RowTypeCount = 3 };

    explicit OnlineGruppenInfosModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void setRowTypeVisible(int rowType, bool visible);
    bool isRowTypeVisible(int rowType) const;
    void setColumnCount(int count);
    // Reads the groups of the nights first to first + nights.
    void load(const QDate &first, int nights);
    // Takes colours changed on the server since the load.
    void refreshColors();
    // The nights from the column on that have the column's group: the view
    // writes a group's name once across them. 1 for a night without a group
    // and for the label column.
    int runLength(int row, int column) const;

    static QColor contrastTextColor(const QColor &color);

signals:
    void signalRowCountChanged(int count);

private:
    void loadRowType(int rowType, const QString &dayCondition);
    QMap<QString, QColor> loadColorMap(int rowType) const;
    const clGroupDay *entryOf(int rowType, const QDate &day) const;
    int rowTypeOf(int row) const;

    int m_columnCount = 0;
    bool m_visible[RowTypeCount] = {false, false, false};
    QVector<clGroupDay> m_days[RowTypeCount];
    QMap<int, int> m_rowTypes;
    QDate m_firstDay;
    bool m_loading = false;
};
