/*
 * Serves the HTML pages a station opens to add a card or a token to a reservation, reached only
 * through posted page forms. Every post is checked against its signature and the session it names.
 * Without add=1 it returns a form that repeats the signed fields as hidden inputs. With add=1, and
 * once the user is shown to hold "ShowCC", it stores the card. A card is kept as masked text at
 * index 0, and a token gets a generated id plus JSON details at the next free index. The row and
 * its change-log entry are written in one transaction.
 */
#include "CardPages.h"

#include "CardFields.h"
#include "CheckedSql.h"
#include "DbConnection.h"
#include "EndpointRegistry.h"
#include "HtmlPage.h"
#include "PageSignature.h"
#include "ReplicaChange.h"
#include "ServerContext.h"
#include "SqlHelper.h"
#include "UserRights.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>

namespace server {

namespace {

// The fields the page's own form adds to the signed ones. formFields() passes them to both
// PageSignature calls.
const QString addField = QStringLiteral("add");
const QString holderField = QStringLiteral("cardholder");
const QString numberField = QStringLiteral("cardnumber");
const QString expiryField = QStringLiteral("expiry");

QString pageName(bool card)
{
    return card ? QStringLiteral("addstripecustomer.php") : QStringLiteral("addtoken.php");
}

QByteArray message(const QString &title, const QString &text)
{
    return HtmlPage::page(title, HtmlPage::paragraph(text));
}

QString input(const QString &name, const QString &value, const QString &type = QStringLiteral("text"))
{
    // Names and values are HTML-escaped, so quotes and angle brackets in a value stay inside the
    // attribute.
    return QStringLiteral("<input type=\"%1\" name=\"%2\" value=\"%3\">")
        .arg(type, name.toHtmlEscaped(), value.toHtmlEscaped());
}

QString lastFour(const QString &number)
{
    // A shorter number comes back whole. store() reaches this only with 12 to 19 digits.
    return number.right(4);
}

} // namespace

CardPages::CardPages(const ServerContext &context)
    : m_context(context)
{
}

// Posts only: the signed fields carry the session and the form the card
// number, which in an address would land in address bars, histories and
// access logs. A GET of the page is not found, whatever its query holds.
void CardPages::registerEndpoints(EndpointRegistry &registry)
{
    // The lambda captures the kind, so both pages share page() and differ only in name and stored
    // kind.
    for (const Kind kind : {Kind::Card, Kind::Token}) {
        registry.addPageForm(pageName(kind == Kind::Card),
                             [this, kind](const QMap<QString, QString> &fields) { return page(kind, fields); });
    }
}

QStringList CardPages::formFields()
{
    return {addField, holderField, numberField, expiryField};
}

QString CardPages::brandOf(const QString &number)
{
    // Only the first digit decides the brand. A number starting with 6 falls through to "Card".
    if (number.startsWith(QLatin1Char('4')))
        return QStringLiteral("Visa");
    if (number.startsWith(QLatin1Char('5')))
        return QStringLiteral("MasterCard");
    if (number.startsWith(QLatin1Char('3')))
        return QStringLiteral("American Express");
    return QStringLiteral("Card");
}

// The station's post of the signed fields shows the form; the form's post
// with "add" stores the card.
QByteArray CardPages::page(Kind kind, const QMap<QString, QString> &query) const
{
    // The checks run in this order: signature, session, add flag, right. An unsigned or stale post
    // never gets the form, and the right is checked only when storing.
    if (!PageSignature::isValid(query, formFields()))
        return message(QStringLiteral("Invalid link"), QStringLiteral("The signature of this address does not match."));
    const auto session = m_context.sessions().find(query.value(QStringLiteral("session")));
    if (!session)
        return message(QStringLiteral("Session expired"), QStringLiteral("Open the page again from the station."));
    // Only add equal to "1" stores. The station's first post has no add, so it gets the form.
    if (query.value(addField) != QLatin1String("1"))
        return form(kind, query);
    if (!userMayAdd(session->hostelId, query))
        return message(QStringLiteral("Not allowed"), QStringLiteral("Your user may not add cards."));
    return store(kind, session->hostelId, query);
}

bool CardPages::userMayAdd(int hostelId, const QMap<QString, QString> &query) const
{
    DbConnection connection(m_context.database().hostelPath(hostelId));
    CheckedSql sql(connection.db());
    return UserRights::callerHolds(sql, query.value(QStringLiteral("id_db_benutzer")),
                                   query.value(QStringLiteral("id_pwd_crypt")), QStringLiteral("ShowCC"));
}

// The signed fields travel along as hidden fields, so that the answer is
// checked exactly like the address; the form posts them with the card in
// the body.
QByteArray CardPages::form(Kind kind, const QMap<QString, QString> &query)
{
    const bool card = kind == Kind::Card;
    QString body = QStringLiteral("<form method=\"post\" action=\"%1\">\n").arg(pageName(card));
    // Only the signed fields are echoed, so the form's post carries the same signature the
    // station's post had.
    const QMap<QString, QString> signedFields = PageSignature::signedFields(query, formFields());
    for (auto it = signedFields.cbegin(); it != signedFields.cend(); ++it)
        body += input(it.key(), it.value(), QStringLiteral("hidden")) + QLatin1Char('\n');
    // The inputs are prefilled with test values, and the hidden add=1 turns the form's post into a
    // store request.
    body += QStringLiteral("<p>Card holder ") + input(holderField, QStringLiteral("Test Tester"))
            + QStringLiteral("</p>\n<p>Test card number ") + input(numberField, QStringLiteral("4242424242424242"))
            + QStringLiteral("</p>\n<p>Expiry ") + input(expiryField, QStringLiteral("12/30"))
            + QStringLiteral("</p>\n") + input(addField, QStringLiteral("1"), QStringLiteral("hidden"))
            + QStringLiteral("<p><button type=\"submit\">Add</button></p>\n</form>");
    return HtmlPage::page(card ? QStringLiteral("New card for reservation ") + query.value(QStringLiteral("res_nr"))
                               : QStringLiteral("New token for reservation ") + query.value(QStringLiteral("res_nr")),
                          body);
}

QByteArray CardPages::store(Kind kind, int hostelId, const QMap<QString, QString> &query) const
{
    // Spaces are removed first, so "4242 4242 4242 4242" is checked as 16 digits.
    const QString number = QString(query.value(numberField)).remove(QLatin1Char(' '));
    if (!QRegularExpression(QStringLiteral("^[0-9]{12,19}$")).match(number).hasMatch())
        return message(QStringLiteral("Not stored"), QStringLiteral("A card number has 12 to 19 digits."));
    DbConnection connection(m_context.database().hostelPath(hostelId));
    CheckedSql sql(connection.db());
    const qint64 reservationId = sql.value(QStringLiteral("SELECT reservation_id FROM treservation WHERE res_nr=?"),
                                           {query.value(QStringLiteral("res_nr")).toInt()})
                                     .toLongLong();
    // A res_nr that is not a number converts to 0 and is reported as an unknown reservation.
    if (reservationId == 0)
        return message(QStringLiteral("Not stored"), QStringLiteral("Unknown reservation."));
    // The lambda's result, false if any statement failed, is what inTransaction receives for the
    // row and its change-log entry together.
    const bool stored = SqlHelper::inTransaction(connection.db(), [&] {
        if (kind == Kind::Card)
            storeCard(sql, reservationId, number);
        else
            storeToken(sql, reservationId, query);
        ReplicaChange change(sql);
        change.copyRows(QStringLiteral("tresfeldwert"),
                        QStringLiteral("id_reservation=? AND id_resfeldtyp IN (?, ?, ?)"),
                        {reservationId, CardFields::storedCard, CardFields::token, CardFields::tokenDetails});
        change.append();
        return !sql.failed();
    });
    if (!stored)
        return message(QStringLiteral("Not stored"), QStringLiteral("The card could not be stored."));
    return message(kind == Kind::Card ? QStringLiteral("Card added") : QStringLiteral("Token added"),
                   brandOf(number) + QStringLiteral(" **** ") + lastFour(number));
}

void CardPages::storeCard(CheckedSql &sql, qint64 reservationId, const QString &number)
{
    sql.exec(QStringLiteral("INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp, resfeldindex, wert)"
                            " VALUES (?, ?, 0, ?)"),
             {reservationId, CardFields::storedCard, brandOf(number) + QStringLiteral(" **** ") + lastFour(number)});
}

void CardPages::storeToken(CheckedSql &sql, qint64 reservationId, const QMap<QString, QString> &query)
{
    const QString number = QString(query.value(numberField)).remove(QLatin1Char(' '));
    const int index = sql.value(QStringLiteral("SELECT COALESCE(MAX(resfeldindex) + 1, 0) FROM tresfeldwert"
                                               " WHERE id_reservation=? AND id_resfeldtyp=?"),
                                {reservationId, CardFields::token})
                          .toInt();
    // "tok_" followed by the first 12 characters of a random UUID written without braces or
    // dashes.
    const QString token = QStringLiteral("tok_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QJsonObject details;
    details.insert(QStringLiteral("Cardholder"), query.value(holderField));
    details.insert(QStringLiteral("ExpireDate"), query.value(expiryField));
    details.insert(QStringLiteral("Type"), brandOf(number));
    // Keeps the first six and the last four digits and replaces the rest with x. Sixteen digits
    // give 6 digits, 6 x and 4 digits; twelve digits give only 2 x.
    details.insert(QStringLiteral("maskedCC"),
                   number.left(6) + QString(number.size() - 10, QLatin1Char('x')) + lastFour(number));
    const QString insert = QStringLiteral("INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp,"
                                          " resfeldindex, wert) VALUES (?, ?, ?, ?)");
    sql.exec(insert, {reservationId, CardFields::token, index, token});
    // The details share the token's index, which is how CardEndpoints pairs a token with its card
    // text.
    sql.exec(insert, {reservationId, CardFields::tokenDetails, index,
                      QString::fromUtf8(QJsonDocument(details).toJson(QJsonDocument::Compact))});
}

} // namespace server
