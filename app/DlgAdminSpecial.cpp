/*
 * Offers the demonstration hostel or the usual hostel choice; choose() runs the dialog modally and
 * returns OtherHostel unless the demo button was pressed, so closing the window counts as the
 * usual choice.
 */
#include "DlgAdminSpecial.h"

#include "ui_DlgAdminSpecial.h"

DlgAdminSpecial::DlgAdminSpecial(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgAdminSpecial)
{
    ui->setupUi(this);
}

DlgAdminSpecial::~DlgAdminSpecial()
{
    delete ui;
}

int DlgAdminSpecial::choose()
{
    DlgAdminSpecial dialog;
    dialog.exec();
    return dialog.choice;
}

void DlgAdminSpecial::on_pushButtonDemo44_clicked()
{
    choice = DemoHostel;
    close();
}

void DlgAdminSpecial::on_pushButtonChooseDB_clicked()
{
    choice = OtherHostel;
    close();
}
