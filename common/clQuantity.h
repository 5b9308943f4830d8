#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Quantities of extra services are decimals as typed ("2", "2.5"), never
// rounded to whole numbers on the way. Results carry no trailing zeros, so a
// whole quantity stays whole ("3", not "3.00").
class clQuantity
{
public:
    // The quantity a record holds as a number or as typed text ("1,5" gives
    // "1.5"); "0" for none or for a text that is no number.
    static QString of(const QVariant &value);
    static QString add(const QString &a, const QString &b);
    // The quantity in one share per weight, adding up to it exactly: each
    // share but the last is quantity × weight / all weights, rounded to the
    // quantity's own decimals, as long as that much is left; the last share
    // takes the rest.
    static QStringList split(const QString &quantity, const QList<int> &weights);

private:
    static QString withoutTrailingZeros(QString text);
};
