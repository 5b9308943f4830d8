#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"

#include "DlgGroupingReservation.h"
#include "DlgGroupingReservationQuer.h"
#include "moCommon.h"

DlgGroupingReservationBase *DlgEditReservation::groupingDialog() const
{
    return moCommon::instance()->showEditResGroupingLandscape() ? groupDialogQuer : groupDialog;
}

void DlgEditReservation::on_pushButtonToggleGrouping_toggled(bool checked)
{
    if (refreshGuard)
        return;
    if (!checked) {
        ui->pushButtonToggleGrouping->setText(QStringLiteral("<"));
        if (DlgGroupingReservationBase *dialog = groupingDialog())
            dialog->hide();
        return;
    }
    ui->pushButtonToggleGrouping->setText(QStringLiteral(">"));
    const bool landscape = moCommon::instance()->showEditResGroupingLandscape();
    DlgGroupingReservationBase *dialog = groupingDialog();
    if (!dialog)
        dialog = createGroupingDialog(landscape);
    dialog->show();
    if (!awaitingShow)
        placeGroupDialog();
    emitGroupResData();
}

DlgGroupingReservationBase *DlgEditReservation::createGroupingDialog(bool landscape)
{
    const int id = record.value(QStringLiteral("reservation_id")).toInt();
    const int state = record.value(QStringLiteral("status")).toInt();
    DlgGroupingReservationBase *dialog;
    if (landscape) {
        dialog = new DlgGroupingReservationQuer(resNr, id, state, readOnly, this);
        groupDialogQuer = dialog;
    } else {
        dialog = new DlgGroupingReservation(resNr, id, state, readOnly, this);
        groupDialog = dialog;
    }
    connect(dialog, &DlgGroupingReservationBase::signalUpdateEditResDialog, this,
            &DlgEditReservation::updateData);
    connect(dialog, &DlgGroupingReservationBase::signalSettleTypedPayments, this,
            &DlgEditReservation::settleTypedPayments);
    connect(dialog, &DlgGroupingReservationBase::signalBezahltGruppe, this,
            &DlgEditReservation::bezahltGruppe);
    connect(dialog, &DlgGroupingReservationBase::signalStornoGruppe, this,
            &DlgEditReservation::stornoGruppe);
    connect(dialog, &DlgGroupingReservationBase::signalGroupingDlgClosed, this,
            &DlgEditReservation::groupingDlgClosed);
    // What the user changed and has not saved shows in the member's row,
    // also when the table is read again.
    connect(dialog, &DlgGroupingReservationBase::signalGroupListed, this, &DlgEditReservation::emitGroupResData);
    connect(dialog, &DlgGroupingReservationBase::signalCreditMovedOut, this, &DlgEditReservation::creditMovedOut);
    connect(this, &DlgEditReservation::signalSwitchResResponse, dialog,
            &DlgGroupingReservationBase::switchResResponse);
    connect(this, &DlgEditReservation::signalBeforeGroupPaidResponse, dialog,
            &DlgGroupingReservationBase::beforeGroupPaidResponse);
    connect(this, &DlgEditReservation::signalGroupDataChanged, dialog,
            &DlgGroupingReservationBase::groupDataChanged);
    connect(this, &DlgEditReservation::signalForGroupResDataChanged, dialog,
            &DlgGroupingReservationBase::resDataChanged);
    return dialog;
}

// The portrait dialog stands left of the editor, the landscape one above
// it; the editor moves aside when the screen's edge leaves no room.
void DlgEditReservation::placeGroupDialog()
{
    DlgGroupingReservationBase *dialog = groupingDialog();
    if (!dialog || !dialog->isVisible())
        return;
    const QRect area = moCommon::freeArea(this);
    const bool landscape = dialog == groupDialogQuer;
    const int extent = landscape ? dialog->frameGeometry().height() : dialog->frameGeometry().width();
    const int edge = area.isValid() ? (landscape ? area.top() : area.left()) : 10;
    const int limit = edge + extent;
    if (landscape && y() < limit) {
        placingGroupDialog = true;
        move(x(), limit);
    } else if (!landscape && x() < limit) {
        placingGroupDialog = true;
        move(limit, y());
    }
    dialog->move(landscape ? QPoint(x(), y() - extent) : QPoint(x() - extent, y()));
    // Its title bar stays on the screen, also when the editor is too big to
    // leave it the room.
    moCommon::keepOnScreen(dialog);
}

