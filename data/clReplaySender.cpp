/*
 * Sends the replay's and the conflict list's writes to the server under request keys. Each request
 * is kept in ltsent before it goes, so a send whose answer was lost can be recognized and sent
 * again as it first went. send fills in the hold stamp, then either creates and queues a follow-up
 * key or restores what an existing key already carried. It may answer from a read before the save,
 * and otherwise keeps and sends the request. kept reads a kept request back, the key lookups find
 * kept sends of a record, settle removes them inside the caller's transaction, and the is* helpers
 * classify replies.
 */
#include "clReplaySender.h"

#include "clDB.h"
#include "clLocalTransaction.h"
#include "clOfflineBase.h"
#include "clReadBeforeSave.h"
#include "clRemoteDB.h"
#include "clRequestKey.h"

#include <QSqlQuery>

namespace {

// These prefixes are stored alongside the params in ltsent and stripped again by kept().
const QString kEndpoint = QStringLiteral("replay_endpoint");
const QString kNote = QStringLiteral("replay_note_");
// A send of a record's change after its first, with a key of its own.
const QString kFollowUp = QStringLiteral("RF");

} // namespace

clReplaySender::clReplaySender(clDB &db, clRemoteDB &remote, bool withoutUser)
    : m_db(db)
    , m_remote(remote)
    , m_withoutUser(withoutUser)
{
}

clDict clReplaySender::send(clReplayRequest &request)
{
    if (!request.stampField.isEmpty()) {
        // An empty stamp goes as "0".
        request.params.insert(request.stampField, request.stamp.isEmpty() ? QStringLiteral("0") : request.stamp);
        request.params.insert(QStringLiteral("crosschange_hold"), 1);
    }
    // The key field is kept out of params, so the kept params compare equal between sends. Only
    // the copy actually sent carries the key.
    request.params.remove(clRequestKey::field());
    request.lostReplyRead = false;
    if (request.key.isEmpty()) {
        request.key = clRequestKey::create();
        // A request without a key gets a fresh one, queued as an "RF" follow-up row of its record
        // number.
        m_db.ExecSQL(clRequestKey::queueStatement(), clRequestKey::queueValues(request.number, kFollowUp, request.key));
    } else {
        const clReplayRequest earlier = kept(request.key);
        // The key already carried a different request whose answer was never read. That earlier
        // request goes again instead, and the caller must read the reply as its answer.
        if (!earlier.endpoint.isEmpty()
            && (earlier.endpoint != request.endpoint || earlier.params != request.params)) {
            request.endpoint = earlier.endpoint;
            request.params = earlier.params;
            request.note = earlier.note;
            request.lostReplyRead = true;
        }
    }
    // Sent again as it went, a lost send was read before it went first.
    clDict held;
    if (!request.lostReplyRead && readBeforeSending(request, held))
        return held;
    // The request is kept before sending, so a reply lost in transit still leaves the record of
    // what went.
    keep(request);
    clDict params = request.params;
    params.insert(clRequestKey::field(), request.key);
    const clDict reply = m_remote.SendRequest(request.endpoint, params, m_withoutUser);
    // The stamp of this station's own save is noted, so heldBy() can name this station when a
    // later read meets that stamp.
    if (request.endpoint == QLatin1String("updatereservation.php"))
        clReadBeforeSave::noteOwnSave(reply);
    return reply;
}

// A server that holds the save answers for itself; one of the older kind
// is read first by a save that books money, which the read's failure
// answers.
bool clReplaySender::readBeforeSending(const clReplayRequest &request, clDict &held) const
{
    // The read happens only for held reservation saves to a server that does not hold changed
    // saves itself.
    return request.endpoint == QLatin1String("updatereservation.php") && !request.stampField.isEmpty()
        && !m_remote.holdsChangedSaves() && clReadBeforeSave::heldOnServer(m_db, m_remote, request.params, held);
}

QStringList clReplaySender::lostSaves(int number) const
{
    QStringList keys;
    // The join keeps only queue rows whose key has a kept send, in queue order.
    QSqlQuery rows = m_db.OpenQuery(QStringLiteral("SELECT q.request_key, q.action FROM ltqueue q JOIN ltsent s"
                                                   " ON s.request_key=q.request_key WHERE q.id_element=?"
                                                   " ORDER BY q.queue_id"),
                                    {number});
    QStringList candidates;
    while (rows.next())
        candidates << rows.value(0).toString();
    // The result is finished before kept() runs its own queries.
    rows.finish();
    for (const QString &key : qAsConst(candidates)) {
        // Only reservation saves count. Several queue rows may share one key, so keys are listed
        // once.
        if (kept(key).endpoint == QLatin1String("updatereservation.php") && !keys.contains(key))
            keys << key;
    }
    return keys;
}

