#pragma once

#include "clDict.h"

#include <QString>

// One extra service of a reservation as the editor's extras table and the
// default-rules dialog show it. Quantities and amounts are decimal texts.
class clExtraServiceItem
{
public:
    clExtraServiceItem(const QString &quantity, const QString &name, const QString &defaultQuantity,
                       int defaultType, const QString &price, int extraId,
                       const QString &ruleQuantity);

    // The extra j of a reservation record (see clDB::TakeExtraNightPrices).
    static clExtraServiceItem fromRecord(const clDict &record, const QString &j,
                                         const QString &ruleQuantity);

    // quantity × price, exact; over nights of different prices quantity ×
    // the sum of the nightly prices ÷ their number, divided last.
    QString total() const;
    static QString lineTotal(const QString &quantity, const QString &price,
                             const QString &priceSum, int pricedNights);

    QString quantity;
    QString name;
    QString defaultQuantity;
    int defaultType;
    // The mean price of the nights, as shown.
    QString price;
    QString priceSum;
    int pricedNights = 0;
    int extraId;
    bool selected;
    bool changed = false;
    // The quantity the hostel's default rules propose.
    QString ruleQuantity;
};
