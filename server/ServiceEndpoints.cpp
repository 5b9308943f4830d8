/*
 * Serves two change endpoints that write a hostel setting or a bed flag into the hostel file
 * together with a replica change. Two more endpoints hand out page addresses, each carrying a new
 * random token that m_grants maps to a Grant copied from the asking session. The page handlers
 * look the token up, check that its session still exists, and build HTML from the hostel file.
 * m_mutex guards every access to m_grants.
 */
#include "ServiceEndpoints.h"

#include "CardFields.h"
#include "CheckedSql.h"
#include "DbConnection.h"
#include "EndpointRegistry.h"
#include "HtmlPage.h"
#include "ReplicaChange.h"
#include "RequestKeys.h"
#include "ServerContext.h"
#include "SqlHelper.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace server {

namespace {

QString newToken()
{
    // Returns 128 random bits as 32 hex digits, without braces or dashes.
    return QUuid::createUuid().toString(QUuid::Id128);
}

QByteArray unknownPage()
{
    // The same page answers both an unknown token and one whose session has ended.
    return HtmlPage::page(QStringLiteral("Link expired"),
                          HtmlPage::paragraph(QStringLiteral("This link is not valid.")));
}

} // namespace

// m_baseUrl is called each time an address is made, not once here.
ServiceEndpoints::ServiceEndpoints(const ServerContext &context, BaseUrl baseUrl)
    : m_context(context)
    , m_baseUrl(std::move(baseUrl))
{
}

void ServiceEndpoints::registerEndpoints(EndpointRegistry &registry)
{
    const auto required = EndpointRegistry::SessionRule::Required;
    registry.add(QStringLiteral("updatesetting.php"), required,
                 [this](const EndpointCall &call) { return updateSetting(call); });
    registry.add(QStringLiteral("bettflag.php"), required,
                 [this](const EndpointCall &call) { return bedFlag(call); });
    registry.add(QStringLiteral("getadminurl.php"), required,
                 [this](const EndpointCall &call) { return adminUrl(call); });
    registry.add(QStringLiteral("getpciproxyurl.php"), required,
                 [this](const EndpointCall &call) { return pciProxyUrl(call); });
    // Pages are registered without a session rule; the token in the query takes the place of the
    // session.
    registry.addPage(QStringLiteral("adminpage.php"),
                     [this](const QMap<QString, QString> &query) { return adminPage(query); });
    registry.addPage(QStringLiteral("pciproxy.php"),
                     [this](const QMap<QString, QString> &query) { return pciProxyPage(query); });
}

RecordReply ServiceEndpoints::updateSetting(const EndpointCall &call) const
{
    const QString key = call.form.value(QStringLiteral("key"));
    // The key picks the row, and INSERT OR REPLACE overwrites an existing setting with that key
    // instead of adding a second one.
    if (key.isEmpty())
        return RecordReply::failure(QStringLiteral("no key"));
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    // The setting and its change entry are written in one transaction; the lambda answers false
    // when any CheckedSql statement failed.
    const bool stored = SqlHelper::inTransaction(connection.db(), [&] {
        sql.exec(QStringLiteral("INSERT OR REPLACE INTO thostelsetting (key, value) VALUES (?, ?)"),
                 {key, call.form.value(QStringLiteral("utf8Value"))});
        ReplicaChange change(sql);
        // Copies the stored row into the change, so the stations' feed carries the setting.
        change.copyRows(QStringLiteral("thostelsetting"), QStringLiteral("key=?"), {key});
        change.append();
        return !sql.failed();
    });
    return stored ? RecordReply::ok() : RecordReply::failure(QStringLiteral("not stored"));
}

RecordReply ServiceEndpoints::bedFlag(const EndpointCall &call) const
{
    const int bedId = call.form.value(QStringLiteral("bett_id")).toInt();
    // Only "1" sets the flag; "0", "2" or a missing value all give 0.
    const int value = call.form.value(QStringLiteral("wert")).toInt() == 1 ? 1 : 0;
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    // The lambda sets the reply itself. It returns false with "unknown bed" when no tbett row
    // matches, and true after the update and its change entry.
    return RequestKeys::once(sql, call, [&](RecordReply &reply) {
        if (sql.value(QStringLiteral("SELECT COUNT(*) FROM tbett WHERE bett_id=?"), {bedId}).toInt() == 0) {
            reply = RecordReply::failure(QStringLiteral("unknown bed"));
            return false;
        }
        sql.exec(QStringLiteral("UPDATE tbett SET flag=? WHERE bett_id=?"), {value, bedId});
        ReplicaChange change(sql);
        change.copyRows(QStringLiteral("tbett"), QStringLiteral("bett_id=?"), {bedId});
        change.append();
        reply = RecordReply::ok();
        return true;
    });
}

