#include "ReservationAmounts.h"

#include "MoneyText.h"
#include "SqlHelper.h"

namespace server {

namespace {
// Prices and quantities are read this finely before a sum is rounded once.
const int fineDecimals = 6;

qint64 fineUnits(const QString &text)
{
    qint64 units = 0;
    return MoneyText::toUnits(text, fineDecimals, units) ? units : 0;
}

qint64 bedUnits(const QSqlDatabase &db, qint64 reservationId, int decimals)
{
    QSqlQuery query = SqlHelper::run(
        db, QStringLiteral("SELECT p.preis, r.dauer FROM tperson p "
                           "JOIN treservation r ON r.reservation_id = p.id_reservation "
                           "WHERE p.id_reservation = ?"),
        {reservationId});
    qint64 night = 0;
    qint64 nights = 0;
    while (query.next()) {
        night += fineUnits(query.value(0).toString());
        nights = query.value(1).toLongLong();
    }
    return MoneyText::rescaled(night * nights, fineDecimals, decimals);
}

// The editor rounds each extra's mean price to the money decimals and the
// sum of quantity times price once.
qint64 extraUnits(const QSqlDatabase &db, qint64 reservationId, int decimals)
{
    QSqlQuery query = SqlHelper::run(
        db, QStringLiteral("SELECT x.anzahl, (SELECT AVG(zp.preis) FROM tdatum d "
                           "JOIN tzusatz_preis zp ON zp.id_zusatz_gr = d.id_zusatz_gr "
                           "AND zp.id_zusatzleistung = x.id_zusatzleistung "
                           "WHERE d.datum >= r.ankunft AND d.datum < r.abreise) "
                           "FROM tzusatz_x_reservation x "
                           "JOIN tzusatzleistung z ON z.zusatzleistung_id = x.id_zusatzleistung "
                           "JOIN treservation r ON r.reservation_id = x.id_reservation "
                           "WHERE x.id_reservation = ? AND x.anzahl > 0"),
        {reservationId});
    qint64 sum = 0;
    while (query.next()) {
        qint64 price = 0;
        if (!query.value(1).isNull())
            MoneyText::toUnits(QString::number(query.value(1).toDouble(), 'f', fineDecimals), decimals, price);
        sum += fineUnits(query.value(0).toString()) * price;
    }
    return MoneyText::rescaled(sum, fineDecimals + decimals, decimals);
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
    amounts.beds = bedUnits(db, reservationId, decimals);
    amounts.extras = extraUnits(db, reservationId, decimals);
    amounts.paid = paidUnits(db, reservationId, decimals);
    return amounts;
}

int ReservationAmounts::moneyDecimals(const QSqlDatabase &db)
{
    return MoneyText::decimalsOf(
        SqlHelper::value(db, QStringLiteral("SELECT wert FROM tkonfig WHERE id_feld=27 LIMIT 1")).toString());
}

} // namespace server
