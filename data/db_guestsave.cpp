#include "clDB.h"

#include "clCurrentUser.h"
#include "clLocalTransaction.h"
#include "clMsgBox.h"
#include "clOfflineGuestSave.h"
#include "clRemoteDB.h"
#include "clRequestKey.h"
#include "clUpdateWaiter.h"

namespace {

// Removes the guest from the replica; a guest the server never saw leaves
// nothing to replay, a server guest leaves a "GD" row.
bool deleteGuestLocally(clDB &db, int gastId, const QString &key)
{
    clLocalTransaction tx(db);
    tx.exec(QStringLiteral("DELETE FROM tgastdetail WHERE id_gast=?"), {gastId});
    tx.exec(QStringLiteral("DELETE FROM tgast WHERE gast_id=?"), {gastId});
    if (gastId < 0)
        tx.exec(QStringLiteral("DELETE FROM ltqueue WHERE action LIKE 'G%' AND id_element=?"),
                {gastId});
    else
        tx.exec(clRequestKey::queueStatement(),
                clRequestKey::queueValues(gastId, QStringLiteral("GD"), key));
    return tx.commit();
}

} // namespace

int clDB::UpdateGast(clGuestDict &record)
{
    if (!record.contains(QStringLiteral("gast_id")))
        return 0;
    int number = record.value(QStringLiteral("gast_id")).toInt();
    if (!clCurrentUser::mayChange())
        return 0;
    record.insert(QStringLiteral("id_db_benutzer"), clCurrentUser::id());

    const QString key = clRequestKey::create();
    if (m_pRemoteDB && m_pRemoteDB->IsOnline(0)) {
        clDict params = record;
        params.insert(clRequestKey::field(), key);
        const clDict reply = m_pRemoteDB->SendRequest(QStringLiteral("updategast.php"), params);
        if (!ReplyOk(reply)) {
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

    number = clOfflineGuestSave(*this, record, key).save();
    if (number != 0)
        WarnOfflineStored();
    return number;
}

bool clDB::DeleteGast(int gastId)
{
    if (!clCurrentUser::mayChange())
        return false;
    const QString key = clRequestKey::create();
    const clDict params = {{QStringLiteral("id_db_benutzer"), clCurrentUser::id()},
                           {QStringLiteral("gast_id"), gastId},
                           {clRequestKey::field(), key}};
    if (m_pRemoteDB && m_pRemoteDB->IsOnline(0)) {
        const clDict reply = m_pRemoteDB->SendRequest(QStringLiteral("deletegast.php"), params);
        if (!ReplyOk(reply))
            m_pRemoteDB->SetOffline(QStringLiteral("deletegast.php"), QString::number(gastId),
                                    reply.value(QStringLiteral("rawData")).toString());
        else
            clUpdateWaiter::waitForPass();
    }
    if (m_pRemoteDB && m_pRemoteDB->IsOnline(0))
        return true;
    if (!deleteGuestLocally(*this, gastId, key))
        return false;
    WarnOfflineStored();
    return true;
}
