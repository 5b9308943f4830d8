#pragma once

#include "clDict.h"
#include "clPriceInfoList.h"

#include <QMap>
#include <vector>

// The price tables of the price groups of the shown nights, loaded once per
// refresh so that hovering over free cells runs no query; a group or
// category missing from them is looked up when asked for.
class clPriceTables
{
public:
    void clear();
    // Tables for every price group in the list (each group once).
    void load(const std::vector<int> &priceGroups);
    // Rich text for a free cell of a bed of the category in that group.
    QString toolTip(int priceGroup, int priceCategory) const;

private:
    clPriceInfoList buildTable(int priceGroup, int priceCategory) const;

    clDict m_groupNames;
    clDict m_categoryNames;
    QMap<int, QMap<int, clPriceInfoList>> m_tables;
};
