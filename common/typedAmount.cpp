/*
 * Turns a typed amount into a plain decimal with "." as the point. decimalMark picks the mark that
 * separates the decimals, if any; the whole part's thousands marks are checked for groups of three
 * and removed; and clDecimalString::isAmount decides whether the result counts.
 */
#include "typedAmount.h"

#include "clDecimalString.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Thousands grouped by three: "1", "12", "123" before the first mark, then
// three digits after each.
bool groupedByThree(const QStringList &groups)
{
    // The first group must have one to three digits, so ",250" or "1234.567" is refused.
    if (groups.first().isEmpty() || groups.first().size() > 3)
        return false;
    for (int i = 1; i < groups.size(); ++i) {
        if (groups.at(i).size() != 3)
            return false;
    }
    return true;
}

// The mark that separates the decimals, or a null character when every mark
// in the digits separates thousands.
QChar decimalMark(const QString &digits, const QLocale &locale)
{
    const int lastComma = digits.lastIndexOf(QLatin1Char(','));
    const int lastPoint = digits.lastIndexOf(QLatin1Char('.'));
    if (lastComma < 0 && lastPoint < 0)
        return QChar();
    const QChar last = lastComma > lastPoint ? QLatin1Char(',') : QLatin1Char('.');
    // When the last mark appears more than once, as in "1.250.000", every mark separates
    // thousands.
    if (digits.count(last) > 1)
        return QChar();
    const bool bothMarks = lastComma >= 0 && lastPoint >= 0;
    const int decimals = digits.size() - 1 - digits.lastIndexOf(last);
    // "1.250" has no decimals in German, where "." groups thousands; in English the "." is the
    // decimal point.
    if (!bothMarks && decimals == 3 && last == locale.groupSeparator())
        return QChar();
    return last;
}

} // namespace

QString typedAmount(const QString &text, const QLocale &locale)
{
    static const QRegularExpression form(QStringLiteral("^\\s*([+-]?)([0-9.,]+)\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return QString();
    const QString digits = match.captured(2);
    const QChar point = decimalMark(digits, locale);
    // With no decimal mark, the whole text is the integer part.
    const int pointAt = point.isNull() ? digits.size() : digits.indexOf(point);
    const QString whole = digits.left(pointAt);
    const bool commas = whole.contains(QLatin1Char(','));
    const bool points = whole.contains(QLatin1Char('.'));
    // Both kinds of mark before the decimal mark cannot be a grouping, so the text is refused.
    if (commas && points)
        return QString();
    QString integer = whole;
    if (commas || points) {
        const QStringList groups = whole.split(commas ? QLatin1Char(',') : QLatin1Char('.'));
        if (!groupedByThree(groups))
            return QString();
        integer = groups.join(QString());
    }
    QString amount = match.captured(1) + integer;
    // The decimals follow as typed: "1.250,00" gives "1250.00".
    if (!point.isNull())
        amount += QLatin1Char('.') + digits.mid(pointAt + 1);
    return clDecimalString::isAmount(amount) ? amount : QString();
}

QStringList typedAmountExamples(const QLocale &locale)
{
    // In English this gives "1,250.00" and "1250.00".
    const QString decimals = locale.decimalPoint() + QStringLiteral("00");
    return {QStringLiteral("1") + locale.groupSeparator() + QStringLiteral("250") + decimals,
            QStringLiteral("1250") + decimals};
}
