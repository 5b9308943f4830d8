/*
 * Builds the bed view's statement, which gives one row per person, and turns each result row into
 * a clResMarkPerson. fromQuery can reuse a bar object from the load before. When the previous row
 * belongs to the same reservation, it copies that bar's reservation values instead of converting
 * the columns again. loadDetails fills every detail but the open amount and only marks the amount
 * as pending. settleAmount computes the amount later from the texts and day keys kept on the bar.
 */
#include "clResMarkPerson.h"

#include "clResMarkDetails.h"

#include "ReservationImportance.h"
#include "clMarkRow.h"

// The reservations text goes into the inner subquery's WHERE through personsOf. The filter ids are
// pasted in as raw text. GROUP BY person_id folds the several tbelegung rows a person joins into
// one row.
QString clResMarkPerson::buildQuery(const QString &filterIds, bool filterIdsAreRooms,
                                    bool withAdditionalBeds, bool hidePersonDetail,
                                    const QString &reservations)
{
    QString sql = QStringLiteral("SELECT reservation_id "
                                 "  , res_nr, id_parent, ankunft, ankunftszeit, dauer, abreise, status"
                                 "  , id_buchungskanal, bezahlt, netto, wichtig, erinnerung"
                                 "  , person_id, personen.geschlecht as geschlecht, id_bett, zimmer_id"
                                 "  , vorname, name, personen.preis as preis"
                                 "  , personen.bemerkung as bemerkung, code as agent, agent_id")
                  + clResMarkDetails::costColumns()
                  + QStringLiteral(
                      "  FROM"
                      "  (SELECT *, tperson.id_gast as persongast_id, treservation.id_gast as "
                      "resgast_id "
                      "   FROM tperson"
                      "   LEFT JOIN treservation ON reservation_id=tperson.id_reservation"
                      "   WHERE ")
                  + personsOf(reservations)
                  + QStringLiteral(
                      "  ) AS personen"
                      "  LEFT JOIN tbelegung ON person_id=id_person"
                      "  LEFT JOIN tbett ON id_bett=bett_id"
                      "  LEFT JOIN tzimmer ON id_zimmer=zimmer_id");
    // The guest name comes from the reservation's guest when hidePersonDetail is set, otherwise
    // from the person's own guest.
    sql += hidePersonDetail ? QStringLiteral(" LEFT JOIN tgast ON resgast_id=gast_id")
                            : QStringLiteral(" LEFT JOIN tgast ON persongast_id=gast_id");
    // "WHERE 1" lets every optional condition below start with AND.
    sql += QStringLiteral("  LEFT JOIN tagent ON id_agent=agent_id"
                          "  WHERE 1");
    // filterIds is inserted as is between the parentheses, so it must already be a comma-separated
    // list; an empty text adds no filter.
    if (!filterIds.isEmpty())
        sql += (filterIdsAreRooms ? QStringLiteral("    AND id_zimmer in (")
                                  : QStringLiteral("    AND id_preiskat in ("))
               + filterIds + QLatin1Char(')');
    // Rows whose matratze is nonzero are left out unless withAdditionalBeds is set.
    if (!withAdditionalBeds)
        sql += QStringLiteral("    AND matratze = 0");
    return sql + QStringLiteral(" GROUP BY person_id");
}

// Both the key and the person id of the bar are the row's person id. The returned raw pointer is
// owned by the caller.
clResMarkPerson *clResMarkPerson::fromQuery(const clMarkRow &columns, const clBed *row,
                                            const QDate &businessDate,
                                            const clResMarkPerson *previous,
                                            std::unique_ptr<clResMarkPerson> earlier)
{
    const int personId = columns.number(clMarkRow::PersonId);
    QString earlierRemark;
    QString earlierName;
    clResMarkPerson *mark = nullptr;
    // The texts are moved out before the object is overwritten, so the comparisons below can still
    // use them; release hands the reused object on as the new bar.
    if (earlier) {
        earlierRemark = std::move(earlier->m_remark);
        earlierName = std::move(earlier->m_guestName);
        // Nothing of the load before stays but the texts compared below.
        *earlier = clResMarkPerson(personId, personId, row);
        mark = earlier.release();
    } else {
        mark = new clResMarkPerson(personId, personId, row);
    }
    const int reservationId = columns.number(clMarkRow::ReservationId);
    // A reservation id of 0 never matches, so rows without a reservation always read their own
    // values. For example, three persons of reservation 42 in a row: the first reads the columns
    // and the next two copy from it.
    if (previous && reservationId != 0 && previous->m_reservationId == reservationId)
        mark->takeReservation(*previous);
    else
        mark->readReservation(columns, businessDate, earlierRemark);
    mark->m_gender = columns.number(clMarkRow::Geschlecht);
    // Set only when the gender column holds a number below 3.
    mark->m_countsAsGuest = columns.isNumberBelow(clMarkRow::Geschlecht, 3);
    // The earlier name is passed so that joinedText can keep it when the row gives the same text.
    mark->m_guestName = columns.joinedText(clMarkRow::Name, QLatin1Char(' '), clMarkRow::Vorname,
                                           earlierName);
    // Prices come from the house's price tables: a few values for thousands
    // of persons.
    mark->m_price = columns.sharedText(clMarkRow::Preis);
    return mark;
}

