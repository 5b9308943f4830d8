#include "clReservationCombine.h"

#include "clCrossChange.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clExtraQuantities.h"
#include "clHeldSave.h"
#include "clKeyIndex.h"
#include "clPaymentText.h"
#include "clQuantity.h"
#include "clRecordNames.h"
#include "clSplitParts.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QMap>

namespace {

const char *const kContext = "DlgGroupingReservationBase";

QDate dateOf(const clReservationDict &record, const char *key)
{
    return dateFromKeyText(record.value(QLatin1String(key)).toString());
}

QString entryText(const clReservationDict &record, const char *key, const QString &index)
{
    return record.value(QLatin1String(key) + index).toString();
}

// The persons of both records, index by index, agree in one value; the first
// disagreement is described in the messages (when there are any).
bool samePersons(const clReservationDict &a, const clReservationDict &b, const char *key,
                 const char *label, const char *differs,
                 const std::function<QString(const clReservationDict &, const QString &)> &text,
                 QStringList *messages)
{
    for (clKeyIndex i;; i++) {
        const QString name = QLatin1String(key) + i.text();
        const bool inA = a.contains(name);
        const bool inB = b.contains(name);
        if (!inA && !inB)
            return true;
        if (inA != inB) {
            if (messages)
                messages->append(QLatin1String(label) + QLatin1Char('[') + i.text()
                                 + QLatin1String("]: missing in one reservation"));
            return false;
        }
        if (a.value(name).toInt() != b.value(name).toInt()) {
            if (messages)
                messages->append(QCoreApplication::translate(kContext, differs)
                                     .arg(i.text(), text(a, i.text()), text(b, i.text())));
            return false;
        }
    }
}

// The price of each night of the stay from `arrival` on: the first's own
// nights from its list (its average price where the list has none), then the
// other's, and nothing for nights that neither stay covers.
QString joinedPriceList(const clReservationDict &first, const clReservationDict &second,
                        const QString &index, const QDate &arrival, int nights)
{
    const auto nightPrice = [&index](const clReservationDict &record, int night) {
        const QStringList list =
            clDB::ParsePriceList(entryText(record, "pricePerNight", index));
        const QString price = list.value(night);
        return price.isEmpty() ? entryText(record, "preis", index) : price;
    };
    QStringList prices;
    for (int night = 0; night < nights; ++night) {
        const QDate date = arrival.addDays(night);
        if (date >= dateOf(first, "ankunft") && date < dateOf(first, "abreise"))
            prices << nightPrice(first, int(dateOf(first, "ankunft").daysTo(date)));
        else if (date >= dateOf(second, "ankunft") && date < dateOf(second, "abreise"))
            prices << nightPrice(second, int(dateOf(second, "ankunft").daysTo(date)));
        else
            prices << QString();
    }
    return clDB::ListToText(prices);
}

int nextIndex(const clReservationDict &record, const QString &key)
{
    int index = 0;
    while (record.contains(key + QString::number(index)))
        ++index;
    return index;
}

} // namespace

clReservationCombine::clReservationCombine(clDB &db)
    : m_db(db)
{
}

bool clReservationCombine::sameDates(const clReservationDict &a, const clReservationDict &b)
{
    return a.value(QStringLiteral("ankunft")).toString() == b.value(QStringLiteral("ankunft")).toString()
        && a.value(QStringLiteral("abreise")).toString() == b.value(QStringLiteral("abreise")).toString();
}

bool clReservationCombine::datesJoin(const clReservationDict &a, const clReservationDict &b)
{
    return dateOf(b, "ankunft") == dateOf(a, "abreise") || dateOf(a, "ankunft") == dateOf(b, "abreise");
}

bool clReservationCombine::sameBeds(const clReservationDict &a, const clReservationDict &b,
                                    QStringList *messages)
{
    return samePersons(a, b, "id_bett", "Bed", QT_TRANSLATE_NOOP("DlgGroupingReservationBase",
                                                                  "Bed[%1]: %2 != %3"),
                       [](const clReservationDict &record, const QString &i) {
                           return entryText(record, "bett-N", i);
                       },
                       messages);
}

bool clReservationCombine::sameAgeCategories(const clReservationDict &a,
                                             const clReservationDict &b, QStringList *messages)
{
    return samePersons(a, b, "id_alterskat", "AgeCat",
                       QT_TRANSLATE_NOOP("DlgGroupingReservationBase", "AgeCat[%1]: %2 != %3"),
                       [](const clReservationDict &record, const QString &i) {
                           return entryText(record, "alterskat", i);
                       },
                       messages);
}

