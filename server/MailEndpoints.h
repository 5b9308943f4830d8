#pragma once

#include "EndpointCall.h"
#include "EndpointGroup.h"
#include "RecordReply.h"

#include <QStringList>

namespace server {

class CheckedSql;
class ServerContext;
class ServerLog;

// "sendemail.php" (the mail of a text block or configuration entry) and
// "sendqexmail.php" (the booking confirmation). No mail leaves the machine:
// the mail the server would send is recorded in the hostel file's table
// smail and in the log, the addresses are answered, and the sent-mail record
// is appended to the reservation's field of type 1, which the update feed
// brings to the stations. A reservation whose guests have no e-mail address
// is answered "ok" with an empty "emails" and the reason under "error".
class MailEndpoints : public EndpointGroup
{
public:
    MailEndpoints(const ServerContext &context, ServerLog &log);
    void registerEndpoints(EndpointRegistry &registry) override;

    // One record of the sent-mail field: four fields, each ended by ":".
    static QString sentRecord(const QString &kind, const QString &blockId,
                              const QString &element);

private:
    struct Mail
    {
        QString endpoint;
        QString kind;
        QString tableName;
        QString blockId;
        QString element;
    };

    RecordReply blockMail(const EndpointCall &call) const;
    RecordReply bookingMail(const EndpointCall &call) const;
    RecordReply record(const EndpointCall &call, const Mail &mail) const;
    static QStringList addresses(CheckedSql &sql, qint64 reservationId);

    const ServerContext &m_context;
    ServerLog &m_log;
};

} // namespace server
