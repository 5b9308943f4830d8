#include "clOfflineBase.h"

#include "clDB.h"
#include "clLocalTransaction.h"

#include <QDataStream>
#include <QDateTime>

namespace {

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

void clOfflineBase::keep(clDB &db, clLocalTransaction &tx, int resNr)
{
    if (resNr <= 0)
        return;
    if (tx.value(QStringLiteral("SELECT COUNT(*) FROM ltbase WHERE res_nr=?"), {resNr}).toInt() > 0) {
        tx.exec(QStringLiteral("UPDATE ltbase SET changed=? WHERE res_nr=?"), {now(), resNr});
        return;
    }
    const clReservationDict record = db.GetReservation(resNr);
    if (record.contains(QStringLiteral("reservation_id")))
        tx.exec(QStringLiteral("INSERT INTO ltbase (res_nr, record, changed) VALUES (?, ?, ?)"),
                {resNr, pack(record), now()});
}

clReservationDict clOfflineBase::of(clDB &db, int resNr)
{
    return unpack(db.QueryValue(QStringLiteral("SELECT record FROM ltbase WHERE res_nr=?"), {resNr})
                      .toByteArray());
}

QString clOfflineBase::changedAt(clDB &db, int resNr)
{
    return db.QueryValue(QStringLiteral("SELECT changed FROM ltbase WHERE res_nr=?"), {resNr}).toString();
}

void clOfflineBase::drop(clLocalTransaction &tx, int resNr)
{
    tx.exec(QStringLiteral("DELETE FROM ltbase WHERE res_nr=?"), {resNr});
}

QByteArray clOfflineBase::pack(const clDict &record)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    stream << record;
    return bytes;
}

clDict clOfflineBase::unpack(const QByteArray &bytes)
{
    clDict record;
    if (bytes.isEmpty())
        return record;
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_12);
    stream >> record;
    return record;
}
