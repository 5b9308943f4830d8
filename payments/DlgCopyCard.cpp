/*
 * Copies a stored card or token from one reservation to another through the server. execCopyCard
 * and execCopyToken differ only in the token flag, which picks the list filler, the server script
 * and the index field's name. With fromOther, the typed number is the source, and the user must
 * check it to load its list. Otherwise the current reservation's list loads at once and the typed
 * number is the target. copyCard derives source and target from that flag, and the copied and
 * outcomeUnknown flags decide whether the dialog closes.
 */
#include "DlgCopyCard.h"
#include "clWaitGuard.h"
#include "ui_DlgCopyCard.h"

#include "clCardAction.h"
#include "clMsgBox.h"
#include "moCommon.h"


DlgCopyCard::DlgCopyCard()
    : ui(new Ui::DlgCopyCard)
{
    ui->setupUi(this);
}

DlgCopyCard::~DlgCopyCard()
{
    delete ui;
}

bool DlgCopyCard::execCopyCard(const QString &resNr, bool fromOther)
{
    return run(resNr, fromOther, false);
}

bool DlgCopyCard::execCopyToken(const QString &resNr, bool fromOther)
{
    return run(resNr, fromOther, true);
}

// Returns false for a cancelled or closed dialog and for a failed copy; only a confirmed copy
// returns true.
bool DlgCopyCard::run(const QString &resNr, bool fromOther, bool token)
{
    DlgCopyCard dialog;
    dialog.init(resNr, fromOther, token);
    dialog.exec();
    return dialog.isCopied();
}

// The copy button starts disabled in both modes. It is enabled by a valid typed target (own list)
// or by a check that found cards (other reservation). With no own card the number field is
// disabled, so copying stays impossible.
void DlgCopyCard::init(const QString &resNr, bool fromOther, bool token)
{
    reservationNumber = resNr;
    fromOtherReservation = fromOther;
    tokens = token;
    if (fromOther) {
        ui->pushButtonCopyCard->setEnabled(false);
        ui->pushButtonCheckResNr->setEnabled(false);
        showList(false, tr("PleaseEditResNrAndCheck"));
        ui->labelResNr->setText(tr("CopyFromResNr"));
    } else {
        ui->pushButtonCheckResNr->hide();
        ui->pushButtonCopyCard->setEnabled(false);
        if (fillList(resNr) < 1) {
            showList(false, tr("ResHasNoCard"));
            ui->lineEditResNr->setEnabled(false);
        } else {
            showList(true);
        }
        ui->labelResNr->setText(tr("CopyToResNr"));
    }
    ui->pushButtonCopyCard->setText(token ? tr("CopyTokenOk") : tr("CopyCardOk"));
}

int DlgCopyCard::fillList(const QString &resNr)
{
    moCommon *common = moCommon::instance();
    // Returns the number of entries put into the list, which callers compare against one.
    return tokens ? common->FillTokenCombo(ui->comboBoxCards, resNr) : common->FillCardCombo(ui->comboBoxCards, resNr);
}

// The note stands where the list would: one of the two is shown.
void DlgCopyCard::showList(bool show, const QString &note)
{
    ui->comboBoxCards->setVisible(show);
    ui->labelNoCard->setText(show ? QString() : note);
    ui->labelNoCard->setVisible(!show);
}

// Accepts only a positive integer written plainly: "12" passes, while "+12", " 12", "0", "-3" and
// "abc" fail. The trimmed comparison rejects surrounding spaces that the conversion would accept.
bool DlgCopyCard::isReservationNumber(const QString &text)
{
    bool isNumber = false;
    const qlonglong number = text.toLongLong(&isNumber);
    return isNumber && number > 0 && !text.startsWith(QLatin1Char('+')) && text.trimmed() == text;
}

