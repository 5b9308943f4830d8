#include "clDB.h"

#include "clCurrentUser.h"
#include "clGuestMerge.h"
#include "clLocalTransaction.h"
#include "clMsgBox.h"
#include "clOfflineBase.h"
#include "clOfflineConflict.h"
#include "clOfflineGuestSave.h"
#include "clRecordNames.h"
#include "clRemoteDB.h"
#include "clReplaySender.h"
#include "clRequestKey.h"
#include "clUpdateWaiter.h"
#include "moCommon.h"
#include "sqlQueryReaders.h"
#include "sqlText.h"

#include <QSqlQuery>

namespace {

const QString unusedFieldMarker = QStringLiteral("%%%---%%%");
// The payment-card detail type: brand, holder, number and expiry.
constexpr int paymentCardType = 2;

bool isEnciphered(const QString &value)
{
    return value.startsWith(QLatin1String("$@2$")) || value.startsWith(QLatin1String("$@$"));
}

// A guest made here whose create went to the server with its answer never
// read: the server may hold her.
bool createSent(clLocalTransaction &tx, int gastId)
{
    return tx.value(QStringLiteral("SELECT COUNT(*) FROM ltqueue q JOIN ltsent s ON s.request_key=q.request_key"
                                   " WHERE q.action='GU' AND q.id_element=?"),
                    {gastId})
               .toInt()
        > 0;
}

// Removes the guest from the replica; a guest the server never saw leaves
// nothing to replay, a server guest (or one made here whose create may have
// reached it) leaves a "GD" row and the version the deletion started from,
// which the replay sends as its base. A guest saved offline before leaves
// that save too: should the server keep the guest, the replay sends it
// after all.
bool deleteGuestLocally(clDB &db, int gastId, const QString &key, const clGuestDict &base)
{
    clLocalTransaction tx(db);
    if (gastId > 0 && base.value(QStringLiteral("gast_id")).toInt() == gastId)
        clOfflineBase::keepGuestRecord(tx, gastId, db.withEncipheredFields(base));
    else
        clOfflineBase::keepGuest(db, tx, gastId);
    const bool savedOffline =
        tx.value(QStringLiteral("SELECT COUNT(*) FROM ltqueue WHERE action='GU' AND id_element=?"), {gastId}).toInt()
        > 0;
    if (gastId > 0 && savedOffline)
        clOfflineBase::keepSavedBeforeDeletion(db, tx, key, gastId);
    tx.exec(QStringLiteral("DELETE FROM tgastdetail WHERE id_gast=?"), {gastId});
    tx.exec(QStringLiteral("DELETE FROM tgast WHERE gast_id=?"), {gastId});
    if (gastId < 0 && !createSent(tx, gastId))
        tx.exec(QStringLiteral("DELETE FROM ltqueue WHERE action LIKE 'G%' AND id_element=?"),
                {gastId});
    else
        tx.exec(clRequestKey::queueStatement(),
                clRequestKey::queueValues(gastId, QStringLiteral("GD"), key));
    return tx.commit();
}

// The reservations that still name the guest, as main guest or as a
// person's guest, listed for the user by number and guest; empty when none
// does.
QString reservationsNaming(clDB &db, int gastId)
{
    QSqlQuery rows = db.OpenQuery(QStringLiteral("SELECT res_nr FROM treservation WHERE id_gast=? UNION"
                                                 " SELECT r.res_nr FROM tperson p JOIN treservation r"
                                                 " ON p.id_reservation=r.reservation_id WHERE p.id_gast=? ORDER BY 1"),
                                  {gastId, gastId});
    QList<int> numbers;
    while (rows.next())
        numbers << rows.value(0).toInt();
    rows.finish();
    QStringList named;
    for (int number : qAsConst(numbers))
        named << clRecordNames::reservation(db, number);
    return named.join(QStringLiteral(", "));
}

// The deletion goes with the stamp of the version read and the hold; one
// read without a stamp (none, or the 0 of a row this station wrote offline)
// with a stamp older than any, so that the server answers with what it
// holds. A version there that differs from the one read in no field is no
// change elsewhere: the deletion goes again onto its stamp, under a key of
// its own.
clDict sendDeletion(clDB &db, clDict params, const clGuestDict &read)
{
    const QString stamp = read.value(QStringLiteral("last_change")).toString();
    params.insert(QStringLiteral("last_change"), stamp.isEmpty() ? QStringLiteral("0") : stamp);
    params.insert(QStringLiteral("crosschange_hold"), 1);
    const clDict reply = db.m_pRemoteDB->SendRequest(QStringLiteral("deletegast.php"), params);
    if (!clDB::ReplyOk(reply) || !reply.value(QStringLiteral("crosschange_held")).toBool())
        return reply;
    const clGuestDict server =
        clOfflineBase::deciphered(db, clOfflineConflict::serverVersion(reply, QStringLiteral("server_")));
    if (!clGuestMerge::compare(clOfflineBase::deciphered(db, read), server, server).isEmpty())
        return reply;
    params.insert(QStringLiteral("last_change"), server.value(QStringLiteral("last_change")));
    params.insert(clRequestKey::field(), clRequestKey::create());
    return db.m_pRemoteDB->SendRequest(QStringLiteral("deletegast.php"), params);
}

} // namespace

