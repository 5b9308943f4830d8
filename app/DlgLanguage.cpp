/*
 * Lets the user pick English or German. execSelectLanguage presets the current language, runs the
 * dialog modally and returns result, which Ok sets from the radio buttons and Cancel or Escape set
 * to NoChoice.
 */
#include "DlgLanguage.h"

#include "moCommon.h"
#include "ui_DlgLanguage.h"

#include <QKeyEvent>

DlgLanguage::DlgLanguage(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgLanguage)
{
    ui->setupUi(this);
    // The dialog opens on the choice: the arrow keys pick a language and
    // Enter takes it.
    ui->pushButtonOk->setDefault(true);
    // German holds the focus unless preset moves it to English.
    ui->radioButtonGerman->setFocus();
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
    // A code other than "en" or "de" checks no button here and leaves result at NoChoice.
    if (languageCode == QLatin1String("en")) {
        result = English;
        ui->radioButtonEnglish->setChecked(true);
        ui->radioButtonEnglish->setFocus();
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

// Escape is the Cancel button.
void DlgLanguage::keyPressEvent(QKeyEvent *event)
{
    // Escape with any modifier goes on to the base dialog's own handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        on_pushButtonCancel_clicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DlgLanguage::on_pushButtonCancel_clicked()
{
    result = NoChoice;
    close();
}
