/*
 * Holds the reservation search hits as eight display texts per row, built by running a statement
 * against the local database and looking up each agent's code. load replaces every row under one
 * model reset. sort puts pinned reservation numbers first, then orders by the chosen column, and
 * remaps persistent indexes so the selection follows its row. resort reapplies the last column and
 * order, which start as arrival, descending. A renumbering signal, connected in the constructor,
 * rewrites the number text of matching rows in place.
 */
#include "FindReservationResultateModel.h"

#include "clDB.h"
#include "clRenumbering.h"
#include "clRowSort.h"
#include "moCommon.h"
#include "shownDate.h"

#include <QSqlQuery>

namespace {

// Agent id -> contract position -> agent code; a reservation without agent
// has id 0, which both lists carry.
QString agentCode(const QString &agentId, const clDict &positions, const clDict &codes)
{
    // An id with no contract position gives an empty code instead of looking up codes with an
    // invalid key.
    const QVariant position = positions.value(agentId);
    if (!position.isValid())
        return QString();
    return codes.value(position.toString()).toString();
}

// Only these three columns compare as integers in RowLess; every other column compares as text.
bool isNumberColumn(int column)
{
    return column == FindReservationResultateModel::ResNoColumn
        || column == FindReservationResultateModel::NightsColumn
        || column == FindReservationResultateModel::PersonsColumn;
}

} // namespace

FindReservationResultateModel::FindReservationResultateModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    connect(clRenumbering::instance(), &clRenumbering::signalReservationRenumbered, this,
            &FindReservationResultateModel::followRenumbering);
}

// A hit booked offline that the replay stored is listed, and opened, under
// the server's number: its temporary one may name the next reservation
// booked offline.
void FindReservationResultateModel::followRenumbering(int temporary, int serverNumber)
{
    const QString old = QString::number(temporary);
    // Every row carrying the temporary number is rewritten, not just the first, and only its
    // number cell is reported changed.
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).texts[ResNoColumn] != old)
            continue;
        m_rows[row].texts[ResNoColumn] = QString::number(serverNumber);
        const QModelIndex cell = index(row, ResNoColumn);
        emit dataChanged(cell, cell, {Qt::DisplayRole});
    }
}

void FindReservationResultateModel::load(const QString &statement, const QVariantList &values)
{
    // Rows are gathered in a local list so the view sees a single reset; without a database
    // instance the model ends up empty.
    QList<FindReservationResultRow> rows;
    if (clDB *db = clDB::instance()) {
        moCommon *common = moCommon::instance();
        const clDict positions = common->agentPositions();
        const clDict codes = common->contractCodes();
        QSqlQuery query = db->OpenQuery(statement, values);
        while (query.next()) {
            FindReservationResultRow row;
            row.texts[StatusColumn] =
                moCommon::statusName(sqlValue(query, QStringLiteral("status")).toInt(), true, true);
            row.texts[AgentColumn] =
                agentCode(sqlValue(query, QStringLiteral("id_agent")).toString(), positions, codes);
            row.texts[ResNoColumn] = sqlValue(query, QStringLiteral("res_nr")).toString();
            row.texts[NameColumn] = sqlValue(query, QStringLiteral("cname")).toString();
            row.texts[ArrivalColumn] = sqlValue(query, QStringLiteral("ankunft")).toString();
            row.texts[NightsColumn] = sqlValue(query, QStringLiteral("dauer")).toString();
            row.texts[PersonsColumn] = sqlValue(query, QStringLiteral("personen")).toString();
            row.texts[RemarkColumn] = sqlValue(query, QStringLiteral("bem")).toString();
            rows << row;
        }
    }
    // The reset wraps only the swap, so views never see a half-filled list while the query runs.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void FindReservationResultateModel::resort()
{
    // Reuses the stored column and order, so pins set since the last sort take effect here.
    sort(m_sortColumn, m_sortOrder);
}

void FindReservationResultateModel::setPinned(const QList<int> &numbers)
{
    // Does not reorder by itself; call resort afterwards to move the pinned rows up.
    m_pinned = numbers;
}

int FindReservationResultateModel::resNr(const QModelIndex &index) const
{
    // An out-of-range row gives 0, as does a number text that does not parse.
    if (index.row() < 0 || index.row() >= m_rows.size())
        return 0;
    return m_rows.at(index.row()).texts[ResNoColumn].toInt();
}

int FindReservationResultateModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int FindReservationResultateModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FindReservationResultateModel::data(const QModelIndex &index, int role) const
{
    // A remark wider than its column reads whole in its tip.
    const bool remarkTip = role == Qt::ToolTipRole && index.column() == RemarkColumn;
    if (role != Qt::DisplayRole && !remarkTip)
        return QVariant();
    // An invalid cell shows as an empty text rather than a null value.
    if (index.row() < 0 || index.row() >= m_rows.size() || index.column() < 0
        || index.column() >= ColumnCount)
        return QString();
    const QString &text = m_rows.at(index.row()).texts[size_t(index.column())];
    // Arrival is stored as its key so it sorts by characters in date order, and is converted only
    // for display.
    return index.column() == ArrivalColumn ? shownDateOfKey(text) : text;
}

QVariant FindReservationResultateModel::headerData(int section, Qt::Orientation orientation,
                                                   int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case StatusColumn:
        return tr("headerStatus");
    case AgentColumn:
        return tr("headerAgent");
    case ResNoColumn:
        return tr("headerResNo");
    case NameColumn:
        return tr("headerName");
    case ArrivalColumn:
        return tr("headerAnkunft");
    case NightsColumn:
        return tr("headerNights");
    case PersonsColumn:
        return tr("headerPersonen");
    case RemarkColumn:
        return tr("headerBemerkung");
    default:
        return QVariant();
    }
}

bool FindReservationResultateModel::RowLess(const FindReservationResultRow &a,
                                            const FindReservationResultRow &b, int column,
                                            Qt::SortOrder order)
{
    // The column must be in range; sort checks this, but callers of this public helper must too.
    const QString &left = a.texts[size_t(column)];
    const QString &right = b.texts[size_t(column)];
    if (isNumberColumn(column)) {
        // Text that does not parse counts as 0. For example "9" against "10" gives 9 < 10, where
        // comparing the texts would put "10" first.
        const int x = left.toInt();
        const int y = right.toInt();
        return order == Qt::AscendingOrder ? x < y : y < x;
    }
    // A plain QString comparison, so it is case-sensitive and follows character codes, not the
    // locale.
    return order == Qt::AscendingOrder ? left < right : right < left;
}

void FindReservationResultateModel::sort(int column, Qt::SortOrder order)
{
    // An out-of-range column is ignored and leaves the stored column and order unchanged.
    if (column < 0 || column >= ColumnCount)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QVector<int> newRowOf =
        sortRows(m_rows, [&](const FindReservationResultRow &a, const FindReservationResultRow &b) {
            const bool pinnedA = m_pinned.contains(a.texts[ResNoColumn].toInt());
            const bool pinnedB = m_pinned.contains(b.texts[ResNoColumn].toInt());
            // Pinned rows come first in both directions; within each group the column order
            // applies.
            if (pinnedA != pinnedB)
                return pinnedA;
            return RowLess(a, b, column, order);
        });
    // The chosen hit stays chosen.
    const QModelIndexList before = persistentIndexList();
    changePersistentIndexList(before, movedIndexes(before, newRowOf));
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
