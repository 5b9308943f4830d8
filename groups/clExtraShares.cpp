/*
 * Re-shares the quantities of extra services over the records of a split. Each service is found by
 * walking numbered keys in the last record until one is missing. For each service, the quantity
 * held for it is split by the weights, and each record that has the service takes its own share
 * under its own entry key.
 */
#include "clExtraShares.h"

#include "clExtraQuantities.h"
#include "clKeyIndex.h"
#include "clQuantity.h"

namespace {

const QString kServiceKey = QStringLiteral("zusatzleistung_id");
const QString kQuantityKey = QStringLiteral("z_anzahl");

} // namespace

void clExtraShares::shareAsHeld(const clReservationDict &held, const QList<int> &weights,
                                const QList<clReservationDict *> &records)
{
    // A copy, so writing shares into records.last() during the loop cannot change the keys being
    // walked.
    const clReservationDict shared = *records.last();
    for (clKeyIndex j; shared.contains(kServiceKey + j.text()); j++) {
        const QVariant service = shared.value(kServiceKey + j.text());
        const QString entry = clExtraQuantities::entryOf(held, service);
        // If the held reservation has no entry for the service, "0" is split instead, so each part
        // gets a share of nothing.
        const QStringList shares = clQuantity::split(
            entry.isEmpty() ? QStringLiteral("0") : clQuantity::of(held.value(kQuantityKey + entry)), weights);
        for (int c = 0; c < records.size(); ++c) {
            const QString own = clExtraQuantities::entryOf(*records.at(c), service);
            // A part is written under its own entry key for the service, which need not be the
            // same numbered key as in the last record.
            if (!own.isEmpty())
                records.at(c)->insert(kQuantityKey + own, shares.at(c));
        }
    }
}
