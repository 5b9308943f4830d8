/*
 * Compares versions of one reservation field by field for the conflict choice. Describer turns
 * each record into readable fields under sortable keys: a for the head, b for persons, c for
 * extras and d for payments. The same field thus shares a key in every version, and sorting keeps
 * the record's order. compareChoice describes the base, the other station's record, the other
 * choice and the kept own record, walks the union of their keys, and keeps rows where the choices
 * differ, the other station changed something, or a credit moves. Guest names and person order are
 * gathered from all versions first, so each description numbers persons alike.
 */
#include "clReservationChanges.h"

#include "ReservationImportance.h"
#include "clDecimalString.h"
#include "clBed.h"
#include "clDB.h"
#include "clKeyIndex.h"
#include "clMovedCredit.h"
#include "clPaymentText.h"
#include "moCommon.h"
#include "shownDate.h"

#include <QDate>
#include <QMap>
#include <QSqlQuery>

#include <algorithm>

namespace {

// A field of one version in words, under a key that orders the fields as the
// record does and names the same field in every version.
struct Described
{
    // where names the part (the reservation, a person, an extra service or a payment), field names
    // the field within it, and value is the text compared between versions.
    QString where;
    QString field;
    QString value;
    // A credit moved between reservations: see compareChoice.
    bool moved = false;
};
using Description = QMap<QString, Described>;

QString entry(const clReservationDict &record, const QString &key)
{
    // A missing key gives an empty text, so an absent field and an empty one compare equal.
    return record.value(key).toString().trimmed();
}

// In the form the question's station times take in the program's language.
QString dateText(const QString &dateKey)
{
    // An empty or malformed date gives an empty text rather than a wrong date.
    const QDate date = QDate::fromString(dateKey, QStringLiteral("yyyyMMdd"));
    return date.isValid() ? shownDate(date) : QString();
}

// The key of the state among the head's fields.
const QString stateKey = QStringLiteral("a04");

bool cancelledIn(const clReservationDict &record)
{
    // Only the status field decides; a record without it reads as 0 and so as not cancelled.
    return record.value(QStringLiteral("status")).toInt() == 5;
}

// Every person of the versions, numbered in the order this station lists
// them, then those only the others list.
QMap<qlonglong, int> personOrder(const QList<const clReservationDict *> &versions)
{
    // Ids of 0 are skipped and each new id takes the next number: with persons 7 and 9 in the
    // first version and 9 and 4 in the next, 7 gets 0, 9 gets 1 and 4 gets 2.
    QMap<qlonglong, int> order;
    for (const clReservationDict *record : versions) {
        // The indexed keys are walked until a record lacks the next one, so a gap ends the list.
        for (clKeyIndex i; record->contains(QLatin1String("person_id") + i.text()); i++) {
            const qlonglong id = record->value(QLatin1String("person_id") + i.text()).toLongLong();
            if (id != 0 && !order.contains(id))
                order.insert(id, order.size());
        }
    }
    return order;
}

QString amountText(const QString &amount)
{
    // Texts that are not amounts pass unchanged.
    return clDecimalString::isAmount(amount) ? clDecimalString::roundDefault(amount) : amount;
}

// Names of guests as the reader gives them with the persons; an editor's
// own record may name a guest it changed under its old name.
QMap<int, QString> guestNames(const clReservationDict &record)
{
    // Guests without an id or a name are left out; a guest listed twice keeps the last name.
    QMap<int, QString> names;
    for (clKeyIndex i; record.contains(QLatin1String("id_gast") + i.text()); i++) {
        const QString name = entry(record, QLatin1String("gast") + i.text());
        const int guest = record.value(QLatin1String("id_gast") + i.text()).toInt();
        if (guest != 0 && !name.isEmpty())
            names.insert(guest, name);
    }
    return names;
}

class Describer
{
public:
    Describer(const QMap<int, QString> &names, const QMap<qlonglong, int> &order)
        : m_names(names)
        , m_order(order)
    {
    }

    Description describe(const clReservationDict &record) const
    {
        Description fields;
        // An empty record, such as a missing base, adds no keys.
        if (record.isEmpty())
            return fields;
        describeHead(record, fields);
        describePersons(record, fields);
        describeExtras(record, fields);
        describePayments(record, fields);
        return fields;
    }

private:
    QString guestText(int guest) const
    {
        // Guest 0 means no guest; a guest without a known name is shown by number.
        if (guest == 0)
            return clReservationChanges::tr("none");
        return m_names.value(guest, clReservationChanges::tr("guest no. %1").arg(guest));
    }

    static QString lookedUp(const clDict &list, const QString &key)
    {
        // A key missing from the list is shown as itself.
        return list.value(key, key).toString();
    }

