/*
 * Recomputes a reservation's money figures from the server's own rows, so that they can be
 * compared with what the program stored. Every query goes through rows(), which joins all results
 * into one text with '~' between rows and '|' between columns, and every amount is parsed by
 * cents() into an integer count of cents, so no floating point enters the arithmetic. Table prices
 * and extra prices are cached per bed, night and age category, and per extra and night;
 * forgetPrices must be called once prices change on the server. of() combines the stay, the
 * nightly-price net, the extras and the payments, and mismatch() turns any disagreement with the
 * stored net or paid flag into text.
 */
#include "clMoneyOracle.h"

#include "clReplayStation.h"

#include <QRegularExpression>
#include <QStringList>

#include <numeric>

namespace {

// a / b for positive b, rounded half away from zero.
qint64 roundedQuotient(qint64 a, qint64 b)
{
    // Doubling both sides puts half of b into the numerator. For example 5/2 gives (10+2)/4 = 3,
    // and -5/2 gives -((10+2)/4) = -3. Both branches use the absolute value, so rounding is
    // symmetric around zero.
    return a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b));
}

QStringList priceList(const QString &text)
{
    QString bare = text;
    // Strips brackets, braces, quotes and spaces, so "[12.50, 13]" yields "12.50" and "13". Empty
    // text gives an empty list rather than one empty entry.
    bare.remove(QRegularExpression(QStringLiteral("[\\[\\]{}\" ]")));
    return bare.isEmpty() ? QStringList() : bare.split(QLatin1Char(','));
}

QDate dateOfKey(const QString &key)
{
    // The eight-digit yyyyMMdd form is the one the server uses for tdatum.datum and
    // treservation.ankunft, so dates can be compared and bound as plain integers.
    return QDate::fromString(key, QStringLiteral("yyyyMMdd"));
}

int dateKey(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd")).toInt();
}

// The rule lines of an extra's default, as key and value.
QMap<QString, QString> defaultRules(const QString &text)
{
    QMap<QString, QString> rules;
    QString lines = text;
    // All three line-break styles become '|', so the rule text splits the same way whatever line
    // breaks it was saved with.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("|")).replace(QLatin1Char('\r'), QLatin1Char('|'));
    lines.replace(QLatin1Char('\n'), QLatin1Char('|'));
    for (const QString &line : lines.split(QLatin1Char('|'))) {
        const QStringList parts = line.split(QLatin1Char('='));
        // Only lines with exactly one '=' count. A key that appears twice keeps its last value,
        // since QMap::insert replaces.
        if (parts.size() == 2)
            rules.insert(parts.at(0), parts.at(1));
    }
    return rules;
}

// The ids of a rule's comma list, each as the number it reads as.
QStringList idList(const QString &text)
{
    QStringList ids = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString &id : ids)
        id = QString::number(id.toInt());
    return ids;
}

} // namespace

clMoneyOracle::clMoneyOracle(clReplayStation &station)
    : m_station(station)
{
}

qint64 clMoneyOracle::cents(const QString &text)
{
    // Accepts either ',' or '.' as the decimal mark. Only the first two decimals are kept, and the
    // third rounds half up on the absolute value: "-12.345" gives 1200 + 34 + 1 = 1235, then
    // -1235. "7.5" is padded to "50", giving 750. Empty text gives 0.
    const QString trimmed = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    const bool negative = trimmed.startsWith(QLatin1Char('-'));
    const QString digits = negative ? trimmed.mid(1) : trimmed;
    const QString whole = digits.section(QLatin1Char('.'), 0, 0);
    QString fraction = digits.section(QLatin1Char('.'), 1, 1);
    qint64 value = whole.toLongLong() * 100;
    const QString third = fraction.mid(2, 1);
    fraction = (fraction + QStringLiteral("00")).left(2);
    value += fraction.toLongLong();
    if (!third.isEmpty() && third.at(0) >= QLatin1Char('5'))
        ++value;
    return negative ? -value : value;
}

