#pragma once

#include "clDict.h"

#include <QAbstractTableModel>
#include <QVector>

// One payment as the payments table lists it: the plain texts of a
// reservation's p_ entries.
struct clPaymentRow
{
    QString datum;
    QString art;
    QString artbez;
    QString text;
    QString betrag;
};

// The payments of one reservation: time, type, text and amount. New
// payments are only appended, so every stored payment keeps its index.
class ZahlungenModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int columns = 4;

    explicit ZahlungenModel(QObject *parent = nullptr);

    void loadPayments(const clReservationDict &record);
    void savePayments(clReservationDict &record) const;
    void addPayment(const QString &datum, const QString &art, const QString &artbez,
                    const QString &text, const QString &betrag);
    // The exact sum of all amounts.
    QString total() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Payment times are kept as seconds since 1970 UTC and shown in local time.
    static QString timeText(const QString &seconds);

private:
    QString cellText(const clPaymentRow &row, int column) const;

    QVector<clPaymentRow> m_rows;
};
