#pragma once

#include "EndpointCall.h"
#include "EndpointGroup.h"
#include "RecordReply.h"

#include <QString>

namespace server {

class CheckedSql;
class ServerContext;
class ServerLog;

// "chargecardcustomer.php", "actioncard.php" (copy, remove) and
// "actiontoken.php" (copy): what a station does with the cards and tokens
// stored for a reservation. Only users with the right "ShowCC" may. A charge
// is recorded in the hostel file (scharge) and never sent anywhere; copies
// and removals change the reservation's field values and reach the stations
// through the change log. Each change is kept with its request key, so that
// a change that arrives twice is done once.
class CardActionEndpoints : public EndpointGroup
{
public:
    CardActionEndpoints(const ServerContext &context, ServerLog &log);
    void registerEndpoints(EndpointRegistry &registry) override;

    // The charges recorded in a hostel file's table, made on first use.
    static QString chargeTable();

private:
    RecordReply charge(const EndpointCall &call) const;
    RecordReply cardAction(const EndpointCall &call) const;
    RecordReply tokenAction(const EndpointCall &call) const;

    struct Copy
    {
        QString from;
        QString to;
        QString index;
        qint64 source = 0;
        qint64 target = 0;
        QString value;
    };
    static Copy copyOf(CheckedSql &sql, const EndpointCall &call, int fieldType, const QString &indexField);
    RecordReply copyCard(CheckedSql &sql, const EndpointCall &call) const;
    RecordReply removeCard(CheckedSql &sql, const EndpointCall &call) const;
    RecordReply copyToken(CheckedSql &sql, const EndpointCall &call) const;

    const ServerContext &m_context;
    ServerLog &m_log;
};

} // namespace server
