#pragma once

#include "EndpointCall.h"
#include "EndpointGroup.h"
#include "RecordReply.h"

#include <QHash>
#include <QMap>
#include <QString>

#include <functional>
#include <mutex>

namespace server {

class ServerContext;

// "updatesetting.php" (a hostel setting) and "bettflag.php" (a bed's marker
// flag), both brought to the stations through the update feed; and
// "getadminurl.php" and "getpciproxyurl.php", which answer the addresses of
// two small pages the server serves itself: the administration page
// "adminpage.php" and the card-data page "pciproxy.php". Such an address
// carries a random token that names hostel, user and reservation, never the
// session; the token is valid as long as the session that asked for it.
class ServiceEndpoints : public EndpointGroup
{
public:
    using BaseUrl = std::function<QString()>;

    ServiceEndpoints(const ServerContext &context, BaseUrl baseUrl);
    void registerEndpoints(EndpointRegistry &registry) override;

private:
    struct Grant
    {
        int hostelId = 0;
        QString sessionId;
        QString user;
        QString resNr;
        QString tokenIndex;
    };

    RecordReply updateSetting(const EndpointCall &call) const;
    RecordReply bedFlag(const EndpointCall &call) const;
    RecordReply adminUrl(const EndpointCall &call);
    RecordReply pciProxyUrl(const EndpointCall &call);
    QByteArray adminPage(const QMap<QString, QString> &query);
    QByteArray pciProxyPage(const QMap<QString, QString> &query);

    QString pageAddress(const QString &page, const Grant &grant);
    bool grantOf(const QMap<QString, QString> &query, Grant &grant);

    const ServerContext &m_context;
    BaseUrl m_baseUrl;
    std::mutex m_mutex;
    QHash<QString, Grant> m_grants;
};

} // namespace server
