#include "clReservationCombine.h"
#include "ReservationStatus.h"

#include "clCombinedStay.h"
#include "clCrossChange.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clExtraQuantities.h"
#include "clHeldSave.h"
#include "clInterfaceMark.h"
#include "clKeyIndex.h"
#include "clNightPrices.h"
#include "clOfflineConflict.h"
#include "clPaidSum.h"
#include "clQuantity.h"
#include "clRecordNames.h"
#include "clSplitParts.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QCoreApplication>
#include <QDate>
#include <QMap>

#include <functional>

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
                                                         const clReservationDict &b)
{
    const bool swap = b.value(QStringLiteral("ankunft")).toInt()
        < a.value(QStringLiteral("ankunft")).toInt();
    const clReservationDict shownFirst = swap ? b : a;
    clReservationDict first = shownFirst;
    clReservationDict second = swap ? a : b;
    m_keptNumber = first.value(QStringLiteral("res_nr")).toInt();
    m_otherNumber = second.value(QStringLiteral("res_nr")).toInt();
    m_changedNumber = 0;
    m_cancelledNumber = 0;
    m_movedPaid.clear();
    // Also one cancelled elsewhere since it was shown takes no part.
    m_cancelledNumber = cancelledOf(first, second);
    if (m_cancelledNumber != 0)
        return MemberCancelled;
    if (!takeOtherAsStored(second))
        return m_changedNumber != 0 ? ChangedElsewhere : CombinedNotSaved;
    m_cancelledNumber = cancelledOf(first, second);
    if (m_cancelledNumber != 0)
        return MemberCancelled;

    const bool widened = !sameDates(first, second);
    takePersonsOrStay(first, second);
    addExtras(first, second);
    movePayments(first, second);
    price(first);
    if (clDecimalString::isNegative(clDB::SumPersonPrices(first), true))
        return NegativePrice;

    const QSet<int> beds = clHeldSave::bedsOf(first);
    // Kept over another station's change, the combined extras add the
    // other's to what the server holds, not to what was read, and a person
    // that station added is priced for the combined stay.
    const auto addAsHeld = [this, &second, widened](const clReservationDict &theirs, clReservationDict &merged) {
        clReservationDict sums = theirs;
        addExtras(sums, second);
        clExtraQuantities::shareOut(sums, {1}, {&merged});
        if (widened) {
            for (clKeyIndex i; merged.contains(QLatin1String("preis") + i.text()); i++)
                clNightPrices::join(merged, {theirs, second}, i.text());
        }
        price(merged);
    };
    bool otherKept = false;
    if (clHeldSave::saveHeld(m_db, first, shownFirst, changedSinceRead(m_keptNumber, shownFirst, m_otherNumber),
                             &otherKept, addAsHeld)
        == 0) {
        if (otherKept)
            m_changedNumber = m_keptNumber;
        return otherKept ? ChangedElsewhere : CombinedNotSaved;
    }
    m_movedPaid = clPaidSum::of(second);
    // Its payments left with the save, which gave it a new stamp.
    second.insert(QStringLiteral("last_update"),
                  m_db.GetReservation(m_otherNumber).value(QStringLiteral("last_update")));
    if (!clCrossChange::cancelReservation(m_db, second, clCombinedStay::note(m_keptNumber)))
        return OtherNotCancelled;
    clOfflineConflict::followCombination(m_db, m_otherNumber, m_keptNumber);
    return clHeldSave::settle(m_db, m_keptNumber, beds) ? Combined : PersonsInConflict;
}

// The combined stay's persons cost what their nights cost, and its extras
// what the combined nights cost.
void clReservationCombine::price(clReservationDict &record)
{
    m_db.CalcReservationPrices(record, record.value(QStringLiteral("dauer")).toInt());
    m_db.ReadExtraNightPrices(record, record.value(QStringLiteral("ankunft")).toInt(),
                              record.value(QStringLiteral("abreise")).toInt());
}

