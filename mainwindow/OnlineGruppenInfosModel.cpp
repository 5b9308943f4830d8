/*
 * Reads which group each calendar night belongs to, for three group kinds, and serves the result
 * as a table. Column 0 labels the row's kind, and column c is the night m_firstDay + c - 1. load
 * resets the model and runs loadRowType for every kind, visible or not. loadRowType joins the day
 * table with that kind's group table and colours each entry through loadColorMap; refreshColors
 * later re-reads only the colours of the visible kinds. Rows map to visible kinds through
 * m_rowTypes, which setRowTypeVisible rebuilds. runLength lets the view merge neighbouring nights
 * of one group into a single cell.
 */
#include "OnlineGruppenInfosModel.h"

#include "clDB.h"
#include "groupNames.h"
#include "moCommon.h"
#include "shownDate.h"

#include <QBrush>
#include <QFont>
#include <QSqlQuery>

namespace {

// Per kind: the group table, its id column and the day table's column that points to it, plus
// untranslated label and tooltip keys that data() passes through tr().
struct GroupTable
{
    const char *table;
    const char *idColumn;
    const char *dayColumn;
    const char *label;
    const char *toolTip;
};

// Identifiers of the three group kinds; only these go into SQL text.
const GroupTable groupTables[OnlineGruppenInfosModel::RowTypeCount] = {
    {"tonline_gr", "online_gr_id", "id_online_gr", QT_TRANSLATE_NOOP("OnlineGruppenInfosModel", "OnlineGruppeShort"),
     QT_TRANSLATE_NOOP("OnlineGruppenInfosModel", "OnlineGruppe")},
    {"tpreis_gr", "preis_gr_id", "id_preis_gr", QT_TRANSLATE_NOOP("OnlineGruppenInfosModel", "PreisGruppeShort"),
     QT_TRANSLATE_NOOP("OnlineGruppenInfosModel", "PreisGruppe")},
    {"tzusatz_gr", "zusatz_gr_id", "id_zusatz_gr", QT_TRANSLATE_NOOP("OnlineGruppenInfosModel", "ZusatzGruppeShort"),
     QT_TRANSLATE_NOOP("OnlineGruppenInfosModel", "ZusatzGruppe")},
};

const int boldWeight = 75;

} // namespace

OnlineGruppenInfosModel::OnlineGruppenInfosModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int OnlineGruppenInfosModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so any valid parent has no children; there is one row per visible kind.
    return parent.isValid() ? 0 : m_rowTypes.size();
}

int OnlineGruppenInfosModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

int OnlineGruppenInfosModel::rowTypeOf(int row) const
{
    // A row outside the map falls back to OnlineRow, so data() and runLength never index
    // groupTables out of range.
    return m_rowTypes.value(row, OnlineRow);
}

bool OnlineGruppenInfosModel::isRowTypeVisible(int rowType) const
{
    return rowType >= 0 && rowType < RowTypeCount && m_visible[rowType];
}

void OnlineGruppenInfosModel::setRowTypeVisible(int rowType, bool visible)
{
    // An out-of-range kind or an unchanged state returns before the reset, so views are not reset
    // and no count signal goes out.
    if (rowType < 0 || rowType >= RowTypeCount || m_visible[rowType] == visible)
        return;
    beginResetModel();
    m_visible[rowType] = visible;
    m_rowTypes.clear();
    // Rows are numbered again in kind order: with only Price and Extras visible, row 0 is PriceRow
    // and row 1 is ExtrasRow.
    for (int type = 0; type < RowTypeCount; ++type) {
        if (m_visible[type])
            m_rowTypes.insert(m_rowTypes.size(), type);
    }
    endResetModel();
    // Emitted after endResetModel, so a listener that asks rowCount() gets the new number.
    emit signalRowCountChanged(m_rowTypes.size());
}

void OnlineGruppenInfosModel::setColumnCount(int count)
{
    if (count == m_columnCount)
        return;
    beginResetModel();
    m_columnCount = qMax(0, count);
    endResetModel();
}

