/*
 * Serves the stored cards and payment tokens of one or more reservations as three parallel
 * comma-joined lists: indexes, display texts and reservation numbers. cardItems runs one query
 * over tresfeldwert joined with treservation. For every row the query also fetches the token
 * details at the same index, and itemText turns each row into its display text. cards and tokens
 * differ only in the field type they request and the key names of their reply.
 */
#include "CardEndpoints.h"

#include "CardFields.h"
#include "DbConnection.h"
#include "EndpointRegistry.h"
#include "ServerContext.h"
#include "SqlHelper.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace server {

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
    // Text that is not a JSON object gives an empty object. Every field then reads empty, and
    // after trimming the result is empty too.
    const QJsonObject card = QJsonDocument::fromJson(cardRecord.toUtf8()).object();
    const QString digits = card.value(QStringLiteral("maskedCC")).toString();
    QString text = card.value(QStringLiteral("Type")).toString();
    // With fewer than four digits there is no number part. maskedCC "424242xxxxxx4242" adds " xxxx
    // 4242".
    if (digits.size() >= 4)
        text += QStringLiteral(" xxxx ") + digits.right(4);
    text += QLatin1Char(' ') + card.value(QStringLiteral("ExpireDate")).toString();
    return text.remove(QLatin1Char(',')).trimmed();
}

CardEndpoints::Items CardEndpoints::cardItems(const EndpointCall &call, int fieldType) const
{
    Items items;
    // A group's stations ask for the cards of all its reservations at once,
    // their numbers joined by ";".
    QVariantList values{CardFields::tokenDetails, fieldType};
    QStringList marks;
    // resnr "12; 15" gives the values 12 and 15 and the marks "?,?", one placeholder per number.
    // An empty resnr gives a single value 0.
    for (const QString &number : call.form.value(QStringLiteral("resnr")).split(QLatin1Char(';'))) {
        values << number.trimmed().toInt();
        marks << QStringLiteral("?");
    }
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    QSqlQuery rows = SqlHelper::run(
        connection.db(),
        QStringLiteral("SELECT f.resfeldindex, r.res_nr, f.wert, (SELECT d.wert FROM tresfeldwert d "
                       "WHERE d.id_reservation = f.id_reservation AND d.id_resfeldtyp = ? "
                       "AND d.resfeldindex = f.resfeldindex) FROM tresfeldwert f "
                       "JOIN treservation r ON r.reservation_id = f.id_reservation "
                       "WHERE f.id_resfeldtyp = ? AND r.res_nr IN (%1) ORDER BY r.res_nr, f.resfeldindex")
            .arg(marks.join(QLatin1Char(','))),
        values);
    while (rows.next()) {
        items.index << rows.value(0).toString();
        items.resNrs << rows.value(1).toString();
        // Column 3 is the tokenDetails value at the same index, or empty when there is none. Only
        // token rows use it.
        items.values << itemText(fieldType, rows.value(0).toInt(), rows.value(2).toString(),
                                 rows.value(3).toString());
    }
    return items;
}

// A stored card is kept as its masked text; a token is described by the card
// details of the same index.
QString CardEndpoints::itemText(int fieldType, int index, const QString &value, const QString &details)
{
    if (fieldType == CardFields::storedCard)
        return QString(value).remove(QLatin1Char(',')).trimmed();
    const QString text = maskedCardText(details);
    // A token without readable details is named by its position counted from 1, so index 0 shows
    // "Token 1".
    return text.isEmpty() ? QStringLiteral("Token %1").arg(index + 1) : text;
}

RecordReply CardEndpoints::cards(const EndpointCall &call) const
{
    const Items items = cardItems(call, CardFields::storedCard);
    return RecordReply::ok()
        .set(QStringLiteral("cardsindex"), items.index.join(QLatin1Char(',')))
        .set(QStringLiteral("cardsvalues"), items.values.join(QLatin1Char(',')))
        .set(QStringLiteral("cardsresnr"), items.resNrs.join(QLatin1Char(',')));
}

RecordReply CardEndpoints::tokens(const EndpointCall &call) const
{
    const Items items = cardItems(call, CardFields::token);
    return RecordReply::ok()
        .set(QStringLiteral("index"), items.index.join(QLatin1Char(',')))
        .set(QStringLiteral("values"), items.values.join(QLatin1Char(',')))
        .set(QStringLiteral("resnr"), items.resNrs.join(QLatin1Char(',')));
}

} // namespace server
