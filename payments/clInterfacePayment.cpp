#include "clInterfacePayment.h"

#include "clDB.h"
#include "clDecimalString.h"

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

QString clInterfacePayment::nightlyPrice(int newNights, int persons) const
{
    using D = clDecimalString;
    const int paid = paidNights();
    if (paid < 1)
        return QString();
    const QString paidText = QString::number(paid);
    const QString personsText = QString::number(persons);
    if (newNights < paid && kind() > 0) {
        const float percent = commissionPercent();
        if (percent > minCommission && percent < maxCommission) {
            // The paid net without commission over the paid nights, plus the
            // commission over the nights that remain.
            const QString perNight = D::divide(D::divide(D::subtract(net(), commission()), paidText),
                                               personsText);
            const QString commissionShare =
                D::divide(D::divide(commission(), QString::number(newNights)), personsText);
            return D::add(perNight, commissionShare);
        }
        if (percent < -minCommission)
            return D::divide(D::divide(net(), paidText), personsText);
        return QString();
    }
    if (newNights == paid) {
        const QString paidAmount = kind() == -1 ? D::subtract(net(), commission()) : net();
        return D::divide(D::divide(paidAmount, paidText), personsText);
    }
    return QString();
}
