#include "DlgResolveConflicts.h"
#include "ui_DlgResolveConflicts.h"

#include "StringListNoEditModel.h"
#include "clDB.h"

#include <QSqlQuery>

DlgResolveConflicts::DlgResolveConflicts(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgResolveConflicts)
{
    ui->setupUi(this);
    fillConflicts();
}

DlgResolveConflicts::~DlgResolveConflicts()
{
    delete ui;
}

void DlgResolveConflicts::fillConflicts()
{
    QStringList numbers;
    if (clDB *db = clDB::instance()) {
        QSqlQuery query = db->OpenQuery(QStringLiteral(
            "SELECT DISTINCT res_nr FROM treservation LEFT JOIN tperson on id_reservation=reservation_id WHERE konflikt > 0"));
        while (query.next())
            numbers << query.value(0).toString();
    }
    m_model = new StringListNoEditModel(numbers, this);
    ui->listViewConflicts->setModel(m_model);
}

QStringList DlgResolveConflicts::entries() const
{
    return m_model->stringList();
}

void DlgResolveConflicts::openCurrent()
{
    const QModelIndex current = ui->listViewConflicts->currentIndex();
    if (!current.isValid())
        return;
    bool isNumber = false;
    const int number = current.data().toString().toInt(&isNumber);
    if (!isNumber)
        return;
    emit signalOpenReservation(number);
    close();
}

void DlgResolveConflicts::on_pushButtonOpen_clicked()
{
    openCurrent();
}

void DlgResolveConflicts::on_listViewConflicts_doubleClicked(const QModelIndex &)
{
    openCurrent();
}

void DlgResolveConflicts::on_pushButtonCancel_clicked()
{
    close();
}
