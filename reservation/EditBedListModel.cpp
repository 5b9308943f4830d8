/*
 * A one-column, checkable table model of the beds for a stay. loadBeds runs one query that joins
 * every bed with its room and with the occupancy of the stay's nights. It keeps the free beds, the
 * beds of the given reservation, or both, then sorts them by room position and bed letter. A bed
 * starts ticked when a person with a gender occupies it. The view toggles ticks through setData,
 * and collectTicked turns the ticked rows into numbered bett_id, geschlecht and id_zimmer keys.
 */
#include "EditBedListModel.h"

#include "clDB.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// Gender written for a ticked bed whose gender stayed unknown (-1).
constexpr int mixedGender = 2;

} // namespace

EditBedListModel::EditBedListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

QString EditBedListModel::occupancyStatement()
{
    // The nights are datum>=arrival and datum<departure, so the departure day is left out: arrival
    // d and departure d+2 cover d and d+1. min(res_nr) picks one number per bed when several
    // reservations used it.
    return QStringLiteral("SELECT id_bett, min(res_nr) as res_nr, geschlecht as pgeschlecht "
                          "FROM tbelegung "
                          "LEFT JOIN tdatum ON id_datum=datum_id "
                          "LEFT JOIN tperson ON id_person=person_id "
                          "LEFT JOIN treservation ON id_reservation=reservation_id "
                          "WHERE datum>=? AND datum<? "
                          "GROUP BY id_bett");
}

int EditBedListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int EditBedListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

bool EditBedListModel::hasRow(int row) const
{
    return row >= 0 && row < int(m_rows.size());
}

QVariant EditBedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // Rows outside the vector show as empty and unchecked instead of being read.
    const bool known = hasRow(index.row());
    if (role == Qt::DisplayRole)
        return known ? m_rows[size_t(index.row())].text : QString();
    if (role == Qt::CheckStateRole)
        return known && m_rows[size_t(index.row())].ticked ? Qt::Checked : Qt::Unchecked;
    return QVariant();
}

bool EditBedListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the check state is editable. A row out of range still returns true but changes nothing
    // and emits no signal.
    if (role != Qt::CheckStateRole)
        return false;
    if (hasRow(index.row())) {
        m_rows[size_t(index.row())].ticked = value.toInt() == Qt::Checked;
        emit dataChanged(index, index, {Qt::CheckStateRole});
    }
    return true;
}

Qt::ItemFlags EditBedListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // Column 0 is the only column, so every valid cell gets a check box.
    if (index.isValid() && index.column() == 0)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

void EditBedListModel::loadBeds(const QString &arrival, const QString &departure,
                                const QString &resNr, bool includeFreeBeds)
{
    // The reset frames the whole reload, so views drop the old rows and indexes.
    beginResetModel();
    m_rows.clear();
    // The WHERE starts with either the free-bed test (no occupancy row joined for the nights) or
    // the constant 0. Either way the optional OR res_nr clause can be appended; with no number and
    // no free beds nothing matches.
    QString statement =
        QStringLiteral("SELECT bett_id, id_zimmer, bezeichnung, buchstabe, bemerkung, geschlecht, "
                       "res_nr, pgeschlecht, pos FROM tbett LEFT JOIN (")
        + occupancyStatement()
        + QStringLiteral(") AS belegung ON id_bett=bett_id LEFT JOIN tzimmer ON id_zimmer=zimmer_id"
                         " WHERE ")
        + (includeFreeBeds ? QStringLiteral("id_bett IS NULL") : QStringLiteral("0"));
    // The dates are bound as numbers in the order of the occupancy placeholders; the reservation
    // number comes last, only when it is given.
    QVariantList values = {arrival.toInt(), departure.toInt()};
    if (!resNr.isEmpty()) {
        statement += QStringLiteral(" OR res_nr=?");
        values.append(resNr.toInt());
    }
    QSqlQuery query = clDB::instance()->OpenQuery(statement, values);
    while (query.next()) {
        const QString personGender = query.value(QStringLiteral("pgeschlecht")).toString();
        const QString roomGender = query.value(QStringLiteral("geschlecht")).toString();
        // The gender comes from the occupying person, else from the geschlecht column of the bed
        // row, else stays -1.
        const bool ticked = !personGender.isEmpty();
        int gender = -1;
        if (ticked)
            gender = personGender.toInt();
        else if (!roomGender.isEmpty())
            gender = roomGender.toInt();
        const QString letter = query.value(QStringLiteral("buchstabe")).toString();
        // Display text: the designation, the letter and the remark, joined by spaces.
        m_rows.emplace_back(query.value(QStringLiteral("bett_id")).toInt(),
                            query.value(QStringLiteral("bezeichnung")).toString() + QLatin1Char(' ')
                                + letter + QLatin1Char(' ')
                                + query.value(QStringLiteral("bemerkung")).toString(),
                            gender, ticked, query.value(QStringLiteral("id_zimmer")).toInt(),
                            query.value(QStringLiteral("pos")).toInt(), letter);
    }
    // Bed letters compare by their code units: "B" comes before "a".
    std::sort(m_rows.begin(), m_rows.end(), [](const clBedListRow &a, const clBedListRow &b) {
        // Rows sort by room position first; only beds in the same position are ordered by letter.
        if (a.position != b.position)
            return a.position < b.position;
        return a.bedLetter < b.bedLetter;
    });
    endResetModel();
}

void EditBedListModel::collectTicked(clDict &result) const
{
    int k = 0;
    for (const clBedListRow &row : m_rows) {
        if (!row.ticked)
            continue;
        // k counts only ticked rows, so the keys have no gaps: ticked rows 1 and 3 become indexes
        // 0 and 1.
        const QString index = QString::number(k++);
        result.insert(QLatin1String("bett_id") + index, row.bedId);
        result.insert(QLatin1String("geschlecht") + index, row.gender < 0 ? mixedGender : row.gender);
        result.insert(QLatin1String("id_zimmer") + index, row.roomId);
    }
}
