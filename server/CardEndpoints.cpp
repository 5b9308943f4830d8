#include "CardEndpoints.h"

#include "DbConnection.h"
#include "EndpointRegistry.h"
#include "ServerContext.h"
#include "SqlHelper.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace server {

namespace {
// Field types of tresfeldwert: card tokens and the stored cards they stand for.
const int tokenField = 7;
const int storedCardField = 9;
} // namespace

CardEndpoints::CardEndpoints(const ServerContext &context)
    : m_context(context)
{
}

void CardEndpoints::registerEndpoints(EndpointRegistry &registry)
{
    using Rule = EndpointRegistry::SessionRule;
    registry.add(QStringLiteral("getcards.php"), Rule::Required,
                 [this](const EndpointCall &call) { return cards(call); });
    registry.add(QStringLiteral("gettokens.php"), Rule::Required,
                 [this](const EndpointCall &call) { return tokens(call); });
}

QString CardEndpoints::maskedCardText(const QString &cardRecord)
{
    const QJsonObject card = QJsonDocument::fromJson(cardRecord.toUtf8()).object();
    const QString digits = card.value(QStringLiteral("maskedCC")).toString();
    QString text = card.value(QStringLiteral("Type")).toString();
    if (digits.size() >= 4)
        text += QStringLiteral(" xxxx ") + digits.right(4);
    text += QLatin1Char(' ') + card.value(QStringLiteral("ExpireDate")).toString();
    return text.remove(QLatin1Char(',')).trimmed();
}

// Tokens are described by the stored card of the same index.
CardEndpoints::Items CardEndpoints::cardItems(const EndpointCall &call, int fieldType) const
{
    Items items;
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    QSqlQuery rows = SqlHelper::run(
        connection.db(),
        QStringLiteral("SELECT f.resfeldindex, r.res_nr, (SELECT c.wert FROM tresfeldwert c "
                       "WHERE c.id_reservation = f.id_reservation AND c.id_resfeldtyp = ? "
                       "AND c.resfeldindex = f.resfeldindex) FROM tresfeldwert f "
                       "JOIN treservation r ON r.reservation_id = f.id_reservation "
                       "WHERE r.res_nr = ? AND f.id_resfeldtyp = ? ORDER BY f.resfeldindex"),
        {storedCardField, call.form.value(QStringLiteral("resnr")).toInt(), fieldType});
    while (rows.next()) {
        items.index << rows.value(0).toString();
        items.resNrs << rows.value(1).toString();
        const QString text = maskedCardText(rows.value(2).toString());
        items.values << (text.isEmpty() ? QStringLiteral("Token %1").arg(rows.value(0).toInt() + 1)
                                        : text);
    }
    return items;
}

RecordReply CardEndpoints::cards(const EndpointCall &call) const
{
    const Items items = cardItems(call, storedCardField);
    return RecordReply::ok()
        .set(QStringLiteral("cardsindex"), items.index.join(QLatin1Char(',')))
        .set(QStringLiteral("cardsvalues"), items.values.join(QLatin1Char(',')))
        .set(QStringLiteral("cardsresnr"), items.resNrs.join(QLatin1Char(',')));
}

RecordReply CardEndpoints::tokens(const EndpointCall &call) const
{
    const Items items = cardItems(call, tokenField);
    return RecordReply::ok()
        .set(QStringLiteral("index"), items.index.join(QLatin1Char(',')))
        .set(QStringLiteral("values"), items.values.join(QLatin1Char(',')))
        .set(QStringLiteral("resnr"), items.resNrs.join(QLatin1Char(',')));
}

} // namespace server
