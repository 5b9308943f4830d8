#include "clOfflineReplay.h"

#include "clCurrentUser.h"
#include "clDB.h"
#include "clLocalTransaction.h"
#include "clRemoteDB.h"
#include "moCommon.h"

#include <QSqlQuery>

namespace {

const QString guestSave = QStringLiteral("GU");

QString numberText(int number)
{
    return QString::number(number);
}

void logLine(const QString &text)
{
    moCommon::instance()->writeLog(QStringLiteral("ReplayOfflineQueue: ") + text);
}

} // namespace

clOfflineReplay::clOfflineReplay(clDB &db, clRemoteDB &remote)
    : m_db(db)
    , m_remote(remote)
{
}

bool clOfflineReplay::run()
{
    m_userId = clCurrentUser::id();
    fold();
    if (!sendGuests() || !sendOthers() || !sendConflicts()) {
        logLine(QStringLiteral("stopped, the queue is kept"));
        return false;
    }
    finish();
    return true;
}

// A later cancellation or deletion makes earlier saves of the same record
// pointless; repeated rows of one kind and number collapse into one key.
void clOfflineReplay::fold()
{
    QSqlQuery rows = m_db.OpenQuery(
        QStringLiteral("SELECT queue_id, id_element, action FROM ltqueue ORDER BY queue_id"));
    while (rows.next()) {
        m_readRows.append(rows.value(0).toLongLong());
        const QString number = rows.value(1).toString();
        const QString action = rows.value(2).toString();
        if (action == QLatin1String("RD") || action == QLatin1String("RS"))
            m_pending.remove(QStringLiteral("RU") + number);
        else if (action == QLatin1String("GD"))
            m_pending.remove(guestSave + number);
        m_pending.insert(action + number, QVariant());
    }
}

bool clOfflineReplay::sendGuests()
{
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        if (it.key().startsWith(guestSave) && !sendGuest(it.key().mid(2).toInt()))
            return false;
    }
    return true;
}

bool clOfflineReplay::sendGuest(int number)
{
    clGuestDict record = m_db.GetGast(number);
    if (!record.contains(QStringLiteral("gast_id")))
        return true;
    if (number < 0)
        record.insert(QStringLiteral("gast_id"), 0);
    const clDict reply = send(QStringLiteral("updategast.php"), record);
    const int serverNumber = reply.value(QStringLiteral("gast_id")).toInt();
    if (!clDB::ReplyOk(reply) || serverNumber <= 0) {
        logLine(QStringLiteral("guest %1 not taken").arg(number));
        return false;
    }
    if (number < 0) {
        m_guestNumbers.insert(numberText(number), serverNumber);
        renumberGuest(number, serverNumber);
    }
    return true;
}

// Keys are walked as text: by action, then by the number's text.
bool clOfflineReplay::sendOthers()
{
    const QStringList keys = m_pending.keys();
    for (const QString &key : keys) {
        if (!sendOther(key.left(2), key.mid(2).toInt())) {
            logLine(key + QStringLiteral(" not taken"));
            return false;
        }
    }
    return true;
}

bool clOfflineReplay::sendOther(const QString &code, int number)
{
    if (code == QLatin1String("RU") || (code == QLatin1String("RS") && number < 0))
        return sendReservation(number);
    if (code == QLatin1String("GD"))
        return sendRemoval(QStringLiteral("deletegast.php"), QStringLiteral("gast_id"), number);
    if (code == QLatin1String("RS"))
        return sendCancellation(QStringLiteral("stornoreservation.php"), number);
    if (code == QLatin1String("RD"))
        return sendRemoval(QStringLiteral("deletereservation.php"), QStringLiteral("res_nr"),
                           number);
    if (code == QLatin1String("MS"))
        return sendGroupCancellation(number);
    if (code == QLatin1String("LE"))
        return sendErrorReport(number);
    return true;
}

