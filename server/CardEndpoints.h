#pragma once

#include "EndpointCall.h"
#include "EndpointGroup.h"
#include "RecordReply.h"

namespace server {

class ServerContext;

// "getcards.php" and "gettokens.php": the stored cards and payment tokens of
// a reservation as choice-list items. Only masked texts leave the server:
// the card brand, the last four digits and the expiry date.
class CardEndpoints : public EndpointGroup
{
public:
    explicit CardEndpoints(const ServerContext &context);
    void registerEndpoints(EndpointRegistry &registry) override;

    // "Visa xxxx 1111 12/28" from the card details of a token; commas are
    // removed, they separate the list items.
    static QString maskedCardText(const QString &cardRecord);

private:
    struct Items
    {
        QStringList index;
        QStringList values;
        QStringList resNrs;
    };
    Items cardItems(const EndpointCall &call, int fieldType) const;
    static QString itemText(int fieldType, int index, const QString &value, const QString &details);
    RecordReply cards(const EndpointCall &call) const;
    RecordReply tokens(const EndpointCall &call) const;

    const ServerContext &m_context;
};

} // namespace server
