#include "shownDate.h"

#include <QDate>

QString shownDate(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString shownDateOfKey(const QString &key)
{
    const QDate date = QDate::fromString(key, QStringLiteral("yyyyMMdd"));
    return date.isValid() ? shownDate(date) : key;
}
