/*
 * Removes one card the booking server stores for a reservation. init fills the combo through
 * moCommon and shows either the card list or a no-card note; the remove button runs removeCard,
 * which needs an online station and a selected card, sends the remove action, and tells a lost
 * reply apart from a refusal. execRemoveCard runs the dialog modally and returns whether the
 * removal was confirmed.
 */
#include "DlgRemoveCard.h"
#include "ui_DlgRemoveCard.h"

#include "clCardAction.h"
#include "clMsgBox.h"
#include "moCommon.h"

DlgRemoveCard::DlgRemoveCard()
    : ui(new Ui::DlgRemoveCard)
{
    ui->setupUi(this);
}

DlgRemoveCard::~DlgRemoveCard()
{
    delete ui;
}

bool DlgRemoveCard::execRemoveCard(const QString &resNr)
{
    DlgRemoveCard dialog;
    dialog.init(resNr);
    dialog.exec();
    return dialog.isRemoved();
}

void DlgRemoveCard::init(const QString &resNr)
{
    reservationNumber = resNr;
    // With no card, the list is hidden and the button disabled, so removeCard cannot be reached
    // from the dialog.
    const bool found = moCommon::instance()->FillCardCombo(ui->comboBoxCards, resNr) > 0;
    ui->pushButtonRemoveCard->setText(tr("RemoveCardOk"));
    ui->label->setVisible(found);
    ui->labelNoCard->setVisible(!found);
    ui->labelNoCard->setText(found ? QString() : tr("ResHasNoCard"));
    ui->comboBoxCards->setVisible(found);
    ui->pushButtonRemoveCard->setEnabled(found);
}

bool DlgRemoveCard::removeCard()
{
    if (!clCardAction::isOnline()) {
        showMessage(tr("OperationNotInOfflineMode"), QMessageBox::Warning, QMessageBox::Ok, QString(),
                    QMessageBox::Ok);
        return false;
    }
    if (ui->comboBoxCards->currentIndex() < 0) {
        showMessage(tr("NoCardSelected"), QMessageBox::Warning, QMessageBox::Ok, QString(), QMessageBox::Ok);
        return false;
    }
    // The index sent is the combo item's data, not its row position.
    const clDict reply = clCardAction::send(QStringLiteral("actioncard.php"),
                                            {{QStringLiteral("resnr"), reservationNumber},
                                             {QStringLiteral("cardindex"), ui->comboBoxCards->currentData().toString()},
                                             {QStringLiteral("action"), QStringLiteral("remove")}});
    if (clCardAction::replyLost(reply)) {
        // The server may have removed the card, so the dialog closes but still reports it as not
        // removed.
        outcomeUnknown = true;
        showMessage(tr("CardActionOutcomeUnknown"), QMessageBox::Critical, QMessageBox::Ok, QString(),
                    QMessageBox::Ok);
        return false;
    }
    if (!clCardAction::replyOk(reply)) {
        showMessage(tr("RemoveFail"), QMessageBox::Warning, QMessageBox::Ok, QString(), QMessageBox::Ok);
        return false;
    }
    return true;
}

void DlgRemoveCard::on_pushButtonRemoveCard_clicked()
{
    // The button is off while the request runs, so a second click cannot send it twice; it comes
    // back only after a refusal, for a retry.
    ui->pushButtonRemoveCard->setEnabled(false);
    removed = removeCard();
    if (removed || outcomeUnknown)
        close();
    else
        ui->pushButtonRemoveCard->setEnabled(true);
}

void DlgRemoveCard::on_pushButtonCancel_clicked()
{
    close();
}
