/*
 * Lets only a service administrator open the dialog, then turns pasted cipher text into plain text
 * and also shows that text after the passport reader's inverse mapping.
 */
#include "DlgDecrypt.h"

#include "clDB.h"
#include "clMsgBox.h"
#include "clPassReader.h"
#include "clUserIdentity.h"
#include "ui_DlgDecrypt.h"

DlgDecrypt::DlgDecrypt(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgDecrypt)
{
    ui->setupUi(this);
}

DlgDecrypt::~DlgDecrypt()
{
    delete ui;
}

bool DlgDecrypt::mayDecrypt(int userId)
{
    clDB *db = clDB::instance();
    return db && db->IsServiceAdministrator(userId);
}

void DlgDecrypt::showDialog()
{
    const clUserIdentity *user = clUserIdentity::current();
    // Without a current user the id 0 is checked.
    if (!mayDecrypt(user ? user->GetUserId() : 0)) {
        showMessage(tr("DecryptNotAllowed"), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    DlgDecrypt dialog;
    dialog.exec();
}

void DlgDecrypt::on_pushButtonOk_clicked()
{
    close();
}

void DlgDecrypt::on_pushButtonDecrypt_clicked()
{
    // Cleared first so that empty input or a missing database shows no stale plain text.
    ui->decryptTextEdit->clear();
    const QString text = ui->cryptTextEdit->toPlainText();
    clDB *db = clDB::instance();
    if (text.isEmpty() || !db)
        return;
    const QString plain = db->Decrypt(text);
    ui->decryptTextEdit->setPlainText(plain);
    ui->decryptInverseTextEdit->setPlainText(clPassReader::applyInverseMapping(plain));
}
