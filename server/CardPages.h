#pragma once

#include "EndpointGroup.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace server {

class CheckedSql;
class ServerContext;

// The signed pages "addstripecustomer.php" (a stored card) and "addtoken.php"
// (a card token) that a station opens in the browser by a post of its signed
// fields, never by an address. The page checks the signature and the
// session the post carries, then offers a form in which a tester enters a
// test card; the form posts the card with the signed fields in the body.
// The card, masked, is
// stored in the reservation's field values and reaches the stations through
// the update feed. Full card numbers are never stored.
class CardPages : public EndpointGroup
{
public:
    explicit CardPages(const ServerContext &context);
    void registerEndpoints(EndpointRegistry &registry) override;

    // Fields the page's form adds to the signed ones.
    static QStringList formFields();
    // "Visa", "MasterCard", "American Express" or "Card", by the first digit.
    static QString brandOf(const QString &number);

private:
    enum class Kind { Card, Token };

    QByteArray page(Kind kind, const QMap<QString, QString> &query) const;
    // Only users with the right "ShowCC" add cards and tokens.
    bool userMayAdd(int hostelId, const QMap<QString, QString> &query) const;
    static QByteArray form(Kind kind, const QMap<QString, QString> &query);
    QByteArray store(Kind kind, int hostelId, const QMap<QString, QString> &query) const;
    static void storeCard(CheckedSql &sql, qint64 reservationId, const QString &number);
    static void storeToken(CheckedSql &sql, qint64 reservationId, const QMap<QString, QString> &query);

    const ServerContext &m_context;
};

} // namespace server
