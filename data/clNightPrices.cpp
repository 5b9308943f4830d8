#include "clNightPrices.h"

#include "clDB.h"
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

QStringList agreedPrices(const clReservationDict &record, const QString &i)
{
    return clDB::ParsePriceList(record.value(listKey(i)).toString());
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
