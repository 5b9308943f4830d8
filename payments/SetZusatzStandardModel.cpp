#include "SetZusatzStandardModel.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clKeyIndex.h"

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

} // namespace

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
    for (clKeyIndex i; record.contains(QStringLiteral("id_alterskat") + i.text()); i++) {
        const QString &n = i.text();
        if (!rooms.isEmpty() && !rooms.contains(record.value(QStringLiteral("id_zimmer") + n).toString()))
            continue;
        if (!ageGroups.isEmpty()
            && !ageGroups.contains(record.value(QStringLiteral("id_alterskat") + n).toString()))
            continue;
        if (record.value(QStringLiteral("geschlecht") + n).toInt() != 3)
            ++count;
        priceSum = clDecimalString::add(priceSum, record.value(QStringLiteral("preis") + n).toString());
    }

    QString result;
    const QString nightsText = QString::number(nights);
    const QString countText = QString::number(count);
    switch (record.value(QStringLiteral("z_def_type") + j).toInt()) {
    case 1: result = clDecimalString::multiply(base, nightsText); break;
    case 2: result = clDecimalString::multiply(base, countText); break;
    case 3: result = clDecimalString::multiply(base, clDecimalString::multiply(nightsText, countText)); break;
    case 4: result = clDecimalString::multiply(base, clDecimalString::multiply(priceSum, nightsText)); break;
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
