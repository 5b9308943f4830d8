#pragma once

#include <QString>

// One extra service of a reservation as the editor's extras table and the
// default-rules dialog show it. Quantities and amounts are decimal texts.
class clExtraServiceItem
{
public:
    clExtraServiceItem(const QString &quantity, const QString &name, const QString &defaultQuantity,
                       int defaultType, const QString &price, int extraId,
                       const QString &ruleQuantity);

    // quantity × price, exact.
    QString total() const;

    QString quantity;
    QString name;
    QString defaultQuantity;
    int defaultType;
    QString price;
    int extraId;
    bool selected;
    bool changed = false;
    // The quantity the hostel's default rules propose.
    QString ruleQuantity;
};