QString clMoneyOracle::text(qint64 cents)
{
    const qint64 absolute = qAbs(cents);
    // The inverse of cents for two decimals: -1235 gives "-12.35", and 5 gives "0.05" because of
    // the zero padding.
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(absolute / 100)
        .arg(absolute % 100, 2, 10, QLatin1Char('0'));
}

qint64 clMoneyOracle::sum(const Nights &nights)
{
    return std::accumulate(nights.cbegin(), nights.cend(), qint64(0));
}

qint64 clMoneyOracle::mean(const Nights &nights)
{
    // An empty list gives 0 instead of dividing by zero; otherwise the mean is rounded half away
    // from zero.
    return nights.isEmpty() ? 0 : roundedQuotient(sum(nights), nights.size());
}

// Rows of one text each: the columns joined by "|".
QStringList clMoneyOracle::rows(const QString &sql, const QVariantList &values) const
{
    const QString joined =
        m_station.serverValue(QStringLiteral("SELECT group_concat(r, '~') FROM (") + sql + QLatin1Char(')'), values)
            .toString();
    return joined.isEmpty() ? QStringList() : joined.split(QLatin1Char('~'));
}

clMoneyOracle::Stay clMoneyOracle::stay(int resNr) const
{
    const QStringList head = rows(QStringLiteral("SELECT reservation_id || '|' || dauer || '|' || ankunft || '|'"
                                                 " || netto || '|' || bezahlt AS r FROM treservation WHERE res_nr=?"),
                                  {resNr});
    Stay stay;
    // A missing reservation, or a res_nr matching several rows, leaves the default Stay.
    if (head.size() != 1)
        return stay;
    const QStringList fields = head.first().split(QLatin1Char('|'));
    stay.id = fields.at(0).toLongLong();
    stay.nights = fields.at(1).toInt();
    stay.arrival = dateOfKey(fields.at(2));
    stay.net = cents(fields.at(3));
    stay.paid = fields.at(4).toInt() != 0;
    return stay;
}

// A person without a bed yet is priced by the bed it asked for.
QList<clMoneyOracle::Person> clMoneyOracle::persons(int resNr) const
{
    QList<Person> found;
    for (const QString &row :
         rows(QStringLiteral("SELECT p.person_id || '|' || IFNULL((SELECT MIN(id_bett) FROM tbelegung"
                             " WHERE id_person=p.person_id), p.konflikt) || '|' || IFNULL(p.id_alterskat, 0)"
                             " || '|' || p.preis AS r FROM tperson p JOIN treservation t"
                             " ON p.id_reservation=t.reservation_id WHERE t.res_nr=? ORDER BY p.person_id"),
              {resNr})) {
        const QStringList fields = row.split(QLatin1Char('|'));
        // The bed is the lowest bed the person occupies, falling back to its konflikt bed, and the
        // age category falls back to 0. tablePrice later maps that 0 to the default category.
        found << Person{resNr, fields.at(0).toInt(), fields.at(1).toInt(), fields.at(2).toInt(), cents(fields.at(3))};
    }
    return found;
}

QMap<int, qint64> clMoneyOracle::quantities(int resNr) const
{
    QMap<int, qint64> found;
    for (const QString &row : rows(QStringLiteral("SELECT x.id_zusatzleistung || '|' || x.anzahl AS r"
                                                  " FROM tzusatz_x_reservation x JOIN treservation t"
                                                  " ON x.id_reservation=t.reservation_id"
                                                  " WHERE t.res_nr=? AND x.anzahl<>0"),
                                   {resNr}))
        found.insert(row.section(QLatin1Char('|'), 0, 0).toInt(), cents(row.section(QLatin1Char('|'), 1)));
    return found;
}

