#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"
#include "editorRecordKeys.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clExtraQuantities.h"
#include "clInterfacePayment.h"
#include "clKeyIndex.h"
#include "clQuantity.h"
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

// A person the editor does not show yet (one the change added, or another
// station): priced as stored, for the stored stay.
bool unknownTo(const clReservationDict &mine, const QVariant &personId)
{
    for (clKeyIndex k; mine.contains(QLatin1String("person_id") + k.text()); k++) {
        if (mine.value(QLatin1String("person_id") + k.text()).toInt() == personId.toInt())
            return false;
    }
    return true;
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

QString quantityOf(const clReservationDict &record, const QVariant &service)
{
    const QString j = editorRecordKeys::extraEntry(record, service);
    return j.isEmpty() ? QStringLiteral("0") : clQuantity::of(record.value(QLatin1String("z_anzahl") + j));
}

// The version with its extras as they follow the stay mine shows.
clReservationDict followingShownStay(const clReservationDict &version, const clReservationDict &mine)
{
    clReservationDict followed = version;
    for (const QString &key : stayKeys())
        followed.insert(key, mine.value(key));
    clExtraQuantities::followStay(version, followed);
    return followed;
}

// A quantity the editor shows as it last stored it, or as that followed the
// stay the editor shows, was not typed: it is what the change sent, for the
// stay shown, so that the stored quantity (a removed person's share gone)
// is taken, not the one shown before the change.
void untypedExtrasAsSent(clReservationDict &mine, const clReservationDict &lastStored,
                         const clReservationDict &sent)
{
    const clReservationDict followedStored = followingShownStay(lastStored, mine);
    const clReservationDict followedSent = followingShownStay(sent, mine);
    for (clKeyIndex j; mine.contains(QLatin1String("zusatzleistung_id") + j.text()); j++) {
        const QVariant service = mine.value(QLatin1String("zusatzleistung_id") + j.text());
        const QString shown = clQuantity::of(mine.value(QLatin1String("z_anzahl") + j.text()));
        const QString booked = quantityOf(lastStored, service);
        const bool asBooked = clDecimalString::isZero(clDecimalString::subtract(shown, booked))
                              || clDecimalString::isZero(
                                  clDecimalString::subtract(shown, quantityOf(followedStored, service)));
        if (!clDecimalString::isZero(booked) && !booked.startsWith(QLatin1Char('-')) && asBooked)
            mine.insert(QLatin1String("z_anzahl") + j.text(), quantityOf(followedSent, service));
    }
}

} // namespace

// A background change stored the reservation as this editor last stored it
// plus its one change (sent); the server holds it as stored. What the user
// typed and has not saved (the stay the form shows, prices, age groups,
// guests, quantities, payments) is put onto that version by person, guest
// and service as another station's change is merged, and what the merged
// inputs change is priced again: a person new to the editor gets the prices
// of the stay shown, the extras those of its nights, the net is computed
// afresh.
void DlgEditReservation::rideOnStored(const clReservationDict &sent, const clReservationDict &stored)
{
    clReservationDict mine = withShownStay(record);
    untypedExtrasAsSent(mine, storedRecord, sent);
    clReservationDict merged = clReservationMerge(sent, stored, mine).merged();
    for (auto it = mine.cbegin(); it != mine.cend(); ++it) {
        if (!merged.contains(it.key()) && !it.key().isEmpty() && !it.key().back().isDigit())
            merged.insert(it.key(), it.value());
    }
    keepUnbookedExtras(merged, mine);
    repriceForMergedStay(merged, stored, mine);
    clDB::instance()->ReadExtraNightPrices(merged, merged.value(QStringLiteral("ankunft")).toInt(),
                                           merged.value(QStringLiteral("abreise")).toInt());
    merged.insert(QStringLiteral("netto"), clDB::NetAsStored(merged, stored));
    record = merged;
    storedRecord = stored;
    resNr = stored.value(QStringLiteral("res_nr")).toInt();
    showReservationNumber(stored.value(QStringLiteral("res_nr")).toString());
}

// The stay as the fields have taken it: a date the user is still typing
// when a background save ends is no input yet.
clReservationDict DlgEditReservation::withShownStay(const clReservationDict &version) const
{
    clReservationDict shown = version;
    shown.insert(QStringLiteral("ankunft"), dateKeyText(ui->dateEditArrival->takenDate()));
    shown.insert(QStringLiteral("abreise"), dateKeyText(ui->dateEditDeparture->takenDate()));
    shown.insert(QStringLiteral("dauer"), ui->spinBoxDuration->value());
    return shown;
}

// The persons the editor showed are priced for the stay it shows: the
// change of the stay priced them. A person new to it is priced for the
// stored stay; under another stay it is priced as that change priced the
// others: the nights it keeps at their agreed prices, the others from the
// tables.
void DlgEditReservation::repriceForMergedStay(clReservationDict &merged, const clReservationDict &stored,
                                              const clReservationDict &mine) const
{
    if (sameStay(merged, stored))
        return;
    clReservationDict priced = merged;
    for (const QString &key : stayKeys())
        priced.insert(key, stored.value(key));
    const QDate arrival = QDate::fromString(merged.value(QStringLiteral("ankunft")).toString(),
                                            QStringLiteral("yyyyMMdd"));
    const bool sameArrival =
        merged.value(QStringLiteral("ankunft")).toString() == stored.value(QStringLiteral("ankunft")).toString();
    const int agreedNights = sameArrival ? stored.value(QStringLiteral("dauer")).toInt() : 0;
    if (clStayPricing::reprice(priced, clInterfacePayment::storedTextFor(merged), arrival,
                               merged.value(QStringLiteral("dauer")).toInt(), agreedNights)
        != clStayPricing::Priced)
        return;
    for (clKeyIndex i; merged.contains(QLatin1String("person_id") + i.text()); i++) {
        if (!unknownTo(mine, merged.value(QLatin1String("person_id") + i.text())))
            continue;
        for (const char *key : {"preis", "pricePerNight"})
            merged.insert(QLatin1String(key) + i.text(), priced.value(QLatin1String(key) + i.text()));
    }
}