// Sets the fields takeReservation copies. Arrival becomes a local midnight from its day key, and
// the reminder is judged against the business date.
void clResMarkPerson::readReservation(const clMarkRow &columns, const QDate &businessDate,
                                      const QString &earlierRemark)
{
    m_resNr = columns.number(clMarkRow::ResNr);
    m_reservationId = columns.number(clMarkRow::ReservationId);
    m_parentId = columns.number(clMarkRow::IdParent);
    m_status = columns.number(clMarkRow::Status);
    m_bookingChannel = columns.number(clMarkRow::IdBuchungskanal);
    // The replica holds the mark as a whole number, its own level; only a
    // text older stations stored needs the general reading.
    m_priority = columns.holdsInt(clMarkRow::Wichtig)
                     ? columns.number(clMarkRow::Wichtig)
                     : reservationImportance(columns.value(clMarkRow::Wichtig));
    m_paid = columns.number(clMarkRow::Bezahlt) != 0;
    m_arrivalKey = columns.number(clMarkRow::Ankunft);
    m_arrival = localMidnight(m_arrivalKey);
    m_nights = columns.number(clMarkRow::Dauer);
    m_remark = columns.text(clMarkRow::Bemerkung, earlierRemark);
    m_businessDate = businessDate;
    m_reminderDue = isReminderDue(columns.number(clMarkRow::Erinnerung), m_businessDate);
    m_agentCode = columns.sharedText(clMarkRow::Agent);
    m_agentId = columns.number(clMarkRow::AgentId);
    m_arrivalTime = columns.sharedText(clMarkRow::Ankunftszeit);
    // Nets and payments follow the price tables: many reservations hold the
    // same ones.
    m_netto = columns.sharedText(clMarkRow::Netto);
    m_payments = columns.sharedText(clMarkRow::Payments);
    m_departureKey = columns.number(clMarkRow::Abreise);
}

// Copies every field readReservation sets, so both paths leave the same reservation state; a field
// added to one needs adding to the other.
void clResMarkPerson::takeReservation(const clResMarkPerson &other)
{
    m_resNr = other.m_resNr;
    m_reservationId = other.m_reservationId;
    m_parentId = other.m_parentId;
    m_status = other.m_status;
    m_bookingChannel = other.m_bookingChannel;
    m_priority = other.m_priority;
    m_paid = other.m_paid;
    m_arrivalKey = other.m_arrivalKey;
    m_arrival = other.m_arrival;
    m_nights = other.m_nights;
    m_remark = other.m_remark;
    m_businessDate = other.m_businessDate;
    m_reminderDue = other.m_reminderDue;
    m_agentCode = other.m_agentCode;
    m_agentId = other.m_agentId;
    m_arrivalTime = other.m_arrivalTime;
    m_netto = other.m_netto;
    m_payments = other.m_payments;
    m_departureKey = other.m_departureKey;
}

// The range is half-open: first counts, end does not. For example, arrival 10 and departure 12
// overlaps first 11, end 13, since 10 < 13 and 12 > 11. With first 12 it does not, because 12 > 12
// fails.
bool clResMarkPerson::overlaps(int first, int end) const
{
    return m_arrivalKey < end && m_departureKey > first;
}

// The open amount's exact decimal arithmetic is most of a bar's details,
// and only the arrival colours and the overdue mark read it.
void clResMarkPerson::loadDetails()
{
    // The amount is left in m_amount; setting m_amountPending marks it as not yet settled.
    clResMarkDetails::applyExceptAmount(*this, m_reservationId, m_amount);
    m_amountPending = true;
}

// This is a const method, yet settle writes into m_amount. It gathers the stored texts and day
// keys that readReservation or takeReservation kept.
void clResMarkPerson::settleAmount() const
{
    clResMarkDetails::Inputs inputs;
    inputs.reservationId = m_reservationId;
    inputs.resNr = m_resNr;
    inputs.netto = m_netto;
    inputs.payments = m_payments;
    inputs.nights = m_nights;
    inputs.arrival = m_arrivalKey;
    inputs.departure = m_departureKey;
    inputs.businessDate = m_businessDate;
    inputs.parentId = m_parentId;
    clResMarkDetails::settle(*this, inputs, m_amount);
}
