#include "clRecordNames.h"

#include "clDB.h"

QString clRecordNames::reservation(clDB &db, int resNr, const clDict &record)
{
    QString name = reservationGuestName(db, record);
    if (name.isEmpty())
        name = reservationGuestName(db, db.GetReservation(resNr));
    if (resNr < 0)
        return unstored(name);
    return name.isEmpty() ? QString::number(resNr) : tr("NamedReservation %1 %2").arg(resNr).arg(name);
}

QString clRecordNames::guest(clDB &db, int gastId, const clDict &record)
{
    QString name = clDB::guestName(record);
    if (name.isEmpty())
        name = personGuestName(record, gastId);
    if (name.isEmpty())
        name = storedGuestName(db, gastId);
    if (gastId < 0)
        return unstored(name);
    return name.isEmpty() ? tr("NumberedGuest %1").arg(gastId) : tr("NamedGuest %1 %2").arg(name).arg(gastId);
}

// A record made offline has a temporary number until the server stores it,
// which the server never knows: the desk knows the record by its name.
QString clRecordNames::unstored(const QString &name)
{
    return name.isEmpty() ? tr("NotStoredYet") : tr("NamedNotStoredYet %1").arg(name);
}

// The main guest's name; a reservation read from the replica also carries
// each person's guest by name, which stays when the guest is gone.
QString clRecordNames::reservationGuestName(clDB &db, const clDict &record)
{
    const int main = record.value(QStringLiteral("id_gast")).toInt();
    if (main == 0)
        return QString();
    const QString name = storedGuestName(db, main);
    return name.isEmpty() ? personGuestName(record, main) : name;
}

QString clRecordNames::personGuestName(const clDict &record, int gastId)
{
    for (int i = 0; record.contains(QStringLiteral("person_id") + QString::number(i)); ++i) {
        const QString name = record.value(QStringLiteral("gast") + QString::number(i)).toString().trimmed();
        if (record.value(QStringLiteral("id_gast") + QString::number(i)).toInt() == gastId && name != QLatin1String(",")
            && !name.isEmpty())
            return name;
    }
    return QString();
}

QString clRecordNames::storedGuestName(clDB &db, int gastId)
{
    if (gastId == 0)
        return QString();
    return clDB::guestName(
        db.QueryRecord(QStringLiteral("SELECT name, vorname FROM tgast WHERE gast_id=?"), {gastId}));
}
