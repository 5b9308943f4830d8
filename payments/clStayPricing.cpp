#include "clStayPricing.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clInterfacePayment.h"
#include "clKeyIndex.h"
#include "moCommon.h"
#include "sqlText.h"

namespace {

constexpr int emptyBed = 3;
// A configuration value above 0 scales interface prices by the reservation's
// own net amount against the interface's.
constexpr int interfaceScaleField = 83;

int configValue(int field)
{
    return clDB::instance()
        ->QueryValue(QStringLiteral("SELECT wert FROM tkonfig WHERE id_hostel=? AND id_feld=?"),
                     {moCommon::instance()->hostelId(), field})
        .toInt();
}

bool isPerson(const clReservationDict &record, const clKeyIndex &i)
{
    return record.value(QStringLiteral("geschlecht") + i.text()).toInt() != emptyBed;
}

} // namespace

clStayPricing::Result clStayPricing::interfaceNightlyPrice(const clReservationDict &record,
                                                           const QString &paymentText, int nights,
                                                           QString &price)
{
    const clInterfacePayment payment(paymentText, false);
    int persons = 0;
    for (clKeyIndex i; record.contains(QStringLiteral("preis") + i.text()); i++) {
        if (isPerson(record, i))
            ++persons;
    }
    price = persons > 0 ? payment.nightlyPrice(nights, persons) : QString();
    if (price.isEmpty() || configValue(interfaceScaleField) <= 0)
        return Priced;
    if (clDecimalString::isZero(payment.net())) {
        price.clear();
        return NotPossible;
    }
    price = payment.nightlyPrice(nights, persons, record.value(QStringLiteral("netto")).toString());
    return Priced;
}

clStayPricing::Result clStayPricing::reprice(clReservationDict &record, const QString &paymentText,
                                             const QDate &arrival, int nights, int agreedNights)
{
    QString price;
    if (!paymentText.isEmpty() && interfaceNightlyPrice(record, paymentText, nights, price) == NotPossible)
        return NotPossible;

    if (price.isEmpty() && agreedNights > 0)
        clDB::instance()->TakeTablePricesAsAgreed(record);
    record.insert(QStringLiteral("dauer"), nights);
    if (!price.isEmpty()) {
        for (clKeyIndex i; record.contains(QStringLiteral("preis") + i.text()); i++) {
            if (isPerson(record, i))
                record.insert(QStringLiteral("preis") + i.text(), price);
        }
        return Priced;
    }
    if (agreedNights == 0) {
        for (clKeyIndex i; record.contains(QStringLiteral("preis") + i.text()); i++)
            record.insert(QStringLiteral("pricePerNight") + i.text(), QString());
    }
    // The tables price the nights of the stay as it is to be.
    record.insert(QStringLiteral("ankunft"), dateKeyText(arrival));
    clDB::instance()->CalcReservationPrices(record, agreedNights);
    return Priced;
}