RecordReply ServiceEndpoints::adminUrl(const EndpointCall &call)
{
    // The administration grant leaves the reservation number and token index empty.
    Grant grant{call.session->hostelId, call.session->sessionId, call.form.value(QStringLiteral("id_db_benutzer")),
                QString(), QString()};
    return RecordReply::ok().set(QStringLiteral("adminurl"), pageAddress(QStringLiteral("adminpage.php"), grant));
}

RecordReply ServiceEndpoints::pciProxyUrl(const EndpointCall &call)
{
    Grant grant{call.session->hostelId, call.session->sessionId, call.form.value(QStringLiteral("id_db_benutzer")),
                call.form.value(QStringLiteral("resnr")), call.form.value(QStringLiteral("tokenindex"))};
    return RecordReply::ok().set(QStringLiteral("pciproxyurl"), pageAddress(QStringLiteral("pciproxy.php"), grant));
}

QString ServiceEndpoints::pageAddress(const QString &page, const Grant &grant)
{
    const QString token = newToken();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Grants are not removed here, so a token can be used for repeated visits until grantOf
        // finds its session gone.
        m_grants.insert(token, grant);
    }
    return m_baseUrl() + page + QStringLiteral("?token=") + token;
}

// A link outlives neither a logout nor an expired session: it may still sit
// in the browser's history. A dead link is forgotten.
bool ServiceEndpoints::grantOf(const QMap<QString, QString> &query, Grant &grant)
{
    const QString token = query.value(QStringLiteral("token"));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The grant is copied under the lock. The lock is released before the session lookup and
        // taken again only to remove a dead token.
        const auto it = m_grants.constFind(token);
        if (it == m_grants.constEnd())
            return false;
        grant = it.value();
    }
    // A live session keeps the token. Otherwise the token is removed, and a later visit with it
    // fails at the lookup.
    if (m_context.sessions().find(grant.sessionId))
        return true;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_grants.remove(token);
    return false;
}

QByteArray ServiceEndpoints::adminPage(const QMap<QString, QString> &query)
{
    Grant grant;
    if (!grantOf(query, grant))
        return unknownPage();
    DbConnection connection(m_context.database().hostelPath(grant.hostelId));
    // Reads the name from the hostel file's thostel row with the lowest hostel_id.
    const QString hostel = SqlHelper::value(connection.db(), QStringLiteral("SELECT name FROM thostel"
                                                                           " ORDER BY hostel_id LIMIT 1"))
                               .toString();
    return HtmlPage::page(QStringLiteral("Administration"),
                          HtmlPage::paragraph(QStringLiteral("Hostel: ") + hostel)
                              + HtmlPage::paragraph(QStringLiteral("User: ") + grant.user));
}

// Only the masked details the station may see anyway.
QByteArray ServiceEndpoints::pciProxyPage(const QMap<QString, QString> &query)
{
    Grant grant;
    if (!grantOf(query, grant))
        return unknownPage();
    DbConnection connection(m_context.database().hostelPath(grant.hostelId));
    // Reads the field value for the given reservation, the token-details field type and the index;
    // a non-numeric resNr or tokenIndex becomes 0.
    const QString details =
        SqlHelper::value(connection.db(),
                         QStringLiteral("SELECT f.wert FROM tresfeldwert f JOIN treservation r"
                                        " ON r.reservation_id=f.id_reservation WHERE r.res_nr=?"
                                        " AND f.id_resfeldtyp=? AND f.resfeldindex=?"),
                         {grant.resNr.toInt(), CardFields::tokenDetails, grant.tokenIndex.toInt()})
            .toString();
    // Text that is not a JSON object gives an empty object, and each line then shows an empty
    // value.
    const QJsonObject card = QJsonDocument::fromJson(details.toUtf8()).object();
    QString body = HtmlPage::paragraph(QStringLiteral("Reservation ") + grant.resNr);
    // Only these four members are shown, whatever else the object holds.
    for (const char *member : {"Cardholder", "Type", "maskedCC", "ExpireDate"})
        body += HtmlPage::paragraph(QString::fromLatin1(member) + QStringLiteral(": ")
                                    + card.value(QLatin1String(member)).toString());
    return HtmlPage::page(QStringLiteral("Card data"), body);
}

} // namespace server
