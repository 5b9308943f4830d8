#include "clExtraServiceItem.h"

#include "clDecimalString.h"

clExtraServiceItem::clExtraServiceItem(const QString &quantity, const QString &name,
                                       const QString &defaultQuantity, int defaultType,
                                       const QString &price, int extraId,
                                       const QString &ruleQuantity)
    : quantity(quantity)
    , name(name)
    , defaultQuantity(defaultQuantity)
    , defaultType(defaultType)
    , price(price)
    , extraId(extraId)
    // A quantity is a count, not an amount; an unreadable one reads as 0.
    , selected(quantity.toDouble() > 0)
    , ruleQuantity(ruleQuantity)
{
}

QString clExtraServiceItem::total() const
{
    return clDecimalString::multiply(quantity, price);
}
