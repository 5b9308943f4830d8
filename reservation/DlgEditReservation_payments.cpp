#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"

#include "DlgZahlungen.h"
#include "clDecimalString.h"
#include "clKeyIndex.h"
#include "clMsgBox.h"

#include <QDateTime>

void DlgEditReservation::openPayments()
{
    if (DlgZahlungen::execPayments(record, ui->lineEditPreiseTotal->text(), readOnly)) {
        setModified();
        updateTotals();
    }
    raise();
    activateWindow();
}

void DlgEditReservation::on_pushButtonPreiseZahlungen_clicked()
{
    openPayments();
}

void DlgEditReservation::on_pushButtonPreiseZahlungen2_clicked()
{
    openPayments();
}

// Books the open amount as one payment of the chosen type, now.
void DlgEditReservation::on_pushButtonPreiseBezahlt_clicked()
{
    // The second click of a double click finds nothing open: it books nothing.
    if (clDecimalString::isZero(openAmountText, true))
        return;
    QComboBox *type = ui->comboBoxPreiseZahlungsart;
    if (type->currentIndex() < 0) {
        showMessage(tr("NoPaymentType"), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    clKeyIndex k;
    while (record.contains(QStringLiteral("p_datum") + k.text()))
        k++;
    const QString &n = k.text();
    record.insert(QStringLiteral("p_datum") + n, QString::number(QDateTime::currentSecsSinceEpoch()));
    record.insert(QStringLiteral("p_art") + n, type->currentData().toString());
    record.insert(QStringLiteral("p_artbez") + n, type->currentText());
    record.insert(QStringLiteral("p_text") + n, tr("Bezahlt"));
    record.insert(QStringLiteral("p_betrag") + n, ui->lineEditPreiseOffen->text());
    updateTotals();
    setModified();
}

// The group payment was booked on the stored reservation, which the editor
// showed unchanged: it shows it again with the payment and the new change
// stamp, so that its next save is not taken for a change made elsewhere.
void DlgEditReservation::bezahltGruppe()
{
    if (!modified)
        reloadStored();
    updateTotals();
}
