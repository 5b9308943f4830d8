/*
 * The table model behind the save-time question about extras. loadRows walks the record's indexed
 * extras and keeps one unticked clExtraServiceItem for each extra whose default from
 * clExtraQuantities differs from the booked quantity. Views read the name and both quantities and
 * toggle the tick in column 0. The dialog asks by extra id through isOffered, isChecked and
 * defaultFor. Quantities stay decimal strings and are formatted only for display.
 */
#include "SetZusatzStandardModel.h"

#include "clDecimalString.h"
#include "clExtraQuantities.h"
#include "clKeyIndex.h"

#include <QSet>

namespace {

// Booked and proposed quantities stand side by side in one form: at least
// two decimals ("2.00" beside "4.00"), more where a quantity has them.
QString shownQuantity(const QString &quantity)
{
    // Examples: "1.5" has one decimal and is shown rounded to two, "1.50"; "0.125" keeps its
    // three; an empty quantity is shown as "0" rounded to two.
    const int point = quantity.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : quantity.size() - point - 1;
    return clDecimalString::roundTo(quantity.isEmpty() ? QStringLiteral("0") : quantity, qMax(2, decimals));
}

} // namespace

SetZusatzStandardModel::SetZusatzStandardModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

QString SetZusatzStandardModel::defaultQuantity(const clReservationDict &record, const QString &j,
                                                bool storedDefault)
{
    return clExtraQuantities::defaultQuantity(record, j, storedDefault);
}

// An extra is offered when it is booked or has a positive stored default,
// and its default differs from what is booked.
void SetZusatzStandardModel::loadRows(const clReservationDict &record, const QSet<int> &settled)
{
    beginResetModel();
    m_rows.clear();
    for (clKeyIndex j; record.contains(QStringLiteral("zusatzleistung_id") + j.text()); j++) {
        const QString &n = j.text();
        const QString current = record.value(QStringLiteral("z_anzahl") + n).toString();
        const QString proposed = defaultQuantity(record, n, false);
        // An extra booked at zero whose z_def_anz is not positive is skipped. So is one whose
        // default equals the booked quantity: booked "2" against proposed "2.00" subtracts to
        // zero. Extras in settled are also skipped.
        const bool relevant = !clDecimalString::isZero(current)
                              || record.value(QStringLiteral("z_def_anz") + n).toInt() > 0;
        if (!relevant || clDecimalString::isZero(clDecimalString::subtract(proposed, current))
            || settled.contains(record.value(QStringLiteral("zusatzleistung_id") + n).toInt()))
            continue;
        clExtraServiceItem row = clExtraServiceItem::fromRecord(record, n, proposed);
        // Every row starts unticked, whatever fromRecord set.
        row.selected = false;
        m_rows.append(row);
    }
    endResetModel();
}

// This is a linear search for the first row with that id. The returned pointer points into m_rows
// and holds only until the next loadRows.
const clExtraServiceItem *SetZusatzStandardModel::firstRow(int extraId) const
{
    for (const clExtraServiceItem &row : m_rows) {
        if (row.extraId == extraId)
            return &row;
    }
    return nullptr;
}

bool SetZusatzStandardModel::isChecked(int extraId) const
{
    const clExtraServiceItem *row = firstRow(extraId);
    return row && row->selected;
}

QString SetZusatzStandardModel::defaultFor(int extraId) const
{
    const clExtraServiceItem *row = firstRow(extraId);
    // An extra that is not offered answers "0.00".
    return row ? row->ruleQuantity : QStringLiteral("0.00");
}

int SetZusatzStandardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int SetZusatzStandardModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant SetZusatzStandardModel::data(const QModelIndex &index, int role) const
{
    const bool valid = hasRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
    // The tooltip carries the same text as the cell.
    case Qt::ToolTipRole: {
        if (!valid)
            return QString();
        const clExtraServiceItem &row = m_rows.at(index.row());
        switch (index.column()) {
        case 0: return row.name;
        case 1: return shownQuantity(row.quantity);
        case 2: return shownQuantity(row.ruleQuantity);
        }
        return QString();
    }
    case Qt::CheckStateRole:
        if (index.column() != 0)
            return QVariant();
        // Only column 0 carries a check state; out-of-range rows read as unchecked.
        return valid && m_rows.at(index.row()).selected ? Qt::Checked : Qt::Unchecked;
    }
    return QVariant();
}

bool SetZusatzStandardModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The whole row is reported changed, not only the check cell.
    if (role == Qt::CheckStateRole && index.column() == 0 && hasRow(index.row())) {
        m_rows[index.row()].selected = value.toInt() == Qt::Checked;
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columns - 1));
    }
    // The call returns true even when the role, column or row was ignored.
    return true;
}

QVariant SetZusatzStandardModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0: return tr("ZusatzBezeichnung");
    case 1: return tr("AktuelleAnzahl");
    case 2: return tr("StandardAnzahl");
    }
    return QVariant();
}

Qt::ItemFlags SetZusatzStandardModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // Only the tick is user-changeable; without ItemIsEditable, the quantities cannot be typed
    // over.
    if (index.isValid() && index.column() == 0 && hasRow(index.row()))
        result |= Qt::ItemIsUserCheckable;
    return result;
}
