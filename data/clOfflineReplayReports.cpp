#include "clOfflineReplay.h"

#include "clDB.h"
#include "clLocalTransaction.h"
#include "clOfflineBase.h"

// A reservation deleted here goes with the stamp of the version the
// deletion started from and the hold (one read without a stamp with a stamp
// older than any, so that the server answers with what it holds). Changed
// at another station since, the server deletes nothing: the deletion is
// kept aside for the user, naming that station, and the replica takes the
// server's version. Refused, the reservation is listed with the reason as
// any refused change.
bool clOfflineReplay::sendRemoval(Change &change)
{
    const clReservationDict read = m_db.GetReservation(change.number);
    const clReservationDict base = clOfflineBase::of(m_db, change.number);
    clReplayRequest request(QStringLiteral("deletereservation.php"), {{QStringLiteral("res_nr"), change.number}},
                            change.number, change.rows.first());
    request.holding(QStringLiteral("last_update"), stampOf(base.isEmpty() ? read : base));
    const clDict reply = send(request);
    if (clReplaySender::isRefused(reply))
        return listRefused(change, read, reply);
    if (clReplaySender::isHeld(reply)) {
        logLine(QStringLiteral("deletion of %1 met a change at another station").arg(change.number));
        clOfflineConflict conflict =
            conflictOf(clOfflineConflict::Deletion, change.number, base.isEmpty() ? read : base, read, reply,
                       serverPrefix);
        return keepAside(change, conflict, true);
    }
    return clDB::ReplyOk(reply) && done(change);
}

// The stored report goes only when the server took it, so that a report is
// never lost between its deletion and a failed send. One the server refuses
// goes too: sent again, it would hold back the rest of the queue for good.
bool clOfflineReplay::sendErrorReport(Change &change)
{
    const clDict row = m_db.QueryRecord(QStringLiteral("SELECT * FROM terror WHERE error_id=?"),
                                        {change.number});
    if (row.isEmpty())
        return done(change);
    const clDict report = {{QStringLiteral("id_hostel"), row.value(QStringLiteral("id_hostel"))},
                           {QStringLiteral("key"), row.value(QStringLiteral("key"))},
                           {QStringLiteral("code"), row.value(QStringLiteral("code"))},
                           {QStringLiteral("meldung"), row.value(QStringLiteral("meldung"))}};
    clReplayRequest request(QStringLiteral("logerror.php"), report, change.number, change.rows.first());
    const clDict reply = send(request);
    if (!clReplaySender::isAnswer(reply))
        return false;
    if (clReplaySender::isRefused(reply))
        logLine(QStringLiteral("error report %1 refused: %2")
                    .arg(change.number)
                    .arg(reply.value(QStringLiteral("error")).toString()));
    clLocalTransaction tx(m_db);
    tx.exec(QStringLiteral("DELETE FROM terror WHERE error_id=?"), {change.number});
    return dropRows(tx, change.rows, change.rows.size());
}
