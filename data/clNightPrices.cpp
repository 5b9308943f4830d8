#include "clNightPrices.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clKeyIndex.h"
#include "sqlText.h"

#include <QDate>

namespace {

QDate arrivalOf(const clReservationDict &record)
{
    return dateFromKeyText(record.value(QStringLiteral("ankunft")).toString());
}

int nightsOf(const clReservationDict &record)
{
    return record.value(QStringLiteral("dauer")).toInt();
}

QString listKey(const QString &i)
{
    return QStringLiteral("pricePerNight") + i;
}

// The price agreed for each night of person i's stay, as the stay's net
// counts it (clDB::PersonStayPrice): the nightly prices its price is the
// rounded mean of, or else its price for every night, since a price set for
// the whole stay (for one person or all, or over nightly prices it
// replaced) stores no list or leaves one it no longer matches. A person
// without a price keeps whatever nightly prices it has.
QStringList agreedPrices(const clReservationDict &record, const QString &i)
{
    const QStringList nights = clDB::PersonNightPrices(record, i);
    if (!nights.isEmpty())
        return nights;
    const QString price = record.value(QStringLiteral("preis") + i).toString();
    if (!clDecimalString::isAmount(price))
        return clDB::ParsePriceList(record.value(listKey(i)).toString());
    QStringList flat;
    for (int night = 0; night < nightsOf(record); ++night)
        flat << price;
    return flat;
}

} // namespace

QStringList clNightPrices::slice(const QStringList &list, int first, int count)
{
    QStringList part;
    for (int night = first; night < first + count; ++night)
        part << list.value(night);
    return part;
}

QString clNightPrices::text(const QStringList &prices)
{
    for (const QString &price : prices) {
        if (!price.isEmpty())
            return clDB::ListToText(prices);
    }
    return clDB::ListToText({});
}

void clNightPrices::takePerson(const clReservationDict &source, int from, clReservationDict &target, int to)
{
    const QString fromText = QString::number(from);
    const QString toText = QString::number(to);
    for (const QString &key : clDB::personKeys()) {
        if (source.contains(key + fromText))
            target.insert(key + toText, source.value(key + fromText));
        else
            target.remove(key + toText);
    }
    const int first = int(arrivalOf(source).daysTo(arrivalOf(target)));
    target.insert(listKey(toText), text(slice(agreedPrices(source, fromText), first, nightsOf(target))));
}

void clNightPrices::join(clReservationDict &target, const QList<clReservationDict> &stays, const QString &i)
{
    QStringList prices;
    for (int night = 0; night < nightsOf(target); ++night) {
        const QDate date = arrivalOf(target).addDays(night);
        QString price;
        for (const clReservationDict &stay : stays) {
            const int at = int(arrivalOf(stay).daysTo(date));
            if (stay.contains(QStringLiteral("preis") + i) && at >= 0 && at < nightsOf(stay)) {
                price = agreedPrices(stay, i).value(at);
                break;
            }
        }
        prices << price;
    }
    target.insert(listKey(i), text(prices));
}

void clNightPrices::spellOut(clReservationDict &record)
{
    for (clKeyIndex i; record.contains(QStringLiteral("preis") + i.text()); i++) {
        if (clDB::PersonNightPrices(record, i.text()).isEmpty()
            && clDecimalString::isAmount(record.value(QStringLiteral("preis") + i.text()).toString()))
            record.insert(listKey(i.text()), text(agreedPrices(record, i.text())));
    }
}