clGuestDict clDB::withEncipheredFields(clGuestDict guest)
{
    QSqlQuery types = OpenQuery(QStringLiteral("SELECT * FROM tdetailtyp WHERE id_hostel=0 or id_hostel=?")
                                    + detailTypeOrderClause(),
                                {moCommon::instance()->hostelId()});
    for (int running = 0; types.next();) {
        const QString type = sqlValue(types, QStringLiteral("detailtyp_id")).toString();
        for (int field = 1; field <= 6; ++field, ++running) {
            if (sqlValue(types, QLatin1String("crypt") + QString::number(field)).toInt() == 0)
                continue;
            for (const QString &key : {QLatin1String("detail") + type + QLatin1Char('-') + QString::number(field),
                                       QLatin1String("feld") + QString::number(running)}) {
                const QString value = guest.value(key).toString();
                if (!value.isEmpty() && value != unusedFieldMarker && !isEnciphered(value))
                    guest.insert(key, Encrypt(value));
            }
        }
    }
    return guest;
}

int clDB::searchableGuestField()
{
    const int setting = get_GlobalValue(QStringLiteral("SearchableGuestField")).trimmed().toInt();
    const int type = setting / 10;
    const int field = setting % 10;
    if (type <= 0 || field < 1 || field > 6 || type == paymentCardType)
        return 0;
    const bool enciphered = QueryValue(QLatin1String("SELECT crypt") + QString::number(field)
                                           + QLatin1String(" FROM tdetailtyp WHERE detailtyp_id=?"),
                                       {type})
                                .toInt()
                            != 0;
    return enciphered ? 0 : setting;
}

int clDB::UpdateGast(clGuestDict &record)
{
    return storeGuest(record, nullptr);
}

int clDB::UpdateGastUnlessChanged(clGuestDict &record, clDict &held, const clGuestDict &base)
{
    held.clear();
    return storeGuest(record, &held, base);
}

// base: the guest as the caller read it, which an offline save keeps as the
// version its change started from (not the replica at the time of saving,
// which an update pass may have brought further).
int clDB::storeGuest(clGuestDict &record, clDict *held, const clGuestDict &base)
{
    if (!record.contains(QStringLiteral("gast_id")))
        return 0;
    int number = record.value(QStringLiteral("gast_id")).toInt();
    if (!clCurrentUser::mayChange())
        return 0;
    record.insert(QStringLiteral("id_db_benutzer"), clCurrentUser::id());

    const QString key = clRequestKey::create();
    if (m_pRemoteDB && m_pRemoteDB->IsOnline(0)) {
        clDict params = withEncipheredFields(record);
        params.insert(clRequestKey::field(), key);
        if (held)
            params.insert(QStringLiteral("crosschange_hold"), 1);
        const clDict reply = m_pRemoteDB->SendRequest(QStringLiteral("updategast.php"), params);
        if (held && ReplyOk(reply) && reply.value(QStringLiteral("crosschange_held")).toBool()) {
            *held = reply;
            return 0;
        }
        if (guestUnknown(reply))
            return storeDeletedGuestAsNew(record, reply);
        if (!ReplyOk(reply)) {
            // The server may have stored it, the answer lost: the replay
            // sends it again as it went and takes it as the guest's version
            // there, the base of the saves queued after it.
            clReplaySender(*this, *m_pRemoteDB, false)
                .keep(clReplayRequest(QStringLiteral("updategast.php"), params, number, key));
            m_pRemoteDB->SetOffline(QStringLiteral("updategast.php"),
                                    record.value(QStringLiteral("gast_id")).toString(),
                                    reply.value(QStringLiteral("rawData")).toString());
        } else {
            clUpdateWaiter::waitForPass();
            if (reply.contains(QStringLiteral("gast_id")))
                number = reply.value(QStringLiteral("gast_id")).toInt();
            if (reply.value(QStringLiteral("crosschange")).toBool())
                showMessage(tr("UpdateGastCrosschange."), QMessageBox::Information,
                            QMessageBox::Ok);
        }
    }
    if (m_pRemoteDB && m_pRemoteDB->IsOnline(0))
        return number;

    number = clOfflineGuestSave(*this, record, key, base).save();
    if (number != 0)
        WarnOfflineStored();
    return number;
}

