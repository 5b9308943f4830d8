#include "DlgGroupingReservationBase.h"

#include "DlgEditResPtr.h"
#include "ReservationGroupModel.h"
#include "ReservationStatus.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clReservationEditor.h"
#include "comboWheel.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

DlgGroupingReservationBase::DlgGroupingReservationBase(int resNr, int reservationId, int status,
                                                       bool readOnly, QWidget *editor)
    : QDialog(editor)
    , readOnly(readOnly)
    , resNr(resNr)
    , reservationId(reservationId)
    , status(status)
{
    editorHolder = moCommon::instance()->findResHolder(editor);
    if (editorHolder)
        editorHolder->acquire(1);
}

DlgGroupingReservationBase::~DlgGroupingReservationBase()
{
    if (editorHolder)
        editorHolder->release();
}

void DlgGroupingReservationBase::initDialog()
{
    clDB *db = clDB::instance();
    comboBoxPaymentType()->installEventFilter(this);
    db->FillComboBox(comboBoxPaymentType(), db->PaymentTypesSQL(false), 0, false);
    paidTextShown = tr("Paid (group)");
    lineEditText()->setText(paidTextShown);
    lineEditAmount()->setMode(clLineEdit::DecimalNumber);
    lineEditAmount()->setAmountName(tr("Amount"));
    if (status == ReservationStatus::Storno)
        checkBoxShowAll()->setChecked(true);
    groupId = db->QueryValue(QStringLiteral("SELECT id_parent FROM treservation WHERE res_nr=?"), {resNr})
                  .toInt();
    setupTable();
    selectPaymentTypeDefault();
    updateRowState();
}

// A language switch reaches the dialog while it is open: the form, the texts
// set here, the table's headers, states and dates. The payment text follows
// only while it is the one offered.
void DlgGroupingReservationBase::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    retranslateForm();
    const bool offered = lineEditText()->text() == paidTextShown;
    paidTextShown = tr("Paid (group)");
    if (offered)
        lineEditText()->setText(paidTextShown);
    lineEditAmount()->setAmountName(tr("Amount"));
    pushButtonCheckAll()->setText(checkInMode ? tr("Check-in (all)") : tr("Check-out (all)"));
    if (ReservationGroupModel *model = groupModel())
        model->retranslate();
}

void DlgGroupingReservationBase::setupTable()
{
    moCommon *common = moCommon::instance();
    QTableView *table = tableViewReservationGroup();
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this,
            &DlgGroupingReservationBase::showContextMenu);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setFont(common->dialogFont());
    table->setModel(new ReservationGroupModel(table));
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(common->dialogTableRowHeight());
    setupHeader(table);
    reloadGroup(true);
}

// Without ForcePaymentType the hostel's default type is offered; with it the
// user has to choose.
void DlgGroupingReservationBase::selectPaymentTypeDefault()
{
    clDB *db = clDB::instance();
    QComboBox *types = comboBoxPaymentType();
    if (db->get_GlobalValue(QStringLiteral("ForcePaymentType")) == QLatin1String("1"))
        types->setCurrentIndex(-1);
    else
        types->setCurrentIndex(
            types->findData(intToText(db->get_GlobalValue(QStringLiteral("DefPaymentType")).toInt())));
}

ReservationGroupModel *DlgGroupingReservationBase::groupModel() const
{
    return qobject_cast<ReservationGroupModel *>(tableViewReservationGroup()->model());
}

int DlgGroupingReservationBase::editorResNr() const
{
    if (editorHolder && editorHolder->editor())
        return editorHolder->editor()->reservationNumber();
    return resNr;
}

