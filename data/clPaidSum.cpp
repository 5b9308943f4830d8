/*
 * Sums what a reservation holds paid as decimal strings, either from a record's indexed "p_betrag"
 * entries or from a list of payment entries. It then compares that sum with the one a desk saw
 * earlier.
 */
#include "clPaidSum.h"

#include "clDecimalString.h"
#include "clKeyIndex.h"

QString clPaidSum::of(const clReservationDict &record)
{
    QString paid = QStringLiteral("0.00");
    // The loop stops at the first index the record lacks, so the sum ends at the first gap in the
    // entries.
    for (clKeyIndex k; record.contains(QStringLiteral("p_betrag") + k.text()); k++)
        paid = clDecimalString::add(paid, record.value(QStringLiteral("p_betrag") + k.text()).toString());
    return paid;
}

QString clPaidSum::of(const QList<clDict> &payments)
{
    QString paid = QStringLiteral("0.00");
    for (const clDict &payment : payments)
        paid = clDecimalString::add(paid, payment.value(QStringLiteral("p_betrag")).toString());
    return paid;
}

bool clPaidSum::roseSince(const QString &seen, const clReservationDict &record)
{
    // seen minus now is negative only when now exceeds seen: seen 50.00 and now 80.00 give -30.00,
    // which counts as a rise.
    return !seen.isEmpty() && clDecimalString::isNegative(clDecimalString::subtract(seen, of(record)));
}

bool clPaidSum::movedAsTypedSince(const QString &seen, const clReservationDict &record, const QString &typed)
{
    // A typed sum that is not negative is money taken, so a rise is the matching move. A negative
    // one is a refund, so the check turns to a fall.
    if (!clDecimalString::isNegative(typed))
        return roseSince(seen, record);
    return !seen.isEmpty() && clDecimalString::isNegative(clDecimalString::subtract(of(record), seen));
}
