/*
 * Builds the room view's statement, which groups the persons' bed nights by room and day into one
 * row each. Most reservation columns in that row arrive as comma-joined distinct lists. fromQuery
 * turns a row into a clResMarkRoom keyed by bed and day. Where the room-day's reservations
 * disagree on a value, singleValue gives a fallback. mergeNext lengthens a bar over the following
 * day of the same row and reservation list. Details and the open amount are loaded only for a bar
 * of one reservation, and the price sum is worked out on first request.
 */
#include "clResMarkRoom.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clResMarkDetails.h"

#include "ReservationImportance.h"
#include "clMarkRow.h"

namespace {
// The column's single value, or the fallback when the room-day's
// reservations differ in it (or it is empty).
QString singleValue(const clMarkRow &columns, clMarkRow::Column column, const QString &fallback)
{
    // A text of "3" gives one part, so its value; "3,5" gives two and an empty text none, so both
    // give the fallback.
    const QStringList parts
        = columns.text(column).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return parts.size() == 1 ? parts.first() : fallback;
}

// The persons' prices of the room-day as stored, joined by "|", summed
// exactly.
QString priceSum(const QString &prices)
{
    // A text without a "|" is a single price (or empty) and is returned as stored. "10.50|20" is
    // summed exactly as add("0","10.50"), then that result plus "20". The concat has no DISTINCT,
    // so two equal prices both count.
    if (!prices.contains(QLatin1Char('|')))
        return prices;
    QString sum = QStringLiteral("0");
    for (const QString &price : prices.split(QLatin1Char('|')))
        sum = clDecimalString::add(sum, price);
    return sum;
}
} // namespace

// The caller binds the placeholders in text order: two for the reservation condition (four with
// withSingleNight), then two for the nights (five with withSingleNight). fromNights only changes
// the join path, not the columns given.
QString clResMarkRoom::buildQuery(const QString &filterIds, bool filterIdsAreRooms,
                                  bool withSingleNight, bool fromNights)
{
    QString sql = QStringLiteral(
        "SELECT reservation_id "
        "  , bett_id as bett_id"
        "  , GROUP_CONCAT(DISTINCT res_nr) as resnrlist"
        "  , GROUP_CONCAT(DISTINCT id_parent) as parentlist"
        "  , datum as startDatum, ankunftszeit, 1 as dauer"
        "  , GROUP_CONCAT(DISTINCT status) as statuslist"
        "  , GROUP_CONCAT(DISTINCT id_buchungskanal) as bklist"
        "  , GROUP_CONCAT(DISTINCT bezahlt) as bezahltlist"
        "  , netto"
        "  , GROUP_CONCAT(DISTINCT wichtig) as wichtiglist"
        "  , MIN(erinnerung) as erinnerung"
        "  , MIN(person_id) as person_id"
        "  , GROUP_CONCAT(DISTINCT personen.geschlecht) as genderlist"
        "  , GROUP_CONCAT(DISTINCT resgast_id) as gastlist"
        "  , GROUP_CONCAT(DISTINCT id_bett) as bedlist"
        "  , zimmer_id, vorname, name"
        "  , GROUP_CONCAT(personen.preis, '|') as totalpreis"
        "  , GROUP_CONCAT(DISTINCT code) as agentlist"
        "  , GROUP_CONCAT(DISTINCT agent_id) as agentidlist");
    // On the fromNights path the conditions sit inside a join of several tables, so the columns
    // are qualified. On the per-person path the inner subquery's columns stand unqualified, and
    // the stay's dates are taken from personen in the outer WHERE.
    const QString reservation = fromNights ? QStringLiteral("treservation.") : QString();
    const QString stay = fromNights ? reservation : QStringLiteral("personen.");
    const QString night = fromNights ? QStringLiteral("tdatum.datum") : QStringLiteral("datum");
    // Only what the outer condition asks of the reservation, put where it
    // leaves out a reservation before all its bed nights are joined.
    QString reservations = reservation + QStringLiteral("ankunft<? and ") + reservation
                           + QStringLiteral("abreise>?");
    // With a single night, the reservation must also depart after, or arrive before, the further
    // bound values.
    if (withSingleNight)
        reservations += QStringLiteral(" and (") + reservation + QStringLiteral("abreise>? or ")
                        + reservation + QStringLiteral("ankunft<?)");
    const QString nights
        = withSingleNight ? QStringLiteral("((%1<? and %1>=? and %2abreise>?)"
                                           " OR (%1=? and %2ankunft<?))")
                                .arg(night, stay)
                          : QStringLiteral("%1<? and %1>=?").arg(night);
    // In SQLite a CROSS JOIN keeps the written join order, so the walk starts from tdatum and the
    // night condition narrows it first.
    if (fromNights) {
        // The same rows, found from the nights' bed nights instead of from
        // every person's, handed to the grouping in the order the walk over
        // the persons gives them (by person, then by bed night): the lists
        // and the values each room-day takes from its rows come out alike.
        sql += QStringLiteral(
                   " FROM"
                   " (SELECT tperson.*, treservation.*, tperson.id_gast as persongast_id,"
                   "  treservation.id_gast as resgast_id, tbelegung.id_datum as id_datum,"
                   "  tbelegung.id_bett as id_bett, tdatum.datum as datum"
                   "  FROM tdatum CROSS JOIN tbelegung ON tbelegung.id_datum=tdatum.datum_id"
                   "  CROSS JOIN tperson ON tperson.person_id=tbelegung.id_person"
                   "  CROSS JOIN treservation ON reservation_id=tperson.id_reservation"
                   "  WHERE ")
               + reservations + QStringLiteral(" AND (") + nights
               + QStringLiteral(")  ORDER BY tperson.person_id, tbelegung.rowid"
                                " ) AS personen"
                                " LEFT JOIN tbett ON id_bett=bett_id"
                                " LEFT JOIN tzimmer ON id_zimmer=zimmer_id"
                                " LEFT JOIN tgast ON resgast_id=gast_id"
                                " LEFT JOIN tagent ON id_agent=agent_id"
                                " WHERE 1");
    } else {
        // Here every person of a matching reservation is joined to all its bed nights, and the
        // night condition is applied afterwards in the outer WHERE.
        sql += QStringLiteral(
                   " FROM"
                   " (SELECT *, tperson.id_gast as persongast_id, treservation.id_gast as resgast_id "
                   "  FROM tperson"
                   "  LEFT JOIN treservation ON reservation_id=tperson.id_reservation"
                   "  WHERE ")
               + reservations
               + QStringLiteral(
                   " ) AS personen"
                   " LEFT JOIN tbelegung ON person_id=id_person"
                   " LEFT JOIN tdatum ON id_datum=datum_id"
                   " LEFT JOIN tbett ON id_bett=bett_id"
                   " LEFT JOIN tzimmer ON id_zimmer=zimmer_id"
                   " LEFT JOIN tgast ON resgast_id=gast_id"
                   " LEFT JOIN tagent ON id_agent=agent_id"
                   " WHERE ")
               + nights;
    }
    if (!filterIds.isEmpty())
        sql += (filterIdsAreRooms ? QStringLiteral("    AND id_zimmer in (")
                                  : QStringLiteral("    AND id_preiskat in ("))
               + filterIds + QLatin1Char(')');
    // Each room and day gives one row. The ORDER BY puts a room's days one after another in date
    // order, which is the order mergeNext's adjacency check compares.
    return sql + QStringLiteral(" GROUP BY id_zimmer, id_datum ORDER BY id_zimmer, datum");
}

