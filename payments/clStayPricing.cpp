#include "clStayPricing.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clInterfacePayment.h"
#include "clKeyIndex.h"
#include "clNightPrices.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QMap>

#include <algorithm>
#include <limits>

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

clStayPricing::Result clStayPricing::interfaceStayTotal(const clReservationDict &record,
                                                        const QString &paymentText, int nights, int persons,
                                                        QString &total)
{
    const clInterfacePayment payment(paymentText, false);
    total = persons > 0 && nights > 0 ? payment.stayTotal(nights, persons) : QString();
    if (total.isEmpty() || configValue(interfaceScaleField) <= 0)
        return Priced;
    if (clDecimalString::isZero(payment.net())) {
        total.clear();
        return NotPossible;
    }
    total = payment.stayTotal(nights, persons, record.value(QStringLiteral("netto")).toString());
    return Priced;
}

// Equal shares of the total in the money's smallest unit; the units left
// over go one each to the first paying persons, and within a person's
// stay to its first nights. Each entry of a guest who changes beds carries
// the same prices.
void clStayPricing::shareTotal(clReservationDict &record, const QList<QStringList> &paying, const QString &total,
                               int nights)
{
    const int decimals = moCommon::instance()->moneyDecimals();
    const qint64 units = clDecimalString::roundTo(total, decimals).remove(QLatin1Char('.')).toLongLong();
    const qint64 persons = paying.size();
    for (qint64 p = 0; p < persons; ++p) {
        const qint64 share = units / persons + (p < units % persons ? 1 : 0);
        QStringList prices;
        for (int night = 0; night < nights; ++night)
            prices << clDecimalString::fromScaledInt(share / nights + (night < share % nights ? 1 : 0), decimals);
        const QString price = clDB::NightlyMean(clDecimalString::fromScaledInt(share, decimals), nights);
        for (const QString &i : paying.at(int(p))) {
            record.insert(QStringLiteral("preis") + i, price);
            record.insert(QStringLiteral("pricePerNight") + i, clDB::ListToText(prices));
        }
    }
}

// The interface's payment does not name the persons it paid for. They are
// the stay's first persons by number, whose stored prices add up to what the
// interface pays for the stored stay: a person who joins later, by a
// combination, the persons table or a split taken back, gets a higher
// number, or none before she is saved. A person who joined has the tables'
// price, which is never nothing (the tables' free persons share nothing):
// persons after the first ones who cost nothing, a free child the
// interface booked or a price the desk moved onto the main guest, were paid
// for. When no such first persons are found, nothing tells who joined, and
// every person shares the payment.
QList<QStringList> clStayPricing::takeJoinedPersons(const clReservationDict &record, const QString &paymentText,
                                                    QList<QStringList> &paying)
{
    QString paid;
    const int storedNights = record.value(QStringLiteral("dauer")).toInt();
    if (paying.size() < 2 || storedNights <= 0
        || interfaceStayTotal(record, paymentText, storedNights, 1, paid) == NotPossible || paid.isEmpty())
        return {};
    const auto number = [&record, &paying](int p) {
        const int id = record.value(QStringLiteral("person_id") + paying.at(p).first()).toInt();
        return id > 0 ? id : std::numeric_limits<int>::max();
    };
    QList<int> order;
    for (int p = 0; p < paying.size(); ++p)
        order << p;
    std::stable_sort(order.begin(), order.end(), [&number](int a, int b) { return number(a) < number(b); });
    QString sum = QStringLiteral("0");
    for (int own = 1; own < order.size(); ++own) {
        sum = clDecimalString::add(sum, clDB::PersonStayPrice(record, paying.at(order.at(own - 1)).first()));
        if (!clDecimalString::isZero(clDecimalString::subtract(sum, paid), true))
            continue;
        QList<QStringList> joined;
        QList<QStringList> booked;
        for (int p = 0; p < paying.size(); ++p)
            (order.indexOf(p) < own ? booked : joined).append(paying.at(p));
        if (std::any_of(joined.cbegin(), joined.cend(), [&record](const QStringList &person) {
                return clDecimalString::isZero(clDB::PersonStayPrice(record, person.first()), true);
            }))
            continue;
        paying = booked;
        return joined;
    }
    return {};
}

void clStayPricing::priceFromTables(clReservationDict &record, const QDate &arrival, int nights, int agreedNights)
{
    if (agreedNights > 0) {
        clDB::instance()->TakeTablePricesAsAgreed(record);
        clNightPrices::spellOut(record);
    }
    record.insert(QStringLiteral("dauer"), nights);
    if (agreedNights == 0) {
        for (clKeyIndex i; record.contains(QStringLiteral("preis") + i.text()); i++)
            record.insert(QStringLiteral("pricePerNight") + i.text(), QString());
    }
    // The tables price the nights of the stay as it is to be.
    record.insert(QStringLiteral("ankunft"), dateKeyText(arrival));
    clDB::instance()->CalcReservationPrices(record, agreedNights);
}

clStayPricing::Result clStayPricing::reprice(clReservationDict &record, const QString &paymentText,
                                             const QDate &arrival, int nights, int agreedNights)
{
    QString total;
    QList<QStringList> paying;
    QList<QStringList> joined;
    if (!paymentText.isEmpty()) {
        paying = payingPersons(record, arrival, nights);
        joined = takeJoinedPersons(record, paymentText, paying);
        if (interfaceStayTotal(record, paymentText, nights, int(paying.size()), total) == NotPossible)
            return NotPossible;
    }
    if (total.isEmpty()) {
        priceFromTables(record, arrival, nights, agreedNights);
        return Priced;
    }
    // The persons who joined the stay cost what the tables ask for it.
    clReservationDict tables = record;
    priceFromTables(tables, arrival, nights, agreedNights);
    record.insert(QStringLiteral("dauer"), nights);
    const QString none = clDecimalString::roundDefault(QStringLiteral("0"));
    for (clKeyIndex i; record.contains(QStringLiteral("preis") + i.text()); i++) {
        if (isPerson(record, i))
            record.insert(QStringLiteral("preis") + i.text(), none);
    }
    shareTotal(record, paying, total, nights);
    for (const QStringList &person : joined) {
        for (const QString &i : person) {
            for (const char *key : {"preis", "pricePerNight"})
                record.insert(QLatin1String(key) + i, tables.value(QLatin1String(key) + i));
        }
    }
    return Priced;
}