qint64 clMoneyOracle::payments(int resNr) const
{
    qint64 paid = 0;
    for (const QString &payment : rows(QStringLiteral("SELECT z.betrag AS r FROM tzahlung z JOIN treservation t"
                                                      " ON z.id_reservation=t.reservation_id WHERE t.res_nr=?"),
                                       {resNr}))
        paid += cents(payment);
    return paid;
}

qint64 clMoneyOracle::paidWithText(int resNr, const QString &text) const
{
    qint64 paid = 0;
    for (const QString &payment :
         rows(QStringLiteral("SELECT z.betrag AS r FROM tzahlung z JOIN treservation t"
                             " ON z.id_reservation=t.reservation_id WHERE t.res_nr=? AND z.text=?"),
              {resNr, text}))
        paid += cents(payment);
    return paid;
}

qint64 clMoneyOracle::movedWithText(int resNr, const QString &text) const
{
    qint64 moved = 0;
    for (const QString &payment :
         rows(QStringLiteral("SELECT z.betrag AS r FROM tzahlung z JOIN treservation t"
                             " ON z.id_reservation=t.reservation_id WHERE t.res_nr=? AND z.text=?"
                             " AND IFNULL(z.id_zahlungsart, 0)=0"),
              {resNr, text}))
        moved += cents(payment);
    return moved;
}

// The record's pairs are "key":value, the amounts quoted. Only a
// commission the interface deducted (between 0 and 45 percent) is given
// back over the nights that remain; a negative one prices the nights
// alike.
qint64 clMoneyOracle::interfaceTotal(int resNr, int nights, int persons, int paidFor) const
{
    const QStringList record = rows(QStringLiteral("SELECT wert AS r FROM tresfeldwert JOIN treservation"
                                                   " ON id_reservation=reservation_id"
                                                   " WHERE res_nr=? AND id_resfeldtyp=4"),
                                    {resNr});
    // Works from the interface's record, field type 4, which must be unique for the reservation.
    if (record.size() != 1 || nights <= 0)
        return kNoPrice;
    QMap<QString, QString> values;
    QString bare = record.first();
    bare.remove(QRegularExpression(QStringLiteral("[{}\"]")));
    // Splitting on ',' and ':' depends on the quoting having been removed first and on no value
    // containing either character.
    for (const QString &pair : bare.split(QLatin1Char(',')))
        values.insert(pair.section(QLatin1Char(':'), 0, 0), pair.section(QLatin1Char(':'), 1, 1));
    const int paidNights = values.value(QStringLiteral("dauer")).toInt();
    const qint64 net = cents(values.value(QStringLiteral("netto")));
    const qint64 commission = cents(values.value(QStringLiteral("kommBetrag")));
    const double percent = values.value(QStringLiteral("kommProzent")).toDouble();
    // Neither more nights than the interface paid for nor a record without nights can be priced.
    if (paidNights < 1 || nights > paidNights)
        return kNoPrice;
    // All nights are still booked. The whole net, less the commission when zahlungsart is -1, is
    // split over paidFor by persons: net 30000, commission 4500, 1 person and paidFor 2 give 25500
    // / 2 = 12750.
    if (nights == paidNights)
        return roundedQuotient((values.value(QStringLiteral("zahlungsart")).toInt() == -1 ? net - commission : net)
                                   * persons,
                               paidFor);
    // From here on the stay has been shortened, and only a positive zahlungsart can be reworked.
    if (values.value(QStringLiteral("zahlungsart")).toInt() <= 0)
        return kNoPrice;
    // A negative percentage prorates the whole net by nights: net 30000 over 3 paid nights, 2
    // nights kept, 1 person and paidFor 1 give 20000.
    if (percent < -0.001)
        return roundedQuotient(net * nights * persons, qint64(paidNights) * paidFor);
    if (percent <= 0.001 || percent >= 45)
        return kNoPrice;
    // The net after commission is prorated over the remaining nights and the commission is kept
    // whole: net 30000, commission 3000, 2 of 3 nights, 1 person and paidFor 1 give (27000·2 +
    // 3000·3)/3 = 21000.
    return roundedQuotient(((net - commission) * nights + commission * paidNights) * persons,
                           qint64(paidNights) * paidFor);
}

