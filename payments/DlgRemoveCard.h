#pragma once

#include <QDialog>

namespace Ui {
class DlgRemoveCard;
}

// Removes one card that the booking server stores for a reservation. The
// dialog lists the server's masked texts and sends the chosen card's index.
class DlgRemoveCard : public QDialog
{
    Q_OBJECT

public:
    DlgRemoveCard();
    ~DlgRemoveCard() override;

    static bool execRemoveCard(const QString &resNr);

    void init(const QString &resNr);
    bool removeCard();
    bool isRemoved() const { return removed; }

private slots:
    void on_pushButtonRemoveCard_clicked();
    void on_pushButtonCancel_clicked();

private:
    Ui::DlgRemoveCard *ui;
    bool removed = false;
    QString reservationNumber;
    bool outcomeUnknown = false;
};
