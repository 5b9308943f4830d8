#include "clResMarkPerson.h"

#include "clResMarkDetails.h"

#include "ReservationImportance.h"
#include "clMarkRow.h"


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
    sql += hidePersonDetail ? QStringLiteral(" LEFT JOIN tgast ON resgast_id=gast_id")
                            : QStringLiteral(" LEFT JOIN tgast ON persongast_id=gast_id");
    sql += QStringLiteral("  LEFT JOIN tagent ON id_agent=agent_id"
                          "  WHERE 1");
    if (!filterIds.isEmpty())
        sql += (filterIdsAreRooms ? QStringLiteral("    AND id_zimmer in (")
                                  : QStringLiteral("    AND id_preiskat in ("))
               + filterIds + QLatin1Char(')');
    if (!withAdditionalBeds)
        sql += QStringLiteral("    AND matratze = 0");
    return sql + QStringLiteral(" GROUP BY person_id");
}

clResMarkPerson *clResMarkPerson::fromQuery(const clMarkRow &columns, const clBed *row,
                                            const QDate &businessDate)
{
    const int personId = columns.number(clMarkRow::PersonId);
    auto *mark = new clResMarkPerson(personId, personId, row);
    mark->m_resNr = columns.number(clMarkRow::ResNr);
    mark->m_reservationId = columns.number(clMarkRow::ReservationId);
    mark->m_parentId = columns.number(clMarkRow::IdParent);
    mark->m_status = columns.number(clMarkRow::Status);
    mark->m_bookingChannel = columns.number(clMarkRow::IdBuchungskanal);
    mark->m_priority = reservationImportance(columns.value(clMarkRow::Wichtig));
    mark->m_paid = columns.number(clMarkRow::Bezahlt) != 0;
    mark->m_gender = columns.number(clMarkRow::Geschlecht);
    mark->m_guestName = columns.text(clMarkRow::Name) + QLatin1Char(' ')
                        + columns.text(clMarkRow::Vorname);
    mark->m_arrivalKey = columns.number(clMarkRow::Ankunft);
    mark->m_arrival = localMidnight(mark->m_arrivalKey);
    mark->m_nights = columns.number(clMarkRow::Dauer);
    mark->m_remark = columns.text(clMarkRow::Bemerkung);
    mark->m_businessDate = businessDate;
    mark->m_reminderDue
        = isReminderDue(columns.text(clMarkRow::Erinnerung), mark->m_businessDate);
    mark->m_agentCode = columns.text(clMarkRow::Agent);
    mark->m_agentId = columns.number(clMarkRow::AgentId);
    mark->m_price = columns.text(clMarkRow::Preis);
    mark->m_arrivalTime = columns.text(clMarkRow::Ankunftszeit).left(5);
    mark->m_netto = columns.text(clMarkRow::Netto);
    mark->m_payments = columns.text(clMarkRow::Payments);
    mark->m_departureKey = columns.number(clMarkRow::Abreise);
    return mark;
}

bool clResMarkPerson::overlaps(int first, int end) const
{
    return m_arrivalKey < end && m_departureKey > first;
}

// The open amount's exact decimal arithmetic is most of a bar's details,
// and only the arrival colours and the overdue mark read it.
void clResMarkPerson::loadDetails()
{
    clResMarkDetails::applyExceptAmount(*this, m_reservationId, m_amount);
    m_amountPending = true;
}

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
