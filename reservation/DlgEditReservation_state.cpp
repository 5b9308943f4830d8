/*
 * Handles the reservation editor's state combo and its cancel button. Choosing the no-show state
 * may first ask for confirmation, when the global value NoShowAsk is "1". If the user refuses, the
 * combo goes back to the stored status. Otherwise every bed is emptied and the stay is cut to one
 * night. Cancelling runs a fixed chain of questions: unsaved changes, then a paid amount that is
 * not zero, then a reason. Only then does clCrossChange cancel the reservation. The dialog stays
 * disabled during the chain and is enabled again at each early exit.
 */
#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"
#include "editorRecordKeys.h"

#include "DlgInput.h"
#include "clCrossChange.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clKeyIndex.h"
#include "clMsgBox.h"

namespace {

using editorRecordKeys::emptyBed;
using editorRecordKeys::noShowState;

} // namespace

void DlgEditReservation::on_comboBoxState_currentIndexChanged(int index)
{
    // Any other state, or a change made while refreshGuard is set, only marks the record modified
    // and never asks the no-show question.
    if (ui->comboBoxState->itemData(index).toInt() != noShowState || refreshGuard) {
        setModified();
        return;
    }
    if (clDB::instance()->get_GlobalValue(QStringLiteral("NoShowAsk")) == QLatin1String("1")
        && !confirmChange(tr("MessageNoShowAsk"), tr("Set State <No Show>"))) {
        // refreshGuard keeps the reset from coming back here as a new choice; the combo returns to
        // the entry whose data equals the record's stored "status".
        refreshGuard = true;
        ui->comboBoxState->setCurrentIndex(
            ui->comboBoxState->findData(record.value(QStringLiteral("status")).toInt()));
        refreshGuard = false;
        setModified();
        return;
    }
    setNoShow();
}

// A guest who did not come keeps the beds for one night, with no person
// counted on them.
void DlgEditReservation::setNoShow()
{
    // Walks the person indexes while a "geschlecht" key exists: each bed becomes emptyBed and its
    // age group 0, so nobody is counted on it.
    for (clKeyIndex i; record.contains(QStringLiteral("geschlecht") + i.text()); i++) {
        record.insert(QStringLiteral("geschlecht") + i.text(), emptyBed);
        record.insert(QStringLiteral("id_alterskat") + i.text(), 0);
    }
    // Setting the spin box runs the duration handler, which reprices the stay for one night unless
    // a guard is set.
    if (!stayGuard && ui->spinBoxDuration->value() > 1)
        ui->spinBoxDuration->setValue(1);
    refreshPersons();
    setModified();
}

void DlgEditReservation::on_pushButtonStorno_clicked()
{
    setEnabled(false);
    if (!askSaveChanges()) {
        setEnabled(true);
        return;
    }
    // The paid text is compared with zero in the same rounded format, so only a paid field that
    // shows a real amount raises the warning.
    const QString nothingPaid = clDecimalString::roundDefault(QStringLiteral("0.0"));
    if (ui->lineEditPreiseBezahlt->text() != nothingPaid
        && !confirmChange(tr("MessageCancelPaid"), tr("Reservation with payment"), QMessageBox::Yes,
                          QMessageBox::No, QMessageBox::Warning)) {
        setEnabled(true);
        return;
    }
    QString reason;
    if (DlgInput::askForAction(reason, tr("ConfirmStornoTitle"),
                               tr("ConfirmStorno") + QLatin1Char('\n') + tr("ConfirmStornoReason"),
                               tr("Cancel booking"), tr("Keep booking"))
        != DlgInput::Confirmed) {
        setEnabled(true);
        return;
    }
    // On failure the stored reservation is reloaded only when its last_update differs from the
    // record's, that is when another station changed it.
    if (!clCrossChange::cancelReservation(*clDB::instance(), shownVersion(), reason, this)) {
        // Another station's version the user took is what the editor shows.
        if (clDB::instance()->GetReservation(resNr).value(QStringLiteral("last_update"))
            != record.value(QStringLiteral("last_update")))
            reloadStored();
        setEnabled(true);
        return;
    }
    closeConfirmed = true;
    close();
}
