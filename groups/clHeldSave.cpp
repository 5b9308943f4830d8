/*
 * Wraps the data layer's save for reservations whose persons may wait in conflict on beds: a save
 * with the conflict allowance, the beds a record's persons take, and a later save that moves
 * waiting persons onto those beds.
 */
#include "clHeldSave.h"

#include "clCrossChange.h"
#include "clDB.h"
#include "clKeyIndex.h"

bool clHeldSave::isSaved(int result)
{
    // Both 0 and -1 mean nothing was saved.
    return result != 0 && result != -1;
}

int clHeldSave::saveHeld(clDB &db, clReservationDict &record, const clReservationDict &shown,
                         const clCrossChange::Explanation &explanation, bool *otherKept,
                         const clCrossChange::MergeFix &fix)
{
    // The flag is in the record only during the save and is removed afterwards, whatever the
    // result.
    const QString flag = QStringLiteral("allowKonflikt");
    record.insert(flag, true);
    bool kept = false;
    // Without a shown version the record goes straight to the data layer; otherwise it is saved as
    // one change step that may ask the user.
    const int result = shown.isEmpty() ? db.UpdateReservation(record, 0)
                                       : clCrossChange::storeStep(db, record, shown, explanation, kept, nullptr, fix);
    if (otherKept)
        *otherKept = kept;
    record.remove(flag);
    if (!isSaved(result))
        return 0;
    record.insert(QStringLiteral("res_nr"), result);
    return result;
}

QSet<int> clHeldSave::bedsOf(const clReservationDict &record)
{
    QSet<int> beds;
    // Persons run index by index up to the first without person_id.
    for (clKeyIndex i; record.contains(QLatin1String("person_id") + i.text()); i++) {
        const int bed = record.value(QLatin1String("id_bett") + i.text()).toInt();
        if (bed > 0 && record.value(QLatin1String("konflikt") + i.text()).toInt() == 0)
            beds.insert(bed);
    }
    return beds;
}

bool clHeldSave::settle(clDB &db, int resNr, const QSet<int> &beds)
{
    const clReservationDict shown = db.GetReservation(resNr);
    if (!shown.contains(QStringLiteral("res_nr")))
        return false;
    clReservationDict stored = shown;
    bool waiting = false;
    for (clKeyIndex i; stored.contains(QLatin1String("person_id") + i.text()); i++) {
        const QString conflictKey = QLatin1String("konflikt") + i.text();
        const int bed = stored.value(conflictKey).toInt();
        if (bed == 0 || !beds.contains(bed))
            continue;
        stored.insert(QLatin1String("id_bett") + i.text(), bed);
        stored.insert(conflictKey, 0);
        waiting = true;
    }
    // Saves only when someone moved, against the version just read.
    return !waiting || isSaved(clCrossChange::storeReservation(db, stored, shown));
}
