#pragma once

#include <QDialog>

namespace Ui {
class DlgCopyCard;
}

// Copies a card or a card token that the booking server stores for one
// reservation to another: this reservation's to another one, or another
// one's into this. The card data never pass the station; the dialog lists
// the server's masked texts and sends the two numbers and the index.
class DlgCopyCard : public QDialog
{
    Q_OBJECT

public:
    DlgCopyCard();
    ~DlgCopyCard() override;

    static bool execCopyCard(const QString &resNr, bool fromOther);
    static bool execCopyToken(const QString &resNr, bool fromOther);

    void init(const QString &resNr, bool fromOther, bool token);
    bool copyCard();
    bool isCopied() const { return copied; }

private slots:
    void on_pushButtonCopyCard_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonCheckResNr_clicked();
    void on_lineEditResNr_textChanged(const QString &text);

private:
    static bool run(const QString &resNr, bool fromOther, bool token);
    static bool isReservationNumber(const QString &text);
    int fillList(const QString &resNr);
    void showList(bool show, const QString &note = QString());

    Ui::DlgCopyCard *ui;
    bool copied = false;
    QString reservationNumber;
    bool fromOtherReservation = false;
    bool tokens = false;
    bool outcomeUnknown = false;
};
