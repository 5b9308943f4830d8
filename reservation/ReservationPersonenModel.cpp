/*
 * A six-column table model of a reservation's persons: bed, gender initial, age group, price
 * category, price and guest. loadPersons rebuilds the rows from the record's numbered keys. It
 * keeps the person ids in a parallel list, so personOf and rowOf can map between rows and
 * (reservation, person, bed) identities across reloads. data turns each row into text, colours and
 * alignment. The per-row accessors give fallback values for rows out of range.
 */
#include "ReservationPersonenModel.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clKeyIndex.h"
#include "moCommon.h"

#include <QBrush>

namespace {

// Guest-cell background for a person whose "konflikt" value is not zero; other persons get white.
const QColor conflictColor(255, 128, 0);
// A price category colour darker than this lightness gets white text in column 3.
constexpr int darkLightness = 100;

} // namespace

ReservationPersonenModel::ReservationPersonenModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_hostelId(moCommon::instance()->hostelId())
{
}

void ReservationPersonenModel::loadPersons(const clReservationDict &record,
                                           const QMap<QString, QString> &guestTexts)
{
    clDB *db = clDB::instance();
    const clDict ageGroups = moCommon::instance()->ageCategoryAbbreviations();
    // Both lists are cleared and filled together, so row r of m_rows and of m_personIds describe
    // the same person.
    m_rows.clear();
    m_personIds.clear();
    m_resNr = record.value(QStringLiteral("res_nr")).toInt();
    for (clKeyIndex i; record.contains(QStringLiteral("person_id") + i.text()); i++) {
        const QString &n = i.text();
        m_personIds.append(record.value(QStringLiteral("person_id") + n).toInt());
        const int gender = record.value(QStringLiteral("geschlecht") + n).toInt();
        const int guest = record.value(QStringLiteral("id_gast") + n).toInt();
        QString ageGroup;
        if (record.contains(QStringLiteral("id_alterskat") + n))
            ageGroup = ageGroups.value(record.value(QStringLiteral("id_alterskat") + n).toString())
                           .toString();
        // A text the caller supplied for this index wins; otherwise the database's short guest
        // info is used, or empty text when there is no database instance.
        const QString guestText = guestTexts.contains(n) ? guestTexts.value(n)
                                  : db                    ? db->GetGastShortInfo(guest, true)
                                                          : QString();
        const bool conflict = record.value(QStringLiteral("konflikt") + n).toInt() != 0;
        m_rows.append(clPersonRow(
            n, guest, record.value(QStringLiteral("bett-N") + n).toString(),
            record.value(QStringLiteral("id_bett") + n).toInt(),
            moCommon::genderName(gender).left(1), ageGroup,
            record.value(QStringLiteral("Preiskat-N") + n).toString(),
            record.value(QStringLiteral("preis") + n).toString(), guestText,
            moCommon::genderColor(gender),
            record.value(QStringLiteral("Preiskat-Farbe") + n).value<QColor>(),
            conflict ? conflictColor : QColor(Qt::white)));
    }
    // Listeners hear of the change once the rows are filled, before the views are reset.
    emit signalResPersonenChanged();
    // The row count may have changed: a reset keeps no stale indexes.
    beginResetModel();
    endResetModel();
}

void ReservationPersonenModel::rowChanged(int row)
{
    // Refreshes every column of the row, 0 to columns-1.
    emit dataChanged(index(row, 0), index(row, columns - 1));
}

int ReservationPersonenModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int ReservationPersonenModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QString ReservationPersonenModel::cellText(const clPersonRow &row, int column) const
{
    switch (column) {
    case 0: return row.bedName;
    case 1: return row.genderName;
    case 2: return row.ageCategoryName;
    case 3: return row.priceCategoryName;
    // The price is rounded only for display; priceText gives the stored text.
    case 4: return clDecimalString::roundDefault(row.price);
    case 5: return row.guestInfo;
    }
    return QString();
}

QVariant ReservationPersonenModel::background(const clPersonRow &row, int column) const
{
    switch (column) {
    case 0:
    case 1:
    // The first three columns share the gender colour; the price column has no background.
    case 2: return row.genderColor;
    case 3: return row.priceCategoryColor;
    case 5: return row.backgroundColor;
    }
    return QVariant();
}

QVariant ReservationPersonenModel::data(const QModelIndex &index, int role) const
{
    // Text and background need a row and a column in range; alignment only looks at the column.
    const bool inRows = hasRow(index.row()) && index.column() >= 0 && index.column() < columns;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // The tooltip repeats the cell text, so a cut-off guest text can still be read.
        return inRows ? cellText(m_rows.at(index.row()), index.column()) : QString();
    case Qt::TextAlignmentRole:
        return index.column() == 4 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case Qt::BackgroundRole:
        return inRows ? background(m_rows.at(index.row()), index.column()) : QVariant();
    case Qt::ForegroundRole:
        if (index.column() == 3 && hasRow(index.row())
            && m_rows.at(index.row()).priceCategoryColor.lightness() < darkLightness)
            return QBrush(Qt::white);
        return QVariant();
    }
    return QVariant();
}

QVariant ReservationPersonenModel::headerData(int section, Qt::Orientation orientation,
                                              int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        // For the hostel whose id equals paddedHeaderHostel, the bed header gets two spaces on
        // each side.
        return m_hostelId == paddedHeaderHostel ? QStringLiteral("  ") + tr("Bed") + QStringLiteral("  ")
                                                : tr("Bed");
    case 1: return tr("G");
    case 2: return tr("A");
    case 3: return tr("Room cat.");
    case 4: return tr("Price");
    case 5: return tr("Guest");
    }
    return QVariant();
}

QString ReservationPersonenModel::personIndex(int row) const
{
    return hasRow(row) ? m_rows.at(row).index : QString();
}

ReservationPersonenModel::Person ReservationPersonenModel::personOf(int row) const
{
    // A person is identified by reservation number, person id and bed id; a row out of range gives
    // a default Person.
    return hasRow(row) ? Person{m_resNr, m_personIds.at(row), m_rows.at(row).bedId} : Person();
}

int ReservationPersonenModel::rowOf(const Person &person) const
{
    // A person of another reservation never matches a row here.
    if (person.resNr != m_resNr)
        return -1;
    // A person who changes beds during the stay has a row per bed: her row
    // is the one of her bed, else (her bed changed meanwhile) her first.
    int firstOfPerson = -1;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_personIds.at(row) != person.personId)
            continue;
        if (m_rows.at(row).bedId == person.bedId)
            return row;
        // Person id 7 with rows on beds 3 and 5: asking for bed 5 gives the second row, and asking
        // for bed 9 gives the first. Id 0 only matches by bed, never through this fallback.
        if (person.personId != 0 && firstOfPerson < 0)
            firstOfPerson = row;
    }
    return firstOfPerson;
}

int ReservationPersonenModel::guestId(int row) const
{
    return hasRow(row) ? m_rows.at(row).guestId : 0;
}

int ReservationPersonenModel::bedId(int row) const
{
    return hasRow(row) ? m_rows.at(row).bedId : 0;
}

QString ReservationPersonenModel::ageGroupText(int row) const
{
    return hasRow(row) ? m_rows.at(row).ageCategoryName : QString();
}

// Gives the unrounded stored price text, unlike column 4; a row out of range gives "-1.00".
QString ReservationPersonenModel::priceText(int row) const
{
    return hasRow(row) ? m_rows.at(row).price : QStringLiteral("-1.00");
}