void OnlineGruppenInfosModel::load(const QDate &first, int nights)
{
    // The flag covers the whole reset, so refreshColors does nothing while the lists are being
    // refilled.
    m_loading = true;
    beginResetModel();
    m_firstDay = first;
    // Both ends are inclusive, so nights = 3 covers four days, first through first + 3. The
    // numbers are built from QDate, so only digits enter the SQL text.
    const QString dayCondition = QStringLiteral(" WHERE datum>=") + first.toString(QStringLiteral("yyyyMMdd"))
                                 + QStringLiteral(" AND datum <= ")
                                 + first.addDays(nights).toString(QStringLiteral("yyyyMMdd"));
    for (int type = 0; type < RowTypeCount; ++type)
        loadRowType(type, dayCondition);
    endResetModel();
    m_loading = false;
}

// Groups without a colour of their own take the palette's colours in turn,
// in the order of the names (marked names last), so every station gives the
// same group the same colour.
QMap<QString, QColor> OnlineGruppenInfosModel::loadColorMap(int rowType) const
{
    QMap<QString, QColor> colors;
    clDB *db = clDB::instance();
    if (!db)
        return colors;
    const GroupTable &table = groupTables[rowType];
    const QVector<QColor> &palette = moCommon::instance()->colorPalette();
    int next = 0;
    // The LIKE term is false (0) for most names and true (1) for names that match the pattern, so
    // matching names sort after the rest; within each part the order ignores case.
    QSqlQuery query = db->OpenQuery(QStringLiteral("SELECT %1, farbe FROM %2").arg(QLatin1String(table.idColumn), QLatin1String(table.table))
                                    + QStringLiteral(" ORDER BY bezeichnung LIKE '{}/()=%', LOWER(bezeichnung)"));
    while (query.next()) {
        const QString id = query.value(0).toString();
        // A repeated id keeps its first colour and does not move the palette on.
        if (colors.contains(id))
            continue;
        // The palette position moves on for every new id, even one that has its own colour. With a
        // three-colour palette and groups A (own colour), B, C, D, B gets colour 1, C gets colour
        // 2 and D wraps to colour 0. With an empty palette the colour is invalid unless the group
        // has its own.
        QColor color = palette.isEmpty() ? QColor() : palette.at(next);
        if (!palette.isEmpty())
            next = (next + 1) % palette.size();
        const int own = query.value(1).toInt();
        if (own > 0)
            color = groupColorFromInt(own);
        colors.insert(id, color);
    }
    return colors;
}

void OnlineGruppenInfosModel::loadRowType(int rowType, const QString &dayCondition)
{
    // The list is cleared before the database check, so without a database the kind shows no
    // groups.
    m_days[rowType].clear();
    clDB *db = clDB::instance();
    if (!db)
        return;
    const GroupTable &table = groupTables[rowType];
    const QMap<QString, QColor> colors = loadColorMap(rowType);
    // The LEFT JOIN keeps nights that have no group; their id reads as empty and is skipped below,
    // so such nights get no entry and entryOf returns nullptr.
    QSqlQuery query = db->OpenQuery(
        QStringLiteral("SELECT datum, %1, bezeichnung FROM tdatum LEFT JOIN %2 ON %1=%3")
            .arg(QLatin1String(table.idColumn), QLatin1String(table.table), QLatin1String(table.dayColumn))
        + dayCondition + QStringLiteral(" ORDER BY datum"));
    while (query.next()) {
        const QString id = query.value(1).toString();
        if (id.isEmpty())
            continue;
        clGroupDay entry;
        entry.day = QDate::fromString(query.value(0).toString(), QStringLiteral("yyyyMMdd"));
        entry.groupId = id;
        entry.displayName = groupDisplayName(query.value(2).toString());
        // An id missing from the colour map gets an invalid QColor.
        entry.color = colors.value(id);
        m_days[rowType].append(entry);
    }
}

