#include "clMoneyOracle.h"

#include "clReplayStation.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

#include <numeric>

namespace {

// a / b for positive b, rounded half away from zero.
qint64 roundedQuotient(qint64 a, qint64 b)
{
    return a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b));
}

QStringList priceList(const QString &text)
{
    QString bare = text;
    bare.remove(QRegularExpression(QStringLiteral("[\\[\\]{}\" ]")));
    return bare.isEmpty() ? QStringList() : bare.split(QLatin1Char(','));
}

} // namespace

clMoneyOracle::clMoneyOracle(clReplayStation &station)
    : m_station(station)
{
}

qint64 clMoneyOracle::cents(const QString &text)
{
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
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(absolute / 100)
        .arg(absolute % 100, 2, 10, QLatin1Char('0'));
}

// Rows of one text each: the columns joined by "|".
QStringList clMoneyOracle::rows(const QString &sql, const QVariantList &values) const
{
    const QString joined =
        m_station.serverValue(QStringLiteral("SELECT group_concat(r, '~') FROM (") + sql + QLatin1Char(')'), values)
            .toString();
    return joined.isEmpty() ? QStringList() : joined.split(QLatin1Char('~'));
}

// A person listed on several beds counts once; its nightly prices are kept
// under the bed it asked for in conflict, else under one of its beds.
qint64 clMoneyOracle::personsNet(qint64 reservationId, int nights) const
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
        const QStringList list = priceList(person.section(QLatin1Char('|'), 1));
        qint64 sum = 0;
        bool listed = nights > 0 && list.size() >= nights;
        for (int night = 0; listed && night < nights; ++night)
            sum += cents(list.at(night));
        listed = listed && roundedQuotient(sum, nights) == price;
        net += listed ? sum : price * nights;
    }
    return net;
}

// Quantities have at most two decimals: each extra is a fraction of
// hundredths of cents over its priced nights.
qint64 clMoneyOracle::extrasTotal(qint64 reservationId, int arrival, int departure) const
{
    const QStringList extras = rows(QStringLiteral("SELECT id_zusatzleistung || '|' || anzahl AS r"
                                                   " FROM tzusatz_x_reservation WHERE id_reservation=? AND anzahl>0"),
                                    {reservationId});
    qint64 numerator = 0;
    qint64 denominator = 1;
    for (const QString &extra : extras) {
        const QStringList prices =
            rows(QStringLiteral("SELECT zp.preis AS r FROM tdatum d JOIN tzusatz_preis zp"
                                " ON zp.id_zusatz_gr=d.id_zusatz_gr AND zp.id_zusatzleistung=?"
                                " WHERE d.datum>=? AND d.datum<? AND zp.preis IS NOT NULL"),
                 {extra.section(QLatin1Char('|'), 0, 0).toLongLong(), arrival, departure});
        if (prices.isEmpty())
            continue;
        qint64 priceSum = 0;
        for (const QString &price : prices)
            priceSum += cents(price);
        const qint64 quantity = cents(extra.section(QLatin1Char('|'), 1));
        const qint64 below = 100 * prices.size();
        const qint64 common = std::lcm(denominator, below);
        numerator = numerator * (common / denominator) + quantity * priceSum * (common / below);
        denominator = common;
    }
    return roundedQuotient(numerator, denominator);
}

clMoneyOracle::Amounts clMoneyOracle::of(int resNr) const
{
    const QStringList head = rows(QStringLiteral("SELECT reservation_id || '|' || dauer || '|' || ankunft || '|'"
                                                 " || abreise || '|' || netto || '|' || bezahlt AS r"
                                                 " FROM treservation WHERE res_nr=?"),
                                  {resNr});
    Amounts amounts;
    if (head.size() != 1)
        return amounts;
    const QStringList fields = head.first().split(QLatin1Char('|'));
    const qint64 id = fields.at(0).toLongLong();
    amounts.net = personsNet(id, fields.at(1).toInt());
    amounts.extras = extrasTotal(id, fields.at(2).toInt(), fields.at(3).toInt());
    for (const QString &payment : rows(QStringLiteral("SELECT betrag AS r FROM tzahlung WHERE id_reservation=?"), {id}))
        amounts.paid += cents(payment);
    amounts.storedNet = cents(fields.at(4));
    amounts.storedPaid = fields.at(5).toInt() != 0;
    return amounts;
}

QString clMoneyOracle::mismatch(int resNr) const
{
    const Amounts amounts = of(resNr);
    QStringList found;
    if (amounts.storedNet != amounts.net)
        found << QStringLiteral("net %1 stored, %2 computed").arg(text(amounts.storedNet), text(amounts.net));
    if (amounts.storedPaid != (amounts.open() <= 0))
        found << QStringLiteral("marked %1 with %2 open (beds %3, extras %4, paid %5)")
                     .arg(amounts.storedPaid ? "paid" : "unpaid", text(amounts.open()), text(amounts.net),
                          text(amounts.extras), text(amounts.paid));
    return found.join(QStringLiteral("; "));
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
