#include "clDB.h"

#include "clCurrentUser.h"
#include "clMsgBox.h"
#include "clOfflineReservationSave.h"
#include "clRemoteDB.h"
#include "clUpdateWaiter.h"
#include "moCommon.h"

namespace {

// A saved reservation has a number; 0 is a refusal and -1 a record without
// number (local numbers are -2 and below).
bool isSaved(int result)
{
    return result != 0 && result != -1;
}

} // namespace

int clDB::UpdateReservation(clReservationDict &record, int mode)
{
    Q_UNUSED(mode)
    if (!record.contains(QStringLiteral("res_nr")))
        return -1;
    if (!clCurrentUser::mayChange())
        return 0;
    record.insert(QStringLiteral("id_db_benutzer"), clCurrentUser::id());
    const QString resNrText = record.value(QStringLiteral("res_nr")).toString();
    record.insert(QStringLiteral("check_crosschange"), true);

    int result = 0;
    if (m_pRemoteDB && m_pRemoteDB->IsOnline(0)) {
        m_pCommon->writeLogTimed(QStringLiteral("Post UpdateReservation1"));
        const clDict reply = m_pRemoteDB->SendRequest(QStringLiteral("updatereservation.php"), record);
        m_pCommon->writeLogTimed(QStringLiteral("Post UpdateReservation2"));
        if (ReplyOk(reply)) {
            result = reply.value(QStringLiteral("res_nr")).toInt();
            clUpdateWaiter::waitForPass();
            m_pCommon->writeLogTimed(QStringLiteral("Post UpdateReservation3 (after syncWait)"));
            if (result > 0 && reply.contains(QStringLiteral("updatetime")))
                record.insert(QStringLiteral("last_update"), reply.value(QStringLiteral("updatetime")));
            if (reply.value(QStringLiteral("crosschange")).toBool())
                showMessage(tr("UpdateReservationCrosschange."), QMessageBox::Information,
                            QMessageBox::Ok);
        } else {
            m_pRemoteDB->SetOffline(QStringLiteral("updatereservation.php"), resNrText,
                                    reply.value(QStringLiteral("rawData")).toString());
        }
    }
    if (m_pRemoteDB && m_pRemoteDB->IsOnline(0))
        return result;

    result = clOfflineReservationSave(*this, record).save();
    if (result != 0)
        WarnOfflineStored();
    return result;
}

bool clDB::CheckInReservation(int resNr)
{
    clReservationDict record = GetReservation(resNr);
    if (!TestCheckInMsg(record))
        return false;
    record.insert(QStringLiteral("status"), 3);
    return isSaved(UpdateReservation(record, 0));
}

bool clDB::CheckOutReservation(int resNr)
{
    clReservationDict record = GetReservation(resNr);
    if (!TestPaidMsg(record, false))
        return false;
    record.insert(QStringLiteral("status"), 6);
    return isSaved(UpdateReservation(record, 0));
}
