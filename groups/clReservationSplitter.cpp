#include "clReservationSplitter.h"

#include "clCrossChange.h"
#include "clDB.h"
#include "clHeldSave.h"

clReservationSplitter::clReservationSplitter(clDB &db)
    : m_db(db)
{
}

clReservationSplitter::Outcome clReservationSplitter::split(int resNr, clSplitParts::Mode mode,
                                                            const QDate &date)
{
    m_savedParts.clear();
    m_newNumbers.clear();
    m_conflictNumbers.clear();
    const clReservationDict record = m_db.GetReservation(resNr);
    if (!record.contains(QStringLiteral("res_nr")))
        return NotFound;
    QList<clReservationDict> parts;
    switch (clSplitParts::build(record, mode, date, parts)) {
    case clSplitParts::DateOutsideStay:
        return DateOutsideStay;
    case clSplitParts::SingleNight:
        return SingleNight;
    case clSplitParts::NoPersons:
        return NoPersons;
    case clSplitParts::Accepted:
        break;
    }
    for (clReservationDict &part : parts)
        price(part);

    for (int c = 1; c < parts.size(); ++c) {
        clReservationDict part = parts.at(c);
        if (clHeldSave::saveHeld(m_db, part) == 0) {
            cancelNewParts(resNr);
            return PartNotSaved;
        }
        m_savedParts << part;
        m_newNumbers << part.value(QStringLiteral("res_nr")).toInt();
    }
    if (!clHeldSave::isSaved(clCrossChange::storeReservation(m_db, parts[0], record))) {
        cancelNewParts(resNr);
        return SourceNotSaved;
    }
    for (int c = 1; c < parts.size(); ++c) {
        if (!clHeldSave::settle(m_db, m_newNumbers.at(c - 1), clHeldSave::bedsOf(parts.at(c))))
            m_conflictNumbers << m_newNumbers.at(c - 1);
    }
    return m_conflictNumbers.isEmpty() ? Done : PartsInConflict;
}

void clReservationSplitter::price(clReservationDict &part)
{
    m_db.CalcReservationPrices(part, 0);
    part.insert(QStringLiteral("netto"), clDB::SumPersonPrices(part));
}

// The parts were never more than a copy of persons the reservation still
// holds; cancelling them leaves the reservation as it was.
void clReservationSplitter::cancelNewParts(int resNr)
{
    const QString comment = QStringLiteral("split of res_no : %1 not completed").arg(resNr);
    for (const clReservationDict &part : qAsConst(m_savedParts))
        m_db.StornoReservation(part.value(QStringLiteral("res_nr")).toInt(), comment,
                               part.value(QStringLiteral("last_update")).toString());
    m_newNumbers.clear();
}
