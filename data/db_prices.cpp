/*
 * Computes stay prices and amounts owed for reservation records held as clReservationDict, with
 * money kept as decimal strings through clDecimalString. Per-person fields carry a clKeyIndex text
 * as suffix (preis, pricePerNight, id_alterskat and so on). GetBedNightPrice looks up one
 * bed-night; GetStayTotal, GetPersonNightPrice and CalcPersonPrices build stay totals and nightly
 * lists from it. forEachPricedPerson drives these over the persons of a record, with occupancies
 * from CountRoomOccupancy. The amount side sums agreed prices, extras, cancellation charges and
 * payments up to OpenAmount and MarkPaid.
 */
#include "clDB.h"

#include "ReservationStatus.h"
#include "clDecimalString.h"
#include "clExtraServiceItem.h"

// List prices come from the replica's price table: price group of the day,
// price category of the bed's room, occupancy and age category. A price the
// table does not hold for the asked occupancy falls back to the bed price,
// then to the highest occupancy priced that day, then (when the hostel wants
// it) to the default age category.

namespace {

// The string ends inside the tpreis ON clause, so callers can append further join conditions with
// AND before adding their WHERE.
const QString kPriceJoin = QStringLiteral(
    " FROM tdatum, tbett LEFT JOIN tzimmer ON id_zimmer=zimmer_id"
    " LEFT JOIN tpreis ON tdatum.id_preis_gr=tpreis.id_preis_gr"
    " and tzimmer.id_preiskat=tpreis.id_preiskat ");

QVariant dateValue(const QDate &date)
{
    // Dates are bound as the integer form of dateKeyText.
    return dateKeyText(date).toInt();
}

QString zeroAmount()
{
    // Zero in the default rounding, returned wherever nothing is priced.
    return clDecimalString::roundDefault(QStringLiteral("0"));
}

int defaultAgeCategory(clDB &db)
{
    // The default age category is the one at pos=1 in talterskat.
    return db.QueryValue(QStringLiteral("SELECT alterskat_id FROM talterskat WHERE pos=1")).toInt();
}

const QString kGenderOfBedRoom = QStringLiteral(
    "SELECT geschlecht FROM tzimmer LEFT JOIN tbett ON id_zimmer=zimmer_id WHERE bett_id=?");
const QString kGenderOfRoom = QStringLiteral("SELECT geschlecht FROM tzimmer WHERE zimmer_id=?");

// Age category 0 marks an entry that holds a bed without a person. It is
// priced only in a room kept for such entries (gender code 3), and then with
// the default age category. 0 comes back when the entry is not priced.
int pricedAgeCategory(clDB &db, int category, const QString &roomGenderSql, const QVariant &id)
{
    if (category != 0)
        return category;
    if (db.QueryValue(roomGenderSql, {id}).toInt() != 3)
        return 0;
    return defaultAgeCategory(db);
}

QVariant personRoom(const clReservationDict &record, int index)
{
    // Reads the person's room from id_zimmer plus the index, bound as the id for kGenderOfRoom.
    return record.value(QLatin1String("id_zimmer") + QString::number(index)).toInt();
}

} // namespace

