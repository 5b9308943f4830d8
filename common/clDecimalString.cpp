#include "clDecimalString.h"

#include "moCommon.h"

#include <QRegularExpression>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Magnitudes are held as their decimal digits, most significant first and
// without leading zeros ("0" for zero), and computed digit by digit as on
// paper: exact at any length, and nothing can overflow.
using Digits = std::string;

// The range of an amount: products of two amounts with twelve integer digits
// and four decimals fit, and quotients get the decimals that rounding them to
// the money decimals needs.
constexpr int maxIntegerDigits = 24;
constexpr int maxDecimals = 18;
// A result that is not exact within maxDecimals keeps this many significant
// digits (at least the money decimals).
constexpr int significantDigits = 6;

int moneyDecimals()
{
    return qBound(0, moCommon::instance()->moneyDecimals(), maxDecimals);
}

Digits normalized(Digits digits)
{
    const size_t first = digits.find_first_not_of('0');
    return first == Digits::npos ? Digits("0") : digits.substr(first);
}

bool isZeroDigits(const Digits &digits)
{
    return digits == "0";
}

int compareDigits(const Digits &a, const Digits &b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

Digits addDigits(const Digits &a, const Digits &b)
{
    Digits sum;
    int carry = 0;
    for (size_t i = 0; i < qMax(a.size(), b.size()) || carry; ++i) {
        const int digit = (i < a.size() ? a[a.size() - 1 - i] - '0' : 0)
                          + (i < b.size() ? b[b.size() - 1 - i] - '0' : 0) + carry;
        sum += char('0' + digit % 10);
        carry = digit / 10;
    }
    std::reverse(sum.begin(), sum.end());
    return normalized(sum);
}

// a - b for a >= b.
Digits subtractDigits(const Digits &a, const Digits &b)
{
    Digits difference;
    int borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int digit = a[a.size() - 1 - i] - '0' - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0)
                    - borrow;
        borrow = digit < 0 ? 1 : 0;
        difference += char('0' + digit + 10 * borrow);
    }
    std::reverse(difference.begin(), difference.end());
    return normalized(difference);
}

Digits multiplyDigits(const Digits &a, const Digits &b)
{
    std::vector<int> columns(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < b.size(); ++j)
            columns[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    }
    for (size_t i = columns.size() - 1; i > 0; --i) {
        columns[i - 1] += columns[i] / 10;
        columns[i] %= 10;
    }
    Digits product;
    for (const int column : columns)
        product += char('0' + column);
    return normalized(product);
}

Digits shifted(const Digits &digits, int places)
{
    return isZeroDigits(digits) ? digits : digits + Digits(places, '0');
}

// The exact value of an amount text: units of its last decimal.
struct Amount
{
    Digits units = "0";
    int scale = 0;
    bool negative = false;
    // ".50" keeps lacking its integer digit as long as no carry reaches it.
    bool integerDigit = true;
    bool inRange = true;
};

bool fits(const Amount &amount)
{
    return int(amount.units.size()) - amount.scale <= maxIntegerDigits;
}

// Reads an amount text. A text that is no amount reads as zero; one beyond
// the range is marked so, and every operation on it gives zero.
Amount readAmount(const QString &input)
{
    const QString text = input.trimmed();
    Amount amount;
    int i = 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        amount.negative = text.at(i++) == QLatin1Char('-');
    bool point = false;
    bool anyIntegerDigit = false;
    Digits digits;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'.' || c == u',') {
            if (point)
                return Amount();
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return Amount();
        if (!point) {
            anyIntegerDigit = true;
        } else if (amount.scale < maxDecimals) {
            ++amount.scale;
        } else {
            // Trailing zeros past the range change nothing.
            if (c != u'0')
                amount.inRange = false;
            continue;
        }
        digits += char(c);
    }
    amount.units = normalized(digits);
    amount.integerDigit = anyIntegerDigit;
    amount.inRange = amount.inRange && fits(amount);
    return amount;
}

// Half away from zero: the first dropped digit decides.
Amount rounded(Amount amount, int decimals)
{
    if (decimals >= amount.scale) {
        amount.units = shifted(amount.units, decimals - amount.scale);
    } else {
        const size_t dropped = size_t(amount.scale - decimals);
        Digits digits = amount.units;
        if (digits.size() <= dropped)
            digits.insert(0, dropped + 1 - digits.size(), '0');
        const bool up = digits[digits.size() - dropped] >= '5';
        amount.units = normalized(digits.substr(0, digits.size() - dropped));
        if (up)
            amount.units = addDigits(amount.units, "1");
    }
    amount.scale = decimals;
    return amount;
}

