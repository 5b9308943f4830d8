#include "clOfflineConflict.h"

#include "clDB.h"
#include "clLocalTransaction.h"
#include "clGuestMerge.h"
#include "clOfflineBase.h"
#include "clReservationMerge.h"

#include <QSqlQuery>

namespace {

const QString kColumns = QStringLiteral("kind, element, other, base, theirs, mine, their_station,"
                                        " their_time, my_station, my_time");

} // namespace

QString clOfflineConflict::title() const
{
    switch (kind) {
    case Cancellation:
        return tr("OfflineConflictCancellation %1").arg(number);
    case Overwritten:
        return tr("OfflineConflictOverwritten %1").arg(number);
    case Duplicate:
        return tr("OfflineConflictDuplicate %1 %2").arg(number).arg(other);
    case GuestChange:
        return tr("OfflineConflictGuestChange %1").arg(number);
    case GuestOverwritten:
        return tr("OfflineConflictGuestOverwritten %1").arg(number);
    case Change:
        break;
    }
    return tr("OfflineConflictChange %1").arg(number);
}

QString clOfflineConflict::explanation() const
{
    const QString stations = tr("OfflineConflictStations %1 %2 %3 %4")
                                 .arg(theirStation, theirTime, myStation, myTime);
    switch (kind) {
    case Cancellation:
        return tr("OfflineConflictCancellationText") + QLatin1Char('\n') + stations;
    case Overwritten:
        return tr("OfflineConflictOverwrittenText") + QLatin1Char('\n') + stations;
    case Duplicate:
        return tr("OfflineConflictDuplicateText");
    case GuestChange:
        return tr("OfflineConflictGuestChangeText") + QLatin1Char('\n') + stations;
    case GuestOverwritten:
        return tr("OfflineConflictGuestOverwrittenText");
    case Change:
        break;
    }
    return tr("OfflineConflictChangeText") + QLatin1Char('\n') + stations;
}

void clOfflineConflict::keep(clLocalTransaction &tx) const
{
    tx.exec(QStringLiteral("DELETE FROM ltconflict WHERE kind=? AND element=?"), {int(kind), number});
    tx.exec(QStringLiteral("INSERT INTO ltconflict (") + kColumns
                + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {int(kind), number, other, clOfflineBase::pack(base), clOfflineBase::pack(theirs),
             clOfflineBase::pack(mine), theirStation, theirTime, myStation, myTime});
}

QList<clOfflineConflict> clOfflineConflict::all(clDB &db)
{
    QList<clOfflineConflict> conflicts;
    QSqlQuery rows = db.OpenQuery(QStringLiteral("SELECT conflict_id, ") + kColumns
                                  + QStringLiteral(" FROM ltconflict ORDER BY conflict_id"));
    while (rows.next()) {
        clOfflineConflict conflict;
        conflict.id = rows.value(0).toInt();
        conflict.kind = Kind(rows.value(1).toInt());
        conflict.number = rows.value(2).toInt();
        conflict.other = rows.value(3).toInt();
        conflict.base = clOfflineBase::unpack(rows.value(4).toByteArray());
        conflict.theirs = clOfflineBase::unpack(rows.value(5).toByteArray());
        conflict.mine = clOfflineBase::unpack(rows.value(6).toByteArray());
        conflict.theirStation = rows.value(7).toString();
        conflict.theirTime = rows.value(8).toString();
        conflict.myStation = rows.value(9).toString();
        conflict.myTime = rows.value(10).toString();
        if (conflict.kind == GuestChange || conflict.kind == GuestOverwritten) {
            conflict.base = clOfflineBase::deciphered(db, conflict.base);
            conflict.theirs = clOfflineBase::deciphered(db, conflict.theirs);
            conflict.mine = clOfflineBase::deciphered(db, conflict.mine);
        }
        conflicts << conflict;
    }
    return conflicts;
}

void clOfflineConflict::forget(clDB &db, int id)
{
    db.ExecSQL(QStringLiteral("DELETE FROM ltconflict WHERE conflict_id=?"), {id});
    db.CountConflicts();
}

// This station's version is put onto what the server holds now, as the
// replica has it after the update pass; fields that version did not change
// keep the server's values.
bool clOfflineConflict::takeMine(clDB &db) const
{
    if (kind == GuestChange)
        return takeMineOfGuest(db);
    const clReservationDict current = db.GetReservation(number);
    if (!current.contains(QStringLiteral("reservation_id")))
        return false;
    const QString stamp = current.value(QStringLiteral("last_update")).toString();
    bool stored = false;
    if (kind == Cancellation) {
        // The note before the user line, which the cancellation adds again, and
        // before the line of the group's offline cancellation.
        const QString comment = mine.value(QStringLiteral("bemerkung"))
                                    .toString()
                                    .section(QLatin1Char('|'), 0, 0)
                                    .section(QStringLiteral("\ncancelled by: "), 0, 0)
                                    .section(QStringLiteral("\ncancelled local: "), 0, 0)
                                    .trimmed();
        stored = db.StornoReservation(number, comment, stamp);
    } else if (!isNotice()) {
        clReservationDict record = clReservationMerge(theirs, current, mine).merged();
        record.insert(QStringLiteral("last_update"), stamp);
        QString otherStamp;
        stored = db.UpdateReservationUnlessChanged(record, otherStamp) > 0;
    }
    if (stored)
        forget(db, id);
    return stored;
}

// This station's guest fields onto the guest as the replica has it now,
// stored as an online save does.
bool clOfflineConflict::takeMineOfGuest(clDB &db) const
{
    const clGuestDict current = clOfflineBase::guestWithCategories(db, number);
    if (!current.contains(QStringLiteral("gast_id")))
        return false;
    clGuestDict record = clGuestMerge(theirs, current, mine).merged();
    const bool stored = db.UpdateGast(record) > 0;
    if (stored)
        forget(db, id);
    return stored;
}
