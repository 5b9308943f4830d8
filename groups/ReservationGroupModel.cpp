#include "ReservationGroupModel.h"

#include "ReservationStatus.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "moCommon.h"
#include "shownDate.h"
#include "sqlQueryReaders.h"
#include "sqlText.h"

#include <QSqlQuery>

namespace {

// Used both as the starting value of the totals and as the price and due of a row that does not
// exist.
const QString zero = QStringLiteral("0.00");

QString roundedSum(const QString &a, const QString &b)
{
    // Rounding after each addition keeps every running total at the default precision.
    return clDecimalString::roundDefault(clDecimalString::add(a, b));
}

} // namespace

ReservationGroupModel::ReservationGroupModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// Persons count without empty beds.
QString ReservationGroupModel::groupStatement()
{
    // The person filter sits in the join condition rather than in WHERE, so a reservation with no
    // matching persons still gets a row. COUNT of the NULL column then gives 0 for it.
    return QStringLiteral(
        "SELECT reservation_id, res_nr, COUNT(geschlecht) as p, status, ankunft, dauer "
        "FROM treservation LEFT JOIN tperson ON tperson.id_reservation=reservation_id AND geschlecht<3 "
        "WHERE %1 GROUP BY reservation_id ORDER BY ankunft");
}

void ReservationGroupModel::load(const QString &condition, const QVariantList &values, bool compact)
{
    // Views are told to drop their indexes before the rows are cleared, and are released only
    // after the totals are recomputed.
    beginResetModel();
    m_rows.clear();
    m_compact = compact;
    // The condition is pasted into the text through arg, while its values are passed separately
    // for binding.
    QSqlQuery query = clDB::instance()->OpenQuery(groupStatement().arg(condition), values);
    while (query.next()) {
        GroupRow row;
        row.resNr = sqlValue(query, QStringLiteral("res_nr")).toInt();
        row.status = sqlValue(query, QStringLiteral("status")).toInt();
        row.persons = sqlValue(query, QStringLiteral("p")).toString();
        row.arrival = sqlValue(query, QStringLiteral("ankunft")).toString();
        row.nights = sqlValue(query, QStringLiteral("dauer")).toString();
        // The figures the editor shows for the reservation: its stored net,
        // the extras at the prices of each night of its stay, its payments.
        const clReservationDict record = clDB::instance()->GetReservation(row.resNr);
        // Each row reads its reservation's full record once more, so a load costs one extra read
        // per listed reservation.
        row.price = clDecimalString::roundDefault(clDB::TotalAmount(record));
        row.due = clDecimalString::roundDefault(clDB::OpenAmount(record));
        m_rows.append(row);
    }
    recalcTotals();
    endResetModel();
}

int ReservationGroupModel::rowCount(const QModelIndex &parent) const
{
    // A flat table, so any valid parent has no children.
    return parent.isValid() ? 0 : m_rows.size();
}

int ReservationGroupModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ReservationGroupModel::data(const QModelIndex &index, int role) const
{
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // A row or column out of range gives an empty text rather than an invalid value.
        if (!hasRow(index.row()) || column < 0 || column >= ColumnCount)
            return QString();
        return cellText(m_rows.at(index.row()), column, role);
    case Qt::TextAlignmentRole:
        // Arrival returns no alignment and keeps the view's default; state is centred and the
        // figures are right-aligned.
        if (column == ColumnArrival)
            return QVariant();
        if (column == ColumnState)
            return int(Qt::AlignCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QString ReservationGroupModel::cellText(const GroupRow &row, int column, int role) const
{
    switch (column) {
    case ColumnResNr:
        return intToText(row.resNr);
    case ColumnPersons:
        return row.persons;
    case ColumnArrival:
        return shownDateOfKey(row.arrival);
    case ColumnNights:
        return row.nights;
    case ColumnState:
        // The short name is asked for only for display in the compact layout, so the tooltip shows
        // the full name.
        return moCommon::statusName(row.status, m_compact && role == Qt::DisplayRole, true);
    case ColumnPrice:
        return row.price;
    default:
        // Reached only for ColumnDue, because data() has already rejected every column outside the
        // range.
        return row.due;
    }
}

QVariant ReservationGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case ColumnResNr:
        return tr("Res. no.");
    case ColumnPersons:
        return tr("P");
    case ColumnArrival:
        return tr("Arrival");
    case ColumnNights:
        return tr("N");
    case ColumnState:
        return m_compact ? tr("S") : tr("State");
    case ColumnPrice:
        return tr("Price");
    case ColumnDue:
        return tr("Due");
    default:
        return QVariant();
    }
}

