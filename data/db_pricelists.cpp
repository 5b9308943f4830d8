#include "clDB.h"

#include <QRegularExpression>

// A person's agreed per-night prices travel as one text, "[28.50,,31.00]":
// entry k is night k of the stay, an empty entry means no agreed price.

QStringList clDB::ParsePriceList(const QString &text)
{
    QString bare = text;
    bare.remove(QRegularExpression(QStringLiteral("[{}\\[\\]\"]")));
    if (bare.trimmed().isEmpty())
        return QStringList();
    QStringList entries = bare.split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (QString &entry : entries)
        entry = entry.trimmed();
    return entries;
}

QString clDB::SlicePriceList(const QString &text, int start, int count)
{
    const QStringList entries = ParsePriceList(text);
    QStringList slice;
    for (int k = qMax(0, start); k < entries.size() && slice.size() < count; ++k) {
        if (!entries.at(k).isEmpty())
            slice.append(entries.at(k));
    }
    return ListToText(slice);
}

void clDB::SplitReservationPrices(clReservationDict &record, int start, int count)
{
    for (clKeyIndex i; record.contains(QLatin1String("preis") + i.text()); i++) {
        const QString key = QLatin1String("pricePerNight") + i.text();
        record.insert(key, SlicePriceList(record.value(key).toString(), start, count));
    }
}
