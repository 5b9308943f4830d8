#include "clInterfacePayment.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clInterfaceMark.h"
#include "clKeyIndex.h"
#include "clPersonFieldIndex.h"
#include "moCommon.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

// Commission percents outside this band are no commission the interface
// deducted; the stay is then priced from the tables.
constexpr float minCommission = 0.001f;
constexpr float maxCommission = 45.0f;

// A person of a stay marked for its holder's payment: the beds she holds or
// waits for, her guest of her own, none when she has none, and the person
// of the holder she is, 0 when her mark does not tell. The stay's main
// guest is given to every person added to it: it tells nobody apart.
struct MarkedPerson
{
    QSet<int> beds;
    QVariant guest;
    int paid = 0;
};

QVariant ownGuest(const clReservationDict &stay, const QString &i)
{
    const QVariant guest = stay.value(QLatin1String("id_gast") + i);
    const bool own = guest.toInt() != 0 && guest.toInt() != stay.value(QStringLiteral("id_gast")).toInt();
    return own ? guest : QVariant();
}

QList<MarkedPerson> markedPersonsOf(const clReservationDict &stay)
{
    constexpr int emptyBed = 3;
    QMap<QString, MarkedPerson> persons;
    for (clKeyIndex i; stay.contains(QLatin1String("person_id") + i.text()); i++) {
        if (clInterfaceMark::paidFor(stay, i.text()) <= 0
            || stay.value(QLatin1String("geschlecht") + i.text()).toInt() == emptyBed)
            continue;
        const int personId = stay.value(QLatin1String("person_id") + i.text()).toInt();
        MarkedPerson &person = persons[personId > 0 ? QString::number(personId) : QLatin1Char('#') + i.text()];
        person.beds << clPersonFieldIndex::bedOf(stay, i.text());
        if (!person.guest.isValid())
            person.guest = ownGuest(stay, i.text());
        if (person.paid == 0)
            person.paid = clInterfaceMark::paidPerson(stay, i.text());
    }
    return persons.values();
}

// Whether the person is one a stay of earlier nights held. Two persons
// whose marks each tell the holder's person they are, are one when those
// are. Marks made before do not tell: two persons who each have a guest of
// their own are one when their guests are, a guest keeps her guest number
// wherever she sleeps. Else she is the one who held her bed: a split by
// date or into nights keeps the beds.
bool heldBefore(const MarkedPerson &person, const QList<MarkedPerson> &held)
{
    return std::any_of(held.cbegin(), held.cend(), [&person](const MarkedPerson &earlier) {
        if (person.paid != 0 && earlier.paid != 0)
            return person.paid == earlier.paid;
        if (person.guest.isValid() && earlier.guest.isValid())
            return person.guest.toInt() == earlier.guest.toInt();
        return person.beds.intersects(earlier.beds);
    });
}

// How many of the stay's marked persons the payment pays for here, at
// most `left`: a person a stay of earlier nights `held` is that stay's
// person on later nights, whom the payment paid for there. The stay's
// persons are held then.
int newlyPaidPersons(const clReservationDict &stay, QList<MarkedPerson> &held, int left)
{
    int fresh = 0;
    const QList<MarkedPerson> persons = markedPersonsOf(stay);
    for (const MarkedPerson &person : persons) {
        if (!heldBefore(person, held))
            ++fresh;
    }
    held << persons;
    return qBound(0, fresh, qMax(0, left));
}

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

// A part's nights that come after the paid stay's (a split by date or into
// nights) have no share of the payment its prices tell, wherever the part
// is moved: they are priced from the tables. A part on the paid stay's nights (a split by
// rooms or persons) shares the payment with it, also when either is moved
// since. The paid stay whose persons the payment covers all went into parts
// keeps only persons who joined it: they pay the tables, the parts share
// the payment.
QString clInterfacePayment::storedTextFor(const clReservationDict &record)
{
    const QVariant holder = clInterfaceMark::holder(record);
    if (clInterfaceMark::marksAny(record))
        return personsLeftFor(record) > 0 ? storedText(holder) : QString();
    const int parts = clDB::instance()
                          ->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tresfeldwert JOIN treservation"
                                                      " ON id_reservation=reservation_id"
                                                      " WHERE id_resfeldtyp=? AND reservation_id<>?"
                                                      " AND instr(wert, '@')>0"
                                                      " AND CAST(substr(wert, instr(wert, '@')+1) AS INTEGER)=?"),
                                       {clDB::interfacePaidField, holder.toInt(), holder.toInt()})
                          .toInt();
    return parts > 0 ? QString() : storedText(holder);
}

int clInterfacePayment::personsLeftFor(const clReservationDict &record)
{
    int marked = 0;
    const int paidFor = clInterfaceMark::coverage(record, marked);
    if (paidFor <= 0)
        return 0;
    const int holder = clInterfaceMark::holder(record).toInt();
    const auto place = [holder](const clReservationDict &stay) {
        const int id = stay.value(QStringLiteral("reservation_id")).toInt();
        return std::make_tuple(id != holder, id > 0 ? id : std::numeric_limits<int>::max(),
                               stay.value(QStringLiteral("ankunft")).toInt());
    };
    clDB *db = clDB::instance();
    QSqlQuery others = db->OpenQuery(
        QStringLiteral("SELECT DISTINCT res_nr FROM treservation JOIN tresfeldwert ON id_reservation=reservation_id"
                       " WHERE id_resfeldtyp=? AND reservation_id<>? AND (reservation_id=?"
                       " OR (instr(wert, '@')>0 AND CAST(substr(wert, instr(wert, '@')+1) AS INTEGER)=?))"),
        {clDB::interfacePaidField, record.value(QStringLiteral("reservation_id")).toInt(), holder, holder});
    QList<clReservationDict> before;
    while (others.next()) {
        const clReservationDict other = db->GetReservation(others.value(0).toInt());
        if (place(other) < place(record))
            before << other;
    }
    std::sort(before.begin(), before.end(),
              [&place](const clReservationDict &a, const clReservationDict &b) { return place(a) < place(b); });
    QList<MarkedPerson> held;
    int shared = 0;
    for (const clReservationDict &other : qAsConst(before))
        shared += newlyPaidPersons(other, held, paidFor - shared);
    return newlyPaidPersons(record, held, paidFor - shared);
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