// Another station deleted the guest while the user edited it, and the
// server stored nothing. Only the user's yes makes the input a new guest,
// stored as typed; otherwise it stays in the caller's window.
int clDB::storeDeletedGuestAsNew(const clGuestDict &record, const clDict &reply)
{
    const int number = record.value(QStringLiteral("gast_id")).toInt();
    const QString guest = clRecordNames::guest(*this, number, record);
    const QString station = stationBaseName(reply.value(QStringLiteral("deleted_by")).toString());
    const QString time = clOfflineConflict::timeText(reply.value(QStringLiteral("deleted_at")).toString());
    // A server that deleted her before it kept who did names nobody.
    const QString question = station.isEmpty() ? tr("GuestDeletedAtUnknownStation %1 %2").arg(guest, time)
                                               : tr("GuestDeletedElsewhere %1 %2 %3").arg(guest, station, time);
    if (!confirmChange(question, QString(), QMessageBox::Yes, QMessageBox::No))
        return 0;
    clGuestDict fresh = record;
    fresh.insert(QStringLiteral("gast_id"), 0);
    fresh.remove(QStringLiteral("last_change"));
    return storeGuest(fresh, nullptr);
}

clDict clDB::guestDeletion(int gastId)
{
    if (!m_pRemoteDB || !m_pRemoteDB->IsOnline(0) || gastId <= 0)
        return clDict();
    const clDict reply =
        m_pRemoteDB->SendRequest(QStringLiteral("gastdeleted.php"), {{QStringLiteral("gast_id"), gastId}});
    if (!ReplyOk(reply) || reply.value(QStringLiteral("deleted_by")).toString().isEmpty())
        return clDict();
    return {{QStringLiteral("deleted_by"), stationBaseName(reply.value(QStringLiteral("deleted_by")).toString())},
            {QStringLiteral("deleted_at"), reply.value(QStringLiteral("deleted_at"))}};
}

bool clDB::DeleteGast(int gastId, const clGuestDict &base)
{
    if (!clCurrentUser::mayChange())
        return false;
    const QString naming = reservationsNaming(*this, gastId);
    if (!naming.isEmpty()) {
        showMessage(tr("GuestNamedByReservations %1 %2").arg(clRecordNames::guest(*this, gastId, base)).arg(naming),
                    QMessageBox::Warning, QMessageBox::Ok);
        return false;
    }
    const QString key = clRequestKey::create();
    clDict params = {{QStringLiteral("id_db_benutzer"), clCurrentUser::id()},
                     {QStringLiteral("gast_id"), gastId},
                     {clRequestKey::field(), key}};
    if (m_pRemoteDB && m_pRemoteDB->IsOnline(0)) {
        const clDict reply =
            sendDeletion(*this, params, base.isEmpty() ? clOfflineBase::guestWithCategories(*this, gastId) : base);
        if (ReplyOk(reply) && reply.value(QStringLiteral("crosschange_held")).toBool()) {
            clUpdateWaiter::waitForPass();
            showMessage(tr("GuestDeleteChangedElsewhere %1 %2 %3")
                            .arg(clRecordNames::guest(*this, gastId, base))
                            .arg(stationBaseName(reply.value(QStringLiteral("server_station")).toString()),
                                 clOfflineConflict::timeText(reply.value(QStringLiteral("server_last_change")).toString())),
                        QMessageBox::Warning, QMessageBox::Ok);
            return false;
        }
        // The server keeps a guest that a reservation it knows names: nothing
        // is deleted here either.
        if (refusedForReason(reply)) {
            showMessage(tr("GuestDeleteRefused %1").arg(reply.value(QStringLiteral("error")).toString()),
                        QMessageBox::Warning, QMessageBox::Ok);
            return false;
        }
        if (!ReplyOk(reply))
            m_pRemoteDB->SetOffline(QStringLiteral("deletegast.php"), QString::number(gastId),
                                    reply.value(QStringLiteral("rawData")).toString());
        else
            clUpdateWaiter::waitForPass();
    }
    if (m_pRemoteDB && m_pRemoteDB->IsOnline(0))
        return true;
    if (!deleteGuestLocally(*this, gastId, key, base))
        return false;
    WarnOfflineStored();
    return true;
}
