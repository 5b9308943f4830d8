/*
 * Builds the wide form of the group dialog from its designer form and hands each widget to
 * DlgGroupingReservationBase through the accessor overrides, so the base works on this form
 * without knowing its layout. The constructor passes the reservation arguments straight to the
 * base. setupHeader sizes the table's columns for the wide layout, and retranslateForm refreshes
 * the designer texts after a language switch.
 */
#include "DlgGroupingReservationQuer.h"
#include "ui_DlgGroupingReservationQuer.h"

#include "ReservationGroupModel.h"

#include <QHeaderView>

DlgGroupingReservationQuer::DlgGroupingReservationQuer(int resNr, int reservationId, int status, bool readOnly, QWidget *editor)
    : DlgGroupingReservationBase(resNr, reservationId, status, readOnly, editor)
    , ui(new Ui::DlgGroupingReservationQuer)
{
    // setupUi must come before initDialog, because every accessor returns a member of ui, and
    // those members are only built here.
    ui->setupUi(this);
    initDialog();
}

DlgGroupingReservationQuer::~DlgGroupingReservationQuer()
{
    // Only the generated struct is freed here; setupUi parents the widgets to the dialog, so Qt
    // deletes them with it.
    delete ui;
}

void DlgGroupingReservationQuer::retranslateForm()
{
    ui->retranslateUi(this);
}

QComboBox *DlgGroupingReservationQuer::comboBoxPaymentType() const
{
    return ui->comboBoxPaymentType;
}

QLineEdit *DlgGroupingReservationQuer::lineEditText() const
{
    return ui->lineEditText;
}

clLineEdit *DlgGroupingReservationQuer::lineEditAmount() const
{
    return ui->lineEditAmount;
}

QLineEdit *DlgGroupingReservationQuer::lineEditPreisGesamt() const
{
    return ui->lineEditPreisGesamt;
}

QLineEdit *DlgGroupingReservationQuer::lineEditOffenGesamt() const
{
    return ui->lineEditOffenGesamt;
}

QLineEdit *DlgGroupingReservationQuer::lineEditSearchReservation() const
{
    return ui->lineEditSearchReservation;
}

QPushButton *DlgGroupingReservationQuer::pushButtonAddReservation() const
{
    return ui->pushButtonAddReservation;
}

QPushButton *DlgGroupingReservationQuer::pushButtonChargeCardGroup() const
{
    return ui->pushButtonChargeCardGroup;
}

QPushButton *DlgGroupingReservationQuer::pushButtonCheckAll() const
{
    return ui->pushButtonCheckAll;
}

QCheckBox *DlgGroupingReservationQuer::checkBoxShowAll() const
{
    return ui->checkBoxShowAll;
}

QGroupBox *DlgGroupingReservationQuer::groupBoxGroupPayment() const
{
    return ui->groupBoxGroupPayment;
}

QTableView *DlgGroupingReservationQuer::tableViewReservationGroup() const
{
    return ui->tableViewReservationGroup;
}

void DlgGroupingReservationQuer::setupHeader(QTableView *table)
{
    QHeaderView *header = table->horizontalHeader();
    // The loop depends on the model's column order: ColumnResNr through ColumnState are the first
    // five consecutive columns, so number, persons, arrival, nights and state all fit their
    // contents.
    for (int column = ReservationGroupModel::ColumnResNr; column <= ReservationGroupModel::ColumnState; ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // Price and due take whatever width is left over and share it between them.
    header->setSectionResizeMode(ReservationGroupModel::ColumnPrice, QHeaderView::Stretch);
    header->setSectionResizeMode(ReservationGroupModel::ColumnDue, QHeaderView::Stretch);
}
