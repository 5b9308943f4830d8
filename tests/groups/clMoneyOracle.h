#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>
#include <QtGlobal>

class clReplayStation;

// What a reservation stored on the local booking server should cost, in
// whole cents, worked out from the server's own rows and price tables only:
// a person's night costs what the price table gives for its date, the
// room's price category and the person's age group, unless a price agreed
// for that night stands in its place; a person's price is the mean of its
// nights, the stay's net their sum; an extra that follows its default has
// the quantity the extra's rule gives for the stored persons and nights,
// and costs its quantity times the mean of its prices over the stay's nights
// that have one, the extras together rounded once; the due is what the
// payments leave open. Nothing of the client's code is used, so that a
// figure the client stores wrongly shows as a difference either way.
class clMoneyOracle
{
public:
    // A person's agreed prices by night of the stay, in cents; a night
    // beyond the list or with kNoPrice costs the table's price.
    using Nights = QVector<qint64>;
    static constexpr qint64 kNoPrice = -1;

    struct Person
    {
        int resNr = 0;
        int id = 0;
        int bed = 0;
        int ageCategory = 0;
        qint64 price = 0;
    };
    struct Stay
    {
        qint64 id = 0;
        QDate arrival;
        int nights = 0;
        qint64 net = 0;
        bool paid = false;
        bool exists() const { return id != 0; }
    };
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

    Stay stay(int resNr) const;
    QList<Person> persons(int resNr) const;
    // Quantities in hundredths by extra id; an extra not booked is absent.
    QMap<int, qint64> quantities(int resNr) const;
    qint64 payments(int resNr) const;
    // The payments with the text on the reservation, in cents.
    qint64 paidWithText(int resNr, const QString &text) const;
    // Of those, the credit moved from or to another reservation (entries of
    // no payment type), in cents.
    qint64 movedWithText(int resNr, const QString &text) const;

    qint64 tablePrice(int bed, const QDate &night, int ageCategory) const;
    // The person's nights of the stay, agreed or from the table.
    Nights nightPrices(const Person &person, const Nights &agreed, const QDate &arrival, int nights) const;
    // The quantity in hundredths the extra's rule gives for the persons and
    // nights of their reservation.
    qint64 defaultQuantity(int extra, const QList<Person> &persons, int nights) const;
    qint64 extrasTotal(const QMap<int, qint64> &quantities, const QDate &arrival, int nights) const;
    // What a stay a booking interface paid costs for that many nights, by
    // the interface's payment record: the net it paid for the nights it
    // paid, a shorter stay that net less the commission's share of the
    // nights cut off; kNoPrice where the tables price the stay (no record,
    // a longer stay). Of `paidFor` persons it paid for, `persons` stay with
    // the reservation and hold their part of it.
    qint64 interfaceTotal(int resNr, int nights, int persons = 1, int paidFor = 1) const;
    // A person's share of such a total over its nights: equal cents, the
    // first nights one more.
    static Nights evenNights(qint64 share, int nights);
    // The price tables are read again: they changed.
    void forgetPrices();
    // The age groups a person may be given, without the one of no price.
    QList<int> pricedAgeCategories() const;

    // The figures of a reservation from its stored rows: the net as its
    // stored nightly prices give it, for the paid mark's check.
    Amounts of(int resNr) const;
    // The stored paid mark against the one of the stored figures; empty
    // when they agree.
    QString mismatch(int resNr) const;

    // An amount of at most two decimals in cents; rounded half up beyond.
    static qint64 cents(const QString &text);
    static QString text(qint64 cents);
    // The mean of the nights rounded to cents, and their sum.
    static qint64 mean(const Nights &nights);
    static qint64 sum(const Nights &nights);

private:
    qint64 storedPersonsNet(qint64 reservationId, int nights) const;
    int defaultAgeCategory() const;
    QStringList rows(const QString &sql, const QVariantList &values) const;

    clReplayStation &m_station;
    // Read once until the tables change.
    mutable QHash<QString, qint64> m_tablePrices;
    mutable QHash<QString, qint64> m_extraPrices;
};