QStringList clReplaySender::followUps(int number) const
{
    QSqlQuery rows = m_db.OpenQuery(QStringLiteral("SELECT request_key FROM ltqueue WHERE action=? AND id_element=?"
                                                   " ORDER BY queue_id"),
                                    {kFollowUp, number});
    QStringList keys;
    while (rows.next())
        keys << rows.value(0).toString();
    return keys;
}

QStringList clReplaySender::lostFollowUps(int number, const QString &endpoint) const
{
    QStringList keys;
    for (const QString &key : followUps(number)) {
        if (kept(key).endpoint == endpoint)
            keys << key;
    }
    return keys;
}

clReplayRequest clReplaySender::kept(const QString &key) const
{
    clReplayRequest request;
    const QVariant record =
        m_db.QueryValue(QStringLiteral("SELECT record FROM ltsent WHERE request_key=?"), {key});
    // With no kept row, the request comes back with an empty endpoint, which send() reads as
    // nothing sent earlier under the key.
    if (record.isNull())
        return request;
    const clDict sent = clOfflineBase::unpack(record.toByteArray());
    request.key = key;
    // The online save keeps what it sent without naming where.
    request.endpoint = sent.value(kEndpoint, QStringLiteral("updatereservation.php")).toString();
    for (auto it = sent.cbegin(); it != sent.cend(); ++it) {
        if (it.key().startsWith(kNote))
            request.note.insert(it.key().mid(kNote.size()), it.value());
        else if (it.key() != kEndpoint && it.key() != clRequestKey::field())
            request.params.insert(it.key(), it.value());
    }
    return request;
}

void clReplaySender::settle(clLocalTransaction &tx, const QString &key)
{
    if (key.isEmpty())
        return;
    // Only the follow-up queue row of the key is deleted; the record's own queue rows stay.
    tx.exec(QStringLiteral("DELETE FROM ltqueue WHERE action=? AND request_key=?"), {kFollowUp, key});
    tx.exec(QStringLiteral("DELETE FROM ltsent WHERE request_key=?"), {key});
}

void clReplaySender::settle(clLocalTransaction &tx, const QStringList &keys)
{
    for (const QString &key : keys)
        settle(tx, key);
}

QString clReplaySender::renewQueueKey(clLocalTransaction &tx, const QString &key)
{
    const QString renewed = clRequestKey::create();
    // Only the record's own queue rows take the new key; its follow-up rows keep theirs.
    tx.exec(QStringLiteral("UPDATE ltqueue SET request_key=? WHERE request_key=? AND action<>?"),
            {renewed, key, kFollowUp});
    // The version saved before a cancellation stays beside its row.
    tx.exec(QStringLiteral("UPDATE ltsent SET request_key=? WHERE request_key=?"),
            {clOfflineBase::savedKey(renewed), clOfflineBase::savedKey(key)});
    return renewed;
}

QString clReplaySender::followUpAction()
{
    return kFollowUp;
}

bool clReplaySender::isReplayed(const clDict &reply)
{
    return reply.value(QStringLiteral("request_replayed")).toString() == QLatin1String("1");
}

bool clReplaySender::isHeld(const clDict &reply)
{
    // The hold mark is accepted as "1" or "true".
    return reply.value(QStringLiteral("crosschange_held")).toString() == QLatin1String("1")
        || reply.value(QStringLiteral("crosschange_held")).toString() == QLatin1String("true");
}

bool clReplaySender::isRefused(const clDict &reply)
{
    return clDB::refusedForReason(reply);
}

bool clReplaySender::isNotStored(const clDict &reply)
{
    return reply.value(QStringLiteral("res")).toString() == QLatin1String("error")
        && reply.value(QStringLiteral("error")).toString() == QLatin1String("not stored");
}

bool clReplaySender::isAnswer(const clDict &reply)
{
    // An answer is either an ok reply or a refusal for a reason; any other reply is not counted as
    // one.
    return clDB::ReplyOk(reply) || isRefused(reply);
}

void clReplaySender::keep(const clReplayRequest &request)
{
    clDict record = request.params;
    record.insert(kEndpoint, request.endpoint);
    for (auto it = request.note.cbegin(); it != request.note.cend(); ++it)
        record.insert(kNote + it.key(), it.value());
    // A send again under the same key replaces the kept record.
    m_db.ExecSQL(QStringLiteral("INSERT OR REPLACE INTO ltsent (request_key, record) VALUES (?, ?)"),
                 {request.key, clOfflineBase::pack(record)});
}