QString clDB::GetBedNightPrice(int bedId, const QDate &date, int ageCategory, int occupancy)
{
    const int defaultCategory = defaultAgeCategory(*this);
    // An age category below 1 is priced as the default one.
    const int category = ageCategory < 1 ? defaultCategory : ageCategory;

    const auto exactPrice = [&](int persons) {
        // Occupancy and age category sit in the LEFT JOIN's ON clause, so a missing price row
        // yields NULL; IFNULL turns it into 0, and a zero price below means "not found".
        return QueryValue(QLatin1String("SELECT IFNULL(preis, 0)") + kPriceJoin
                              + QLatin1String(" AND belegung=? and id_alterskat=? "
                                              " WHERE datum=? and bett_id=?"),
                          {persons, category, dateValue(date), bedId})
            .toString();
    };

    // Fallback example: the asked occupancy is 4, and the date has bed prices (occupancy 0) and
    // prices for 2. The lookup for 4 gives 0, so the bed price is used. If bed prices are missing
    // too, MAX(belegung) gives 2 and the 2-person price is taken.
    QString price = exactPrice(occupancy);
    if (clDecimalString::isZero(price))
        price = exactPrice(0);
    if (clDecimalString::isZero(price)) {
        const int highest = QueryValue(QLatin1String("SELECT MAX(belegung)") + kPriceJoin
                                           + QLatin1String(" WHERE datum=? and id_alterskat=?"
                                                           " and bett_id=?"),
                                       {dateValue(date), category, bedId})
                                .toInt();
        price = exactPrice(highest);
    }
    // Falls back to the default category only when UseDefaultAgeCatPrice is "1" and the asked
    // category has no price at all on that date. The recursive call passes the default category,
    // so it cannot recurse again.
    if (clDecimalString::isZero(price)
        && get_GlobalValue(QStringLiteral("UseDefaultAgeCatPrice")) == QLatin1String("1")
        && category != defaultCategory) {
        // COUNT of a tpreis column counts only rows the LEFT JOIN matched for this category, so 0
        // means the category has no price that day.
        const int pricesOfCategory =
            QueryValue(QStringLiteral("SELECT COUNT(tpreis.id_preis_gr) FROM tdatum"
                                      " LEFT JOIN tpreis ON tdatum.id_preis_gr=tpreis.id_preis_gr"
                                      " AND id_alterskat=? WHERE datum=?"),
                       {category, dateValue(date)})
                .toInt();
        if (pricesOfCategory == 0)
            return GetBedNightPrice(bedId, date, defaultCategory, 0);
    }
    return price;
}

// Enough decimals that no mean of money amounts is rounded across a half of
// the last money decimal before it is rounded to money.
QString clDB::NightlyMean(const QString &total, int nights)
{
    constexpr int exactDecimals = 18;
    // Zero or negative nights give zero instead of a division by zero. Example: 100.00 over 3
    // nights divides to 33.333... with 18 decimals, then roundDefault rounds it.
    if (nights <= 0)
        return zeroAmount();
    return clDecimalString::roundDefault(
        clDecimalString::divideTo(total, QString::number(nights), exactDecimals));
}

QString clDB::GetStayTotal(int bedId, const QDate &arrival, int nights, int ageCategory,
                           int occupancy)
{
    // An entry priced to age category 0, or a stay with no nights, costs nothing.
    const int category = pricedAgeCategory(*this, ageCategory, kGenderOfBedRoom, bedId);
    if (category == 0 || nights <= 0)
        return zeroAmount();

    QString total = zeroAmount();
    // Each night is priced at its own date, so a stay crossing a price change mixes prices: 2
    // nights at 20.00 and 1 at 25.00 total 65.00.
    for (int night = 0; night < nights; ++night)
        total = clDecimalString::add(
            total, GetBedNightPrice(bedId, arrival.addDays(night), category, occupancy));
    return total;
}

QString clDB::GetStayPrice(int bedId, const QDate &arrival, int nights, int ageCategory,
                           int occupancy)
{
    // Mean per night of the stay total: 65.00 over 3 nights divides to 21.666... before
    // roundDefault.
    return NightlyMean(GetStayTotal(bedId, arrival, nights, ageCategory, occupancy), nights);
}

QString clDB::GetPersonNightPrice(const clReservationDict &record, int index, int bedId,
                                  const QDate &arrival, int nights, int ageCategory,
                                  int occupancy, int pricedNights, int night, bool useList)
{
    const QString i = QString::number(index);
    const QStringList list = ParsePriceList(record.value(QLatin1String("pricePerNight") + i).toString());
    const int category =
        pricedAgeCategory(*this, ageCategory, kGenderOfRoom, personRoom(record, index));
    // A night outside 0 to nights-1, or an unpriced entry, gives zero.
    if (nights == 0 || category == 0 || night < 0 || night >= nights)
        return zeroAmount();

    const QString storedPrice = record.value(QLatin1String("preis") + i).toString();
    // With a list, a non-empty entry for the night wins. A night at or beyond pricedNights takes
    // the stored mean preis when UseMeanPricesOnDurationExtension is non-empty; otherwise it takes
    // the table price of its date.
    if (useList && !list.isEmpty()) {
        if (night < list.size() && !list.at(night).isEmpty())
            return list.at(night);
        const bool meanOnExtension =
            !get_GlobalValue(QStringLiteral("UseMeanPricesOnDurationExtension")).isEmpty();
        if (night >= pricedNights && meanOnExtension)
            return storedPrice;
        return GetBedNightPrice(bedId, arrival.addDays(night), category, occupancy);
    }
    // Without a list, the first pricedNights nights keep the stored mean preis, and later nights
    // use the table. Example: pricedNights 3, stay lengthened to 5 nights: nights 0 to 2 give
    // preis, nights 3 and 4 the bed price of their dates.
    if (night < pricedNights)
        return storedPrice;
    return GetBedNightPrice(bedId, arrival.addDays(night), category, occupancy);
}

