#include "clStayPricing.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clInterfacePayment.h"
#include "clKeyIndex.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QMap>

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

// A guest who changes beds during the stay has an entry for each bed and
// takes one share; an empty bed takes none, nor does a person the tables
// price at 0 for the stay (an infant), who keeps that price.
QList<QStringList> clStayPricing::payingPersons(const clReservationDict &record, const QDate &arrival, int nights)
{
    clDB *db = clDB::instance();
    QList<QStringList> persons;
    QMap<int, int> shareOfPerson;
    for (clKeyIndex i; record.contains(QStringLiteral("preis") + i.text()); i++) {
        if (!isPerson(record, i))
            continue;
        const int personId = record.value(QStringLiteral("person_id") + i.text()).toInt();
        if (personId > 0 && shareOfPerson.contains(personId)) {
            persons[shareOfPerson.value(personId)].append(i.text());
            continue;
        }
        int bed = record.value(QStringLiteral("id_bett") + i.text()).toInt();
        if (bed <= 0)
            bed = record.value(QStringLiteral("konflikt") + i.text()).toInt();
        const QString table = db->GetStayTotal(bed, arrival, nights,
                                               record.value(QStringLiteral("id_alterskat") + i.text()).toInt(), 0);
        if (clDecimalString::isAmount(table) && clDecimalString::isZero(table, true))
            continue;
        if (personId > 0)
            shareOfPerson.insert(personId, persons.size());
        persons.append({i.text()});
    }
    return persons;
}

clStayPricing::Result clStayPricing::interfaceNightlyPrice(const clReservationDict &record,
                                                           const QString &paymentText, int nights,
                                                           int persons, QString &price)
{
    const clInterfacePayment payment(paymentText, false);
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
    const QList<QStringList> paying = paymentText.isEmpty() ? QList<QStringList>()
                                                            : payingPersons(record, arrival, nights);
    if (!paymentText.isEmpty()
        && interfaceNightlyPrice(record, paymentText, nights, int(paying.size()), price) == NotPossible)
        return NotPossible;

    if (price.isEmpty() && agreedNights > 0)
        clDB::instance()->TakeTablePricesAsAgreed(record);
    record.insert(QStringLiteral("dauer"), nights);
    if (!price.isEmpty()) {
        const QString none = clDecimalString::roundDefault(QStringLiteral("0"));
        for (clKeyIndex i; record.contains(QStringLiteral("preis") + i.text()); i++) {
            if (isPerson(record, i))
                record.insert(QStringLiteral("preis") + i.text(), none);
        }
        for (const QStringList &entries : paying) {
            for (const QString &i : entries)
                record.insert(QStringLiteral("preis") + i, price);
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
