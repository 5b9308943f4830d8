#pragma once

#include <QString>
#include <QVariantList>
#include <QVector>

// The prices of one price category in one price group: one line per age
// category and occupancy, shown as the tool tip of a free grid cell.
class clPriceInfoList
{
public:
    struct Entry
    {
        int ageCategory = 0;
        int occupancy = 0;
        QString price;
    };

    clPriceInfoList() = default;
    clPriceInfoList(const QString &groupName, const QString &categoryName);

    void load(const QString &statement, const QVariantList &values = QVariantList());
    // "Group / Category:" and one line per age category that has a name.
    QString toolTipHtml() const;

    QVector<Entry> rows;
    QString groupName;
    QString categoryName;
};
