#include "clInterfacePayment.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clInterfaceMark.h"
#include "moCommon.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Commission percents outside this band are no commission the interface
// deducted; the stay is then priced from the tables.
constexpr float minCommission = 0.001f;
constexpr float maxCommission = 45.0f;

} // namespace

clInterfacePayment::clInterfacePayment(const QString &text, bool trimmed)
    : m_text(text)
{
    QString plain = text;
    plain.remove(QLatin1Char('"'));
    plain.remove(QLatin1Char('{'));
    plain.remove(QLatin1Char('}'));
    for (const QString &part : plain.split(QLatin1Char(','))) {
        const QStringList pair = part.split(QLatin1Char(':'));
        if (pair.size() < 2)
            continue;
        m_values.insert(trimmed ? pair.at(0).trimmed() : pair.at(0),
                        trimmed ? pair.at(1).trimmed() : pair.at(1));
    }
}

QString clInterfacePayment::storedText(const QVariant &reservationId)
{
    return clDB::instance()
        ->QueryValue(QStringLiteral("SELECT wert FROM tresfeldwert WHERE id_resfeldtyp=4 AND "
                                    "id_reservation=?"),
                     {reservationId.toInt()})
        .toString();
}

// A part's nights that begin later than the paid stay (a split by date or
// into nights) have no share of the payment its prices tell: they are
// priced from the tables. A part on the paid stay's nights (a split by
// rooms or persons) shares the payment with it. The paid stay whose
// persons the payment covers all went into parts keeps only persons who
// joined it: they pay the tables, the parts share the payment.
QString clInterfacePayment::storedTextFor(const clReservationDict &record)
{
    const QVariant holder = clInterfaceMark::holder(record);
    const QString own = record.value(QStringLiteral("reservation_id")).toString();
    if (holder.toString() == own && !clInterfaceMark::marksAny(record)) {
        const int parts = clDB::instance()
                              ->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tresfeldwert JOIN treservation"
                                                          " ON id_reservation=reservation_id"
                                                          " WHERE id_resfeldtyp=? AND reservation_id<>?"
                                                          " AND instr(wert, '@')>0"
                                                          " AND substr(wert, instr(wert, '@')+1)=?"),
                                           {clDB::interfacePaidField, own.toInt(), own})
                              .toInt();
        if (parts > 0)
            return QString();
    }
    if (holder.toString() != own) {
        const QVariant paidArrival = clDB::instance()->QueryValue(
            QStringLiteral("SELECT ankunft FROM treservation WHERE reservation_id=?"), {holder.toInt()});
        if (paidArrival.toInt() != record.value(QStringLiteral("ankunft")).toInt())
            return QString();
    }
    return storedText(holder);
}

QString clInterfacePayment::hostelNet() const
{
    static const QRegularExpression quoted(QStringLiteral("\"hostelNetto\"\\s*:\\s*\"([^\"]*)\""));
    const QRegularExpressionMatch match = quoted.match(m_text);
    if (!match.hasMatch())
        return m_values.value(QStringLiteral("hostelNetto"));
    return match.captured(1).trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
}

// The amount is one fraction of the payment's amounts, divided once and
// rounded once: dividing step by step would round the quotients on the way.
QString clInterfacePayment::stayTotal(int newNights, int persons, const QString &scaleNet, int paidFor) const
{
    QString numerator;
    QString divisor;
    if (!nightlyFraction(newNights, paidFor > 0 ? paidFor : persons, scaleNet, numerator, divisor))
        return QString();
    return clDecimalString::divideTo(clDecimalString::multiply(numerator, QString::number(newNights * persons)),
                                     divisor, moCommon::instance()->moneyDecimals());
}

bool clInterfacePayment::nightlyFraction(int newNights, int persons, const QString &scaleNet, QString &numerator,
                                         QString &divisor) const
{
    using D = clDecimalString;
    const int paid = paidNights();
    if (paid < 1)
        return false;
    int denominator = paid * persons;
    if (newNights < paid && kind() > 0) {
        const float percent = commissionPercent();
        if (percent > minCommission && percent < maxCommission) {
            // The paid net without commission over the paid nights, plus the
            // commission over the nights that remain:
            // ((net - commission) * newNights + commission * paid) / (paid * newNights * persons).
            numerator = D::add(D::multiply(D::subtract(net(), commission()), QString::number(newNights)),
                               D::multiply(commission(), QString::number(paid)));
            denominator *= newNights;
        } else if (percent < -minCommission) {
            numerator = net();
        }
    } else if (newNights == paid) {
        numerator = kind() == -1 ? D::subtract(net(), commission()) : net();
    }
    if (numerator.isEmpty())
        return false;
    divisor = QString::number(denominator);
    if (!scaleNet.isEmpty()) {
        numerator = D::multiply(numerator, scaleNet);
        divisor = D::multiply(divisor, net());
    }
    return true;
}