void OnlineGruppenInfosModel::refreshColors()
{
    clDB *db = clDB::instance();
    if (m_loading || !db)
        return;
    bool changed = false;
    for (int type = 0; type < RowTypeCount; ++type) {
        if (!m_visible[type])
            continue;
        const GroupTable &table = groupTables[type];
        const QString statement = QStringLiteral("SELECT farbe FROM %1 WHERE %2=?")
                                      .arg(QLatin1String(table.table), QLatin1String(table.idColumn));
        // One query per entry, so a group spread over 30 nights is asked about 30 times. A value
        // of 0 or less keeps the colour from the load.
        for (clGroupDay &entry : m_days[type]) {
            const int value = db->QueryValue(statement, {entry.groupId}).toInt();
            if (value <= 0)
                continue;
            const QColor color = groupColorFromInt(value);
            if (color != entry.color) {
                entry.color = color;
                changed = true;
            }
        }
    }
    // One signal covers every night cell of every row; it is skipped when there are no night
    // columns.
    if (changed && rowCount() > 0 && columnCount() > 1)
        emit dataChanged(index(0, 1), index(rowCount() - 1, columnCount() - 1));
}

const clGroupDay *OnlineGruppenInfosModel::entryOf(int rowType, const QDate &day) const
{
    // Linear search that returns the first entry for the day; runLength calls it once per night it
    // inspects.
    for (const clGroupDay &entry : m_days[rowType]) {
        if (entry.day == day)
            return &entry;
    }
    return nullptr;
}

int OnlineGruppenInfosModel::runLength(int row, int column) const
{
    // The label column and any index out of range count as a run of 1, so the view's loop still
    // moves on.
    if (row < 0 || row >= rowCount() || column < 1 || column >= m_columnCount)
        return 1;
    const int type = rowTypeOf(row);
    const clGroupDay *first = entryOf(type, m_firstDay.addDays(column - 1));
    int length = 1;
    // Counts the following columns while they hold the same group id, up to the last column. If
    // columns 3 to 5 hold group A and column 6 holds B, runLength(row, 3) is 3. A night without a
    // group stops at once with 1.
    while (first && column + length < m_columnCount) {
        const clGroupDay *next = entryOf(type, m_firstDay.addDays(column + length - 1));
        if (!next || next->groupId != first->groupId)
            break;
        ++length;
    }
    return length;
}

QColor OnlineGruppenInfosModel::contrastTextColor(const QColor &color)
{
    if (!color.isValid())
        return Qt::black;
    // Only blue is halved. Yellow (255, 255, 0) gives 510, so black text; navy (0, 0, 128) gives
    // 64, so white text.
    return color.red() + color.green() + color.blue() / 2 > 300 ? Qt::black : Qt::white;
}

QVariant OnlineGruppenInfosModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int type = rowTypeOf(index.row());
    const GroupTable &table = groupTables[type];
    if (index.column() == 0) {
        switch (role) {
        case Qt::DisplayRole:
            return tr(table.label);
        case Qt::FontRole: {
            QFont font = moCommon::instance()->baseFont();
            font.setWeight(boldWeight);
            return font;
        }
        case Qt::BackgroundRole:
            return QColor(Qt::white);
        case Qt::ForegroundRole:
            return QColor(Qt::black);
        case Qt::ToolTipRole:
            return tr(table.toolTip);
        default:
            return QVariant();
        }
    }
    // Column 1 is m_firstDay itself, which matches the column offset used in runLength.
    const QDate day = m_firstDay.addDays(index.column() - 1);
    const clGroupDay *entry = entryOf(type, day);
    switch (role) {
    case Qt::DisplayRole:
        return entry ? entry->displayName : QString();
    case Qt::ToolTipRole:
        // The row, the night and the group it names.
        return tr("%1 on %2: %3").arg(tr(table.toolTip), shownDate(day), entry ? entry->displayName : tr("none"));
    case Qt::BackgroundRole:
        // A night with no group is drawn on white with black text.
        return QBrush(entry ? entry->color : QColor(Qt::white));
    case Qt::ForegroundRole:
        return QBrush(entry ? contrastTextColor(entry->color) : QColor(Qt::black));
    default:
        return QVariant();
    }
}