// The bed id is shifted up 32 bits and OR'd with the day's Julian day number taken as unsigned 32
// bits. For example, bed 7 gives (7 << 32) | julianDay.
clMarkKey clResMarkRoom::keyOf(int bedId, const QDate &day)
{
    return (clMarkKey(bedId) << 32) | clMarkKey(quint32(day.toJulianDay()));
}

clResMarkRoom *clResMarkRoom::fromQuery(const clMarkRow &columns, const clBed *row,
                                        const QDate &businessDate)
{
    const QDateTime arrival = localMidnight(columns.number(clMarkRow::StartDatum));
    // The statement's dauer is the literal 1, so every bar starts as one night and grows only
    // through mergeNext. The person id is the room-day's smallest.
    auto *mark = new clResMarkRoom(keyOf(columns.number(clMarkRow::BettId),
                                         arrival.date()),
                                   columns.number(clMarkRow::PersonId), row);
    mark->m_resNrList = columns.text(clMarkRow::ResNrList);
    for (const QString &part : mark->m_resNrList.split(QLatin1Char(','), Qt::SkipEmptyParts))
        mark->m_resNrs.append(part.toInt());
    mark->m_reservationCount = mark->m_resNrs.size();
    // A single reservation number is also the bar's resNr; several leave it 0, and the label and
    // description then show the list instead.
    mark->m_resNr = mark->m_reservationCount == 1 ? mark->m_resNrList.toInt() : 0;

    mark->m_parentId = singleValue(columns, clMarkRow::ParentList, QStringLiteral("-1")).toInt();
    mark->m_status = singleValue(columns, clMarkRow::StatusList, QStringLiteral("-1")).toInt();
    mark->m_bookingChannel
        = singleValue(columns, clMarkRow::BkList, QStringLiteral("-1")).toInt();
    mark->m_priority
        = reservationImportance(singleValue(columns, clMarkRow::WichtigList, QStringLiteral("0")));
    mark->m_paid
        = singleValue(columns, clMarkRow::BezahltList, QStringLiteral("0")).toInt() != 0;
    mark->m_gender = singleValue(columns, clMarkRow::GenderList, QStringLiteral("2")).toInt();
    mark->m_agentCode = singleValue(columns, clMarkRow::AgentList, QString());
    mark->m_agentId = singleValue(columns, clMarkRow::AgentIdList, QStringLiteral("-1")).toInt();

    mark->m_guestName = columns.joinedText(clMarkRow::Name, QLatin1Char(' '), clMarkRow::Vorname);
    mark->m_arrival = arrival;
    mark->m_nights = columns.number(clMarkRow::Dauer);
    mark->m_arrivalTime = columns.sharedText(clMarkRow::Ankunftszeit);
    // The prices as stored, joined by "|", until price() sums them.
    mark->m_price = columns.text(clMarkRow::TotalPreis);
    mark->m_reminderDue
        = isReminderDue(columns.number(clMarkRow::Erinnerung), businessDate);

    mark->m_openAmount = QStringLiteral("nd");
    mark->m_roomCount = 1;
    mark->m_groupRoomCount = 1;
    // Only a bar of one reservation gets its id and business date; loadDetails checks for this.
    if (mark->m_reservationCount == 1) {
        mark->m_reservationId = columns.number(clMarkRow::ReservationId);
        mark->m_businessDate = businessDate;
    }
    return mark;
}