// With selectFirst the editor loads again what it shows, or the first
// member when its reservation is no longer listed, so that it never works
// on a record the group action has changed underneath it.
void DlgGroupingReservationBase::reloadGroup(bool selectFirst)
{
    ReservationGroupModel *model = groupModel();
    if (!model)
        return;
    QString condition = groupId < 1 ? QStringLiteral("res_nr=?") : QStringLiteral("id_parent=?");
    QVariantList values = {groupId < 1 ? resNr : groupId};
    if (!checkBoxShowAll()->isChecked()) {
        condition += QStringLiteral(" AND status!=?");
        values << int(ReservationStatus::Storno);
    }
    model->load(condition, values, isCompactLayout());
    shownMembers.clear();
    for (int row = 0; row < model->rowCount(); ++row)
        shownMembers.insert(model->resNr(row), clDB::instance()->GetReservation(model->resNr(row)));
    lineEditAmount()->setModified(false);
    releaseLocksNotShown();
    if (selectFirst && model->rowCount() > 0) {
        const int shown = editorResNr();
        showInEditor(model->indexOfResNr(shown).isValid() ? shown : model->resNr(0));
    } else {
        followEditor();
    }
    showTotals();
    updateCheckAllButton();
    updateChargeButton();
    emit signalGroupListed();
}

void DlgGroupingReservationBase::showTotals()
{
    ReservationGroupModel *model = groupModel();
    if (!model)
        return;
    lineEditPreisGesamt()->setText(clDecimalString::roundDefault(model->totalPrice()));
    lineEditOffenGesamt()->setText(clDecimalString::roundDefault(model->totalDue()));
    // An amount the user typed is what the user means to pay: a change in
    // the editor moves the due, not that amount, until the group is loaded
    // again. A group paid over is offered no payment, not a negative one.
    clLineEdit *amount = lineEditAmount();
    const QString due = lineEditOffenGesamt()->text();
    if (!amount->isModified())
        amount->setText(due.startsWith(QLatin1Char('-')) ? clDecimalString::roundDefault(QStringLiteral("0")) : due);
}

int DlgGroupingReservationBase::memberStatus(int number) const
{
    return clDB::instance()
        ->QueryValue(QStringLiteral("SELECT status FROM treservation WHERE res_nr=?"), {number})
        .toInt();
}

// Check-in while any listed member still waits for it; check-out once all
// are in or beyond, as long as one is still checked in.
void DlgGroupingReservationBase::updateCheckAllButton()
{
    ReservationGroupModel *model = groupModel();
    QPushButton *button = pushButtonCheckAll();
    checkInMode = true;
    if (!model) {
        button->setEnabled(false);
        return;
    }
    bool checkedIn = false;
    bool waiting = false;
    for (int row = model->rowCount() - 1; row >= 0 && !waiting; --row) {
        const int state = memberStatus(model->resNr(row));
        waiting = state <= ReservationStatus::Fix;
        checkedIn = checkedIn || state == ReservationStatus::CheckIn;
    }
    checkInMode = waiting;
    button->setEnabled(waiting || checkedIn);
    button->setText(checkInMode ? tr("Check-in (all)") : tr("Check-out (all)"));
}

// Offered while at least one member that is not cancelled has a card stored
// on the server: the charge is spread over those members only.
void DlgGroupingReservationBase::updateChargeButton()
{
    clDB *db = clDB::instance();
    QPushButton *button = pushButtonChargeCardGroup();
    ReservationGroupModel *model = groupModel();
    button->setVisible(db->get_GlobalValue(QStringLiteral("FmEdResHideCharge")) != QLatin1String("1"));
    if (button->isHidden() || !model) {
        button->setEnabled(false);
        return;
    }
    QStringList placeholders;
    QVariantList numbers;
    for (int row = model->rowCount() - 1; row >= 0; --row) {
        if (model->status(row) == ReservationStatus::Storno)
            continue;
        placeholders << QStringLiteral("?");
        numbers << model->resNr(row);
    }
    const int cards =
        numbers.isEmpty()
            ? 0
            : db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tresfeldwert WHERE id_resfeldtyp=3 "
                                            "AND id_reservation IN (SELECT reservation_id FROM "
                                            "treservation WHERE res_nr IN (%1))")
                                 .arg(placeholders.join(QLatin1Char(','))),
                             numbers)
                  .toInt();
    button->setEnabled(cards > 0);
}