    void describeHead(const clReservationDict &record, Description &fields) const
    {
        const QString where = clReservationChanges::tr("Reservation");
        moCommon *common = moCommon::instance();
        // The agent's code is found in two steps, id to position and position to code; an agent
        // without a position is shown by its id.
        const QString agentPosition = common->agentPositions().value(entry(record, QStringLiteral("id_agent"))).toString();
        const QString reminder = entry(record, QStringLiteral("erinnerung"));
        const QString rate = entry(record, QStringLiteral("rate_id"));
        const QString discount = entry(record, QStringLiteral("qexDiscount"));
        const int parent = record.value(QStringLiteral("id_parent")).toInt();
        const int importance = reservationImportance(record.value(QStringLiteral("wichtig")));
        // The head's order is its key order: entry n goes under "a" and n in two digits. The
        // state, fifth here, is thus "a04" as stateKey expects, and moving entries changes that
        // key.
        const QList<QPair<QString, QString>> head = {
            {clReservationChanges::tr("Arrival"), dateText(entry(record, QStringLiteral("ankunft")))},
            {clReservationChanges::tr("Arrival time"), entry(record, QStringLiteral("ankunftszeit")).left(5)},
            {clReservationChanges::tr("Nights"), entry(record, QStringLiteral("dauer"))},
            {clReservationChanges::tr("Departure"), dateText(entry(record, QStringLiteral("abreise")))},
            {clReservationChanges::tr("State"),
             moCommon::statusName(record.value(QStringLiteral("status")).toInt(), false, false)},
            {clReservationChanges::tr("Main guest"), guestText(record.value(QStringLiteral("id_gast")).toInt())},
            {clReservationChanges::tr("Group"),
             parent > 0 ? clReservationChanges::tr("group %1").arg(parent) : clReservationChanges::tr("none")},
            {clReservationChanges::tr("Booking channel"),
             lookedUp(common->bookingChannels(), entry(record, QStringLiteral("id_buchungskanal")))},
            {clReservationChanges::tr("Agent"),
             agentPosition.isEmpty() ? entry(record, QStringLiteral("id_agent"))
                                     : lookedUp(common->contractCodes(), agentPosition)},
            {clReservationChanges::tr("Paid"), record.value(QStringLiteral("bezahlt")).toBool()
                                                    ? clReservationChanges::tr("yes")
                                                    : clReservationChanges::tr("no")},
            {clReservationChanges::tr("Net amount"), amountText(entry(record, QStringLiteral("netto")))},
            {clReservationChanges::tr("Important"),
             importance > 1   ? clReservationChanges::tr("very important")
             : importance > 0 ? clReservationChanges::tr("important")
                              : clReservationChanges::tr("no")},
            {clReservationChanges::tr("Remark"), entry(record, QStringLiteral("bemerkung"))},
            {clReservationChanges::tr("Reminder"), reminder.toInt() > 0 ? dateText(reminder)
                                                                        : clReservationChanges::tr("none")},
            {clReservationChanges::tr("Online rate"),
             rate.isEmpty() || rate == QLatin1String("NULL") ? clReservationChanges::tr("none")
                                                              : lookedUp(common->conditionNames(), rate)},
            {clReservationChanges::tr("Discount code"),
             discount.isEmpty() || discount == QLatin1String("NULL")
                 ? clReservationChanges::tr("none")
                 : lookedUp(common->codeLabels(), discount)}};
        for (int n = 0; n < head.size(); ++n)
            fields.insert(QStringLiteral("a%1").arg(n, 2, 10, QLatin1Char('0')),
                          {where, head.at(n).first, head.at(n).second});
    }

    // Persons are matched by their ids, so a person added or removed on one
    // side leaves the others as they were; the bed is named from the replica
    // because another station's record carries only its number.
    void describePersons(const clReservationDict &record, Description &fields) const
    {
        // A person counts while either its bed key or its id key exists, so a row with a bed and
        // no id is still described.
        for (clKeyIndex i; record.contains(QLatin1String("id_bett") + i.text())
                           || record.contains(QLatin1String("person_id") + i.text());
             i++) {
            const QString n = i.text();
            const qlonglong id = record.value(QLatin1String("person_id") + n).toLongLong();
            // A person missing from the order, such as one without an id (0 is never in it), comes
            // after all known persons, by its index.
            const int position = m_order.contains(id) ? m_order.value(id) : m_order.size() + n.toInt();
            const QString where = clReservationChanges::tr("Person %1").arg(position + 1);
            const QList<QPair<QString, QString>> person = {
                {clReservationChanges::tr("Bed"), bedText(record, n)},
                {clReservationChanges::tr("Guest"), guestText(record.value(QLatin1String("id_gast") + n).toInt())},
                {clReservationChanges::tr("Gender"),
                 moCommon::genderName(record.value(QLatin1String("geschlecht") + n).toInt())},
                {clReservationChanges::tr("Price"), amountText(entry(record, QLatin1String("preis") + n))}};
            // For position 2 and id 57 the bed's key is "b0002_570", with the field index
            // following the id; a person without an id gets "b0002new" and the index. The
            // four-digit padding keeps the sort numeric, and the id keeps one key per person in
            // every version.
            const QString key = id != 0 ? QStringLiteral("b%1_%2").arg(position, 4, 10, QLatin1Char('0')).arg(id)
                                        : QStringLiteral("b%1new").arg(position, 4, 10, QLatin1Char('0'));
            for (int f = 0; f < person.size(); ++f)
                fields.insert(key + QString::number(f), {where, person.at(f).first, person.at(f).second});
        }
    }

