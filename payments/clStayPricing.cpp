#include "clStayPricing.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clInterfaceMark.h"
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

// An amount in the money's smallest unit.
qint64 moneyUnits(const QString &amount)
{
    return clDecimalString::roundTo(amount, moCommon::instance()->moneyDecimals())
        .remove(QLatin1Char('.'))
        .toLongLong();
}

// What person i's agreed prices ask for the stay's first `nights` nights;
// empty when its prices do not say it night by night.
QString firstNightsPrice(const clReservationDict &record, const QString &i, int nights)
{
    if (nights == record.value(QStringLiteral("dauer")).toInt())
        return clDB::PersonStayPrice(record, i);
    const QStringList prices = clDB::PersonNightPrices(record, i);
    if (prices.size() < nights)
        return QString();
    QString sum = QStringLiteral("0");
    for (const QString &price : prices.mid(0, nights))
        sum = clDecimalString::add(sum, price);
    return sum;
}

// Whether the persons' prices for the first `nights` nights add up to
// `amount`.
bool holdWholePayment(const clReservationDict &record, const QList<QStringList> &paying, const QString &amount,
                      int nights)
{
    QString sum = QStringLiteral("0");
    for (const QStringList &person : paying) {
        const QString price = firstNightsPrice(record, person.first(), nights);
        if (price.isEmpty())
            return false;
        sum = clDecimalString::add(sum, price);
    }
    return clDecimalString::isAmount(amount) && clDecimalString::isZero(clDecimalString::subtract(sum, amount), true);
}

// The hostel's own net for the stay against the interface's net scales the
// interface's prices. It is the net the booking recorded with the payment:
// the stay's net changes with every change stored since, and would rescale
// the next one (a shortening stored would shrink the nights given back).
// A payment recorded before booking wrote it falls back on the stay's net.
QString scaleNet(const clReservationDict &record, const clInterfacePayment &payment)
{
    const QString booked = payment.hostelNet();
    return clDecimalString::isAmount(booked) ? booked : record.value(QStringLiteral("netto")).toString();
}

bool isNothing(const QString &amount)
{
    return clDecimalString::isAmount(amount) && clDecimalString::isZero(amount, true);
}

// A person whose age group the tables price at nothing for the stay stays
// free when her age group costs nothing on a night the default age group
// has a price, or when she cost nothing in the stay as agreed (a child the
// interface booked free, on nights without prices or in a hostel without a
// default age group). A guest on nights the tables give no price at all,
// who was agreed a price, pays her share.
bool staysFree(const clReservationDict &record, const QString &i, int bed, const QDate &arrival, int nights)
{
    clDB *db = clDB::instance();
    const int ageGroup = record.value(QStringLiteral("id_alterskat") + i).toInt();
    if (!isNothing(db->GetStayTotal(bed, arrival, nights, ageGroup, 0)))
        return false;
    if (isNothing(clDB::PersonStayPrice(record, i)))
        return true;
    for (int night = 0; night < nights; ++night) {
        // Age group 0: the tables' default one.
        if (!isNothing(db->GetBedNightPrice(bed, arrival.addDays(night), 0, 0)))
            return true;
    }
    return false;
}

} // namespace

