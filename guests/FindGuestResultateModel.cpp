/*
 * Holds the guest search results. Each row has six shown columns, plus every column the statement
 * returned, kept by name. load runs the statement and resets the model. sort remembers its column
 * and order so resort can repeat them. It compares the shown text of a column and moves persistent
 * indexes so the selection follows its guest.
 */
#include "FindGuestResultateModel.h"

#include "clDB.h"
#include "clRowSort.h"

#include <QSqlQuery>
#include <QSqlRecord>


namespace {

const int resultColumns = 6;

} // namespace

FindGuestResultateModel::FindGuestResultateModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void FindGuestResultateModel::load(const QString &statement, const QVariantList &values)
{
    QList<FindGuestRow> rows;
    if (clDB *db = clDB::instance()) {
        QSqlQuery query = db->OpenQuery(statement, values);
        while (query.next()) {
            FindGuestRow row;
            row.gast_id = sqlValue(query, QStringLiteral("gast_id")).toInt();
            row.name = sqlValue(query, QStringLiteral("name")).toString();
            row.vorname = sqlValue(query, QStringLiteral("vorname")).toString();
            row.land = sqlValue(query, QStringLiteral("land")).toString();
            row.bemerkungen = sqlValue(query, QStringLiteral("bemerkungen")).toString();
            row.kats = sqlValue(query, QStringLiteral("kats")).toString();
            row.resno = sqlValue(query, QStringLiteral("resno")).toString();
            // Every returned column is also stored by name in read, which guestRead hands out, so
            // callers get fields the table does not show.
            const QSqlRecord columns = query.record();
            for (int k = 0; k < columns.count(); ++k)
                row.read.insert(columns.fieldName(k), columns.value(k));
            rows << row;
        }
    }
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int FindGuestResultateModel::gastId(const QModelIndex &index) const
{
    // A row outside the list gives 0, as guestRead gives an empty dictionary.
    return index.row() >= 0 && index.row() < m_rows.size() ? m_rows.at(index.row()).gast_id : 0;
}

clDict FindGuestResultateModel::guestRead(const QModelIndex &index) const
{
    return index.row() >= 0 && index.row() < m_rows.size() ? m_rows.at(index.row()).read : clDict();
}

void FindGuestResultateModel::resort()
{
    // Repeats the column and order last accepted by sort.
    sort(m_sortColumn, m_sortOrder);
}

int FindGuestResultateModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int FindGuestResultateModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : resultColumns;
}

QString FindGuestResultateModel::columnText(const FindGuestRow &row, int column)
{
    switch (column) {
    case 0:
        return row.name;
    case 1:
        return row.vorname;
    case 2:
        return row.land;
    case 3:
        return row.bemerkungen;
    case 4:
        return row.kats;
    case 5:
        return row.resno;
    default:
        return QString();
    }
}

QVariant FindGuestResultateModel::data(const QModelIndex &index, int role) const
{
    const bool exists = index.row() >= 0 && index.row() < m_rows.size();
    // A row outside the list shows empty text in any column.
    if (role == Qt::DisplayRole)
        return exists ? columnText(m_rows.at(index.row()), index.column()) : QString();
    // Only the remarksColumn cell has a tool tip, holding the row's full remarks.
    if (role == Qt::ToolTipRole && exists && index.column() == remarksColumn)
        return m_rows.at(index.row()).bemerkungen;
    return QVariant();
}

QVariant FindGuestResultateModel::headerData(int section, Qt::Orientation orientation,
                                             int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return tr("headerNachname");
    case 1:
        return tr("headerVorname");
    case 2:
        return tr("headerLand");
    case 3:
        return tr("headerBemerkung");
    case 4:
        return tr("headerGastKat");
    case 5:
        return tr("headerResno");
    default:
        return QVariant();
    }
}

bool FindGuestResultateModel::RowLess(const FindGuestRow &a, const FindGuestRow &b, int column,
                                      Qt::SortOrder order)
{
    // Every column compares as text, so reservation numbers sort as strings: ascending, "10" comes
    // before "9".
    const QString left = columnText(a, column);
    const QString right = columnText(b, column);
    return order == Qt::AscendingOrder ? left < right : right < left;
}

void FindGuestResultateModel::sort(int column, Qt::SortOrder order)
{
    // An invalid column stores nothing, so resort keeps the previous order.
    if (column < 0 || column >= resultColumns)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QVector<int> newRowOf = sortRows(m_rows, [&](const FindGuestRow &a, const FindGuestRow &b) {
        return RowLess(a, b, column, order);
    });
    // The selected guest stays selected.
    const QModelIndexList before = persistentIndexList();
    changePersistentIndexList(before, movedIndexes(before, newRowOf));
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
