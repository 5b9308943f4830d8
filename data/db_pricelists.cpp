#include "clDB.h"

#include <QRegularExpression>

// A person's agreed per-night prices travel as one text, "[28.50,,31.00]":
// entry k is night k of the stay, an empty entry means no agreed price
// (see clNightPrices).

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
