/*
 * Caches the price lists that the grid's free cells show as tool tips, by price group and
 * category. load reads the hostel's group and category names once, then each distinct group's
 * categories from tpreis, building one list per category with a query each. toolTip serves a
 * cached list, or else builds one with fresh queries without storing it. clear drops only the
 * tables and keeps the names that buildTable reads.
 */
#include "clPriceTables.h"

#include "clDB.h"
#include "groupNames.h"
#include "moCommon.h"

#include <QSqlQuery>

void clPriceTables::clear()
{
    m_tables.clear();
}

clPriceInfoList clPriceTables::buildTable(int priceGroup, int priceCategory) const
{
    // Names are keyed by the id's text; an id without a name gives an empty part in the heading.
    clPriceInfoList table(m_groupNames.value(QString::number(priceGroup)).toString(),
                          m_categoryNames.value(QString::number(priceCategory)).toString());
    table.load(QStringLiteral("SELECT id_alterskat, belegung, preis FROM tpreis WHERE id_preis_gr=? AND id_preiskat=?"
                              " ORDER BY id_alterskat, belegung"),
               {priceGroup, priceCategory});
    return table;
}

void clPriceTables::load(const std::vector<int> &priceGroups)
{
    m_tables.clear();
    m_groupNames.clear();
    m_categoryNames.clear();
    clDB *db = clDB::instance();
    if (!db)
        return;
    const int hostelId = moCommon::instance()->GetHostelId();
    db->QueryKeyValueMap(QStringLiteral("SELECT preis_gr_id, bezeichnung FROM tpreis_gr WHERE id_hostel=?"), m_groupNames,
                         {hostelId});
    // Display names are made once here rather than at every tool tip.
    for (auto it = m_groupNames.begin(); it != m_groupNames.end(); ++it)
        it.value() = groupDisplayName(it.value().toString());
    db->QueryKeyValueMap(QStringLiteral("SELECT preiskat_id, bezeichnung FROM tpreiskat WHERE id_hostel=?"),
                         m_categoryNames, {hostelId});
    for (int group : priceGroups) {
        if (m_tables.contains(group))
            continue;
        // Created even when the group has no prices, so a repeat of the group in the list is
        // skipped without a query.
        QMap<int, clPriceInfoList> &categories = m_tables[group];
        QSqlQuery query = db->OpenQuery(
            QStringLiteral("SELECT DISTINCT(id_preiskat) FROM tpreis WHERE id_preis_gr=? ORDER BY id_preiskat"), {group});
        while (query.next()) {
            const int category = query.value(0).toInt();
            categories.insert(category, buildTable(group, category));
        }
    }
}

QString clPriceTables::toolTip(int priceGroup, int priceCategory) const
{
    const auto group = m_tables.constFind(priceGroup);
    const bool known = group != m_tables.constEnd() && group->contains(priceCategory);
    const QString table = known ? group->value(priceCategory).toolTipHtml()
                                : buildTable(priceGroup, priceCategory).toolTipHtml();
    return QStringLiteral("<span style=\"color:black;\">") + table + QStringLiteral("</span>");
}
