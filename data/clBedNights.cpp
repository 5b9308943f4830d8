#include "clBedNights.h"

#include "clDB.h"
#include "clMsgBox.h"
#include "shownDate.h"
#include "sqlText.h"

#include <QSqlQuery>
#include <QStringList>

QList<QDate> clBedNights::takenElsewhere(clDB &db, const clReservationDict &record, int bedId)
{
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
    if (taken.isEmpty())
        return true;
    QStringList nights;
    for (const QDate &night : taken)
        nights << shownDate(night);
    showMessage(tr("BedTakenOnNights %1").arg(nights.join(QStringLiteral(", "))), QMessageBox::Information,
                QMessageBox::Ok);
    return false;
}
