#include "ReservationAmounts.h"

#include "MoneyText.h"
#include "PersonFields.h"
#include "ReservationStatus.h"
#include "SqlHelper.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

namespace server {

namespace {
// Prices and quantities are read this finely; a sum is rounded to the money
// once, at its end.
const int fineDecimals = 6;

qint64 fineUnits(const QString &text)
{
    qint64 units = 0;
    return MoneyText::toUnits(text, fineDecimals, units) ? units : 0;
}

// A person's stay: the sum of the nightly prices its price for a night is
// the mean of, or, when its price was set for the whole stay (no list, or
// one the price no longer matches), the price times the nights.
qint64 personStayUnits(const QString &price, const QString &priceList, qint64 nights, int decimals)
{
    QString bare = priceList;
    bare.remove(QRegularExpression(QStringLiteral("[{}\\[\\]\"]")));
    const QStringList list = bare.trimmed().isEmpty() ? QStringList() : bare.split(QLatin1Char(','));
    const qint64 priceUnits = fineUnits(price);
    if (nights > 0 && list.size() >= nights) {
        qint64 sum = 0;
        bool complete = true;
        for (int night = 0; night < nights; ++night) {
            qint64 units = 0;
            complete = complete && MoneyText::toUnits(list.at(night), fineDecimals, units);
            sum += units;
        }
        const qint64 mean = MoneyText::divided(sum, nights * MoneyText::rescaled(1, decimals, fineDecimals));
        if (complete && MoneyText::rescaled(mean, decimals, fineDecimals) == priceUnits)
            return sum;
    }
    return priceUnits * nights;
}

// Ordered as the editor lists them: a person in two beds counts with its
// first one.
qint64 bedUnits(const QSqlDatabase &db, qint64 reservationId, int decimals)
{
    QSqlQuery query = SqlHelper::run(
        db, QStringLiteral("SELECT DISTINCT p.person_id, p.preis, r.dauer, b.id_bett, IFNULL(f.wert, '') "
                           "FROM tperson p "
                           "JOIN treservation r ON r.reservation_id = p.id_reservation "
                           "LEFT JOIN tbelegung b ON b.id_person = p.person_id "
                           "LEFT JOIN tbett ON tbett.bett_id = b.id_bett "
                           "LEFT JOIN tzimmer ON tzimmer.zimmer_id = tbett.id_zimmer "
                           "LEFT JOIN tresfeldwert f ON f.id_reservation = p.id_reservation "
                           "AND f.id_resfeldtyp = ? AND f.resfeldindex = %1 "
                           "WHERE p.id_reservation = ? ORDER BY tzimmer.pos, tbett.buchstabe")
                .arg(QLatin1String(PersonFields::fieldIndex)),
        {PersonFields::agreedPrices, reservationId});
    QSet<qint64> counted;
    qint64 sum = 0;
    while (query.next()) {
        const qint64 person = query.value(0).toLongLong();
        if (person > 0 && counted.contains(person))
            continue;
        counted.insert(person);
        sum += personStayUnits(query.value(1).toString(), query.value(4).toString(), query.value(2).toLongLong(),
                               decimals);
    }
    return MoneyText::rescaled(sum, fineDecimals, decimals);
}

// The net as the reservation stores it. The client keeps a stored net while
// the persons, their prices and the nights are as stored, and shows it so:
// older data and other programs round otherwise, and a printout must show
// what the editor shows. A reservation without one is worked out from its
// persons.
qint64 netUnits(const QSqlDatabase &db, qint64 reservationId, int decimals)
{
    const QString stored =
        SqlHelper::value(db, QStringLiteral("SELECT netto FROM treservation WHERE reservation_id = ?"),
                         {reservationId})
            .toString();
    qint64 units = 0;
    return MoneyText::toUnits(stored, decimals, units) ? units : bedUnits(db, reservationId, decimals);
}

// Each extra booked (only the one named, when one is): its quantity times
// the sum of the prices of the stay's nights that have one, divided by their
// number last. The extras together are rounded once. (Exact while a quantity
// times that sum stays below 9 million.)
qint64 extraUnits(const QSqlDatabase &db, qint64 reservationId, int decimals, qint64 onlyExtra = 0)
{
    QSqlQuery query = SqlHelper::run(
        db, QStringLiteral("SELECT x.id_zusatzleistung, x.anzahl, zp.preis "
                           "FROM tzusatz_x_reservation x "
                           "JOIN treservation r ON r.reservation_id = x.id_reservation "
                           "JOIN tdatum d ON d.datum >= r.ankunft AND d.datum < r.abreise "
                           "JOIN tzusatz_preis zp ON zp.id_zusatz_gr = d.id_zusatz_gr "
                           "AND zp.id_zusatzleistung = x.id_zusatzleistung "
                           "WHERE x.id_reservation = ? AND x.anzahl > 0 AND zp.preis IS NOT NULL "
                           "AND (? = 0 OR x.id_zusatzleistung = ?) "
                           "ORDER BY x.id_zusatzleistung"),
        {reservationId, onlyExtra, onlyExtra});
    struct Extra
    {
        qint64 quantity = 0;
        qint64 priceSum = 0;
        qint64 nights = 0;
    };
    QMap<qint64, Extra> extras;
    while (query.next()) {
        Extra &extra = extras[query.value(0).toLongLong()];
        extra.quantity = fineUnits(query.value(1).toString());
        extra.priceSum += fineUnits(query.value(2).toString());
        ++extra.nights;
    }
    qint64 sum = 0;
    for (const Extra &extra : qAsConst(extras))
        sum += MoneyText::divided(extra.quantity * extra.priceSum, extra.nights);
    return MoneyText::rescaled(sum, 2 * fineDecimals, decimals);
}

qint64 paidUnits(const QSqlDatabase &db, qint64 reservationId, int decimals)
{
    QSqlQuery query =
        SqlHelper::run(db, QStringLiteral("SELECT betrag FROM tzahlung WHERE id_reservation = ?"), {reservationId});
    qint64 sum = 0;
    while (query.next()) {
        qint64 units = 0;
        if (MoneyText::toUnits(query.value(0).toString(), decimals, units))
            sum += units;
    }
    return sum;
}
} // namespace

ReservationAmounts ReservationAmounts::of(const QSqlDatabase &db, qint64 reservationId, int decimals)
{
    ReservationAmounts amounts;
    amounts.paid = paidUnits(db, reservationId, decimals);
    amounts.cancelled =
        SqlHelper::value(db, QStringLiteral("SELECT status FROM treservation WHERE reservation_id = ?"),
                         {reservationId})
            .toInt()
        == cancelledStatus;
    if (!amounts.cancelled) {
        amounts.beds = netUnits(db, reservationId, decimals);
        amounts.extras = extraUnits(db, reservationId, decimals);
        return amounts;
    }
    const qint64 chargeExtra =
        SqlHelper::value(db, QStringLiteral("SELECT value FROM thostelsetting WHERE key = 'CancellationChargeExtra'"))
            .toLongLong();
    if (chargeExtra > 0)
        amounts.extras = extraUnits(db, reservationId, decimals, chargeExtra);
    return amounts;
}

int ReservationAmounts::moneyDecimals(const QSqlDatabase &db)
{
    return MoneyText::decimalsOf(
        SqlHelper::value(db, QStringLiteral("SELECT wert FROM tkonfig WHERE id_feld=27 LIMIT 1")).toString());
}

} // namespace server
