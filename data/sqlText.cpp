#include "sqlText.h"

#include <QDate>

QString intToText(int n)
{
    return QString::number(n);
}

QString dateKeyText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString sqlQuote(const QString &text)
{
    QString quoted = text;
    return quoted.replace(QLatin1Char('\''), QLatin1String("''"));
}

QString nextIndexText(int n)
{
    return QString::number(n + 1);
}

QString languageColumnSuffix(const QString &language)
{
    return language == QLatin1String("de") ? QStringLiteral("de") : QStringLiteral("en");
}
