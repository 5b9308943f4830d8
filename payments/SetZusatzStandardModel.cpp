#include "SetZusatzStandardModel.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clKeyIndex.h"
#include "clQuantity.h"

#include <QMap>
#include <QSet>
#include <QStringList>

namespace {

// "key=value" lines; a line with no or two "=" is no rule, and a later line
// overrides an earlier one with the same key. Keys and values are not trimmed.
QMap<QString, QString> parseRules(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    text.replace(QLatin1Char('\r'), QLatin1Char('|'));
    text.replace(QLatin1Char('\n'), QLatin1Char('|'));
    QMap<QString, QString> rules;
    for (const QString &line : text.split(QLatin1Char('|'))) {
        const QStringList parts = line.split(QLatin1Char('='));
        if (parts.size() == 2)
            rules.insert(parts.at(0), parts.at(1));
    }
    return rules;
}

// Ids from a rule, each read as an integer and written back, so that only
// numbers reach a statement and "07" matches 7.
QSet<QString> idSet(const QString &list)
{
    QSet<QString> ids;
    for (const QString &item : list.split(QLatin1Char(',')))
        ids.insert(QString::number(item.trimmed().toInt()));
    return ids;
}

QSet<QString> roomsOfPriceCategories(const QSet<QString> &categories)
{
    QSet<QString> rooms;
    clDB *db = clDB::instance();
    if (!db || categories.isEmpty())
        return rooms;
    clDict found;
    db->QueryKeyValueMap(QStringLiteral("SELECT zimmer_id, zimmer_id FROM tzimmer WHERE id_preiskat IN (")
                             + QStringList(categories.values()).join(QLatin1Char(',')) + QLatin1Char(')'),
                         found);
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        rooms.insert(it.key());
    return rooms;
}

QString extraValue(const QString &column, const QString &extraId)
{
    clDB *db = clDB::instance();
    return db ? db->QueryValue(QStringLiteral("SELECT ") + column
                                   + QStringLiteral(" FROM tzusatzleistung WHERE zusatzleistung_id=?"),
                               {extraId})
                    .toString()
              : QString();
}

// Booked and proposed quantities stand side by side in one form: at least
// two decimals ("2.00" beside "4.00"), more where a quantity has them.
QString shownQuantity(const QString &quantity)
{
    const int point = quantity.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : quantity.size() - point - 1;
    return clDecimalString::roundTo(quantity.isEmpty() ? QStringLiteral("0") : quantity, qMax(2, decimals));
}

} // namespace

SetZusatzStandardModel::SetZusatzStandardModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

bool SetZusatzStandardModel::followRemovedPerson(const clReservationDict &before, clReservationDict &after)
{
    bool leftOff = false;
    for (clKeyIndex j; after.contains(QStringLiteral("zusatzleistung_id") + j.text()); j++) {
        const QString &n = j.text();
        const int type = after.value(QStringLiteral("z_def_type") + n).toInt();
        if (type < 2 || type > 5
            || before.value(QStringLiteral("zusatzleistung_id") + n) != after.value(QStringLiteral("zusatzleistung_id") + n))
            continue;
        const QString quantity = clQuantity::of(before.value(QStringLiteral("z_anzahl") + n));
        if (clDecimalString::isZero(quantity) || quantity.startsWith(QLatin1Char('-')))
            continue;
        const QString now = defaultQuantity(after, n, false);
        if (clDecimalString::isZero(clDecimalString::subtract(quantity, defaultQuantity(before, n, false))))
            after.insert(QStringLiteral("z_anzahl") + n, now);
        else
            leftOff |= !clDecimalString::isZero(clDecimalString::subtract(quantity, now));
    }
    return leftOff;
}

