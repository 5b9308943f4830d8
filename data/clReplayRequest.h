#pragma once

#include "clDict.h"

#include <QString>

// One write the replay or a conflict-list choice sends: where it goes, what
// it carries, the record it is about, and the key it goes under. A request
// with stampField goes with the hold: the server stores it only when nobody
// changed the record since stamp, and otherwise answers with what it holds.
struct clReplayRequest
{
    clReplayRequest() = default;
    clReplayRequest(const QString &endpointName, const clDict &fields, int recordNumber, const QString &requestKey)
        : endpoint(endpointName)
        , params(fields)
        , number(recordNumber)
        , key(requestKey)
    {
    }
    // With the hold against the record's version of stamp.
    clReplayRequest &holding(const QString &field, const QString &stampText)
    {
        stampField = field;
        stamp = stampText;
        return *this;
    }

    QString endpoint;
    clDict params;
    // The reservation or guest; a request without a key of its own is kept
    // as a follow-up of it until its answer is read.
    int number = 0;
    // Empty: a key of its own is made and kept before the send.
    QString key;
    QString stampField;
    QString stamp;
    // Kept with the send, not sent: what reading its answer later needs.
    clDict note;
    // Set by the send path: the key had carried another request whose answer
    // was never read, and that request went again in place of this one.
    bool lostReplyRead = false;
};
