#pragma once

#include "clDict.h"

#include <QMap>
#include <QString>
#include <QVariant>

// What an online interface paid for a reservation it booked: one text of
// key/value pairs ("zahlungsart", "dauer", "netto", "kommProzent",
// "kommBetrag", and since booking writes it "hostelNetto") kept with the
// reservation. A shorter stay is repriced from it, so that the guest gets
// back the right share of what was paid.
class clInterfacePayment
{
public:
    clInterfacePayment() = default;
    // Braces and quotes are dropped, the pairs split at "," and ":"; a part
    // without ":" is no pair. Trimmed, keys and values lose outer spaces.
    clInterfacePayment(const QString &text, bool trimmed);

    // The payment text the replica holds for the reservation; empty for none.
    static QString storedText(const QVariant &reservationId);
    // The payment text that prices the record's persons: its own, or for a
    // part split out of a reservation the interface paid, whose persons'
    // marks name it, that reservation's while persons of it are left to the
    // part (personsLeftFor); none for a paid reservation whose marked
    // persons all went into such parts.
    static QString storedTextFor(const clReservationDict &record);
    // How many of the persons the payment of the record's holder covers
    // are left to the record's marked persons. The records marked for one
    // payment hold it in the order they were made, wherever they were moved
    // since: the paid stay first, then its parts, the older part first (a
    // stay split by date keeps the first nights, its part gets a number
    // after it); parts not yet numbered by the server come last, by their
    // arrivals, the record's own as it is now. A marked person whom a record
    // before holds is that record's person on other nights: the payment paid
    // for her there. She is known by the person of the paid stay her mark
    // names (clInterfaceMark::paidPerson); where a mark made before names
    // none, by her guest where she and the person before each have a guest
    // of her own (not the stay's main guest), else by her bed (a split by
    // date or into nights keeps the beds). So a part split off by persons or
    // rooms keeps its share wherever it or the paid stay or their persons
    // are moved, and the later nights of a split by date have none, also
    // moved before the paid night or onto another bed, nor does a share that
    // a person removed from the paid stay gave up.
    static int personsLeftFor(const clReservationDict &record);

    bool isEmpty() const { return m_text.isEmpty(); }
    int kind() const { return m_values.value(QStringLiteral("zahlungsart")).toInt(); }
    int paidNights() const { return m_values.value(QStringLiteral("dauer")).toInt(); }
    QString net() const { return m_values.value(QStringLiteral("netto")); }
    float commissionPercent() const { return m_values.value(QStringLiteral("kommProzent")).toFloat(); }
    QString commission() const { return m_values.value(QStringLiteral("kommBetrag")); }
    // The hostel's own net for the stay when the interface booked it; empty
    // in a payment recorded before booking wrote it.
    // A quoted value is read whole, a decimal comma as a point: the split
    // at "," would cut it.
    QString hostelNet() const;

    // What `persons` persons pay together for a stay of `newNights`,
    // rounded once to the money decimals; empty when the payment gives no
    // price and the price tables decide. With a scaleNet the amount is
    // scaled by scaleNet / net(), which must not be zero then. With `paidFor` the payment covers that
    // many persons, of whom `persons` pay here; without, it covers just
    // them. `persons` and `newNights` must be positive.
    QString stayTotal(int newNights, int persons, const QString &scaleNet = QString(), int paidFor = 0) const;

private:
    // The price of one person and night as numerator / divisor; false when
    // the payment gives none.
    bool nightlyFraction(int newNights, int persons, const QString &scaleNet, QString &numerator,
                         QString &divisor) const;

    QString m_text;
    QMap<QString, QString> m_values;
};
