#include "DlgLanguage.h"

#include "moCommon.h"
#include "ui_DlgLanguage.h"

DlgLanguage::DlgLanguage(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgLanguage)
{
    ui->setupUi(this);
}

DlgLanguage::~DlgLanguage()
{
    delete ui;
}

int DlgLanguage::execSelectLanguage()
{
    DlgLanguage dialog;
    dialog.preset(moCommon::instance()->language());
    dialog.exec();
    return dialog.result;
}

void DlgLanguage::preset(const QString &languageCode)
{
    if (languageCode == QLatin1String("en")) {
        result = English;
        ui->radioButtonEnglish->setChecked(true);
    } else if (languageCode == QLatin1String("de")) {
        result = German;
        ui->radioButtonGerman->setChecked(true);
    }
}

void DlgLanguage::on_pushButtonOk_clicked()
{
    if (ui->radioButtonEnglish->isChecked())
        result = English;
    else if (ui->radioButtonGerman->isChecked())
        result = German;
    else
        result = NoChoice;
    close();
}

void DlgLanguage::on_pushButtonCancel_clicked()
{
    result = NoChoice;
    close();
}
