#pragma once

#include "clDict.h"

#include <QDialog>

namespace Ui {
class DlgChargeCard;
}

// Charges an amount to a card the booking server stores for a reservation.
// The card number never reaches the station: the dialog lists the server's
// masked texts and sends the chosen card's index. After a confirmed charge
// the payment is appended to the reservation record (single mode) or written
// into a clPaymentDict (group mode, for the group dialog, which spreads it
// over the group's reservations).
class DlgChargeCard : public QDialog
{
    Q_OBJECT

public:
    DlgChargeCard();
    ~DlgChargeCard() override;

    // resNr selects the cards offered; in group mode the numbers of the
    // group's reservations joined by ";". True when the card was charged.
    static bool execChargeCard(clDict &record, const QString &resNr, bool group);

    bool init(const QString &resNr, bool group);
    bool chargeCard();
    void writePaymentDict(clPaymentDict &payment) const;
    void appendPayment(clReservationDict &record) const;
    bool isCharged() const { return charged; }

private slots:
    void on_pushButtonCancel_clicked();
    void on_pushButtonChargeCard_clicked();

private:
    bool inputComplete();
    bool takeReply(const clDict &reply);

    Ui::DlgChargeCard *ui;
    QString art;
    QString artbez;
    QString text;
    QString betrag;
    bool charged = false;
    bool groupMode = false;
    // The charge went out and no reply came back: it may have gone through.
    bool outcomeUnknown = false;
};
