#include "clReadBeforeSave.h"

#include "clDB.h"
#include "clKeyIndex.h"
#include "clLocalDB.h"
#include "clLocalTransaction.h"
#include "clRemoteDB.h"
#include "clUpdateWaiter.h"
#include "thUpdate.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex ownSavesMutex;

QString ownSaveKey(int resNr, const QString &stamp)
{
    return QString::number(resNr) + QLatin1Char('@') + stamp;
}

// Read as the server reads a stamp: with its offset where it has one, or
// as local time with its milliseconds.
QDateTime instantOf(const QString &stamp)
{
    const QDateTime time = QDateTime::fromString(stamp, Qt::ISODateWithMs);
    if (time.isValid())
        return time;
    return QDateTime::fromString(stamp.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss")).addMSecs(stamp.mid(20, 3).toInt());
}

} // namespace

QSet<QString> clReadBeforeSave::s_ownSaves;

bool clReadBeforeSave::heldInReplica(clDB &db, const clReservationDict &record, clDict &held)
{
    if (!readsFirst(record))
        return false;
    clUpdateWaiter::waitForPass();
    if (db.m_pUpdateThread && !db.m_pUpdateThread->lastPassRead()) {
        held.clear();
        return true;
    }
    const clReservationDict stored = db.GetReservation(record.value(QStringLiteral("res_nr")).toInt());
    if (!changedSince(record, stored))
        return false;
    held = heldBy(db, stored);
    return true;
}

// A stay the feed does not name is in the replica as an update pass left
// it: changed there since, the pass has brought it already. Not read, the
// save is not sent either: the read's failure is its answer, as a failed
// send's would be.
bool clReadBeforeSave::heldOnServer(clDB &db, clRemoteDB &remote, const clReservationDict &record, clDict &held)
{
    if (!readsFirst(record))
        return false;
    const int resNr = record.value(QStringLiteral("res_nr")).toInt();
    clReservationDict stored;
    clDict reply;
    if (!readStay(db, remote, resNr, stored, reply)) {
        if (!clDB::ReplyOk(reply)) {
            held = reply;
            return true;
        }
        stored = db.GetReservation(resNr);
    }
    if (!changedSince(record, stored))
        return false;
    held = heldBy(db, stored);
    return true;
}

bool clReadBeforeSave::serverStay(clDB &db, clRemoteDB &remote, int resNr, clReservationDict &stay,
                                  bool *feedFailed)
{
    clDict reply;
    const bool changed = readStay(db, remote, resNr, stay, reply);
    if (feedFailed)
        *feedFailed = !clDB::ReplyOk(reply);
    return changed;
}

// The feed moves nothing on: the next update pass reads the same changes
// and keeps them. Only a stay the feed names is the server's in the
// replica; any other is as this station left it. The feed runs only once
// it is read: a transaction held open while a slow server answers would
// keep the update pass from writing, and the statements it could not write
// would be lost to the replica. The feed's last answer goes to reply.
bool clReadBeforeSave::readStay(clDB &db, clRemoteDB &remote, int resNr, clReservationDict &stay, clDict &reply)
{
    QSet<QString> changed;
    QStringList scripts;
    if (!readFeed(db, remote, changed, scripts, reply))
        return false;
    clLocalTransaction readOnly(db);
    runScripts(db, scripts);
    // Looked up after the feed: the replica may have dropped the stay.
    const QString id =
        db.QueryValue(QStringLiteral("SELECT reservation_id FROM treservation WHERE res_nr=?"), {resNr}).toString();
    if (!changed.contains(id))
        return false;
    stay = db.GetReservation(resNr);
    return true;
}

