#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"
#include "editorRecordKeys.h"

#include "clDB.h"
#include "clInterfacePayment.h"
#include "clKeyIndex.h"
#include "clReservationMerge.h"
#include "clStayPricing.h"
#include "sqlText.h"

#include <QRegularExpression>

namespace {

const QStringList &stayKeys()
{
    static const QStringList keys = {QStringLiteral("ankunft"), QStringLiteral("dauer"), QStringLiteral("abreise")};
    return keys;
}

bool sameStay(const clReservationDict &one, const clReservationDict &other)
{
    for (const QString &key : stayKeys()) {
        if (one.value(key).toString() != other.value(key).toString())
            return false;
    }
    return true;
}

// The person of the stored version that an entry of the merged one is,
// priced as stored: its number and prices unchanged.
bool pricedAsStored(const clReservationDict &merged, const QString &i, const clReservationDict &stored)
{
    const QVariant personId = merged.value(QLatin1String("person_id") + i);
    for (clKeyIndex k; stored.contains(QLatin1String("person_id") + k.text()); k++) {
        if (stored.value(QLatin1String("person_id") + k.text()) != personId)
            continue;
        if (merged.value(QLatin1String("preis") + i).toString() == stored.value(QLatin1String("preis") + k.text()).toString()
            && clDB::ParsePriceList(merged.value(QLatin1String("pricePerNight") + i).toString())
                   == clDB::ParsePriceList(stored.value(QLatin1String("pricePerNight") + k.text()).toString()))
            return true;
    }
    return false;
}

bool ownsEntry(const clReservationDict &record, const QString &service)
{
    for (clKeyIndex j; record.contains(QLatin1String("zusatzleistung_id") + j.text()); j++) {
        if (record.value(QLatin1String("zusatzleistung_id") + j.text()).toString() == service)
            return true;
    }
    return false;
}

// The merge carries booked extras only; the editor lists the others too.
void keepUnbookedExtras(clReservationDict &merged, const clReservationDict &mine)
{
    static const QRegularExpression entry(QStringLiteral("^(.*\\D)(\\d+)$"));
    clKeyIndex next;
    while (merged.contains(QLatin1String("zusatzleistung_id") + next.text()))
        next++;
    for (clKeyIndex j; mine.contains(QLatin1String("zusatzleistung_id") + j.text()); j++) {
        if (ownsEntry(merged, mine.value(QLatin1String("zusatzleistung_id") + j.text()).toString()))
            continue;
        for (auto it = mine.cbegin(); it != mine.cend(); ++it) {
            const QRegularExpressionMatch match = entry.match(it.key());
            if (editorRecordKeys::isExtraKey(it.key()) && match.captured(2) == j.text())
                merged.insert(match.captured(1) + next.text(), it.value());
        }
        next++;
    }
}

} // namespace

// A background change stored the reservation as this editor last stored it
// plus its one change (sent); the server holds it as stored. What the user
// typed and has not saved (the stay the form shows, prices, age groups,
// guests, quantities, payments) is put onto that version by person, guest
// and service as another station's change is merged, and what the merged
// inputs change is priced again: persons as stored get the prices of the
// stay shown, the extras those of its nights, the net is computed afresh.
void DlgEditReservation::rideOnStored(const clReservationDict &sent, const clReservationDict &stored)
{
    const clReservationDict mine = withShownStay(record);
    clReservationDict merged = clReservationMerge(sent, stored, mine).merged();
    for (auto it = mine.cbegin(); it != mine.cend(); ++it) {
        if (!merged.contains(it.key()) && !it.key().back().isDigit())
            merged.insert(it.key(), it.value());
    }
    keepUnbookedExtras(merged, mine);
    repriceForMergedStay(merged, stored);
    clDB::instance()->ReadExtraNightPrices(merged, merged.value(QStringLiteral("ankunft")).toInt(),
                                           merged.value(QStringLiteral("abreise")).toInt());
    merged.insert(QStringLiteral("netto"), clDB::NetAsStored(merged, stored));
    record = merged;
    storedRecord = stored;
    resNr = stored.value(QStringLiteral("res_nr")).toInt();
    showReservationNumber(stored.value(QStringLiteral("res_nr")).toString());
}

clReservationDict DlgEditReservation::withShownStay(const clReservationDict &version) const
{
    clReservationDict shown = version;
    shown.insert(QStringLiteral("ankunft"), dateKeyText(ui->dateEditArrival->date()));
    shown.insert(QStringLiteral("abreise"), dateKeyText(ui->dateEditDeparture->date()));
    shown.insert(QStringLiteral("dauer"), ui->spinBoxDuration->value());
    return shown;
}

// A person the merge took as stored is priced for the stored stay; under
// another stay it is priced as the stay change priced the others: the
// nights it keeps at its agreed prices, the others from the tables.
void DlgEditReservation::repriceForMergedStay(clReservationDict &merged, const clReservationDict &stored) const
{
    if (sameStay(merged, stored))
        return;
    clReservationDict priced = merged;
    for (const QString &key : stayKeys())
        priced.insert(key, stored.value(key));
    const QDate arrival = QDate::fromString(merged.value(QStringLiteral("ankunft")).toString(),
                                            QStringLiteral("yyyyMMdd"));
    const bool sameArrival = merged.value(QStringLiteral("ankunft")) == stored.value(QStringLiteral("ankunft"));
    const int agreedNights = sameArrival ? stored.value(QStringLiteral("dauer")).toInt() : 0;
    if (clStayPricing::reprice(priced, clInterfacePayment::storedText(merged.value(QStringLiteral("reservation_id"))),
                               arrival, merged.value(QStringLiteral("dauer")).toInt(), agreedNights)
        != clStayPricing::Priced)
        return;
    for (clKeyIndex i; merged.contains(QLatin1String("person_id") + i.text()); i++) {
        if (!pricedAsStored(merged, i.text(), stored))
            continue;
        for (const char *key : {"preis", "pricePerNight"})
            merged.insert(QLatin1String(key) + i.text(), priced.value(QLatin1String(key) + i.text()));
    }
}