clMoneyOracle::Nights clMoneyOracle::evenNights(qint64 share, int nights)
{
    Nights prices;
    for (int night = 0; night < nights; ++night)
        prices << share / nights + (night < share % nights ? 1 : 0);
    return prices;
}

void clMoneyOracle::forgetPrices()
{
    m_tablePrices.clear();
    m_extraPrices.clear();
}

int clMoneyOracle::defaultAgeCategory() const
{
    // The age category at position 1 stands in for persons without one of their own.
    return m_station.serverValue(QStringLiteral("SELECT alterskat_id FROM talterskat WHERE pos=1")).toInt();
}

QList<int> clMoneyOracle::pricedAgeCategories() const
{
    QList<int> found;
    // Only categories with at least one positive price, in their position order.
    for (const QString &row : rows(QStringLiteral("SELECT alterskat_id AS r FROM talterskat a WHERE EXISTS"
                                                  " (SELECT 1 FROM tpreis WHERE id_alterskat=a.alterskat_id"
                                                  " AND preis>0) ORDER BY pos"),
                                   {}))
        found << row.toInt();
    return found;
}

// The walk's beds are dorm beds: priced per bed, whatever the room's
// occupancy.
qint64 clMoneyOracle::tablePrice(int bed, const QDate &night, int ageCategory) const
{
    const int category = ageCategory > 0 ? ageCategory : defaultAgeCategory();
    const QString key = QStringLiteral("%1|%2|%3").arg(bed).arg(dateKey(night)).arg(category);
    // The key includes the category after the default has been substituted, so a person with
    // category 0 and one with the default category share one cache entry.
    const auto known = m_tablePrices.constFind(key);
    if (known != m_tablePrices.cend())
        return *known;
    // Always reads the occupancy-0 row of tpreis, via the price group of that night and the price
    // category of the bed's room.
    const qint64 price = cents(m_station
                                   .serverValue(QStringLiteral("SELECT p.preis FROM tbett b JOIN tzimmer z"
                                                               " ON z.zimmer_id=b.id_zimmer JOIN tdatum d"
                                                               " ON d.datum=? JOIN tpreis p"
                                                               " ON p.id_preis_gr=d.id_preis_gr"
                                                               " AND p.id_preiskat=z.id_preiskat AND p.belegung=0"
                                                               " AND p.id_alterskat=? WHERE b.bett_id=?"),
                                               {dateKey(night), category, bed})
                                   .toString());
    m_tablePrices.insert(key, price);
    return price;
}

clMoneyOracle::Nights clMoneyOracle::nightPrices(const Person &person, const Nights &agreed, const QDate &arrival,
                                                 int nights) const
{
    Nights prices;
    for (int night = 0; night < nights; ++night) {
        const qint64 price = night < agreed.size() ? agreed.at(night) : kNoPrice;
        // An agreed price is used for each night that has one. Nights beyond the agreed list, or
        // agreed as kNoPrice, take the table price of that night's date.
        prices << (price == kNoPrice ? tablePrice(person.bed, arrival.addDays(night), person.ageCategory) : price);
    }
    return prices;
}