    static QString bedText(const clReservationDict &record, const QString &n)
    {
        // A bed recorded under konflikt wins over id_bett. Without a replica name, the record's
        // own bed text is used, then the bare number.
        int bedId = record.value(QLatin1String("konflikt") + n).toInt();
        if (bedId == 0)
            bedId = record.value(QLatin1String("id_bett") + n).toInt();
        const QString name = clBed(bedId).displayName(false, false);
        if (!name.trimmed().isEmpty())
            return name.trimmed();
        const QString bed = entry(record, QLatin1String("bett-N") + n);
        return bed.isEmpty() ? QString::number(bedId) : bed;
    }

    // An extra service is matched by its name; one not booked (no quantity or
    // none) is left out, as another station's record holds only booked ones.
    static void describeExtras(const clReservationDict &record, Description &fields)
    {
        for (clKeyIndex j; record.contains(QLatin1String("z_anzahl") + j.text()); j++) {
            const double quantity = entry(record, QLatin1String("z_anzahl") + j.text()).toDouble();
            if (quantity == 0)
                continue;
            const QString name = extraName(record, j.text());
            // Two extras with the same name share a key, and the later one is kept.
            fields.insert(QStringLiteral("c") + name,
                          {clReservationChanges::tr("Extra service"), name, QString::number(quantity)});
        }
    }

    static QString extraName(const clReservationDict &record, const QString &j)
    {
        const QString name = entry(record, QLatin1String("z_bezeichnung") + j);
        const QString id = entry(record, QLatin1String("zusatzleistung_id") + j);
        clDB *db = clDB::instance();
        // A stored name is used as it stands, and so is the id when there is no database; only a
        // nameless extra is looked up.
        if (!name.isEmpty() || !db)
            return name.isEmpty() ? id : name;
        QSqlQuery query = db->OpenQuery(
            QStringLiteral("SELECT bezeichnung FROM tzusatzleistung WHERE zusatzleistung_id=?"), {id.toInt()});
        return query.next() ? query.value(0).toString().trimmed() : id;
    }

    static void describePayments(const clReservationDict &record, Description &fields)
    {
        for (clKeyIndex k; record.contains(QLatin1String("p_art") + k.text()); k++) {
            const QString id = entry(record, QLatin1String("zahlung_id") + k.text());
            const QString stored = entry(record, QLatin1String("p_text") + k.text());
            const QString text = clPaymentText::shown(stored);
            const QString amount = entry(record, QLatin1String("p_betrag") + k.text());
            const bool moved = entry(record, QLatin1String("p_art") + k.text()) == clPaymentText::movedCreditType;
            // A moved credit's value tells its way between reservations instead of a plain amount;
            // a stored text is appended in brackets either way.
            QString value = moved ? movedWay(record, amount, entry(record, QLatin1String("p_datum") + k.text()), stored)
                                  : amountText(amount);
            if (!text.isEmpty())
                value += QLatin1String(" (") + text + QLatin1Char(')');
            // A payment is keyed by its id and a new one by "new" and its index, so "d12" is
            // payment 12 in every version.
            fields.insert(QStringLiteral("d") + (id.toInt() != 0 ? id : QLatin1String("new") + k.text()),
                          {clReservationChanges::tr("Payment"), paymentTypeName(record, k.text()), value, moved});
        }
    }

    // A credit moved is no money: what it moves between which reservations.
    static QString movedWay(const clReservationDict &record, const QString &amount, const QString &stamp,
                            const QString &text)
    {
        clDB *db = clDB::instance();
        // Without a database or a readable amount, the moved credit is shown as a plain amount.
        if (!db || !clDecimalString::isAmount(amount))
            return amountText(amount);
        return clMovedCredit::way(*db, record.value(QStringLiteral("res_nr")).toInt(), amount, stamp, text);
    }

