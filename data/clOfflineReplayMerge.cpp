#include "clOfflineReplay.h"

#include "clLocalTransaction.h"

// The one merge loop of reservations, guests and the payments sent ahead of
// a change. The first send goes under firstKey (the change's oldest row's
// key; empty: a key of its own), every later one (a merged change, a send
// after a refusal) under a key of its own, read with its answer: held, at
// once; otherwise by what ends the loop. An answer that is no answer stops
// the replay; one the server refused, took or held goes to the record's
// own ending; a held one is merged and sent again onto what the server
// holds, a few times at most.
bool clOfflineReplay::mergeOnto(const QString &firstKey, clDict record, QString stamp, const Merging &merging)
{
    for (int attempt = 0; attempt < maxMerges; ++attempt) {
        clReplayRequest request = merging.request(record, attempt == 0 ? firstKey : QString(), stamp);
        const clDict reply = merging.send(request);
        const QString readKey = request.key != firstKey ? request.key : QString();
        if (const std::optional<bool> ended = merging.early(request, reply, readKey))
            return *ended;
        if (!clReplaySender::isAnswer(reply))
            return false;
        if (clReplaySender::isRefused(reply))
            return merging.refused(reply, readKey);
        if (!clReplaySender::isHeld(reply))
            return merging.stored(record, request, reply, readKey);
        clLocalTransaction tx(m_db);
        clReplaySender::settle(tx, readKey);
        if (!tx.commit())
            return false;
        if (const std::optional<bool> ended = merging.held(reply, record, stamp))
            return *ended;
    }
    return false;
}