QString clDB::CalcPersonPrices(clReservationDict &record, int index, int bedId,
                               const QDate &arrival, int nights, int ageCategory, int occupancy,
                               int pricedNights)
{
    const QString listKey = QLatin1String("pricePerNight") + QString::number(index);
    const QStringList oldList = ParsePriceList(record.value(listKey).toString());
    const int category =
        pricedAgeCategory(*this, ageCategory, kGenderOfRoom, personRoom(record, index));
    if (nights <= 0 || category == 0)
        return zeroAmount();

    QStringList prices;
    QString total = zeroAmount();
    // Passes the resolved category, so entries with category 0 are priced with the default
    // category.
    for (int night = 0; night < nights; ++night) {
        const QString price = GetPersonNightPrice(record, index, bedId, arrival, nights, category,
                                                  occupancy, pricedNights, night, true);
        prices.append(price);
        total = clDecimalString::add(total, price);
    }
    // Nights cut off by a shorter stay keep their agreed price at the end of
    // the list, so that lengthening the stay again finds them.
    for (int night = nights; night < oldList.size(); ++night)
        prices.append(oldList.at(night).isEmpty() ? zeroAmount() : oldList.at(night));
    // The nightly list is written back even when the record had none; the returned mean is what
    // CalcReservationPrices stores as preis.
    record.insert(listKey, ListToText(prices));
    return NightlyMean(total, nights);
}

namespace {

// A person in conflict has no bed yet; the bed it asked for sets its price.
int pricedBed(const clReservationDict &record, const clKeyIndex &i)
{
    const int bed = record.value(QLatin1String("id_bett") + i.text()).toInt();
    return bed > 0 ? bed : record.value(QLatin1String("konflikt") + i.text()).toInt();
}

// A person who changes beds during the stay has an entry for each bed; its
// price counts once.
bool isFurtherBedOfPerson(const clReservationDict &record, const clKeyIndex &i)
{
    const QVariant person = record.value(QLatin1String("person_id") + i.text());
    if (person.toInt() <= 0)
        return false;
    // Only earlier entries are searched, so a person's first entry counts and every later one is
    // skipped; person ids of 0 or below never match.
    for (clKeyIndex k; k.number() < i.number(); k++) {
        if (record.value(QLatin1String("person_id") + k.text()) == person)
            return true;
    }
    return false;
}

// Walks the priced persons of a record with the stay and the occupancy that
// selects each person's price (0: per bed, n: the whole room with n persons).
template<typename PersonPrice>
void forEachPricedPerson(clDB &db, const clReservationDict &record, PersonPrice personPrice)
{
    QMap<QString, int> regularBeds, persons, allEntries;
    // Occupancy counts are computed once for the whole record, then looked up per person.
    db.CountRoomOccupancy(record, regularBeds, persons, allEntries);
    const QDate arrival = QDate::fromString(record.value(QStringLiteral("ankunft")).toString(),
                                            QStringLiteral("yyyyMMdd"));
    const int nights = record.value(QStringLiteral("dauer")).toInt();
    // Persons are walked while a preis key exists for the index, so the first missing index ends
    // the walk.
    for (clKeyIndex i; record.contains(QLatin1String("preis") + i.text()); i++) {
        // A negative occupancy is clamped to 0, so the person is priced per bed.
        const int occupancy = qMax(
            0, clDB::PersonRoomOccupancy(record, i.text(), regularBeds, persons, allEntries));
        personPrice(i, pricedBed(record, i), arrival, nights,
                    record.value(QLatin1String("id_alterskat") + i.text()).toInt(), occupancy);
    }
}

} // namespace

