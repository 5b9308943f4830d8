#include "expiryDate.h"

#include "shownDate.h"

namespace {

const QString storedExpiryFormat = QStringLiteral("dd.MM.yyyy");

// A document is valid some ten years: a two-digit year of its expiry reads
// as a year of the coming half century rather than of the last one.
constexpr int twoDigitExpiryYearsAhead = 49;

} // namespace

QString shownExpiry(const QString &stored)
{
    QDate date = QDate::fromString(stored, storedExpiryFormat);
    if (!date.isValid() && stored.size() == 6)
        date = QDate::fromString(QStringLiteral("20") + stored, QStringLiteral("yyyyMMdd"));
    return date.isValid() ? shownDate(date) : stored;
}

QDate typedExpiryDate(const QString &typed)
{
    const QString format = dateFieldFormat();
    if (!typedWithYear(typed, format))
        return QDate();
    const QDate today = QDate::currentDate();
    return typedDate(typed, format, today, today.year() + twoDigitExpiryYearsAhead);
}

bool isKeepableExpiry(const QString &typed, const QString &shown)
{
    const QString text = typed.trimmed();
    const bool noExpiry = !text.isEmpty() && text.count(QLatin1Char('0')) == text.size();
    return text.isEmpty() || text == shown || noExpiry || typedExpiryDate(text).isValid();
}

QString keptExpiry(const QString &typed, const QString &stored)
{
    if (typed == shownExpiry(stored))
        return stored;
    const QDate date = typedExpiryDate(typed);
    return date.isValid() ? date.toString(storedExpiryFormat) : typed;
}