bool clReservationCombine::sameGenders(const clReservationDict &a, const clReservationDict &b,
                                       QStringList *messages)
{
    return samePersons(a, b, "geschlecht", "Gender",
                       QT_TRANSLATE_NOOP("DlgGroupingReservationBase", "Gender[%1]: %2 != %3"),
                       [](const clReservationDict &record, const QString &i) {
                           return moCommon::instance()->genderName(
                               record.value(QLatin1String("geschlecht") + i).toInt());
                       },
                       messages);
}

clReservationCombine::Step clReservationCombine::combine(const clReservationDict &a,
                                                         const clReservationDict &b,
                                                         const PaymentTypeChooser &choosePaymentType)
{
    const bool swap = b.value(QStringLiteral("ankunft")).toInt()
        < a.value(QStringLiteral("ankunft")).toInt();
    const clReservationDict shownFirst = swap ? b : a;
    clReservationDict first = shownFirst;
    clReservationDict second = swap ? a : b;
    m_keptNumber = first.value(QStringLiteral("res_nr")).toInt();
    m_otherNumber = second.value(QStringLiteral("res_nr")).toInt();
    m_changedNumber = 0;
    if (!takeOtherAsStored(second))
        return m_changedNumber != 0 ? ChangedElsewhere : CombinedNotSaved;

    takePersonsOrStay(first, second);
    addExtras(first, second);
    if (!movePayments(first, second, choosePaymentType))
        return NoPaymentType;
    m_db.CalcReservationPrices(first, first.value(QStringLiteral("dauer")).toInt());
    // The combined stay's extras cost what its nights cost.
    m_db.ReadExtraNightPrices(first, first.value(QStringLiteral("ankunft")).toInt(),
                              first.value(QStringLiteral("abreise")).toInt());
    if (clDecimalString::isNegative(clDB::SumPersonPrices(first), true))
        return NegativePrice;

    const QSet<int> beds = clHeldSave::bedsOf(first);
    // Kept over another station's change, the combined extras add the
    // other's to what the server holds, not to what was read.
    const auto addAsHeld = [&second](const clReservationDict &theirs, clReservationDict &merged) {
        clReservationDict sums = theirs;
        addExtras(sums, second);
        clExtraQuantities::shareOut(sums, {1}, {&merged});
    };
    bool otherKept = false;
    if (clHeldSave::saveHeld(m_db, first, shownFirst,
                             tr("CombinedReservationChangedAtOtherStation %1 %2")
                                 .arg(clRecordNames::reservation(m_db, m_keptNumber, shownFirst))
                                 .arg(clRecordNames::reservation(m_db, m_otherNumber)),
                             &otherKept, addAsHeld)
        == 0) {
        if (otherKept)
            m_changedNumber = m_keptNumber;
        return otherKept ? ChangedElsewhere : CombinedNotSaved;
    }
    if (!bookOutPayments(second))
        return PaymentsNotMoved;
    if (!clCrossChange::cancelReservation(m_db, second,
                                          tr("combined with res_no : %1").arg(m_keptNumber)))
        return OtherNotCancelled;
    return clHeldSave::settle(m_db, m_keptNumber, beds) ? Combined : PersonsInConflict;
}

// The other goes to the server unchanged, with the hold: a change another
// station made to it since it was read is met here, before anything is
// saved. Combining over it takes the other as the server holds it now, with
// the persons and payments the other station added.
bool clReservationCombine::takeOtherAsStored(clReservationDict &second)
{
    clReservationDict sent = second;
    bool otherKept = false;
    const int result = clCrossChange::storeStep(
        m_db, sent, second,
        tr("CombinedReservationChangedAtOtherStation %1 %2")
            .arg(clRecordNames::reservation(m_db, m_otherNumber, second))
            .arg(clRecordNames::reservation(m_db, m_keptNumber)),
        otherKept);
    if (!clHeldSave::isSaved(result)) {
        if (otherKept)
            m_changedNumber = m_otherNumber;
        return false;
    }
    // What was sent is what the server holds, with its new stamp.
    second = sent;
    return true;
}