// The removals still being saved belong to the member shown now: the
// editor takes them over before it asks about its changes and shows another.
void DlgEditReservation::updateData(int reservationNumber, bool beforeGroupPaid)
{
    finishPersonActions();
    const bool ok = askSaveChanges();
    if (ok) {
        const int previous = resNr;
        openedNew = reservationNumber <= 0;
        setWindowTitle(openedNew ? tr("New reservation") : tr("Edit reservation"));
        resNr = reservationNumber;
        loadReservation(true);
        emit signalSwitchGroupRes(previous, reservationNumber);
    }
    if (beforeGroupPaid)
        emit signalBeforeGroupPaidResponse(ok);
    else
        emit signalSwitchResResponse(ok);
}

// The group dialog split this reservation: its credit moved as the
// editor's own split moves it.
void DlgEditReservation::creditMovedOut(int number, const QString &moved)
{
    if (number == resNr)
        noteCreditMovedOut(moved);
}

// Other unsaved changes may stay: the charge leaves them to the editor's
// own save, which goes onto the charged version.
void DlgEditReservation::settleTypedPayments()
{
    if (holdsTypedPayments())
        updateData(resNr, false);
}

// The member's due in the group counts what the replica holds as paid and
// this editor has not read (another station's payment), so that the group
// is never offered money already taken.
void DlgEditReservation::emitGroupResData()
{
    emit signalForGroupResDataChanged(ui->dateEditArrival->takenDate(), ui->spinBoxDuration->value(),
                                      ui->lineEditPreiseTotal->text(), openAmountInReplica());
}

void DlgEditReservation::stornoGruppe()
{
    closeConfirmed = true;
    close();
}

void DlgEditReservation::groupingDlgClosed()
{
    ui->pushButtonToggleGrouping->setText(QStringLiteral("<"));
    refreshGuard = true;
    ui->pushButtonToggleGrouping->setChecked(false);
    refreshGuard = false;
}

// A dialog may be the sender of the signal that closes the editor, so it
// goes once that emission is over.
void DlgEditReservation::deleteGroupingDialogs()
{
    for (DlgGroupingReservationBase *dialog : {groupDialog.data(), groupDialogQuer.data()}) {
        if (dialog) {
            dialog->hide();
            dialog->deleteLater();
        }
    }
    groupDialog = nullptr;
    groupDialogQuer = nullptr;
}

// The editor opens in its first field, the arrival, when it can be changed;
// Tab goes on through the fields in reading order and then the command row.
void DlgEditReservation::showEvent(QShowEvent *event)
{
    awaitingShow = false;
    placeGroupDialog();
    QDialog::showEvent(event);
    if (!event->spontaneous() && ui->dateEditArrival->isEnabled())
        ui->dateEditArrival->setFocus(Qt::OtherFocusReason);
}

void DlgEditReservation::moveEvent(QMoveEvent *event)
{
    if (!placingGroupDialog)
        placeGroupDialog();
    QDialog::moveEvent(event);
    placingGroupDialog = false;
}

void DlgEditReservation::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && setUpDone)
        retranslate();
    if (event->type() != QEvent::WindowStateChange)
        return;
    DlgGroupingReservationBase *dialog = groupDialog ? groupDialog : groupDialogQuer;
    if (!dialog || dialog->isHidden())
        return;
    if (windowState() & Qt::WindowMinimized)
        dialog->showMinimized();
    else if (dialog->windowState() & Qt::WindowMinimized)
        dialog->showNormal();
}