void clDB::CalcReservationPrices(clReservationDict &record, int pricedNights)
{
    // Each person's preis becomes the mean of a freshly built nightly list. That list keeps agreed
    // nightly entries and gives the first pricedNights nights the stored preis.
    forEachPricedPerson(*this, record,
                        [&](const clKeyIndex &i, int bed, const QDate &arrival, int nights,
                            int ageCategory, int occupancy) {
                            record.insert(QLatin1String("preis") + i.text(),
                                          CalcPersonPrices(record, i.number(), bed, arrival, nights,
                                                           ageCategory, occupancy, pricedNights));
                        });
}

void clDB::TakeTablePricesAsAgreed(clReservationDict &record)
{
    forEachPricedPerson(*this, record,
                        [&](const clKeyIndex &i, int bed, const QDate &arrival, int nights,
                            int ageCategory, int occupancy) {
                            const QString listKey = QLatin1String("pricePerNight") + i.text();
                            // A person who already has a nightly list is left alone.
                            if (!ParsePriceList(record.value(listKey).toString()).isEmpty())
                                return;
                            // Works on a copy with the list removed and pricedNights 0, so every
                            // night comes from the table. The list is adopted only if its mean
                            // equals the stored preis. Example: preis 30.00 with table nights
                            // 25.00 and 35.00 adopts the list; preis 28.00 does not.
                            clReservationDict priced = record;
                            priced.remove(listKey);
                            const QString mean = CalcPersonPrices(priced, i.number(), bed, arrival, nights,
                                                                  ageCategory, occupancy, 0);
                            const QString price = record.value(QLatin1String("preis") + i.text()).toString();
                            const QString tablePrices = priced.value(listKey).toString();
                            if (!ParsePriceList(tablePrices).isEmpty()
                                && clDecimalString::isZero(clDecimalString::subtract(mean, price)))
                                record.insert(listKey, tablePrices);
                        });
}

QString clDB::RecalcPersonPrices(clReservationDict &record)
{
    QString gross = zeroAmount();
    forEachPricedPerson(*this, record,
                        [&](const clKeyIndex &i, int bed, const QDate &arrival, int nights,
                            int ageCategory, int occupancy) {
                            // Gross ignores agreed prices: it is each person's table stay total.
                            // preisBrutto gets the nightly mean for every entry, while only a
                            // person's first entry adds to the gross.
                            const QString stay = GetStayTotal(bed, arrival, nights, ageCategory, occupancy);
                            record.insert(QLatin1String("preisBrutto") + i.text(), NightlyMean(stay, nights));
                            if (!isFurtherBedOfPerson(record, i))
                                gross = clDecimalString::add(gross, stay);
                        });
    return gross;
}

QString clDB::CalcGrossPrice(clReservationDict &record)
{
    return clDecimalString::roundDefault(RecalcPersonPrices(record));
}

// The nightly prices a person's price was computed from give the stay's
// amount; a price set for the whole stay, or one that no longer matches its
// list, counts for every night.
QString clDB::PersonStayPrice(const clReservationDict &record, const QString &i)
{
    const QStringList nights = PersonNightPrices(record, i);
    // Without a trusted list, preis counts for each night: preis 30.00 with dauer 3 gives 90.00.
    if (nights.isEmpty())
        return clDecimalString::multiply(record.value(QLatin1String("preis") + i).toString(),
                                         QString::number(record.value(QStringLiteral("dauer")).toInt()));
    QString sum = zeroAmount();
    for (const QString &night : nights)
        sum = clDecimalString::add(sum, night);
    return sum;
}