// Only the rules of nights, persons, age groups and agents: the walk's
// extras use no other. The agent is that of the persons' reservation; a
// record not stored yet has none.
qint64 clMoneyOracle::defaultQuantity(int extra, const QList<Person> &persons, int nights) const
{
    const QStringList fields =
        m_station
            .serverValue(QStringLiteral("SELECT def_type || '|' || IFNULL(def_anz, 0) || '|' || IFNULL(anz_modifier, '')"
                                        " FROM tzusatzleistung WHERE zusatzleistung_id=?"),
                         {extra})
            .toString()
            .split(QLatin1Char('|'));
    // Fewer than three fields means no row came back; an unknown extra yields empty text, which
    // splits into a single field.
    if (fields.size() < 3)
        return 0;
    const int type = fields.at(0).toInt();
    const qint64 base = fields.at(1).toInt() > 0 ? fields.at(1).toInt() : 1;
    // The modifier text may itself contain '|', so the parts after the first two are joined back
    // before the rules are read.
    const QMap<QString, QString> rules = defaultRules(fields.mid(2).join(QLatin1Char('|')));
    // LimitNightsMax caps only the nights multiplied in; the MinNights and MaxNights checks below
    // use the real count.
    int counted = nights;
    if (rules.contains(QStringLiteral("LimitNightsMax")))
        counted = qMin(counted, rules.value(QStringLiteral("LimitNightsMax")).toInt());
    const QStringList ages = idList(rules.value(QStringLiteral("ConnectedAgecategories")));
    qint64 count = 0;
    for (const Person &person : persons)
        count += ages.isEmpty() || ages.contains(QString::number(person.ageCategory)) ? 1 : 0;
    qint64 quantity = base;
    // Type 1 is per night, 2 per counted person, 3 both, and any other type is the base alone. For
    // example type 3, def_anz 2, 5 nights capped to 3 and one counted person give 2·3·1 = 6, which
    // is returned as 600.
    if (type == 1)
        quantity = base * counted;
    else if (type == 2)
        quantity = base * count;
    else if (type == 3)
        quantity = base * counted * count;
    if (rules.contains(QStringLiteral("MinNights")) && nights < rules.value(QStringLiteral("MinNights")).toInt())
        quantity = 0;
    if (rules.contains(QStringLiteral("MaxNights")) && nights > rules.value(QStringLiteral("MaxNights")).toInt())
        quantity = 0;
    const QStringList agents = idList(rules.value(QStringLiteral("ConnectedAgent")));
    if (!agents.isEmpty()) {
        // With no persons res_nr 0 is queried, which finds no agent, so any agent rule zeroes the
        // quantity.
        const int resNr = persons.isEmpty() ? 0 : persons.first().resNr;
        const int agent = m_station
                              .serverValue(QStringLiteral("SELECT IFNULL(MAX(id_agent), 0) FROM treservation"
                                                          " WHERE res_nr=?"),
                                           {resNr})
                              .toInt();
        if (!agents.contains(QString::number(agent)))
            quantity = 0;
    }
    // Scaled to hundredths so it compares directly with the quantities from quantities().
    return quantity * 100;
}

// Quantities have at most two decimals: each extra is a fraction of
// hundredths of cents over its priced nights.
qint64 clMoneyOracle::extrasTotal(const QMap<int, qint64> &quantities, const QDate &arrival, int nights) const
{
    qint64 numerator = 0;
    qint64 denominator = 1;
    for (auto extra = quantities.cbegin(); extra != quantities.cend(); ++extra) {
        qint64 priceSum = 0;
        qint64 priced = 0;
        // Nights without a price for this extra are skipped, and the misses are cached as kNoPrice
        // so they are not queried again.
        for (int night = 0; night < nights; ++night) {
            const QString key = QStringLiteral("%1|%2").arg(extra.key()).arg(dateKey(arrival.addDays(night)));
            auto price = m_extraPrices.constFind(key);
            if (price == m_extraPrices.cend()) {
                const QVariant value =
                    m_station.serverValue(QStringLiteral("SELECT zp.preis FROM tdatum d JOIN tzusatz_preis zp"
                                                         " ON zp.id_zusatz_gr=d.id_zusatz_gr AND zp.id_zusatzleistung=?"
                                                         " WHERE d.datum=? AND zp.preis IS NOT NULL"),
                                          {extra.key(), dateKey(arrival.addDays(night))});
                price = m_extraPrices.insert(key, value.isNull() ? kNoPrice : cents(value.toString()));
            }
            if (*price != kNoPrice) {
                priceSum += *price;
                ++priced;
            }
        }
        // An extra with no priced night adds nothing; skipping it also avoids a zero denominator.
        if (priced == 0)
            continue;
        const qint64 below = 100 * priced;
        const qint64 common = std::lcm(denominator, below);
        // Each extra adds quantity × priceSum / (100 × priced), which is its quantity times its
        // mean priced night. The terms are kept as one exact fraction over the lcm of their
        // denominators and rounded once at the end. For example 150 × (1000+1200) / 200 = 1650
        // cents.
        numerator = numerator * (common / denominator) + extra.value() * priceSum * (common / below);
        denominator = common;
    }
    return roundedQuotient(numerator, denominator);
}

