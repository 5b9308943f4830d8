/*
 * Quantity arithmetic on decimal strings through clDecimalString, with the trailing zeros stripped
 * from every result. split keeps a running rest, so that the shares always add up to the quantity.
 */
#include "clQuantity.h"

#include "clDecimalString.h"

namespace {

// Counts the digits after the point, 0 without one: "2.50" gives 2.
int decimalsOf(const QString &text)
{
    const int point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : text.size() - point - 1;
}

bool isNegative(const QString &amount)
{
    return amount.startsWith(QLatin1Char('-'));
}

} // namespace

QString clQuantity::withoutTrailingZeros(QString text)
{
    // Zeros are stripped only after a point, so "100" keeps its own.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text.isEmpty() ? QStringLiteral("0") : text;
}

QString clQuantity::of(const QVariant &value)
{
    const QString text = value.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    if (!clDecimalString::isAmount(text))
        return QStringLiteral("0");
    return withoutTrailingZeros(clDecimalString::roundTo(text, decimalsOf(text)));
}

QString clQuantity::add(const QString &a, const QString &b)
{
    return withoutTrailingZeros(clDecimalString::add(a, b));
}

QStringList clQuantity::split(const QString &quantity, const QList<int> &weights)
{
    int allWeights = 0;
    for (int weight : weights)
        allWeights += weight;
    const int decimals = decimalsOf(quantity);
    QString rest = quantity;
    QStringList shares;
    for (int i = 0; i < weights.size(); ++i) {
        QString share = rest;
        // Example: "1" split by {1, 1, 1} has three weights in all and 0 decimals. Each of the
        // first two shares is 1/3 at 0 decimals, which gives "0"; the last share takes the rest,
        // so the result is "0", "0", "1".
        if (i + 1 < weights.size()) {
            share = clDecimalString::divideTo(clDecimalString::multiply(quantity, QString::number(weights.at(i))),
                                              QString::number(allWeights), decimals);
            if (isNegative(clDecimalString::subtract(rest, share)))
                share = rest;
        }
        rest = clDecimalString::subtract(rest, share);
        shares << withoutTrailingZeros(share);
    }
    return shares;
}
