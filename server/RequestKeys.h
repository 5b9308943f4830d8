#pragma once

#include "CheckedSql.h"
#include "EndpointCall.h"
#include "RecordReply.h"

#include <QString>

#include <optional>

namespace server {

// The changes a station sent with a key ("request_key"), each with the reply
// it got, in the file the change went into. A station sends a change again
// with the same key when it did not see the reply (a closed connection, a
// replay that was stopped); the second send is answered from here and
// changes nothing. A key is kept for keepDays: long enough for a station that
// lost a reply and was then switched off for its holidays to replay its
// queue. A request without a key is applied as it always was.
class RequestKeys
{
public:
    static constexpr int keepDays = 90;

    // Runs work in one write transaction together with the request's key.
    // For a key seen before the stored reply is returned, marked with
    // "request_replayed" = "1", and work does not run. Otherwise work fills
    // reply and returns true to keep the change, whose reply is then stored
    // with the key; false rolls everything back and returns reply as work
    // left it (a refusal). A change that could not be written is answered
    // "not stored".
    template <typename Work>
    static RecordReply once(CheckedSql &sql, const EndpointCall &call, Work work)
    {
        const QString key = requestKey(call);
        RecordReply reply = notStored();
        std::optional<RecordReply> earlier;
        bool kept = false;
        const bool committed = sql.writeTransaction([&] {
            if (!key.isEmpty() && (earlier = stored(sql, key, call.endpoint)))
                return false;
            if (!work(reply) || sql.failed())
                return false;
            kept = true;
            if (!key.isEmpty())
                remember(sql, key, call.endpoint, reply);
            return !sql.failed();
        });
        if (earlier)
            return *earlier;
        if (!committed && (kept || sql.failed()))
            return notStored();
        return reply;
    }

private:
    static QString requestKey(const EndpointCall &call);
    static RecordReply notStored();
    static std::optional<RecordReply> stored(CheckedSql &sql, const QString &key,
                                             const QString &endpoint);
    static void remember(CheckedSql &sql, const QString &key, const QString &endpoint,
                         const RecordReply &reply);
};

} // namespace server
