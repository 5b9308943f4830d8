#pragma once

#include <QString>

namespace server {

// Amounts as the hostel stores them (decimal texts), read and written exactly
// as whole numbers of the smallest money unit, so that a list's total is the
// sum of what its lines show.
class MoneyText
{
public:
    // The decimals of the hostel's money format ("CHF %01.2f" gives 2).
    static int decimalsOf(const QString &format);
    // Rounds half away from zero to the decimals; false for a text that is
    // no plain decimal number.
    static bool toUnits(const QString &amount, int decimals, qint64 &units);
    static QString fromUnits(qint64 units, int decimals);
    // Units of one number of decimals as units of another, rounded half away
    // from zero.
    static qint64 rescaled(qint64 units, int fromDecimals, int toDecimals);
    // units / divisor (positive), rounded half away from zero.
    static qint64 divided(qint64 units, qint64 divisor);
    // The amount as the list shows it, or the text unchanged when it is no amount.
    static QString shown(const QString &amount, int decimals);
};

} // namespace server