// Same dates: the other's persons join as new persons. Other dates: the stay
// covers both, and the persons (bed, age category, gender: the first's) keep
// the price of each night from the stay that had it.
void clReservationCombine::takePersonsOrStay(clReservationDict &first,
                                             const clReservationDict &second)
{
    if (sameDates(first, second)) {
        const int count = nextIndex(first, QStringLiteral("person_id"));
        for (clKeyIndex j; second.contains(QLatin1String("person_id") + j.text()); j++)
            clSplitParts::copyPersonEntry(second, j.number(), first, count + j.number());
        clSplitParts::renumberNewPersons(first, count);
        return;
    }
    const QDate arrival = qMin(dateOf(first, "ankunft"), dateOf(second, "ankunft"));
    const QDate departure = qMax(dateOf(first, "abreise"), dateOf(second, "abreise"));
    const int nights = int(arrival.daysTo(departure));
    clReservationDict widened = first;
    widened.insert(QStringLiteral("ankunft"), dateKeyText(arrival));
    widened.insert(QStringLiteral("abreise"), dateKeyText(departure));
    widened.insert(QStringLiteral("dauer"), nights);
    for (clKeyIndex i; first.contains(QLatin1String("preis") + i.text())
         && second.contains(QLatin1String("preis") + i.text());
         i++)
        widened.insert(QLatin1String("pricePerNight") + i.text(),
                       joinedPriceList(first, second, i.text(), arrival, nights));
    first = widened;
}

void clReservationCombine::addExtras(clReservationDict &first, const clReservationDict &second)
{
    // An extra booked on several rows is summed into its first row.
    QMap<QString, QString> quantities;
    const auto addUp = [&quantities](const clReservationDict &record) {
        for (clKeyIndex j; record.contains(QLatin1String("zusatzleistung_id") + j.text()); j++) {
            QString &sum = quantities[entryText(record, "zusatzleistung_id", j.text())];
            sum = clQuantity::add(sum, clQuantity::of(record.value(QLatin1String("z_anzahl") + j.text())));
        }
    };
    addUp(first);
    addUp(second);
    for (clKeyIndex j; first.contains(QLatin1String("zusatzleistung_id") + j.text()); j++) {
        const QString id = entryText(first, "zusatzleistung_id", j.text());
        first.insert(QLatin1String("z_anzahl") + j.text(),
                     quantities.contains(id) ? quantities.take(id) : QStringLiteral("0"));
    }
    int next = nextIndex(first, QStringLiteral("zusatzleistung_id"));
    for (auto it = quantities.cbegin(); it != quantities.cend(); ++it, ++next) {
        first.insert(QStringLiteral("zusatzleistung_id%1").arg(next), it.key());
        first.insert(QStringLiteral("z_anzahl%1").arg(next), it.value());
    }
}

// The other's payments are booked on the first as new payments of the
// chosen type, with their date, amount and text.
bool clReservationCombine::movePayments(clReservationDict &first, const clReservationDict &second,
                                        const PaymentTypeChooser &choosePaymentType)
{
    if (!second.contains(QStringLiteral("p_art0")))
        return true;
    QString type;
    if (!choosePaymentType(entryText(second, "p_art", QStringLiteral("0")), type)
        || type.isEmpty())
        return false;
    const QString typeName =
        m_db.QueryValue(QStringLiteral("SELECT bezeichnung FROM tzahlungsart WHERE zahlungsart_id=?"),
                        {type})
            .toString();
    int next = nextIndex(first, QStringLiteral("p_art"));
    for (clKeyIndex k; second.contains(QLatin1String("p_art") + k.text()); k++, ++next) {
        const QString to = QString::number(next);
        first.insert(QLatin1String("p_art") + to, type);
        first.insert(QLatin1String("p_artbez") + to, typeName);
        for (const char *key : {"p_datum", "p_betrag", "p_text"})
            first.insert(QLatin1String(key) + to, second.value(QLatin1String(key) + k.text()));
    }
    return true;
}

// Payments are never deleted: each one the other reservation had is booked
// out there by a payment of the opposite amount, so that the money stands
// once, on the combined reservation.
bool clReservationCombine::bookOutPayments(clReservationDict &second)
{
    const int count = nextIndex(second, QStringLiteral("p_art"));
    if (count == 0)
        return true;
    const clReservationDict shown = second;
    const QString now = QString::number(QDateTime::currentSecsSinceEpoch());
    for (int k = 0; k < count; ++k) {
        const QString from = QString::number(k);
        const QString to = QString::number(count + k);
        second.insert(QLatin1String("p_art") + to, second.value(QLatin1String("p_art") + from));
        second.insert(QLatin1String("p_artbez") + to, second.value(QLatin1String("p_artbez") + from));
        second.insert(QLatin1String("p_datum") + to, now);
        second.insert(QLatin1String("p_betrag") + to,
                      clDecimalString::subtract(QStringLiteral("0.00"),
                                                entryText(second, "p_betrag", from)));
        second.insert(QLatin1String("p_text") + to, clPaymentText::movedTo(m_keptNumber));
    }
    return clHeldSave::isSaved(clCrossChange::storeReservation(m_db, second, shown));
}