QString SetZusatzStandardModel::defaultQuantity(const clReservationDict &record, const QString &j,
                                                bool storedDefault)
{
    const QString storedBase = record.value(QStringLiteral("z_def_anz") + j).toString();
    bool isInteger = false;
    const int baseNumber = storedBase.toInt(&isInteger);
    const QString base = isInteger && baseNumber != 0 ? storedBase : QStringLiteral("1");

    const QMap<QString, QString> rules = parseRules(
        extraValue(QStringLiteral("anz_modifier"), record.value(QStringLiteral("zusatzleistung_id") + j).toString()));
    const int stay = record.value(QStringLiteral("dauer")).toInt();
    int nights = stay;
    if (rules.contains(QStringLiteral("LimitNightsMax")))
        nights = qMin(nights, rules.value(QStringLiteral("LimitNightsMax")).toInt());
    const QSet<QString> rooms =
        rules.contains(QStringLiteral("ConnectedRoomtypes"))
            ? roomsOfPriceCategories(idSet(rules.value(QStringLiteral("ConnectedRoomtypes"))))
            : QSet<QString>();
    const QSet<QString> ageGroups = rules.contains(QStringLiteral("ConnectedAgecategories"))
                                        ? idSet(rules.value(QStringLiteral("ConnectedAgecategories")))
                                        : QSet<QString>();
    const QSet<QString> agents = rules.contains(QStringLiteral("ConnectedAgent"))
                                     ? idSet(rules.value(QStringLiteral("ConnectedAgent")))
                                     : QSet<QString>();

    int count = 0;
    QString priceSum = QStringLiteral("0.0");
    // The persons' stays, exact: the sum of their nightly prices, not the
    // rounded mean times the nights.
    QString staySum = QStringLiteral("0.0");
    // A person who changes beds during the stay has a row for each bed and
    // counts once.
    QSet<int> counted;
    for (clKeyIndex i; record.contains(QStringLiteral("id_alterskat") + i.text()); i++) {
        const QString &n = i.text();
        const int person = record.value(QStringLiteral("person_id") + n).toInt();
        if (person > 0 && counted.contains(person))
            continue;
        counted.insert(person);
        if (!rooms.isEmpty() && !rooms.contains(record.value(QStringLiteral("id_zimmer") + n).toString()))
            continue;
        if (!ageGroups.isEmpty()
            && !ageGroups.contains(record.value(QStringLiteral("id_alterskat") + n).toString()))
            continue;
        if (record.value(QStringLiteral("geschlecht") + n).toInt() != 3)
            ++count;
        const QString price = record.value(QStringLiteral("preis") + n).toString();
        priceSum = clDecimalString::add(priceSum, price);
        const QString personStay = nights == stay ? clDB::PersonStayPrice(record, n)
                                                  : clDecimalString::multiply(price, QString::number(nights));
        staySum = clDecimalString::add(staySum, personStay);
    }

    QString result;
    const QString nightsText = QString::number(nights);
    const QString countText = QString::number(count);
    switch (record.value(QStringLiteral("z_def_type") + j).toInt()) {
    case 1: result = clDecimalString::multiply(base, nightsText); break;
    case 2: result = clDecimalString::multiply(base, countText); break;
    case 3: result = clDecimalString::multiply(base, clDecimalString::multiply(nightsText, countText)); break;
    case 4: result = clDecimalString::multiply(base, staySum); break;
    case 5: result = clDecimalString::multiply(base, priceSum); break;
    default: result = storedDefault ? storedBase : base; break;
    }

    if (rules.contains(QStringLiteral("MinNights")) && stay < rules.value(QStringLiteral("MinNights")).toInt())
        result = QStringLiteral("0");
    if (rules.contains(QStringLiteral("MaxNights")) && stay > rules.value(QStringLiteral("MaxNights")).toInt())
        result = QStringLiteral("0");
    if (!agents.isEmpty() && !agents.contains(record.value(QStringLiteral("id_agent")).toString()))
        result = QStringLiteral("0");
    return result;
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
        const bool relevant = !clDecimalString::isZero(current)
                              || record.value(QStringLiteral("z_def_anz") + n).toInt() > 0;
        if (!relevant || clDecimalString::isZero(clDecimalString::subtract(proposed, current))
            || settled.contains(record.value(QStringLiteral("zusatzleistung_id") + n).toInt()))
            continue;
        clExtraServiceItem row = clExtraServiceItem::fromRecord(record, n, proposed);
        row.selected = false;
        m_rows.append(row);
    }
    endResetModel();
}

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
        return valid && m_rows.at(index.row()).selected ? Qt::Checked : Qt::Unchecked;
    }
    return QVariant();
}

bool SetZusatzStandardModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role == Qt::CheckStateRole && index.column() == 0 && hasRow(index.row())) {
        m_rows[index.row()].selected = value.toInt() == Qt::Checked;
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columns - 1));
    }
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
    if (index.isValid() && index.column() == 0 && hasRow(index.row()))
        result |= Qt::ItemIsUserCheckable;
    return result;
}
