/*
 * Converts decimal money texts to and from whole counts of the smallest unit, doing all rounding
 * on integers, half away from zero.
 */
#include "MoneyText.h"

#include <QRegularExpression>

namespace server {

namespace {
const int defaultDecimals = 2;
const int maxDecimals = 6;

qint64 powerOfTen(int exponent)
{
    qint64 value = 1;
    while (exponent-- > 0)
        value *= 10;
    return value;
}
} // namespace

int MoneyText::decimalsOf(const QString &format)
{
    // Takes the precision digit of the first "%…f" conversion: "%.3f" gives 3, capped at 6; a
    // format with no such conversion gives 2.
    static const QRegularExpression conversion(QStringLiteral("%[0-9]*\\.([0-9])f"));
    const QRegularExpressionMatch match = conversion.match(format);
    return match.hasMatch() ? qMin(match.captured(1).toInt(), maxDecimals) : defaultDecimals;
}

bool MoneyText::toUnits(const QString &amount, int decimals, qint64 &units)
{
    // Accepts an optional minus, 1 to 15 whole digits and "." or "," as the separator; thousands
    // separators and exponents are refused.
    static const QRegularExpression plain(QStringLiteral("^\\s*(-?)([0-9]{1,15})(?:[.,]([0-9]*))?\\s*$"));
    const QRegularExpressionMatch match = plain.match(amount);
    if (!match.hasMatch())
        return false;
    const QString fraction = match.captured(3);
    // Example with 2 decimals: "12.345" keeps "34" for 1234, then the dropped digit 5 rounds it up
    // to 1235. "12.3" is padded to "30".
    const QString kept = fraction.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    units = match.captured(2).toLongLong() * powerOfTen(decimals) + (kept.isEmpty() ? 0 : kept.toLongLong());
    if (fraction.size() > decimals && fraction.at(decimals) >= QLatin1Char('5'))
        ++units;
    // Negation comes after rounding, so "-0.005" becomes -1, half away from zero.
    if (!match.captured(1).isEmpty())
        units = -units;
    return true;
}

QString MoneyText::fromUnits(qint64 units, int decimals)
{
    const qint64 scale = powerOfTen(decimals);
    const QString sign = units < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = qAbs(units);
    // Example: -1205 with 2 decimals gives "-12" and ".05"; the padding keeps the leading zero.
    QString text = sign + QString::number(magnitude / scale);
    if (decimals > 0)
        text += QLatin1Char('.') + QString::number(magnitude % scale).rightJustified(decimals, QLatin1Char('0'));
    return text;
}

qint64 MoneyText::rescaled(qint64 units, int fromDecimals, int toDecimals)
{
    if (toDecimals >= fromDecimals)
        return units * powerOfTen(toDecimals - fromDecimals);
    return divided(units, powerOfTen(fromDecimals - toDecimals));
}

qint64 MoneyText::divided(qint64 units, qint64 divisor)
{
    // Example: 25 / 10 gives 2, plus 1 because twice the remainder 5 reaches 10, so 3; -25 gives
    // -3.
    const qint64 magnitude = qAbs(units) / divisor + (2 * (qAbs(units) % divisor) >= divisor ? 1 : 0);
    return units < 0 ? -magnitude : magnitude;
}

QString MoneyText::shown(const QString &amount, int decimals)
{
    qint64 units = 0;
    return toUnits(amount, decimals, units) ? fromUnits(units, decimals) : amount;
}

} // namespace server