QString textOf(const Amount &amount)
{
    Digits digits = amount.units;
    if (int(digits.size()) <= amount.scale)
        digits.insert(0, amount.scale + 1 - digits.size(), '0');
    const size_t integerLength = digits.size() - amount.scale;
    // A value that rounds to zero is shown without sign: "Due -0.00" reads
    // as money owed.
    QString text = amount.negative && !isZeroDigits(amount.units) ? QStringLiteral("-") : QString();
    if (amount.integerDigit || digits.compare(0, integerLength, "0") != 0)
        text += QString::fromLatin1(digits.data(), int(integerLength));
    if (amount.scale > 0)
        text += QLatin1Char('.') + QString::fromLatin1(digits.data() + integerLength, amount.scale);
    return text;
}

QString zeroText()
{
    Amount zero;
    zero.scale = moneyDecimals();
    return textOf(zero);
}

QString checkedText(const Amount &amount)
{
    return fits(amount) ? textOf(amount) : zeroText();
}

QString combine(const QString &first, const QString &second, bool subtract)
{
    const Amount a = readAmount(first);
    Amount b = readAmount(second);
    if (!a.inRange || !b.inRange)
        return zeroText();
    if (subtract)
        b.negative = !b.negative;
    const int scale = qMax(moneyDecimals(), qMax(a.scale, b.scale));
    const Digits x = rounded(a, scale).units;
    const Digits y = rounded(b, scale).units;
    Amount result;
    result.scale = scale;
    if (a.negative == b.negative) {
        result.units = addDigits(x, y);
        result.negative = a.negative;
    } else if (compareDigits(x, y) >= 0) {
        result.units = subtractDigits(x, y);
        result.negative = a.negative;
    } else {
        result.units = subtractDigits(y, x);
        result.negative = b.negative;
    }
    result.negative = result.negative && !isZeroDigits(result.units);
    return checkedText(result);
}

// The exact magnitude of a product or quotient: its integer digits and its
// decimals, all of them, or the first maxDecimals + 1 when there are more.
struct Exact
{
    Digits integer = "0";
    Digits decimals;
    bool complete = true;
};

char decimalAt(const Exact &exact, int position)
{
    return position < int(exact.decimals.size()) ? exact.decimals[position] : '0';
}

int significantScale(const Exact &exact)
{
    if (!isZeroDigits(exact.integer))
        return significantDigits - int(exact.integer.size());
    const size_t first = exact.decimals.find_first_not_of('0');
    return first == Digits::npos ? maxDecimals : int(first) + significantDigits;
}

// Rounding up at this scale would land exactly on a half of the money
// decimals' last place although the exact value lies below it; rounding
// that text again to the money decimals would then go the wrong way.
bool landsOnFalseHalf(const Exact &exact, int scale, int money)
{
    if (scale <= money || decimalAt(exact, scale) < '5' || decimalAt(exact, money) != '4')
        return false;
    for (int i = money + 1; i < scale; ++i) {
        if (decimalAt(exact, i) != '9')
            return false;
    }
    return true;
}

// Exact results keep all their decimals (at least the money decimals);
// others are rounded to six significant digits, or further where needed
// so that rounding the result to the money decimals gives the exact value's
// rounding. Where even the last decimal of the range would round up to a
// false half, the result is cut there instead: it then stays below the half,
// as the exact value does.
QString settle(const Exact &exact, bool negative)
{
    if (int(exact.integer.size()) > maxIntegerDigits)
        return zeroText();
    const int money = moneyDecimals();
    int scale = int(exact.decimals.size());
    bool roundUp = true;
    if (!exact.complete || scale > maxDecimals) {
        scale = qBound(money, significantScale(exact), maxDecimals);
        while (scale < maxDecimals && landsOnFalseHalf(exact, scale, money))
            ++scale;
        roundUp = !landsOnFalseHalf(exact, scale, money);
    }
    scale = qMax(scale, money);

    Amount result;
    result.scale = scale;
    result.negative = negative;
    Digits digits = exact.integer;
    for (int i = 0; i < scale; ++i)
        digits += decimalAt(exact, i);
    result.units = normalized(digits);
    if (roundUp && decimalAt(exact, scale) >= '5')
        result.units = addDigits(result.units, "1");
    return checkedText(result);
}

Exact exactProduct(const Amount &a, const Amount &b)
{
    Digits digits = multiplyDigits(a.units, b.units);
    const size_t scale = size_t(a.scale + b.scale);
    if (digits.size() <= scale)
        digits.insert(0, scale + 1 - digits.size(), '0');
    Exact exact;
    exact.integer = normalized(digits.substr(0, digits.size() - scale));
    exact.decimals = digits.substr(digits.size() - scale);
    exact.decimals.erase(exact.decimals.find_last_not_of('0') + 1);
    return exact;
}