void DlgGroupingReservationBase::updateRowState()
{
    ReservationGroupModel *model = groupModel();
    if (!model)
        return;
    const clReservationDict record =
        clDB::instance()->GetReservation(model->resNr(tableViewReservationGroup()->currentIndex().row()));
    if (record.contains(QStringLiteral("status")))
        status = record.value(QStringLiteral("status")).toInt();
    readOnly = status == ReservationStatus::Storno;
    for (QWidget *input : std::initializer_list<QWidget *>{
             groupBoxGroupPayment(), lineEditSearchReservation(), pushButtonAddReservation()})
        input->setEnabled(!readOnly);
}

void DlgGroupingReservationBase::showInEditor(int number)
{
    emit signalUpdateEditResDialog(number, false);
    followEditor();
}

// Leaves the selection alone while the current row is already the editor's,
// so that rows picked for a combination stay picked.
void DlgGroupingReservationBase::followEditor()
{
    ReservationGroupModel *model = groupModel();
    if (!model)
        return;
    QTableView *table = tableViewReservationGroup();
    const QModelIndex shown = model->indexOfResNr(editorResNr());
    if (!shown.isValid())
        table->selectionModel()->clearCurrentIndex();
    else if (table->currentIndex().row() != shown.row())
        table->setCurrentIndex(shown);
}

void DlgGroupingReservationBase::switchResResponse(bool ok)
{
    editorChangesSettled = ok;
    followEditor();
}

void DlgGroupingReservationBase::groupDataChanged()
{
    reloadGroup(false);
    updateRowState();
}

// The editor reports the figures of the reservation it shows; they belong in
// that reservation's row, wherever the table's cursor stands.
void DlgGroupingReservationBase::resDataChanged(const QDate &arrival, int nights,
                                                const QString &total, const QString &open)
{
    ReservationGroupModel *model = groupModel();
    if (!model)
        return;
    const QModelIndex shown = model->indexOfResNr(editorResNr());
    if (!shown.isValid())
        return;
    model->setArrival(shown.row(), arrival);
    model->setNights(shown.row(), nights);
    model->setPrice(shown.row(), total);
    model->setDue(shown.row(), open);
    showTotals();
}

void DlgGroupingReservationBase::on_tableViewReservationGroup_clicked(const QModelIndex &index)
{
    ReservationGroupModel *model = groupModel();
    if (!model || !index.isValid())
        return;
    showInEditor(model->resNr(index.row()));
    updateRowState();
}

void DlgGroupingReservationBase::on_checkBoxShowAll_toggled(bool)
{
    reloadGroup(false);
}

void DlgGroupingReservationBase::showContextMenu(const QPoint &point)
{
    QTableView *table = tableViewReservationGroup();
    const QModelIndex index = table->indexAt(point);
    if (!index.isValid())
        return;
    const int rows = table->model()->rowCount();
    const int selected = table->selectionModel()->selectedRows().size();
    QMenu menu;
    const QList<QPair<QString, bool>> entries = {{tr("Separate"), rows != 1},
                                                 {tr("Split"), true},
                                                 {tr("Combine"), selected == 2},
                                                 {tr("Recalculate all prices"), !readOnly}};
    for (int number = 0; number < entries.size(); ++number) {
        QAction *action = menu.addAction(entries.at(number).first);
        action->setData(number);
        action->setEnabled(entries.at(number).second);
    }
    // The table may be reloaded while the menu is open: the row then acts
    // only where it still is, and not at all once the rows were replaced.
    const QPersistentModelIndex row(index);
    QAction *chosen = menu.exec(QCursor::pos());
    if (chosen && row.isValid())
        runContextAction(chosen->data().toInt(), row);
}

// Wheel turns over the payment type scroll nothing and choose nothing.
bool DlgGroupingReservationBase::eventFilter(QObject *watched, QEvent *event)
{
    if (swallowComboWheel(watched, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Closing only hides the dialog; the editor keeps it for the next opening.
void DlgGroupingReservationBase::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    emit signalGroupingDlgClosed();
}