clCrossChange::Explanation clReservationCombine::changedSinceRead(int changed, const clReservationDict &shown,
                                                                  int other) const
{
    const QString named = clRecordNames::reservation(m_db, changed, shown);
    const QString otherNamed = clRecordNames::reservation(m_db, other);
    return {tr("CombinedReservationChangedAtOtherStation %1 %2").arg(named, otherNamed),
            tr("CombinedReservationChangedAtOtherStationStoredHere %1 %2").arg(named, otherNamed)};
}

// The other goes to the server unchanged, with the hold: a change another
// station made to it since it was read is met here, before anything is
// saved. Combining over it takes the other as the server holds it now, with
// the persons and payments the other station added.
bool clReservationCombine::takeOtherAsStored(clReservationDict &second)
{
    clReservationDict sent = second;
    bool otherKept = false;
    const int result = clCrossChange::storeStep(m_db, sent, second,
                                                changedSinceRead(m_otherNumber, second, m_keptNumber), otherKept);
    if (!clHeldSave::isSaved(result)) {
        if (otherKept)
            m_changedNumber = m_otherNumber;
        return false;
    }
    // What was sent is what the server holds, with its new stamp.
    second = sent;
    return true;
}

int clReservationCombine::cancelledOf(const clReservationDict &a, const clReservationDict &b)
{
    for (const clReservationDict *record : {&a, &b}) {
        if (record->value(QStringLiteral("status")).toInt() == ReservationStatus::Storno)
            return record->value(QStringLiteral("res_nr")).toInt();
    }
    return 0;
}

// Same dates: the other's persons join as new persons. Other dates: the stay
// covers both, and the persons (bed, age category, gender: the first's) keep
// the price of each night from the stay that had it. A person an interface
// paid for shares the combined stay's payment only when that payment is the
// one she was marked for: a split taken back shares it again, whichever of
// the two is kept, the part's persons marked for it naming the paid stay.
// The other's own payment, or that of the stay a split took her from,
// stays behind.
void clReservationCombine::takePersonsOrStay(clReservationDict &first,
                                             const clReservationDict &second)
{
    if (sameDates(first, second)) {
        const int count = nextIndex(first, QStringLiteral("person_id"));
        const QVariant holder = clInterfaceMark::holder(first);
        for (clKeyIndex j; second.contains(QLatin1String("person_id") + j.text()); j++) {
            clNightPrices::takePerson(second, j.number(), first, count + j.number());
            clInterfaceMark::join(first, QString::number(count + j.number()), holder,
                                  second.value(QStringLiteral("reservation_id")));
        }
        clSplitParts::renumberNewPersons(first, count);
        return;
    }
    const QDate arrival = qMin(dateOf(first, "ankunft"), dateOf(second, "ankunft"));
    const QDate departure = qMax(dateOf(first, "abreise"), dateOf(second, "abreise"));
    clReservationDict widened = first;
    widened.insert(QStringLiteral("ankunft"), dateKeyText(arrival));
    widened.insert(QStringLiteral("abreise"), dateKeyText(departure));
    widened.insert(QStringLiteral("dauer"), int(arrival.daysTo(departure)));
    for (clKeyIndex i; first.contains(QLatin1String("preis") + i.text()); i++)
        clNightPrices::join(widened, {first, second}, i.text());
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

// The other's payments move to the first as they were taken, under their
// numbers: the server moves them, and the takings of no day change.
void clReservationCombine::movePayments(clReservationDict &first, const clReservationDict &second)
{
    int next = nextIndex(first, QStringLiteral("p_art"));
    for (clKeyIndex k; second.contains(QLatin1String("p_art") + k.text()); k++, ++next) {
        for (const char *key : {"zahlung_id", "p_art", "p_artbez", "p_datum", "p_betrag", "p_text"})
            first.insert(QLatin1String(key) + QString::number(next), second.value(QLatin1String(key) + k.text()));
    }
}
