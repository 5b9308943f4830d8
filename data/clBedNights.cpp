/*
 * Checks whether a bed is free for the nights of a reservation's stay and tells the receptionist
 * which nights or beds are taken. takenElsewhere reads from the replica the dates on which other
 * bookings occupy the bed during the stay. freeForStay uses it before a booking is made.
 * bookedElsewhere takes the list of taken beds from a refused server reply, and
 * tellBookedElsewhere waits for an update pass before reading those beds' nights and reporting
 * them in one message.
 */
#include "clBedNights.h"

#include "clDB.h"
#include "clMsgBox.h"
#include "clUpdateWaiter.h"
#include "shownDate.h"
#include "sqlText.h"

#include <QSqlQuery>
#include <QStringList>

QList<QDate> clBedNights::takenElsewhere(clDB &db, const clReservationDict &record, int bedId)
{
    // Nights run from arrival up to, but not including, departure, compared as integers. IFNULL
    // keeps occupancy without a reservation from being filtered out, and DISTINCT gives one date
    // per night even when several persons share it.
    QSqlQuery nights = db.OpenQuery(
        QStringLiteral("SELECT DISTINCT datum FROM tbelegung JOIN tdatum ON id_datum=datum_id"
                       " LEFT JOIN tperson ON id_person=person_id"
                       " WHERE id_bett=? AND datum>=? AND datum<? AND IFNULL(id_reservation, 0)<>?"
                       " ORDER BY datum"),
        {bedId, record.value(QStringLiteral("ankunft")).toInt(), record.value(QStringLiteral("abreise")).toInt(),
         record.value(QStringLiteral("reservation_id")).toLongLong()});
    QList<QDate> taken;
    while (nights.next())
        taken << dateFromKeyText(nights.value(0).toString());
    return taken;
}

bool clBedNights::freeForStay(clDB &db, const clReservationDict &record, int bedId)
{
    const QList<QDate> taken = takenElsewhere(db, record, bedId);
    // An empty list means the bed is free, and no message is shown.
    if (taken.isEmpty())
        return true;
    QStringList nights;
    for (const QDate &night : taken)
        nights << shownDate(night);
    showMessage(tr("BedTakenOnNights %1").arg(nights.join(QStringLiteral(", "))), QMessageBox::Information,
                QMessageBox::Ok);
    return false;
}

QList<int> clBedNights::bookedElsewhere(const clDict &reply)
{
    QList<int> beds;
    // Only a reply refused for a reason carries the list of beds; any other reply gives an empty
    // list.
    if (!clDB::refusedForReason(reply))
        return beds;
    const QStringList numbers =
        reply.value(QStringLiteral("taken_beds")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &number : numbers) {
        // Entries that are not positive numbers are skipped.
        if (number.toInt() > 0)
            beds << number.toInt();
    }
    return beds;
}

// The nights are read after the update pass, from the booking the replica
// now holds; a replica that has not caught up names the whole stay.
void clBedNights::tellBookedElsewhere(clDB &db, const clReservationDict &record, const QList<int> &beds)
{
    clUpdateWaiter::waitForPass();
    const QDate arrival = dateFromKeyText(record.value(QStringLiteral("ankunft")).toString());
    const QDate departure = dateFromKeyText(record.value(QStringLiteral("abreise")).toString());
    QStringList lines;
    for (int bed : beds) {
        QList<QDate> taken = takenElsewhere(db, record, bed);
        for (QDate night = arrival; taken.isEmpty() && night.isValid() && night < departure; night = night.addDays(1))
            taken << night;
        QStringList nights;
        for (const QDate &night : qAsConst(taken))
            nights << shownDate(night);
        // The room name and the bed letter identify the bed in the message.
        const clDict name = db.QueryRecord(QStringLiteral("SELECT tzimmer.bezeichnung AS zimmer, buchstabe"
                                                          " FROM tbett JOIN tzimmer ON id_zimmer=zimmer_id"
                                                          " WHERE bett_id=?"),
                                           {bed});
        lines << tr("BookedElsewhereBed %1 %2 %3")
                     .arg(name.value(QStringLiteral("zimmer")).toString(),
                          name.value(QStringLiteral("buchstabe")).toString(), nights.join(QStringLiteral(", ")));
    }
    // All beds go into one warning, with one line each.
    showMessage(tr("BookedElsewhere %1").arg(lines.join(QLatin1Char('\n'))), QMessageBox::Warning,
                QMessageBox::Ok);
}
