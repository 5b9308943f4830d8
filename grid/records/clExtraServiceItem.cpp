/*
 * Builds the editor's extra-service rows and works out their line totals as exact decimal text.
 * fromRecord reads the fields whose keys end in the extra's suffix j. It sets priceSum and
 * pricedNights after construction, since the constructor does not take them, and total passes both
 * to lineTotal.
 */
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

clExtraServiceItem clExtraServiceItem::fromRecord(const clDict &record, const QString &j,
                                                  const QString &ruleQuantity)
{
    // Each key is the field name with j appended, so with j "2" the price comes from "z_preis2".
    const auto text = [&](const char *key) { return record.value(QLatin1String(key) + j).toString(); };
    clExtraServiceItem item(text("z_anzahl"), text("z_bezeichnung"), text("z_def_anz"),
                            record.value(QLatin1String("z_def_type") + j).toInt(), text("z_preis"),
                            record.value(QLatin1String("zusatzleistung_id") + j).toInt(), ruleQuantity);
    item.priceSum = text("z_preisSumme");
    item.pricedNights = record.value(QLatin1String("z_preisNaechte") + j).toInt();
    return item;
}

QString clExtraServiceItem::total() const
{
    return lineTotal(quantity, price, priceSum, pricedNights);
}

// The money decimals and more: a mean such as 21.50 / 3 does not end, and
// rounding it before the product would lose cents.
QString clExtraServiceItem::lineTotal(const QString &quantity, const QString &price,
                                      const QString &priceSum, int pricedNights)
{
    // With no priced nights the shown price is used directly: quantity × price.
    if (pricedNights <= 0)
        return clDecimalString::multiply(quantity, price);
    constexpr int exactDecimals = 18;
    // Example: quantity 2, priceSum 21.50 over 3 nights multiplies to 43 first, then divides by 3
    // to 18 decimals. The mean 7.1666… is never rounded before the product.
    return clDecimalString::divideTo(clDecimalString::multiply(quantity, priceSum),
                                     QString::number(pricedNights), exactDecimals);
}
