/*
 * Holds one guest's reservations for the guest editor's table. load runs a statement, turns each
 * row's state into a short name and its arrival text into a date, and replaces the list through
 * setRows with a model reset. sort reorders the rows in place with sortRows. It then moves the
 * persistent indexes to the rows' new places between the layout signals.
 */
#include "EditGuestReservationsModel.h"

#include "clDB.h"
#include "clRowSort.h"
#include "moCommon.h"
#include "shownDate.h"

#include <QSqlQuery>


namespace {

const int columns = 4;
QString arrivalText(const EditGuestReservationRow &row)
{
    return shownDate(row.arrival);
}

// One less-than serves both directions: for descending order the operands swap, so equal values
// answer false either way.
template <class T>
bool ordered(const T &a, const T &b, Qt::SortOrder order)
{
    return order == Qt::AscendingOrder ? a < b : b < a;
}

} // namespace

EditGuestReservationsModel::EditGuestReservationsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

QString EditGuestReservationsModel::guestReservationsStatement()
{
    // AND binds tighter than OR, so a row matches when the guest is the main guest or the guest of
    // one of its persons. The != 0 tests keep an id of 0 from matching. DISTINCT folds the
    // repeated rows the join yields when a reservation has several persons.
    return QStringLiteral(
        "SELECT DISTINCT status, res_nr, ankunft, dauer "
        " FROM treservation LEFT JOIN tperson ON id_reservation=reservation_id "
        " WHERE treservation.id_gast!= 0 AND treservation.id_gast=?"
        " OR tperson.id_gast != 0 AND tperson.id_gast=?"
        " ORDER BY ankunft DESC, res_nr ASC");
}

void EditGuestReservationsModel::loadGuest(int guestId)
{
    // The id is bound twice, once for each placeholder.
    load(guestReservationsStatement(), {guestId, guestId});
}

void EditGuestReservationsModel::load(const QString &statement, const QVariantList &values)
{
    QList<EditGuestReservationRow> rows;
    if (clDB *db = clDB::instance()) {
        QSqlQuery query = db->OpenQuery(statement, values);
        while (query.next()) {
            EditGuestReservationRow row;
            row.status = moCommon::statusName(sqlValue(query, QStringLiteral("status")).toInt(),
                                              true, true);
            row.resNr = sqlValue(query, QStringLiteral("res_nr")).toInt();
            // Text that is not eight digits in yyyyMMdd form gives an invalid QDate, which is
            // passed on to shownDate as it is.
            row.arrival = QDate::fromString(sqlValue(query, QStringLiteral("ankunft")).toString(),
                                            QStringLiteral("yyyyMMdd"));
            row.nights = sqlValue(query, QStringLiteral("dauer")).toInt();
            rows << row;
        }
    }
    setRows(rows);
}

void EditGuestReservationsModel::setRows(const QList<EditGuestReservationRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int EditGuestReservationsModel::resNr(int row) const
{
    // A row outside the list gives 0.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).resNr : 0;
}

int EditGuestReservationsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int EditGuestReservationsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant EditGuestReservationsModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (index.row() < 0 || index.row() >= m_rows.size())
        return QString();
    const EditGuestReservationRow &row = m_rows.at(index.row());
    switch (index.column()) {
    case 0:
        return row.status;
    case 1:
        return row.resNr;
    case 2:
        return arrivalText(row);
    case 3:
        return row.nights;
    default:
        return QString();
    }
}

QVariant EditGuestReservationsModel::headerData(int section, Qt::Orientation orientation,
                                                int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return tr("S");
    case 1:
        return tr("Res. no.");
    case 2:
        return tr("Arrival");
    case 3:
        return tr("D");
    default:
        return QVariant();
    }
}

// Column 3, and any column number besides 0 to 2, compares nights.
bool EditGuestReservationsModel::LessThan(const EditGuestReservationRow &a,
                                          const EditGuestReservationRow &b, int column,
                                          Qt::SortOrder order)
{
    switch (column) {
    case 0:
        return ordered(a.status, b.status, order);
    case 1:
        return ordered(a.resNr, b.resNr, order);
    case 2:
        return ordered(a.arrival, b.arrival, order);
    default:
        return ordered(a.nights, b.nights, order);
    }
}

void EditGuestReservationsModel::sort(int column, Qt::SortOrder order)
{
    // Columns outside 0 to 3 leave the order unchanged and emit no layout signals.
    if (column < 0 || column >= columns)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QVector<int> newRowOf = sortRows(
        m_rows, [&](const EditGuestReservationRow &a, const EditGuestReservationRow &b) {
            return LessThan(a, b, column, order);
        });
    // newRowOf from sortRows lets movedIndexes give each persistent index its row after the sort.
    movePersistentIndexes(newRowOf);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// A selection in the view keeps pointing at the same reservations.
void EditGuestReservationsModel::movePersistentIndexes(const QVector<int> &newRowOf)
{
    const QModelIndexList before = persistentIndexList();
    changePersistentIndexList(before, movedIndexes(before, newRowOf));
}