int ReservationGroupModel::resNr(int row) const
{
    return hasRow(row) ? m_rows.at(row).resNr : 0;
}

QDate ReservationGroupModel::arrival(int row) const
{
    // dateFromKeyText reads back the same key form that load stored and setArrival writes.
    return hasRow(row) ? dateFromKeyText(m_rows.at(row).arrival) : QDate::currentDate();
}

int ReservationGroupModel::nights(int row) const
{
    // Nights are held as text, so a text that is not a number gives 0.
    return hasRow(row) ? m_rows.at(row).nights.toInt() : 0;
}

int ReservationGroupModel::status(int row) const
{
    return hasRow(row) ? m_rows.at(row).status : 0;
}

QString ReservationGroupModel::price(int row) const
{
    return hasRow(row) ? m_rows.at(row).price : zero;
}

QString ReservationGroupModel::due(int row) const
{
    return hasRow(row) ? m_rows.at(row).due : zero;
}

// A linear search; the first row with the number wins, and an absent number gives an invalid
// index.
QModelIndex ReservationGroupModel::indexOfResNr(int resNr) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).resNr == resNr)
            return index(row, ColumnResNr);
    }
    return QModelIndex();
}

void ReservationGroupModel::setArrival(int row, const QDate &arrival)
{
    if (!hasRow(row))
        return;
    // Stored as key text, the same form load reads, so cellText formats an edited date exactly
    // like a loaded one.
    m_rows[row].arrival = dateKeyText(arrival);
    rowChanged(row, ColumnArrival);
}

void ReservationGroupModel::setNights(int row, int nights)
{
    if (!hasRow(row))
        return;
    m_rows[row].nights = intToText(nights);
    rowChanged(row, ColumnNights);
}

void ReservationGroupModel::setPrice(int row, const QString &amount)
{
    if (!hasRow(row))
        return;
    m_rows[row].price = amount;
    // Totals are updated before dataChanged, so a slot that reads totalPrice on the signal already
    // sees the new sum.
    recalcTotals();
    rowChanged(row, ColumnPrice);
}

void ReservationGroupModel::setDue(int row, const QString &amount)
{
    if (!hasRow(row))
        return;
    m_rows[row].due = amount;
    recalcTotals();
    rowChanged(row, ColumnDue);
}

// The group's figures are its active members': a cancelled member listed by
// "Show all" shows its own cancellation charge and credit, which move only
// through its own charge or refund.
void ReservationGroupModel::recalcTotals()
{
    m_totalPrice = zero;
    m_totalDue = zero;
    for (const GroupRow &row : qAsConst(m_rows)) {
        // For example, an active row priced 100.00 and a cancelled row priced 30.00 give a total
        // price of 100.00.
        if (row.status == ReservationStatus::Storno)
            continue;
        m_totalDue = roundedSum(m_totalDue, row.due);
        m_totalPrice = roundedSum(m_totalPrice, row.price);
    }
}

void ReservationGroupModel::rowChanged(int row, int column)
{
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell);
}

void ReservationGroupModel::retranslate()
{
    // Every header and cell is announced again, so views refresh translated headers, state names
    // and dates. With no rows there is no valid index range, so only the headers are announced.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