QStringList clDB::PersonNightPrices(const clReservationDict &record, const QString &i)
{
    const QString price = record.value(QLatin1String("preis") + i).toString();
    const int nights = record.value(QStringLiteral("dauer")).toInt();
    const QStringList list = ParsePriceList(record.value(QLatin1String("pricePerNight") + i).toString());
    // The list is trusted only when it covers every night, each entry is an amount, and its mean
    // equals preis. Example: dauer 2, preis 30.00, list [25.00,35.00,40.00] gives [25.00,35.00];
    // the extra entry from a longer stay is dropped by mid.
    if (nights <= 0 || list.size() < nights)
        return {};
    QString sum = zeroAmount();
    for (int night = 0; night < nights; ++night) {
        if (!clDecimalString::isAmount(list.at(night)))
            return {};
        sum = clDecimalString::add(sum, list.at(night));
    }
    if (!clDecimalString::isZero(clDecimalString::subtract(NightlyMean(sum, nights), price)))
        return {};
    return list.mid(0, nights);
}

QString clDB::SumPersonPrices(const clReservationDict &record)
{
    QString sum = zeroAmount();
    // Stay amounts are summed unrounded, with later bed entries of a person skipped, and rounded
    // once at the end.
    for (clKeyIndex i; record.contains(QLatin1String("preis") + i.text()); i++) {
        if (isFurtherBedOfPerson(record, i))
            continue;
        sum = clDecimalString::add(sum, PersonStayPrice(record, i.text()));
    }
    return clDecimalString::roundDefault(sum);
}

namespace {

// The inputs of the net: the nights, and each person's number and its
// price for a night with the nightly prices it is the mean of.
bool samePriceInputs(const clReservationDict &record, const clReservationDict &stored)
{
    if (record.value(QStringLiteral("dauer")).toInt() != stored.value(QStringLiteral("dauer")).toInt())
        return false;
    clKeyIndex i;
    for (; record.contains(QLatin1String("preis") + i.text()); i++) {
        const QString n = i.text();
        // Prices are compared by their decimal difference, and nightly lists entry by entry after
        // parsing.
        if (!stored.contains(QLatin1String("preis") + n)
            || record.value(QLatin1String("person_id") + n).toInt()
                   != stored.value(QLatin1String("person_id") + n).toInt()
            || !clDecimalString::isZero(
                clDecimalString::subtract(record.value(QLatin1String("preis") + n).toString(),
                                          stored.value(QLatin1String("preis") + n).toString()),
                true)
            || clDB::ParsePriceList(record.value(QLatin1String("pricePerNight") + n).toString())
                   != clDB::ParsePriceList(stored.value(QLatin1String("pricePerNight") + n).toString()))
            return false;
    }
    // After the walk, stored must not hold a further person, so both records have the same number
    // of persons.
    return !stored.contains(QLatin1String("preis") + i.text());
}

} // namespace

QString clDB::NetAsStored(const clReservationDict &record, const clReservationDict &stored)
{
    const QString storedNet = stored.value(QStringLiteral("netto")).toString();
    // The stored net is kept only when it is an amount and none of its inputs changed; otherwise
    // it is summed from the person prices.
    if (!storedNet.isEmpty() && clDecimalString::isAmount(storedNet) && samePriceInputs(record, stored))
        return storedNet;
    return SumPersonPrices(record);
}

void clDB::TakeExtraNightPrices(clReservationDict &record)
{
    for (clKeyIndex j; record.contains(QLatin1String("zusatzleistung_id") + j.text()); j++) {
        const QString pricesKey = QLatin1String("z_preise") + j.text();
        // take removes z_preise from the record. Empty parts are skipped, so "20.00||22.00" counts
        // 2 nights.
        const QStringList prices =
            record.take(pricesKey).toString().split(QLatin1Char('|'), Qt::SkipEmptyParts);
        // With no priced night, z_preis is set to a null value and the sum and night count are
        // removed.
        if (prices.isEmpty()) {
            record.insert(QLatin1String("z_preis") + j.text(), QVariant());
            record.remove(QLatin1String("z_preisSumme") + j.text());
            record.remove(QLatin1String("z_preisNaechte") + j.text());
            continue;
        }
        QString sum = zeroAmount();
        for (const QString &price : prices)
            sum = clDecimalString::add(sum, price);
        // Example: "20.00|22.00" gives z_preisSumme 42.00, z_preisNaechte 2 and z_preis 21.00.
        record.insert(QLatin1String("z_preis") + j.text(), NightlyMean(sum, int(prices.size())));
        record.insert(QLatin1String("z_preisSumme") + j.text(), sum);
        record.insert(QLatin1String("z_preisNaechte") + j.text(), int(prices.size()));
    }
}