// One step of long division: the next digit of the quotient, leaving the
// remainder (always below the divisor) in rest.
char nextQuotientDigit(Digits &rest, const Digits &divisor)
{
    char digit = '0';
    while (compareDigits(rest, divisor) >= 0) {
        rest = subtractDigits(rest, divisor);
        ++digit;
    }
    return digit;
}

// The integer quotient of two magnitudes, leaving the remainder in rest.
Digits integerQuotient(const Digits &dividend, const Digits &divisor, Digits &rest)
{
    Digits quotient;
    rest = "0";
    for (const char digit : dividend) {
        rest = normalized(rest + digit);
        quotient += nextQuotientDigit(rest, divisor);
    }
    return normalized(quotient);
}

// Long division at the common scale of both amounts.
Exact exactQuotient(const Amount &a, const Amount &b)
{
    const int scale = qMax(a.scale, b.scale);
    const Digits dividend = rounded(a, scale).units;
    const Digits divisor = rounded(b, scale).units;
    Exact exact;
    Digits rest;
    exact.integer = integerQuotient(dividend, divisor, rest);
    while (!isZeroDigits(rest) && int(exact.decimals.size()) <= maxDecimals) {
        rest = shifted(rest, 1);
        exact.decimals += nextQuotientDigit(rest, divisor);
    }
    exact.complete = isZeroDigits(rest);
    return exact;
}

} // namespace

QString clDecimalString::roundTo(const QString &text, int wantedDecimals)
{
    const int decimals = qBound(0, wantedDecimals, maxDecimals);
    Amount amount = readAmount(text);
    if (!amount.inRange)
        amount = Amount();
    amount = rounded(amount, decimals);
    if (!fits(amount))
        amount = rounded(Amount(), decimals);
    return textOf(amount);
}

QString clDecimalString::roundDefault(const QString &text)
{
    return roundTo(text, moneyDecimals());
}

bool clDecimalString::isAmount(const QString &text)
{
    static const QRegularExpression amountText(
        QStringLiteral("^\\s*[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)\\s*$"));
    return amountText.match(text).hasMatch() && readAmount(text).inRange;
}

bool clDecimalString::isMoneyAmount(const QString &text)
{
    return isAmount(text) && readAmount(text).scale <= moneyDecimals();
}

bool clDecimalString::isZero(const QString &text, bool roundFirst)
{
    Amount amount = readAmount(text);
    if (roundFirst)
        amount = rounded(amount, moneyDecimals());
    // Below half a millionth counts as zero.
    return !amount.inRange || isZeroDigits(rounded(amount, 6).units);
}

bool clDecimalString::isNegative(const QString &text, bool roundFirst)
{
    return text.trimmed().startsWith(QLatin1Char('-')) && !isZero(text, roundFirst);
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
    return combine(a, b, false);
}

QString clDecimalString::subtract(const QString &a, const QString &b)
{
    return combine(a, b, true);
}

QString clDecimalString::multiply(const QString &first, const QString &second)
{
    const Amount a = readAmount(first);
    const Amount b = readAmount(second);
    if (!a.inRange || !b.inRange)
        return zeroText();
    return settle(exactProduct(a, b), a.negative != b.negative);
}

QString clDecimalString::divide(const QString &first, const QString &second)
{
    const Amount a = readAmount(first);
    const Amount b = readAmount(second);
    // No caller divides by zero; zero is as good an answer as any.
    if (!a.inRange || !b.inRange || isZeroDigits(b.units))
        return zeroText();
    return settle(exactQuotient(a, b), a.negative != b.negative);
}

QString clDecimalString::divideTo(const QString &first, const QString &second, int wantedDecimals)
{
    const int decimals = qBound(0, wantedDecimals, maxDecimals);
    const Amount a = readAmount(first);
    const Amount b = readAmount(second);
    Amount result;
    result.scale = decimals;
    if (!a.inRange || !b.inRange || isZeroDigits(b.units))
        return textOf(result);
    // a / b = (a * 10^scale * 10^decimals) / (b * 10^scale) units of the last decimal.
    const int scale = qMax(a.scale, b.scale);
    const Digits divisor = rounded(b, scale).units;
    Digits rest;
    result.units = integerQuotient(shifted(rounded(a, scale).units, decimals), divisor, rest);
    // Half away from zero, decided by the remainder itself.
    if (compareDigits(addDigits(rest, rest), divisor) >= 0)
        result.units = addDigits(result.units, "1");
    result.negative = a.negative != b.negative;
    return fits(result) ? textOf(result) : textOf(rounded(Amount(), decimals));
}