void DlgCopyCard::on_lineEditResNr_textChanged(const QString &text)
{
    const bool valid = isReservationNumber(text);
    // Any edit of the source number discards the loaded list and disables copying, so a shown list
    // always belongs to the number now in the field.
    if (fromOtherReservation) {
        ui->pushButtonCheckResNr->setEnabled(valid);
        ui->pushButtonCopyCard->setEnabled(false);
        ui->labelNoCard->clear();
        ui->labelNoCard->hide();
        ui->comboBoxCards->hide();
    } else {
        ui->pushButtonCopyCard->setEnabled(valid);
    }
}

void DlgCopyCard::on_pushButtonCheckResNr_clicked()
{
    // The wait note takes the list's place before the lookup, and showNow is called before the
    // possibly slow fill from the server.
    showList(false, tr("GetDataFromServerPleaseWait"));
    ui->pushButtonCheckResNr->setEnabled(false);
    clWaitGuard::showNow();
    const QString other = ui->lineEditResNr->text();
    // On this path the check button stays disabled until the text changes again.
    if (!isReservationNumber(other)) {
        showMessage(tr("PleaseEditReservation"), QMessageBox::Warning, QMessageBox::Ok, QString(), QMessageBox::Ok);
        return;
    }
    if (fillList(other) > 0) {
        ui->pushButtonCopyCard->setEnabled(true);
        showList(true);
    } else {
        showList(false, tr("ResHasNoCard"));
    }
}

bool DlgCopyCard::copyCard()
{
    if (!clCardAction::isOnline()) {
        showMessage(tr("OperationNotInOfflineMode"), QMessageBox::Warning, QMessageBox::Ok, QString(),
                    QMessageBox::Ok);
        return false;
    }
    const QString other = ui->lineEditResNr->text();
    // The flag swaps the roles: with the current reservation 100 and 200 typed, fromOther copies
    // from 200 to 100, otherwise from 100 to 200.
    const QString source = fromOtherReservation ? other : reservationNumber;
    const QString target = fromOtherReservation ? reservationNumber : other;
    if (source.isEmpty() || target.isEmpty()) {
        showMessage(tr("PleaseEditReservation"), QMessageBox::Warning, QMessageBox::Ok, QString(), QMessageBox::Ok);
        return false;
    }
    // The numbers are compared as texts.
    if (source == target) {
        showMessage(tr("NotSameReservation"), QMessageBox::Warning, QMessageBox::Ok, QString(), QMessageBox::Ok);
        return false;
    }
    if (ui->comboBoxCards->currentIndex() < 0) {
        showMessage(tr("NoCardSelected"), QMessageBox::Warning, QMessageBox::Ok, QString(), QMessageBox::Ok);
        return false;
    }
    const QString index = ui->comboBoxCards->currentData().toString();
    const clDict reply = clCardAction::send(
        tokens ? QStringLiteral("actiontoken.php") : QStringLiteral("actioncard.php"),
        {{QStringLiteral("resnr"), source},
         {QStringLiteral("resnrto"), target},
         {tokens ? QStringLiteral("index") : QStringLiteral("cardindex"), index},
         {QStringLiteral("action"), QStringLiteral("copy")}});
    if (clCardAction::replyLost(reply)) {
        outcomeUnknown = true;
        showMessage(tr("CardActionOutcomeUnknown"), QMessageBox::Critical, QMessageBox::Ok, QString(),
                    QMessageBox::Ok);
        return false;
    }
    // Any error key, even an empty one, counts as a failed copy.
    if (!clCardAction::replyOk(reply) || reply.contains(QStringLiteral("error"))) {
        showMessage(tr("CopyFail"), QMessageBox::Warning, QMessageBox::Ok, QString(), QMessageBox::Ok);
        return false;
    }
    return true;
}

// After a lost reply the dialog closes: the menu is rebuilt from what the
// next update pass brings.
void DlgCopyCard::on_pushButtonCopyCard_clicked()
{
    // The button stays disabled while the request runs, so a double click sends only one copy.
    ui->pushButtonCopyCard->setEnabled(false);
    copied = copyCard();
    if (copied || outcomeUnknown)
        close();
    else
        ui->pushButtonCopyCard->setEnabled(true);
}

void DlgCopyCard::on_pushButtonCancel_clicked()
{
    close();
}
