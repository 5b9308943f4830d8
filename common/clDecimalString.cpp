#include "clDecimalString.h"

#include "moCommon.h"

#include <cmath>
#include <cstdio>

namespace {

// Texts that carry a point are kept within this many digits in all, so that
// the scaled digits always fit the integer the arithmetic works on.
const int maxScaledDigits = 8;

int moneyDecimals()
{
    return moCommon::instance()->moneyDecimals();
}

QString normalized(const QString &text)
{
    QString result = text.trimmed();
    result.replace(QLatin1Char(','), QLatin1Char('.'));
    return result;
}

int decimalsOf(const QString &text)
{
    const int point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : text.size() - point - 1;
}

// Cuts the scale so that point position plus decimals stay within the
// digits the arithmetic works on; never below no decimals at all.
int cutScale(int scale, int pointPosition)
{
    if (scale + pointPosition > maxScaledDigits)
        scale = maxScaledDigits - pointPosition;
    return qMax(0, scale);
}

qint64 scaledDigits(const QString &text, int decimals)
{
    QString digits = clDecimalString::roundTo(text, decimals);
    digits.remove(QLatin1Char('.'));
    return digits.toLongLong();
}

// Partial products and quotients keep six significant digits, as printf's
// "%g" writes them. From 1,000,000 on "%g" would switch to exponent form,
// which reads back as 0, so those are written in full instead.
QString partialText(double value)
{
    if (std::isfinite(value) && std::fabs(value) >= 1e6)
        return QString::number(value, 'f', 0);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return QString::fromLatin1(buffer);
}

QString combine(const QString &first, const QString &second, int direction)
{
    const QString a = normalized(first);
    const QString b = normalized(second);
    const int pointPosition =
        qMax(a.indexOf(QLatin1Char('.')), b.indexOf(QLatin1Char('.')));
    const int scale =
        cutScale(qMax(moneyDecimals(), qMax(decimalsOf(a), decimalsOf(b))), pointPosition);
    const qint64 sum = scaledDigits(a, scale) + direction * scaledDigits(b, scale);
    return clDecimalString::roundTo(clDecimalString::fromScaledInt(sum, scale), scale);
}

QString applySign(QString result, bool negative)
{
    const bool hasMinus = result.startsWith(QLatin1Char('-'));
    if (!negative && hasMinus)
        result.remove(0, 1);
    else if (negative && !hasMinus)
        result.prepend(QLatin1Char('-'));
    return result;
}

// Scale and sign of a product or quotient: at least the money decimals, cut
// by the larger point position of the second operand and the total.
QString finishProduct(const QString &total, const QString &second, bool negative)
{
    const int scale = qMax(moneyDecimals(), decimalsOf(total));
    const int pointPosition =
        qMax(second.indexOf(QLatin1Char('.')), total.indexOf(QLatin1Char('.')));
    return applySign(clDecimalString::roundTo(total, cutScale(scale, pointPosition)), negative);
}

struct Operands
{
    QString a;
    QString b;
    bool negative = false;
};

Operands unsignedOperands(const QString &first, const QString &second)
{
    Operands operands{normalized(first), normalized(second), false};
    operands.negative = operands.a.startsWith(QLatin1Char('-'))
                        != operands.b.startsWith(QLatin1Char('-'));
    operands.a.remove(QLatin1Char('-'));
    operands.b.remove(QLatin1Char('-'));
    return operands;
}

double fractionPart(const QString &text, int point)
{
    return point < 0 ? 0.0 : (QLatin1Char('0') + text.mid(point)).toDouble();
}

} // namespace

