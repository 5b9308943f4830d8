#pragma once

#include "clDict.h"
#include "clReplayRequest.h"

#include <QStringList>

class clDB;
class clLocalTransaction;
class clRemoteDB;

// The one path by which the replay and the conflict-list choices send a
// write. Every send is kept under its key (ltsent) before it goes, so that
// an answer lost to a closed connection or a stopped program is read later
// by sending the same request again under the same key: the server answers
// it from its key store. A key carries one request only: when a key holds a
// send whose answer was never read, that send goes again first, and what
// was to go under the key waits for the caller to build it again.
class clReplaySender
{
public:
    clReplaySender(clDB &db, clRemoteDB &remote, bool withoutUser);

    // Adds the stamp and the hold, keeps the request under its key (a new
    // key is queued as a follow-up of the record first) and sends it. An
    // empty answer when the server could not be reached.
    clDict send(clReplayRequest &request);
    // The keys of the sends about the record whose answers were never read:
    // its follow-ups and its queue rows' keys that went as saves.
    QStringList lostSaves(int number) const;
    // The keys of the record's sends under keys of their own, in the order
    // they went; and those of them whose send to endpoint is kept (its
    // answer was never read).
    QStringList followUps(int number) const;
    QStringList lostFollowUps(int number, const QString &endpoint) const;
    // The send kept under key; an empty endpoint when none is kept.
    clReplayRequest kept(const QString &key) const;
    // Its answer is read: the follow-up row and the kept send go, in the
    // caller's transaction with the answer's effect.
    static void settle(clLocalTransaction &tx, const QString &key);
    static void settle(clLocalTransaction &tx, const QStringList &keys);
    // A queue row whose key carried a send gets a new one for what it still
    // holds.
    static QString renewQueueKey(clLocalTransaction &tx, const QString &key);

    static QString followUpAction();
    // The server answered from its key store.
    static bool isReplayed(const clDict &reply);
    // Another station changed the record since the stamp, and nothing was stored.
    static bool isHeld(const clDict &reply);
    // The server answered "ok", stored nothing and said why (a reason
    // under "error"). A "res" "error" is the server failing for a moment (a
    // handler that failed, a file it could not write) and an answer without
    // "res" no answer: either says nothing about the request, which goes
    // again later as it is.
    static bool isRefused(const clDict &reply);
    // The server could not write the request ("not stored": a full disk, a
    // file another process holds). That says nothing about what the request
    // carried: it is no answer, and the request goes again later as it is.
    static bool isNotStored(const clDict &reply);
    // Taken, held or refused: the send is over either way.
    static bool isAnswer(const clDict &reply);

    // Kept before it goes: a send whose answer is lost is read by sending it
    // again as it was.
    void keep(const clReplayRequest &request);

private:
    bool readBeforeSending(const clReplayRequest &request, clDict &held) const;

    clDB &m_db;
    clRemoteDB &m_remote;
    bool m_withoutUser = true;
};
