#pragma once

#include <QString>
#include <QtGlobal>

class clReplayStation;

// What a reservation stored on the local booking server costs, in whole
// cents, worked out from the server's own rows and price tables only: each
// person's stay is the sum of the nightly prices stored with it when their
// mean is its price, else its price times the nights; each extra is its
// quantity times the prices of the stay's nights that have one, over their
// number, the extras together rounded once; the payments are added up.
// Nothing of the client's code is used, so that a wrong net or mark the
// client stores shows as a difference.
class clMoneyOracle
{
public:
    struct Amounts
    {
        qint64 net = 0;
        qint64 extras = 0;
        qint64 paid = 0;
        qint64 storedNet = 0;
        bool storedPaid = false;

        qint64 open() const { return net + extras - paid; }
    };

    explicit clMoneyOracle(clReplayStation &station);

    Amounts of(int resNr) const;
    // The stored net and paid mark against the computed ones; empty when
    // they agree.
    QString mismatch(int resNr) const;
    // The payments with the text on the reservation, in cents.
    qint64 paidWithText(int resNr, const QString &text) const;

    // An amount of at most two decimals in cents; rounded half up beyond.
    static qint64 cents(const QString &text);
    static QString text(qint64 cents);

private:
    qint64 personsNet(qint64 reservationId, int nights) const;
    qint64 extrasTotal(qint64 reservationId, int arrival, int departure) const;
    QStringList rows(const QString &sql, const QVariantList &values) const;

    clReplayStation &m_station;
};