void clResMarkRoom::loadDetails()
{
    // A bar of several reservations, or one without an id, loads no details and leaves its amount
    // untouched.
    if (m_reservationCount != 1 || m_reservationId == 0)
        return;
    // The inputs are kept on the bar because settleAmount passes the same ones later.
    m_inputs.reservationId = m_reservationId;
    m_inputs.businessDate = m_businessDate;
    m_inputs.parentId = m_parentId;
    clResMarkDetails::applyForReservation(*this, m_inputs, m_amount);
    m_amountPending = true;
}

void clResMarkRoom::settleAmount() const
{
    clResMarkDetails::settle(*this, m_inputs, m_amount);
}

bool clResMarkRoom::mergeNext(const clResMarkBase *next)
{
    // A bar of another kind is never merged.
    const auto *room = dynamic_cast<const clResMarkRoom *>(next);
    if (!room)
        return false;
    // The next bar must start on the day this one ends. For example, arrival on the 3rd with 2
    // nights matches a next bar arriving on the 5th and becomes 3 nights.
    if (arrivalDate().addDays(m_nights) != room->arrivalDate())
        return false;
    if (m_resNrList != room->m_resNrList)
        return false;
    // Two rooms holding the same reservation on following days are two bars.
    if (row() != room->row())
        return false;
    m_nights += room->m_nights;
    return true;
}

bool clResMarkRoom::sameReservations(const clResMarkBase &a, const clResMarkBase &b)
{
    const auto *roomA = dynamic_cast<const clResMarkRoom *>(&a);
    const auto *roomB = dynamic_cast<const clResMarkRoom *>(&b);
    // The joined lists are compared as text, so the same reservations listed in another order
    // count as different.
    return roomA && roomB && roomA->m_resNrList == roomB->m_resNrList;
}

bool clResMarkRoom::canCheckIn() const
{
    // A bar of several reservations can be neither checked in nor checked out.
    return m_reservationCount == 1 && clResMarkBase::canCheckIn();
}

bool clResMarkRoom::canCheckOut() const
{
    return m_reservationCount == 1 && clResMarkBase::canCheckOut();
}

QString clResMarkRoom::labelHtml(bool withInfo) const
{
    if (m_reservationCount == 1)
        return clResMarkBase::labelHtml(withInfo);
    // Without info, a bar of several reservations shows a single space.
    if (!withInfo)
        return QStringLiteral(" ");
    // One "#" per reservation, then the list: "12,15" gives "## 12, 15".
    return QString(m_resNrs.size(), QLatin1Char('#')) + QLatin1Char(' ')
           + QString(m_resNrList).replace(QLatin1Char(','), QStringLiteral(", "));
}

QString clResMarkRoom::description() const
{
    if (m_reservationCount == 1)
        return clResMarkBase::description();
    return QStringLiteral("ResNo ") + m_resNrList;
}

QString clResMarkRoom::price() const
{
    // The first call replaces the joined prices with their sum and sets the flag; later calls
    // return the stored sum.
    if (!m_priceSummed) {
        m_price = priceSum(m_price);
        m_priceSummed = true;
    }
    return m_price;
}

int clResMarkRoom::resNr(int index) const
{
    // The index is taken in list order; an index out of range gives 0.
    return m_resNrs.value(index);
}
