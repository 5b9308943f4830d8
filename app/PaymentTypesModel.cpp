/*
 * Shows every row of tzahlungsart, ordered by pos, as a one-column table with a check box per row,
 * and turns a comma-separated id string into check marks and back. load rebuilds m_rows from the
 * database. Views read names and check states through data and change them through setData.
 * checkedIds joins the ids of the rows still checked.
 */
#include "PaymentTypesModel.h"

#include "clDB.h"

#include <QSqlQuery>
#include <QStringList>

PaymentTypesModel::PaymentTypesModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

PaymentTypesModel::~PaymentTypesModel() = default;

// The rows are replaced as a whole, so views showing the model already are
// told of the reset.
void PaymentTypesModel::load(const QString &ids)
{
    beginResetModel();
    m_rows.clear();
    // Empty ids check every row. Otherwise a row is checked only when its id is one of the exact
    // parts, so "1,3" checks ids 1 and 3, while "1, 3" leaves 3 unchecked.
    const bool all = ids.isEmpty();
    const QStringList parts = ids.split(QLatin1Char(','));
    // Without a data layer the model stays empty after the reset.
    if (clDB *db = clDB::instance()) {
        QSqlQuery query = db->OpenQuery(
            QStringLiteral("SELECT zahlungsart_id, bezeichnung FROM tzahlungsart ORDER BY pos"));
        while (query.next()) {
            Row row;
            row.id = query.value(0).toInt();
            row.name = query.value(1).toString();
            row.checked = all || parts.contains(QString::number(row.id));
            m_rows << row;
        }
    }
    endResetModel();
}

QString PaymentTypesModel::checkedIds() const
{
    QStringList ids;
    for (const Row &row : m_rows) {
        if (row.checked)
            ids << QString::number(row.id);
    }
    // The ids follow row order: ids 1, 2 and 3 with 2 unticked give "1,3". With every row unticked
    // the result is empty, which load reads as every type checked.
    return ids.join(QLatin1Char(','));
}

bool PaymentTypesModel::isRow(const QModelIndex &index) const
{
    return index.isValid() && index.column() == 0 && index.row() >= 0
           && index.row() < m_rows.size();
}

int PaymentTypesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int PaymentTypesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant PaymentTypesModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole)
        return isRow(index) ? QVariant(m_rows.at(index.row()).name) : QVariant();
    if (role == Qt::CheckStateRole && index.column() == 0)
        return isRow(index) && m_rows.at(index.row()).checked ? Qt::Checked : Qt::Unchecked;
    return QVariant();
}

bool PaymentTypesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role == Qt::CheckStateRole && isRow(index)) {
        m_rows[index.row()].checked = value.toInt() == Qt::Checked;
        emit dataChanged(index, index, {Qt::CheckStateRole});
    }
    return true;
}

Qt::ItemFlags PaymentTypesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags base = QAbstractTableModel::flags(index);
    if (index.column() == 0)
        base |= Qt::ItemIsUserCheckable;
    return base;
}
