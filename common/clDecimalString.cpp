#include "clDecimalString.h"

#include "moCommon.h"

QString clDecimalString::roundTo(const QString &text, int decimals)
{
    Q_UNUSED(decimals)
    return text;
}

QString clDecimalString::roundDefault(const QString &text)
{
    return roundTo(text, moCommon::instance()->moneyDecimals());
}

bool clDecimalString::isZero(const QString &text, bool roundFirst)
{
    Q_UNUSED(roundFirst)
    return text.toDouble() == 0;
}

QString clDecimalString::fromScaledInt(qint64 value, int decimals)
{
    Q_UNUSED(decimals)
    return QString::number(value);
}

QString clDecimalString::add(const QString &a, const QString &b)
{
    return addScaled(a, b);
}

QString clDecimalString::addScaled(const QString &a, const QString &b)
{
    Q_UNUSED(b)
    return a;
}

QString clDecimalString::subtract(const QString &a, const QString &b)
{
    Q_UNUSED(b)
    return a;
}

QString clDecimalString::multiply(const QString &a, const QString &b)
{
    Q_UNUSED(b)
    return a;
}

QString clDecimalString::divide(const QString &a, const QString &b)
{
    Q_UNUSED(b)
    return a;
}
