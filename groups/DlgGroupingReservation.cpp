/*
 * Supplies the portrait form's widgets to DlgGroupingReservationBase, which runs all of the group
 * logic through the accessors defined here. The constructor builds the designer form before the
 * shared setup runs, and setupHeader sizes the columns of the table that this setup fills.
 */
#include "DlgGroupingReservation.h"
#include "ui_DlgGroupingReservation.h"

#include "ReservationGroupModel.h"
#include "moCommon.h"

#include <QHeaderView>

DlgGroupingReservation::DlgGroupingReservation(int resNr, int reservationId, int status, bool readOnly, QWidget *editor)
    : DlgGroupingReservationBase(resNr, reservationId, status, readOnly, editor)
    , ui(new Ui::DlgGroupingReservation)
{
    // setupUi has to run first, because initDialog reaches every widget through the accessors
    // below. initDialog is called here and not in the base constructor, so that its calls to the
    // overridden accessors and setupHeader reach this class.
    ui->setupUi(this);
    initDialog();
}

DlgGroupingReservation::~DlgGroupingReservation()
{
    // The form goes here; the base destructor then releases the editor hold.
    delete ui;
}

void DlgGroupingReservation::retranslateForm()
{
    // Called from the base's changeEvent on a language change, before the base sets its own texts
    // again over the form's.
    ui->retranslateUi(this);
}

// Each accessor hands the base one widget of the designer form; the pointer stays valid as long as
// ui lives.
QComboBox *DlgGroupingReservation::comboBoxPaymentType() const
{
    return ui->comboBoxPaymentType;
}

QLineEdit *DlgGroupingReservation::lineEditText() const
{
    return ui->lineEditText;
}

clLineEdit *DlgGroupingReservation::lineEditAmount() const
{
    return ui->lineEditAmount;
}

QLineEdit *DlgGroupingReservation::lineEditPreisGesamt() const
{
    return ui->lineEditPreisGesamt;
}

QLineEdit *DlgGroupingReservation::lineEditOffenGesamt() const
{
    return ui->lineEditOffenGesamt;
}

QLineEdit *DlgGroupingReservation::lineEditSearchReservation() const
{
    return ui->lineEditSearchReservation;
}

QPushButton *DlgGroupingReservation::pushButtonAddReservation() const
{
    return ui->pushButtonAddReservation;
}

QPushButton *DlgGroupingReservation::pushButtonChargeCardGroup() const
{
    return ui->pushButtonChargeCardGroup;
}

QPushButton *DlgGroupingReservation::pushButtonCheckAll() const
{
    return ui->pushButtonCheckAll;
}

QCheckBox *DlgGroupingReservation::checkBoxShowAll() const
{
    return ui->checkBoxShowAll;
}

QGroupBox *DlgGroupingReservation::groupBoxGroupPayment() const
{
    return ui->groupBoxGroupPayment;
}

QTableView *DlgGroupingReservation::tableViewReservationGroup() const
{
    return ui->tableViewReservationGroup;
}

// The narrow form gives the arrival a fixed width and the amounts the rest.
void DlgGroupingReservation::setupHeader(QTableView *table)
{
    QHeaderView *header = table->horizontalHeader();
    // No content-sized column may be narrower than 25 pixels.
    header->setMinimumSectionSize(25);
    for (int column : {ReservationGroupModel::ColumnResNr, ReservationGroupModel::ColumnPersons,
                       ReservationGroupModel::ColumnNights, ReservationGroupModel::ColumnState})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(ReservationGroupModel::ColumnArrival, QHeaderView::Fixed);
    // The arrival column is 74 pixels wide when osId() returns 2, and 64 otherwise; the Fixed mode
    // set above keeps it at that width.
    table->setColumnWidth(ReservationGroupModel::ColumnArrival, osId() == 2 ? 74 : 64);
    // Price and due share whatever width the other columns leave.
    header->setSectionResizeMode(ReservationGroupModel::ColumnPrice, QHeaderView::Stretch);
    header->setSectionResizeMode(ReservationGroupModel::ColumnDue, QHeaderView::Stretch);
}
