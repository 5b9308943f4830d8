/*
 * Stores each argument in the field of the same name. The row does no lookup of its own: names,
 * price, info text and colours arrive already worked out by the caller.
 */
#include "clPersonRow.h"

clPersonRow::clPersonRow(const QString &index, int guestId, const QString &bedName, int bedId,
                         const QString &genderName, const QString &ageCategoryName,
                         const QString &priceCategoryName, const QString &price,
                         const QString &guestInfo, const QColor &genderColor,
                         const QColor &priceCategoryColor, const QColor &backgroundColor)
    : index(index)
    , guestId(guestId)
    , bedName(bedName)
    , bedId(bedId)
    , genderName(genderName)
    , ageCategoryName(ageCategoryName)
    , priceCategoryName(priceCategoryName)
    , price(price)
    , guestInfo(guestInfo)
    , genderColor(genderColor)
    , priceCategoryColor(priceCategoryColor)
    , backgroundColor(backgroundColor)
{
}