// A guest who changes beds during the stay has an entry for each bed and
// takes one share; an empty bed takes none, nor does a child who stays
// free, who keeps her price of 0.
QList<QStringList> clStayPricing::payingPersons(const clReservationDict &record, const QDate &arrival, int nights)
{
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
        if (staysFree(record, i.text(), bed, arrival, nights))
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
    total = payment.stayTotal(nights, persons, scaleNet(record, payment));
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
    const qint64 units = moneyUnits(total);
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

// Each entry of a person the interface booked carries the mark, and a guest
// who changes beds counts once. The persons here never hold more than the
// whole payment, nor more of it than the stays that hold it before this one
// left (clInterfacePayment::personsLeftFor).
int clStayPricing::markedPersons(const clReservationDict &record, int &marked)
{
    int persons = 0;
    const int paidFor = clInterfaceMark::coverage(record, persons);
    marked = paidFor > 0 ? qMin(persons, clInterfacePayment::personsLeftFor(record)) : 0;
    return paidFor;
}

QList<QStringList> clStayPricing::takeUnmarkedPersons(const clReservationDict &record, QList<QStringList> &paying)
{
    QList<QStringList> joined;
    QList<QStringList> booked;
    for (const QStringList &person : qAsConst(paying)) {
        const bool marked = clInterfaceMark::paidFor(record, person.first()) > 0;
        (marked ? booked : joined).append(person);
    }
    paying = booked;
    return joined;
}

// Scaled, the persons the interface paid for cost its price for the nights
// times the stay's scale (see scaleNet).
clStayPricing::Result clStayPricing::markedStayTotal(const clReservationDict &record, const QString &paymentText,
                                                     int nights, const QList<QStringList> &paying, int marked,
                                                     int paidFor, QString &total)
{
    total.clear();
    if (paying.isEmpty() || nights <= 0 || marked <= 0)
        return Priced;
    const clInterfacePayment payment(paymentText, false);
    if (configValue(interfaceScaleField) <= 0) {
        total = payment.stayTotal(nights, marked, QString(), paidFor);
        return Priced;
    }
    if (payment.stayTotal(nights, marked).isEmpty())
        return Priced;
    if (clDecimalString::isZero(payment.net()))
        return NotPossible;
    total = payment.stayTotal(nights, marked, scaleNet(record, payment), paidFor);
    return Priced;
}

// For a stay stored before the persons the interface paid for were marked:
// the interface's payment does not name the persons it paid for. They are
// the stay's first persons by number whose agreed prices for the stay's
// first nights add up to what the interface pays for those nights: a
// person who joins later, by a combination, the persons table or a split
// taken back, gets a higher number, or none before she is saved. The
// nights are the stay's, or the paid nights of a longer stay: lengthened
// past them, the stay was priced from the tables for the nights added
// only, and the persons' lists keep what the interface paid for the first
// ones. Shortened before, fewer first nights carry the payment's price; the
// most nights that match tell. A person who joined has the tables' price,
// which is never nothing (the tables' free persons share nothing): persons
// after the first ones who cost nothing, a free child the interface booked
// or a price the desk moved onto the main guest, were paid for. Persons
// the payment priced hold equal shares of it, which tell them also when a
// split taken back gave them numbers after hers. When no such persons are
// found, nothing tells who joined, and every person shares the payment.
QList<QStringList> clStayPricing::takeJoinedPersons(const clReservationDict &record, const QString &paymentText,
                                                    QList<QStringList> &paying)
{
    const int storedNights = record.value(QStringLiteral("dauer")).toInt();
    if (paying.size() < 2 || storedNights <= 0)
        return {};
    const auto number = [&record, &paying](int p) {
        const int id = record.value(QStringLiteral("person_id") + paying.at(p).first()).toInt();
        return id > 0 ? id : std::numeric_limits<int>::max();
    };
    QList<int> order;
    for (int p = 0; p < paying.size(); ++p)
        order << p;
    std::stable_sort(order.begin(), order.end(), [&number](int a, int b) { return number(a) < number(b); });
    const clInterfacePayment payment(paymentText, false);
    const int paidNights = payment.paidNights();
    for (int nights = qMin(storedNights, qMax(paidNights, 1)); nights > 0; --nights) {
        // All of them together asking what the guests paid the interface
        // for its nights, its commission in, were all booked by it: the
        // hostel's part of it (a payment net of the commission) may well be
        // what some of them ask.
        if (nights == paidNights && holdWholePayment(record, paying, payment.net(), nights))
            return {};
        QString paid;
        if (interfaceStayTotal(record, paymentText, nights, 1, paid) == NotPossible || paid.isEmpty())
            continue;
        const QList<int> own = paidPersons(record, paying, order, paid, nights);
        if (own.isEmpty())
            continue;
        QList<QStringList> joined;
        QList<QStringList> booked;
        for (int p = 0; p < paying.size(); ++p)
            (own.contains(p) ? booked : joined).append(paying.at(p));
        paying = booked;
        return joined;
    }
    return {};
}

QList<int> clStayPricing::paidPersons(const clReservationDict &record, const QList<QStringList> &paying,
                                      const QList<int> &order, const QString &paid, int nights)
{
    QStringList prices;
    for (int p : order)
        prices << firstNightsPrice(record, paying.at(p).first(), nights);
    const auto found = [&](const QList<int> &booked, const QString &sum) {
        return clDecimalString::isZero(clDecimalString::subtract(sum, paid), true)
               && std::none_of(order.cbegin(), order.cend(), [&](int p) {
                      return !booked.contains(p)
                             && clDecimalString::isZero(clDB::PersonStayPrice(record, paying.at(p).first()), true);
                  });
    };
    QString sum = QStringLiteral("0");
    for (int own = 1; own < order.size() && !prices.at(own - 1).isEmpty(); ++own) {
        sum = clDecimalString::add(sum, prices.at(own - 1));
        if (found(order.mid(0, own), sum))
            return order.mid(0, own);
    }
    // Persons the interface paid for were given equal shares of it, to the
    // cent, whenever the stay was priced from the payment; taken out of a
    // split and back, they come after a person who joined meanwhile.
    for (int count = int(order.size()) - 1; count > 0; --count) {
        QList<int> sharers;
        sum = QStringLiteral("0");
        for (int k = 0; k < order.size() && sharers.size() < count; ++k) {
            if (!prices.at(k).isEmpty() && qAbs(moneyUnits(prices.at(k)) * count - moneyUnits(paid)) < count) {
                sharers << order.at(k);
                sum = clDecimalString::add(sum, prices.at(k));
            }
        }
        if (sharers.size() == count && found(sharers, sum))
            return sharers;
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
        // The persons left to it are counted for the stay as it is to be.
        clReservationDict stay = record;
        stay.insert(QStringLiteral("ankunft"), dateKeyText(arrival));
        int marked = 0;
        const int paidFor = markedPersons(stay, marked);
        Result result = Priced;
        if (paidFor > 0) {
            joined = takeUnmarkedPersons(record, paying);
            result = markedStayTotal(record, paymentText, nights, paying, marked, paidFor, total);
        } else {
            joined = takeJoinedPersons(record, paymentText, paying);
            result = interfaceStayTotal(record, paymentText, nights, int(paying.size()), total);
        }
        if (result == NotPossible)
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
