/*
 * Charges an amount to a card the server stores for a reservation and turns a confirmed charge
 * into a payment entry. execChargeCard builds the dialog, init fills the card and payment-type
 * lists, and the charge button runs chargeCard, which checks the input, sends the fields to the
 * server and reads the reply in takeReply. chargeCard sets art, artbez, text and betrag, which
 * writePaymentDict and appendPayment read afterwards, so those run only once isCharged is true. A
 * lost reply sets outcomeUnknown, which closes the dialog without a payment.
 */
#include "DlgChargeCard.h"
#include "ui_DlgChargeCard.h"

#include "clCardAction.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clKeyIndex.h"
#include "clMsgBox.h"
#include "clRemoteDB.h"
#include "moCommon.h"

#include <QDateTime>

DlgChargeCard::DlgChargeCard()
    : ui(new Ui::DlgChargeCard)
{
    ui->setupUi(this);
}

DlgChargeCard::~DlgChargeCard()
{
    delete ui;
}

// Returns false without showing the dialog when init fails. Only a confirmed charge writes into
// record: as plain payment fields in group mode, otherwise as the next free set of p_ entries.
bool DlgChargeCard::execChargeCard(clDict &record, const QString &resNr, bool group)
{
    DlgChargeCard dialog;
    if (!dialog.init(resNr, group))
        return false;
    dialog.exec();
    if (!dialog.isCharged())
        return false;
    if (group)
        dialog.writePaymentDict(record);
    else
        dialog.appendPayment(record);
    return true;
}

bool DlgChargeCard::init(const QString &resNr, bool group)
{
    // FillCardCombo's count decides: with fewer than one card there is nothing to charge, so init
    // warns and fails.
    if (moCommon::instance()->FillCardCombo(ui->comboBoxCards, resNr) < 1) {
        showMessage(tr("NoCardDefined"), QMessageBox::Warning, QMessageBox::Ok, QString(), QMessageBox::Ok);
        return false;
    }
    groupMode = group;
    ui->lineEditBetrag->setMode(clLineEdit::DecimalNumber);
    ui->lineEditBetrag->setAmountName(ui->label_8->text());
    clDB *db = clDB::instance();
    QComboBox *types = ui->comboBoxZahlungsart;
    // A stored DefChargePaymentType fixes the payment type: the stored id is selected and the list
    // locked. If that id is not in the list, the index stays -1 and inputComplete refuses the
    // charge. Without a stored type the index starts at -1, so the user must choose.
    const QString fixedType = db->get_GlobalValue(QStringLiteral("DefChargePaymentType"));
    types->clear();
    if (fixedType.isEmpty()) {
        db->FillComboBox(types, db->PaymentTypesSQL(false), 0, false);
        types->setCurrentIndex(-1);
    } else {
        db->FillComboBox(types, db->PaymentTypesSQL(true), 0, false);
        types->setCurrentIndex(types->findData(fixedType.toInt()));
        types->setEnabled(false);
    }
    return true;
}

bool DlgChargeCard::inputComplete()
{
    // takeAmount writes the parsed amount into betrag; when it fails, this method returns false
    // without a message of its own.
    if (!ui->lineEditBetrag->takeAmount(betrag))
        return false;
    if (betrag.isEmpty()) {
        showMessage(tr("PleaseEditBetrag"), QMessageBox::Warning, QMessageBox::Ok, QString(), QMessageBox::Ok);
        return false;
    }
    if (ui->comboBoxZahlungsart->currentIndex() < 0) {
        showMessage(tr("PleaseSelectZahlungsart"), QMessageBox::Warning, QMessageBox::Ok, QString(),
                    QMessageBox::Ok);
        return false;
    }
    // An entry that carries no id refuses the charge without a message.
    if (ui->comboBoxZahlungsart->currentData().toString().isEmpty())
        return false;
    if (ui->comboBoxCards->currentIndex() < 0) {
        showMessage(tr("NoCardSelected"), QMessageBox::Warning, QMessageBox::Ok, QString(), QMessageBox::Ok);
        return false;
    }
    return true;
}

