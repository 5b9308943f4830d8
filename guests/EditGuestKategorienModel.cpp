/*
 * Lists every guest category with a check box saying whether the guest belongs to it. loadGuest
 * hands a left-join statement to load, which rebuilds the whole row list and resets the model.
 * Ticking a box through setData changes only m_rows. checkedIds later returns the ticked category
 * numbers in row order.
 */
#include "EditGuestKategorienModel.h"

#include "clDB.h"

#include <QSqlQuery>

EditGuestKategorienModel::EditGuestKategorienModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void EditGuestKategorienModel::loadGuest(int guestId)
{
    // The guest's id sits in the ON clause rather than a WHERE, so categories without a link still
    // appear, with a null gastkat_id that reads as unticked.
    load(QStringLiteral("SELECT * FROM tkat_gast LEFT JOIN tgast_x_kat"
                        " ON kat_gast_id = id_kategorie AND id_gast=? ORDER BY pos"),
         {guestId});
}

void EditGuestKategorienModel::load(const QString &statement, const QVariantList &values)
{
    QList<EditGuestCategoryRow> rows;
    // With no database the model is reset to no rows.
    if (clDB *db = clDB::instance()) {
        QSqlQuery query = db->OpenQuery(statement, values);
        while (query.next()) {
            EditGuestCategoryRow row;
            row.name = sqlValue(query, QStringLiteral("bezeichnung")).toString();
            // A null link column converts to 0, so only a link with a positive id ticks the box.
            row.ticked = sqlValue(query, QStringLiteral("gastkat_id")).toInt() > 0;
            row.number = sqlValue(query, QStringLiteral("kat_gast_id")).toInt();
            rows << row;
        }
    }
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

QList<int> EditGuestKategorienModel::checkedIds() const
{
    QList<int> ids;
    for (const EditGuestCategoryRow &row : m_rows) {
        if (row.ticked)
            ids << row.number;
    }
    return ids;
}

int EditGuestKategorienModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int EditGuestKategorienModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant EditGuestKategorienModel::data(const QModelIndex &index, int role) const
{
    const bool exists = index.row() >= 0 && index.row() < m_rows.size();
    if (role == Qt::DisplayRole)
        return exists ? m_rows.at(index.row()).name : QString();
    if (role == Qt::CheckStateRole)
        return exists && m_rows.at(index.row()).ticked ? Qt::Checked : Qt::Unchecked;
    return QVariant();
}

bool EditGuestKategorienModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole)
        return false;
    // An index outside the rows is accepted without any change.
    if (index.row() < 0 || index.row() >= m_rows.size())
        return true;
    m_rows[index.row()].ticked = value.toInt() == Qt::Checked;
    // The view repaints the box from this; nothing else listens.
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags EditGuestKategorienModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid())
        result |= Qt::ItemIsUserCheckable;
    return result;
}