QString clDecimalString::roundTo(const QString &input, int wantedDecimals)
{
    const int decimals = qMax(0, wantedDecimals);
    QString text = normalized(input);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".000000");
    const int point = text.indexOf(QLatin1Char('.'));
    const QString original = text;
    const QString integerPart = text.left(point);
    while (text.size() - point <= decimals + 1)
        text += QStringLiteral("0000000");

    const int nextDigit = qMax(0, text.at(point + decimals + 1).digitValue());
    QString result = integerPart + QLatin1Char('.') + text.mid(point + 1, decimals);
    if (nextDigit > 4) {
        QString stripped = original;
        stripped.remove(QLatin1Char('.')).remove(QLatin1Char('-')).remove(QLatin1Char('+'));
        int zeros = 0;
        while (zeros < stripped.size() && stripped.at(zeros) == QLatin1Char('0'))
            ++zeros;

        QString digits = result;
        digits.remove(QLatin1Char('.')).remove(QLatin1Char('-')).remove(QLatin1Char('+'));
        const qint64 value = digits.toLongLong();
        result = QString::number(value + 1);
        if (zeros > 0 && result.size() > QString::number(value).size())
            --zeros;
        if (zeros == 0)
            result.insert(qMax(0, result.size() - decimals), QLatin1Char('.'));
        else if (zeros > decimals)
            result = decimals == 0 ? result
                                   : QStringLiteral("0.") + QString(decimals - 1, QLatin1Char('0'))
                                         + result;
        else
            result = QStringLiteral("0.") + QString(zeros - 1, QLatin1Char('0')) + result;
        if (original.startsWith(QLatin1Char('-')))
            result.prepend(QLatin1Char('-'));
    }
    if (decimals == 0 && result.endsWith(QLatin1Char('.')))
        result.chop(1);
    return result;
}

QString clDecimalString::roundDefault(const QString &text)
{
    return roundTo(text, moneyDecimals());
}

bool clDecimalString::isZero(const QString &input, bool roundFirst)
{
    QString text = input;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const int point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return text.toLongLong() == 0;
    if (text.left(point).toLongLong() != 0)
        return false;
    if (roundFirst)
        text = roundDefault(text);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", double(text.toFloat()));
    return QString::fromLatin1(buffer).remove(QLatin1Char('.')).toLongLong() == 0;
}

QString clDecimalString::fromScaledInt(qint64 value, int decimals)
{
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    QString text = QString::number(magnitude);
    if (decimals < text.size())
        text.insert(text.size() - decimals, QLatin1Char('.'));
    else
        text = QStringLiteral("0.") + QString(decimals - text.size(), QLatin1Char('0')) + text;
    if (value < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString clDecimalString::add(const QString &a, const QString &b)
{
    return addScaled(a, b);
}

QString clDecimalString::addScaled(const QString &a, const QString &b)
{
    return combine(a, b, 1);
}

QString clDecimalString::subtract(const QString &a, const QString &b)
{
    return combine(a, b, -1);
}

QString clDecimalString::multiply(const QString &first, const QString &second)
{
    const Operands operands = unsignedOperands(first, second);
    const int pointA = operands.a.indexOf(QLatin1Char('.'));
    const int pointB = operands.b.indexOf(QLatin1Char('.'));
    const qint64 integerA =
        (pointA < 0 ? operands.a : operands.a.left(pointA)).toLongLong();
    const qint64 integerB =
        (pointB < 0 ? operands.b : operands.b.left(pointB)).toLongLong();
    const double fractionA = fractionPart(operands.a, pointA);
    const double fractionB = fractionPart(operands.b, pointB);

    const QString integers = addScaled(QString::number(integerA * integerB),
                                       partialText(double(integerA) * fractionB));
    const QString fractions = addScaled(partialText(double(integerB) * fractionA),
                                        partialText(fractionA * fractionB));
    return finishProduct(addScaled(integers, fractions), operands.b, operands.negative);
}

QString clDecimalString::divide(const QString &first, const QString &second)
{
    const Operands operands = unsignedOperands(first, second);
    const int point = operands.a.indexOf(QLatin1Char('.'));
    const double integerPart = (point < 0 ? operands.a : operands.a.left(point)).toDouble();
    const double divisor = operands.b.toDouble();

    const QString total = addScaled(partialText(integerPart / divisor),
                                    partialText(fractionPart(operands.a, point) / divisor));
    return finishProduct(total, operands.b, operands.negative);
}