bool DlgChargeCard::chargeCard()
{
    // Offline, the input is not checked at all; the user only hears that the operation needs the
    // online mode.
    if (!clCardAction::isOnline()) {
        showMessage(tr("OperationNotInOfflineMode"), QMessageBox::Warning, QMessageBox::Ok, QString(),
                    QMessageBox::Ok);
        return false;
    }
    if (!inputComplete())
        return false;
    clDB *db = clDB::instance();
    art = ui->comboBoxZahlungsart->currentData().toString();
    // The type's name is read from the local table here, so the payment entry later carries both
    // the id and the name.
    artbez = db->QueryValue(QStringLiteral("SELECT bezeichnung FROM tzahlungsart WHERE zahlungsart_id=?"),
                            {art.toInt()})
                 .toString();
    text = ui->lineEditBemerkung->text();
    // res_nr comes from the chosen card entry's tooltip data, not from the resNr given to init.
    // cardindex is the entry's data; the card number itself is never sent.
    const clDict fields{{QStringLiteral("res_nr"), ui->comboBoxCards->currentData(Qt::ToolTipRole).toString()},
                        {QStringLiteral("betrag"), betrag},
                        {QStringLiteral("ptext"), text},
                        {QStringLiteral("paymenttype"), art},
                        {QStringLiteral("cardindex"), ui->comboBoxCards->currentData().toString()}};
    // This failure returns false without a message, so the click handler enables the button again.
    if (!db->m_pRemoteDB || !db->m_pRemoteDB->IsOnline(1))
        return false;
    return takeReply(clCardAction::send(QStringLiteral("chargecardcustomer.php"), fields));
}

bool DlgChargeCard::takeReply(const clDict &reply)
{
    // Only a lost reply sets outcomeUnknown; a reply that came back but is not ok is a plain
    // failure that may be retried.
    if (clCardAction::replyLost(reply)) {
        outcomeUnknown = true;
        moCommon::instance()->writeLog(QStringLiteral("chargeCard: no reply, outcome unknown"));
        showMessage(tr("ChargeCardOutcomeUnknown"), QMessageBox::Critical, QMessageBox::Ok, QString(),
                    QMessageBox::Ok);
        return false;
    }
    if (!clCardAction::replyOk(reply)) {
        showMessage(tr("ChargeCardSendError"), QMessageBox::Critical, QMessageBox::Ok, QString(), QMessageBox::Ok);
        return false;
    }
    const QString error = reply.value(QStringLiteral("error")).toString();
    // Success needs an error key that is present and empty: {"error": ""} shows chargeCardOK with
    // the server's rounded amount, while a reply with no error key shows chargeCardError with
    // nothing appended.
    if (reply.contains(QStringLiteral("error")) && error.isEmpty()) {
        showMessage(tr("chargeCardOK")
                        + clDecimalString::roundDefault(reply.value(QStringLiteral("betrag")).toString()),
                    QMessageBox::Information, QMessageBox::Ok, QString(), QMessageBox::Ok);
        return true;
    }
    showMessage(tr("chargeCardError") + error, QMessageBox::Warning, QMessageBox::Ok, QString(), QMessageBox::Ok);
    moCommon::instance()->writeLog(QStringLiteral("chargeCard-Error: ") + error);
    return false;
}

// After a lost reply the dialog closes: charging again before the card page
// was looked at could charge the guest twice.
void DlgChargeCard::on_pushButtonChargeCard_clicked()
{
    // The button stays disabled while the charge runs, so a second click cannot send a second
    // charge.
    ui->pushButtonChargeCard->setEnabled(false);
    charged = chargeCard();
    if (charged || outcomeUnknown)
        close();
    else
        ui->pushButtonChargeCard->setEnabled(true);
}

void DlgChargeCard::on_pushButtonCancel_clicked()
{
    close();
}

void DlgChargeCard::writePaymentDict(clPaymentDict &payment) const
{
    // The date is stored as the current time in seconds since the epoch, written as text.
    payment.insert(QStringLiteral("datum"), QString::number(QDateTime::currentSecsSinceEpoch()));
    payment.insert(QStringLiteral("art"), art);
    payment.insert(QStringLiteral("artbez"), artbez);
    payment.insert(QStringLiteral("text"), text);
    payment.insert(QStringLiteral("betrag"), betrag);
}

void DlgChargeCard::appendPayment(clReservationDict &record) const
{
    // k moves past every key whose p_datum is already taken, so earlier payments keep their
    // entries. If the record holds payments under the first two keys, this one goes under the
    // third.
    clKeyIndex k;
    while (record.contains(QStringLiteral("p_datum") + k.text()))
        k++;
    const QString &n = k.text();
    record.insert(QStringLiteral("p_datum") + n, QString::number(QDateTime::currentSecsSinceEpoch()));
    record.insert(QStringLiteral("p_art") + n, art);
    record.insert(QStringLiteral("p_artbez") + n, artbez);
    record.insert(QStringLiteral("p_text") + n, text);
    record.insert(QStringLiteral("p_betrag") + n, betrag);
}