clDict clReadBeforeSave::heldBy(clDB &db, const clReservationDict &stored)
{
    const QString stamp = stored.value(QStringLiteral("last_update")).toString();
    clDict held = {{QStringLiteral("res"), QStringLiteral("ok")},
                   {QStringLiteral("res_nr"), stored.value(QStringLiteral("res_nr"))},
                   {QStringLiteral("crosschange"), 1},
                   {QStringLiteral("crosschange_held"), 1},
                   {QStringLiteral("last_update"), stamp}};
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        held.insert(QLatin1String("server_") + it.key(), it.value());
    QMutexLocker locker(&ownSavesMutex);
    if (s_ownSaves.contains(ownSaveKey(stored.value(QStringLiteral("res_nr")).toInt(), stamp)))
        held.insert(QStringLiteral("server_station"), db.GetValue(QStringLiteral("station_name")));
    return held;
}

void clReadBeforeSave::noteOwnSave(const clDict &reply)
{
    const int resNr = reply.value(QStringLiteral("res_nr")).toInt();
    const QString stamp = reply.value(QStringLiteral("updatetime")).toString();
    if (!clDB::ReplyOk(reply) || resNr <= 0 || stamp.isEmpty())
        return;
    QMutexLocker locker(&ownSavesMutex);
    s_ownSaves.insert(ownSaveKey(resNr, stamp));
}

// A stored stay sent with the stamp it was read at, booking money: a
// payment not booked yet, or a credit moved, which a save over another
// station's change would book a second time, or move over a refund made
// there.
bool clReadBeforeSave::readsFirst(const clReservationDict &record)
{
    if (record.value(QStringLiteral("res_nr")).toInt() <= 0 || record.value(QStringLiteral("last_update")).toString().isEmpty())
        return false;
    for (clKeyIndex k; record.contains(QLatin1String("p_art") + k.text()); k++) {
        if (record.value(QLatin1String("zahlung_id") + k.text()).toInt() <= 0)
            return true;
    }
    return false;
}

// Compared as instants, as the server compares them: in the hour the
// clocks turn back, a change made later may read an earlier local time.
bool clReadBeforeSave::changedSince(const clReservationDict &record, const clReservationDict &stored)
{
    const QString sent = record.value(QStringLiteral("last_update")).toString();
    const QString stamp = stored.value(QStringLiteral("last_update")).toString();
    const QDateTime sentTime = instantOf(sent);
    const QDateTime storedTime = instantOf(stamp);
    if (!sentTime.isValid() || !storedTime.isValid())
        return sent < stamp;
    return sentTime < storedTime;
}

// Read until the feed has nothing further: a long break may need more than
// one part of it. Where a part leaves lastsync its script says, run for that
// alone and taken back at once. The reservations it names land in changed.
bool clReadBeforeSave::readFeed(clDB &db, clRemoteDB &remote, QSet<QString> &changed, QStringList &scripts,
                                clDict &reply)
{
    for (int lastsync = db.get_LokalValue_Int(QStringLiteral("lastsync"));;) {
        reply = remote.SendRequest(QStringLiteral("getupdate.php"), {{QStringLiteral("lastsync"), lastsync}});
        if (!clDB::ReplyOk(reply))
            return false;
        const QString ids = reply.value(QStringLiteral("res_ids")).toString();
        for (const QString &id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts))
            changed.insert(id);
        scripts << reply.value(QStringLiteral("sql")).toString();
        // Taken from the server by this read, they would be lost with it.
        if (db.m_pUpdateThread)
            db.m_pUpdateThread->passOnCommands(reply);
        int next = 0;
        {
            clLocalTransaction readOnly(db);
            runScripts(db, {scripts.last()});
            next = db.get_LokalValue_Int(QStringLiteral("lastsync"));
        }
        if (next <= lastsync)
            return true;
        lastsync = next;
    }
}

void clReadBeforeSave::runScripts(clDB &db, const QStringList &scripts)
{
    for (const QString &script : scripts)
        db.localDB()->SQLMultiQuery(script);
    // The script may carry user rows with their password forms: the error
    // report names the read, not the script.
    db.ReportSqlError(QStringLiteral("clReadBeforeSave::readFeed"));
}