    // Another station's record carries only the payment type's number.
    static QString paymentTypeName(const clReservationDict &record, const QString &k)
    {
        const QString type = entry(record, QLatin1String("p_art") + k);
        QString name = entry(record, QLatin1String("p_artbez") + k);
        clDB *db = clDB::instance();
        // The record's own type name comes first, then the replica's, then the type's number.
        if (name.isEmpty() && db)
            name = db->QueryValue(QStringLiteral("SELECT bezeichnung FROM tzahlungsart WHERE zahlungsart_id=?"),
                                  {type.toInt()})
                       .toString()
                       .trimmed();
        return clPaymentText::typeName(type, name.isEmpty() ? type : name);
    }

    QMap<int, QString> m_names;
    QMap<qlonglong, int> m_order;
};

} // namespace

QList<clRecordChange> clReservationChanges::compare(const clReservationDict &base,
                                                    const clReservationDict &theirs,
                                                    const clReservationDict &mine)
{
    // With no separate choice, the other station's record stands both for what it changed and for
    // what would be taken.
    return compareChoice(base, theirs, theirs, mine);
}

QList<clRecordChange> clReservationChanges::compareChoice(const clReservationDict &base,
                                                          const clReservationDict &theirs,
                                                          const clReservationDict &theirsTaken,
                                                          const clReservationDict &mineKept)
{
    const clReservationDict &mine = mineKept;
    // Names from the other station's record replace those of the base for the same guest.
    QMap<int, QString> names = guestNames(base);
    const QMap<int, QString> theirNames = guestNames(theirs);
    for (auto it = theirNames.cbegin(); it != theirNames.cend(); ++it)
        names.insert(it.key(), it.value());
    // Persons are numbered from the own record first, then the other station's, then the base.
    const Describer describer(names, personOrder({&mine, &theirs, &base}));
    const Description before = describer.describe(base);
    const Description changedThere = describer.describe(theirs);
    const Description other = describer.describe(theirsTaken);
    const Description own = describer.describe(mine);

    // Every key that any version has is compared once, in sorted order, which is the record's
    // order.
    QStringList keys = before.keys() + changedThere.keys() + other.keys() + own.keys();
    keys.removeDuplicates();
    std::sort(keys.begin(), keys.end());
    // Against a cancellation on one side, the other side's change is what
    // matters, beside the state: not every field the cancellation emptied.
    const bool cancelledThere = cancelledIn(theirsTaken) && !cancelledIn(base) && !cancelledIn(mine);
    const bool cancelledHere =
        cancelledIn(mine) && !cancelledIn(base) && !cancelledIn(theirsTaken) && !base.isEmpty();
    QList<clRecordChange> changes;
    for (const QString &key : qAsConst(keys)) {
        // Labels and the moved flag come from the first version holding the key, the own one
        // first.
        const Described any = own.contains(key)            ? own.value(key)
                              : other.contains(key)        ? other.value(key)
                              : changedThere.contains(key) ? changedThere.value(key)
                                                           : before.value(key);
        // An extra service a version does not book has the quantity 0.
        const auto shown = [&key](const Description &version, const clReservationDict &record) {
            // A missing extra in a non-empty record reads as "0"; every other missing field, and
            // any field of an empty record, reads as empty.
            if (version.contains(key) || record.isEmpty() || !key.startsWith(QLatin1Char('c')))
                return version.value(key).value;
            return QStringLiteral("0");
        };
        clRecordChange change{any.where, any.field, shown(before, base), shown(other, theirsTaken), shown(own, mine)};
        // What the other station changed is told, also where both choices store it alike.
        const bool otherChanged = shown(changedThere, theirs) != change.before;
        // A payment the other station changed is flagged, unless it is a moved credit.
        change.paidThere = key.startsWith(QLatin1Char('d')) && otherChanged && !any.moved;
        const bool state = key == stateKey;
        // The state row always stays. Against a cancellation there, only fields changed here
        // remain; against a cancellation here, only fields the other station changed remain.
        if ((cancelledThere && !state && change.mine == change.before)
            || (cancelledHere && !state && !otherChanged))
            continue;
        // A credit moved since base is shown where both choices store it
        // alike too: the desk sees that it moves, whatever it chooses.
        const bool moves = any.moved && (change.theirs != change.before || change.mine != change.before);
        // A row is kept when the two choices differ, when with a base the other station changed it
        // and changedThere() holds, or when a credit moves. Example: with Nights 3 in base and 4
        // in both choices, only the second reason can keep the row.
        if (change.theirs != change.mine || (!base.isEmpty() && otherChanged && change.changedThere()) || moves)
            changes.append(change);
    }
    return changes;
}
