/*
 * Lists a reservation's extra services in four columns and sums the ticked ones. loadExtras
 * rebuilds the rows from the record inside a model reset. A tick or a typed quantity changes the
 * row, emits signalZusatzleistungenChanged, and only then emits dataChanged. That order lets the
 * slot rebuild the rows before the view is told.
 */
#include "ZusatzleistungenModel.h"

#include "clDecimalString.h"
#include "clKeyIndex.h"

ZusatzleistungenModel::ZusatzleistungenModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ZusatzleistungenModel::loadExtras(const clReservationDict &record)
{
    beginResetModel();
    m_rows.clear();
    // Indices are read in order until the first missing "zusatzleistung_id" key, so a gap in the
    // keys ends the list.
    for (clKeyIndex j; record.contains(QStringLiteral("zusatzleistung_id") + j.text()); j++)
        m_rows.append(clExtraServiceItem::fromRecord(record, j.text(), QStringLiteral("0.00")));
    endResetModel();
    emit signalZusatzleistungenLoaded();
}

QString ZusatzleistungenModel::total() const
{
    // Rows without a tick add nothing, so an empty model, or one with no ticks, totals "0.00".
    QString sum = QStringLiteral("0.00");
    for (const clExtraServiceItem &row : m_rows) {
        if (row.selected)
            sum = clDecimalString::add(sum, row.total());
    }
    return sum;
}

int ZusatzleistungenModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int ZusatzleistungenModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QString ZusatzleistungenModel::cellText(const clExtraServiceItem &row, int column) const
{
    switch (column) {
    case 0: return row.name;
    case 1: return row.quantity;
    case 2: return clDecimalString::roundDefault(row.price);
    case 3: return clDecimalString::roundDefault(row.total());
    }
    return QString();
}

QVariant ZusatzleistungenModel::data(const QModelIndex &index, int role) const
{
    const bool valid = hasRow(index.row()) && index.column() >= 0 && index.column() < columns;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return valid ? cellText(m_rows.at(index.row()), index.column()) : QString();
    // The quantity cell opens with the quantity shown, so that leaving it
    // unchanged keeps the extra booked.
    case Qt::EditRole:
        return valid && index.column() == 1 ? QVariant(m_rows.at(index.row()).quantity) : QVariant();
    case Qt::TextAlignmentRole:
        // Alignment is given for the price and total columns even when the index is out of range.
        if (index.column() == 2 || index.column() == 3)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    case Qt::CheckStateRole:
        if (index.column() != 0)
            return QVariant();
        // Only column 0 carries a check box; a row outside the list reports unchecked.
        return valid && m_rows.at(index.row()).selected ? Qt::Checked : Qt::Unchecked;
    }
    return QVariant();
}

bool ZusatzleistungenModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // An index outside the rows changes nothing.
    if (!hasRow(index.row()))
        return true;
    clExtraServiceItem &row = m_rows[index.row()];
    if (role == Qt::CheckStateRole && index.column() == 0) {
        row.selected = value.toInt() == Qt::Checked;
        // A tick change leaves the quantity as it was and reports "0.00" as the quantity.
        emit signalZusatzleistungenChanged(index.row(), QStringLiteral("0.00"));
        rowChanged(index.row());
    } else if (role == Qt::EditRole && index.column() == 1) {
        row.quantity = value.toString();
        // A zero quantity removes the tick and any other quantity sets it, so "2" books the extra
        // and "0" drops it.
        row.selected = !clDecimalString::isZero(row.quantity);
        emit signalZusatzleistungenChanged(index.row(), row.quantity);
        rowChanged(index.row());
    }
    return true;
}

void ZusatzleistungenModel::rowChanged(int row)
{
    // The editor may have rebuilt the rows in answer to the signal.
    if (hasRow(row))
        emit dataChanged(index(row, 0), index(row, columns - 1));
}

Qt::ItemFlags ZusatzleistungenModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return result;
    // Column 0 can be ticked and column 1 edited; the price and total columns keep the base flags.
    if (index.column() == 0)
        result |= Qt::ItemIsUserCheckable;
    else if (index.column() == 1)
        result |= Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return result;
}