// The server's number is recorded at once: in conflict, the local rows stay
// for the second send under that number; otherwise they go, and the update
// pass brings the server's version.
bool clOfflineReplay::sendReservation(int number)
{
    clReservationDict record = m_db.GetReservation(number);
    if (!record.contains(QStringLiteral("res_nr")))
        return true;
    if (number < -1) {
        record.insert(QStringLiteral("res_nr"), 0);
        clDB::replaceTempGuestId(record, m_guestNumbers);
    }
    record.insert(QStringLiteral("allowKonflikt"), 1);
    record.insert(QStringLiteral("id_db_benutzer"), m_userId);
    const clDict reply = send(QStringLiteral("updatereservation.php"), record);
    if (!clDB::ReplyOk(reply))
        return false;
    if (reply.contains(QStringLiteral("error")))
        logLine(QStringLiteral("reservation %1 refused: %2")
                    .arg(number)
                    .arg(reply.value(QStringLiteral("error")).toString()));
    const int serverNumber = reply.value(QStringLiteral("res_nr")).toInt();
    if (reply.value(QStringLiteral("konflikt")).toString() == QLatin1String("1")
        && serverNumber > 0) {
        const bool renumbered = number < 0 && renumberReservation(number, serverNumber);
        m_conflicts.insert(numberText(renumbered ? serverNumber : number), serverNumber);
        return true;
    }
    m_db.DeleteReservationLocal(number);
    return true;
}

// The comment is the part of the local remark before its first "|", the
// note the offline cancellation put in front of it.
bool clOfflineReplay::sendCancellation(const QString &endpoint, int number)
{
    const QString remark =
        m_db.QueryValue(QStringLiteral("SELECT bemerkung FROM treservation WHERE res_nr=?"),
                        {number})
            .toString();
    return clDB::ReplyOk(send(endpoint, {{QStringLiteral("res_nr"), number},
                                         {QStringLiteral("comment"),
                                          remark.section(QLatin1Char('|'), 0, 0)}}));
}

// The server does not know a reservation made offline: it is sent whole in
// its cancelled state, and the group is cancelled through a member the server
// knows, if there is one.
bool clOfflineReplay::sendGroupCancellation(int number)
{
    if (number > 0)
        return sendCancellation(QStringLiteral("stornogroupreservation.php"), number);
    const int member =
        m_db.QueryValue(QStringLiteral("SELECT m.res_nr FROM treservation m JOIN treservation r"
                                       " ON m.id_parent=r.id_parent WHERE r.res_nr=?"
                                       " AND r.id_parent>0 AND m.res_nr>0 LIMIT 1"),
                        {number})
            .toInt();
    if (!sendReservation(number))
        return false;
    return member <= 0 || sendCancellation(QStringLiteral("stornogroupreservation.php"), member);
}

bool clOfflineReplay::sendRemoval(const QString &endpoint, const QString &field, int number)
{
    return clDB::ReplyOk(send(endpoint, {{field, number}}));
}

// The stored report goes only when the server took it, so that a report is
// never lost between its deletion and a failed send.
bool clOfflineReplay::sendErrorReport(int errorId)
{
    const clDict row =
        m_db.QueryRecord(QStringLiteral("SELECT * FROM terror WHERE error_id=?"), {errorId});
    if (row.isEmpty())
        return true;
    const clDict reply =
        send(QStringLiteral("logerror.php"),
             {{QStringLiteral("id_hostel"), row.value(QStringLiteral("id_hostel"))},
              {QStringLiteral("key"), row.value(QStringLiteral("key"))},
              {QStringLiteral("code"), row.value(QStringLiteral("code"))},
              {QStringLiteral("meldung"), row.value(QStringLiteral("meldung"))}});
    if (!clDB::ReplyOk(reply))
        return false;
    m_db.ExecSQL(QStringLiteral("DELETE FROM terror WHERE error_id=?"), {errorId});
    return true;
}

