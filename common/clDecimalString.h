#pragma once

#include <QString>
#include <QtGlobal>

// Exact arithmetic on amounts held as decimal texts ("12.50", "-0.00"; ","
// is accepted as the point on input). Amounts have at most 24 integer digits
// and 18 decimals; a text that is no amount reads as zero, and an operation
// on an amount or with a result beyond that range gives zero. Sums keep the
// finer scale of their operands, products and quotients all their decimals
// when they end within the range, otherwise six significant digits, rounded
// half away from zero. Money values are rounded to the hostel's money
// decimals with roundDefault before they are stored; no result is a negative
// zero. A chain of operations that ends in a money value multiplies first
// and divides once, with divideTo, so that it is rounded once from the exact
// value. Stateless; any thread may call it.
class clDecimalString
{
public:
    // True when the text is an amount within the range: an optional sign,
    // digits and at most one point, spaces around it. Input fields turn a
    // comma into the point first where they take one. Exponents, "inf" and
    // "nan", which a floating-point reading takes, are no amounts.
    static bool isAmount(const QString &text);
    static QString roundTo(const QString &text, int decimals);
    static QString roundDefault(const QString &text);
    static bool isZero(const QString &text, bool roundFirst = false);
    // Below zero: a sign and more than isZero allows.
    static bool isNegative(const QString &text, bool roundFirst = false);
    static QString fromScaledInt(qint64 value, int decimals);
    static QString add(const QString &a, const QString &b);
    static QString addScaled(const QString &a, const QString &b);
    static QString subtract(const QString &a, const QString &b);
    static QString multiply(const QString &a, const QString &b);
    static QString divide(const QString &a, const QString &b);
    // a / b rounded half away from zero to the decimals, the half decided
    // from the exact remainder.
    static QString divideTo(const QString &a, const QString &b, int decimals);
    // An amount (see isAmount) with at most the money decimals.
    static bool isMoneyAmount(const QString &text);
};
