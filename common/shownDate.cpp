#include "shownDate.h"

#include <QDate>
#include <QLocale>

QString shownDate(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString shownDateOfKey(const QString &key)
{
    const QDate date = QDate::fromString(key, QStringLiteral("yyyyMMdd"));
    return date.isValid() ? shownDate(date) : key;
}

QString dateFieldFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}
