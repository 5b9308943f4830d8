#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"

#include "moCommon.h"

void DlgEditReservation::setUpOutputTools()
{
    ui->toolButtonPrint->setVisible(osId() == windowsOsId);
    ui->toolButtonPrint->setToolTip(clPrint::OutputKindText(clPrint::OutputPrinter));
    ui->toolButtonPdf->setToolTip(clPrint::OutputKindText(clPrint::OutputPdf));
    ui->toolButtonEdit->setToolTip(clPrint::OutputKindText(clPrint::OutputBrowser));
    ui->toolButtonCopy->setToolTip(clPrint::OutputKindText(clPrint::OutputClipboard));
}

void DlgEditReservation::on_toolButtonPrint_clicked()
{
    outputConfirmation(clPrint::OutputPrinter);
}

void DlgEditReservation::on_toolButtonPdf_clicked()
{
    outputConfirmation(clPrint::OutputPdf);
}

void DlgEditReservation::on_toolButtonEdit_clicked()
{
    outputConfirmation(clPrint::OutputBrowser);
}

void DlgEditReservation::on_toolButtonCopy_clicked()
{
    outputConfirmation(clPrint::OutputClipboard);
}

// The server builds the confirmation from the reservation it stores: unsaved
// changes are saved first, and when that fails nothing is put out, so that no
// confirmation shows what the user did not get stored.
void DlgEditReservation::outputConfirmation(int kind)
{
    const int onlineBlock = ui->comboBoxDruckvorlage->currentData().toInt();
    if (onlineBlock < 1 || kind < clPrint::OutputPdf)
        return;
    if (modified && !saveReservation(true))
        return;
    printer.PrintConfirmation(record.value(QStringLiteral("res_nr")).toInt(), kind, onlineBlock,
                              QString(), false, QString(), true);
}