// A person's stay is the sum of the nightly prices stored with it when their
// mean is its price, else its price times the nights. A person listed on
// several beds counts once; its nightly prices are kept under the bed it
// asked for in conflict, else under one of its beds.
qint64 clMoneyOracle::storedPersonsNet(qint64 reservationId, int nights) const
{
    const QStringList persons = rows(
        QStringLiteral("SELECT p.preis || '|' || IFNULL((SELECT wert FROM tresfeldwert f"
                       " WHERE f.id_reservation=p.id_reservation AND f.id_resfeldtyp=11"
                       " AND f.resfeldindex IN (SELECT NULLIF(p.konflikt, 0) UNION"
                       " SELECT id_bett FROM tbelegung WHERE id_person=p.person_id) LIMIT 1), '') AS r"
                       " FROM tperson p WHERE p.id_reservation=?"),
        {reservationId});
    qint64 net = 0;
    for (const QString &person : persons) {
        const qint64 price = cents(person.section(QLatin1Char('|'), 0, 0));
        // The nightly list is the type-11 field indexed by the konflikt bed or by any of the
        // person's beds. LIMIT 1 takes one of them, so each person is counted once.
        const QStringList list = priceList(person.section(QLatin1Char('|'), 1));
        Nights listed;
        // The list is used only when it has at least as many entries as nights, and then only its
        // first nights entries.
        for (int night = 0; nights > 0 && list.size() >= nights && night < nights; ++night)
            listed << cents(list.at(night));
        // Price 1000 with a list of 900 and 1100 over 2 nights has mean 1000 and gives the sum
        // 2000. A list of 900 and 1200 has mean 1050, so the result is 1000 × 2 = 2000 instead.
        net += !listed.isEmpty() && mean(listed) == price ? sum(listed) : price * nights;
    }
    return net;
}

clMoneyOracle::Amounts clMoneyOracle::of(int resNr) const
{
    const Stay stored = stay(resNr);
    Amounts amounts;
    // An unknown reservation gives the default Amounts without running any further queries.
    if (!stored.exists())
        return amounts;
    amounts.net = storedPersonsNet(stored.id, stored.nights);
    amounts.extras = extrasTotal(quantities(resNr), stored.arrival, stored.nights);
    amounts.paid = payments(resNr);
    amounts.storedNet = stored.net;
    amounts.storedPaid = stored.paid;
    return amounts;
}

QString clMoneyOracle::mismatch(int resNr) const
{
    const Amounts amounts = of(resNr);
    QStringList found;
    // An empty result means the stored net and the stored paid flag both agree with the
    // recomputation.
    if (amounts.storedNet != amounts.net)
        found << QStringLiteral("net %1 stored, its nightly prices say %2").arg(text(amounts.storedNet), text(amounts.net));
    if (amounts.storedPaid != (amounts.open() <= 0))
        found << QStringLiteral("marked %1 with %2 open (beds %3, extras %4, paid %5)")
                     .arg(amounts.storedPaid ? "paid" : "unpaid", text(amounts.open()), text(amounts.net),
                          text(amounts.extras), text(amounts.paid));
    return found.join(QStringLiteral("; "));
}