void clDB::ReadExtraNightPrices(clReservationDict &record, int arrival, int departure)
{
    for (clKeyIndex j; record.contains(QLatin1String("zusatzleistung_id") + j.text()); j++) {
        // Collects the extra's price for each date from arrival up to but not including departure,
        // skipping NULL prices, joined by '|' for TakeExtraNightPrices.
        const QVariant prices = QueryValue(
            QStringLiteral("SELECT GROUP_CONCAT(preis, '|') FROM tdatum JOIN tzusatz_preis"
                           " ON tzusatz_preis.id_zusatz_gr=tdatum.id_zusatz_gr"
                           " WHERE id_zusatzleistung=? AND datum>=? AND datum<? AND preis IS NOT NULL"),
            {record.value(QLatin1String("zusatzleistung_id") + j.text()), arrival, departure});
        record.insert(QLatin1String("z_preise") + j.text(), prices.toString());
    }
    TakeExtraNightPrices(record);
}

QString clDB::ExtrasTotal(const clReservationDict &record)
{
    QString total = zeroAmount();
    // An extra that is not ticked keeps its quantity at 0 or below.
    for (clKeyIndex j; record.contains(QLatin1String("zusatzleistung_id") + j.text()); j++) {
        const clExtraServiceItem extra = clExtraServiceItem::fromRecord(record, j.text(), QString());
        // Totals are summed unrounded; TotalAmount rounds the sum once.
        if (extra.selected)
            total = clDecimalString::add(total, extra.total());
    }
    return total;
}

QString clDB::NetOf(const clReservationDict &record)
{
    const QString net = record.value(QStringLiteral("netto")).toString();
    // A netto that is not an amount, such as an empty one, falls back to the sum of person prices.
    return clDecimalString::isAmount(net) ? net : SumPersonPrices(record);
}

// A cancelled reservation owes nothing for the stay it no longer has: its
// stored net and extras stay for the record, and only the extra the hostel
// names as its cancellation charge is billed.
QString clDB::TotalAmount(const clReservationDict &record)
{
    if (record.value(QStringLiteral("status")).toInt() == ReservationStatus::Storno)
        return CancellationCharge(record);
    return clDecimalString::add(NetOf(record), clDecimalString::roundDefault(ExtrasTotal(record)));
}

QString clDB::CancellationCharge(const clReservationDict &record)
{
    // Reads the setting through instance(): with no instance, or a setting of 0 or below, the
    // charge is zero.
    clDB *db = instance();
    const int chargeExtra = db ? db->get_GlobalValue(QStringLiteral("CancellationChargeExtra")).toInt() : 0;
    QString total = zeroAmount();
    // Only selected extras whose id equals the setting are summed; several entries of that extra
    // add up.
    for (clKeyIndex j; chargeExtra > 0 && record.contains(QLatin1String("zusatzleistung_id") + j.text()); j++) {
        if (record.value(QLatin1String("zusatzleistung_id") + j.text()).toInt() != chargeExtra)
            continue;
        const clExtraServiceItem extra = clExtraServiceItem::fromRecord(record, j.text(), QString());
        if (extra.selected)
            total = clDecimalString::add(total, extra.total());
    }
    return clDecimalString::roundDefault(total);
}

QString clDB::OpenAmount(const clReservationDict &record)
{
    QString open = TotalAmount(record);
    // Each payment is subtracted in turn, until the first index with no p_betrag key.
    for (clKeyIndex k; record.contains(QLatin1String("p_betrag") + k.text()); k++)
        open = clDecimalString::subtract(open, record.value(QLatin1String("p_betrag") + k.text()).toString());
    return open;
}

void clDB::MarkPaid(clReservationDict &record)
{
    const QString open = clDecimalString::roundDefault(OpenAmount(record));
    // Paid when the rounded open amount is zero or negative; an overpayment is detected by its
    // leading minus sign.
    record.insert(QStringLiteral("bezahlt"), clDecimalString::isZero(open) || open.startsWith(QLatin1Char('-')));
}