bool clOfflineReplay::sendConflicts()
{
    for (auto it = m_conflicts.cbegin(); it != m_conflicts.cend(); ++it) {
        const int local = it.key().toInt();
        clReservationDict record = m_db.GetReservation(local);
        if (!record.contains(QStringLiteral("res_nr")))
            continue;
        record.insert(QStringLiteral("res_nr"), it.value().toString());
        record.insert(QStringLiteral("allowKonflikt"), 1);
        clDB::replaceTempGuestId(record, m_guestNumbers);
        record.insert(QStringLiteral("id_db_benutzer"), m_userId);
        if (!clDB::ReplyOk(send(QStringLiteral("updatereservation.php"), record))) {
            logLine(QStringLiteral("conflict of reservation %1 not taken").arg(it.value().toInt()));
            return false;
        }
        m_db.DeleteReservationLocal(local);
    }
    return true;
}

// Only the rows read at the start go: a row that another thread queued in
// the meantime waits for the next replay. Guests still under a temporary
// number that the server took are dropped; the update pass brings them.
void clOfflineReplay::finish()
{
    if (!m_db.TableExists(QStringLiteral("treservation")))
        return;
    clLocalTransaction tx(m_db);
    for (auto it = m_guestNumbers.cbegin(); it != m_guestNumbers.cend(); ++it)
        tx.exec(QStringLiteral("DELETE FROM tgast WHERE gast_id=?"), {it.key().toInt()});
    for (const qlonglong row : qAsConst(m_readRows))
        tx.exec(QStringLiteral("DELETE FROM ltqueue WHERE queue_id=?"), {row});
    if (!tx.commit())
        logLine(QStringLiteral("queue rows not deleted"));
    m_db.CleanOccupancy();
}

// The server's guest may already be in the replica (an update pass between
// the send and now); the local copy of what was sent replaces it.
void clOfflineReplay::renumberGuest(int temporary, int serverNumber)
{
    clLocalTransaction tx(m_db);
    tx.exec(QStringLiteral("DELETE FROM tgastdetail WHERE id_gast=?"), {serverNumber});
    tx.exec(QStringLiteral("DELETE FROM tgast_x_kat WHERE id_gast=?"), {serverNumber});
    tx.exec(QStringLiteral("DELETE FROM tgast WHERE gast_id=?"), {serverNumber});
    const QVariantList numbers = {serverNumber, temporary};
    tx.exec(QStringLiteral("UPDATE tgast SET gast_id=? WHERE gast_id=?"), numbers);
    tx.exec(QStringLiteral("UPDATE tgastdetail SET id_gast=? WHERE id_gast=?"), numbers);
    tx.exec(QStringLiteral("UPDATE tgast_x_kat SET id_gast=? WHERE id_gast=?"), numbers);
    tx.exec(QStringLiteral("UPDATE treservation SET id_gast=? WHERE id_gast=?"), numbers);
    tx.exec(QStringLiteral("UPDATE tperson SET id_gast=? WHERE id_gast=?"), numbers);
    tx.exec(QStringLiteral("UPDATE ltqueue SET id_element=? WHERE id_element=?"
                           " AND action IN ('GU', 'GD')"),
            numbers);
    if (tx.commit())
        m_guestNumbers.remove(numberText(temporary));
    else
        logLine(QStringLiteral("guest %1 not renumbered").arg(temporary));
}

bool clOfflineReplay::renumberReservation(int temporary, int serverNumber)
{
    clLocalTransaction tx(m_db);
    m_db.DeleteReservationLocal(serverNumber);
    const QVariantList numbers = {serverNumber, temporary};
    tx.exec(QStringLiteral("UPDATE treservation SET res_nr=? WHERE res_nr=?"), numbers);
    tx.exec(QStringLiteral("UPDATE ltqueue SET id_element=? WHERE id_element=?"
                           " AND action IN ('RU', 'RS', 'MS', 'RD')"),
            numbers);
    if (tx.commit())
        return true;
    logLine(QStringLiteral("reservation %1 not renumbered").arg(temporary));
    return false;
}

clDict clOfflineReplay::send(const QString &endpoint, const clDict &params)
{
    return m_remote.SendRequest(endpoint, params, true);
}
