#include "expiryDate.h"

#include "shownDate.h"

#include <QDate>

namespace {
const QString storedExpiryFormat = QStringLiteral("dd.MM.yyyy");
} // namespace

QString shownExpiry(const QString &stored)
{
    QDate date = QDate::fromString(stored, storedExpiryFormat);
    if (!date.isValid() && stored.size() == 6)
        date = QDate::fromString(QStringLiteral("20") + stored, QStringLiteral("yyyyMMdd"));
    return date.isValid() ? shownDate(date) : stored;
}

QString keptExpiry(const QString &typed, const QString &stored)
{
    if (typed == shownExpiry(stored))
        return stored;
    const QDate date = typedDate(typed, dateFieldFormat(), QDate::currentDate());
    return date.isValid() ? date.toString(storedExpiryFormat) : typed;
}
