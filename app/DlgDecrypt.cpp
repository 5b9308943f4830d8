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

// A user without a row in the local user table is no administrator of the
// service, even though a missing id_hostel would read as 0.
bool DlgDecrypt::mayDecrypt(int userId)
{
    clDB *db = clDB::instance();
    if (userId <= 0 || !db)
        return false;
    const QVariant hostel = db->QueryValue(
        QStringLiteral("SELECT id_hostel FROM tdb_benutzer WHERE db_benutzer_id=?"), {userId});
    if (!hostel.isValid() || hostel.isNull() || hostel.toInt() != 0)
        return false;
    return db->UserHasRight(userId, QStringLiteral("ShowCC"));
}

void DlgDecrypt::showDialog()
{
    const clUserIdentity *user = clUserIdentity::current();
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
    ui->decryptTextEdit->clear();
    const QString text = ui->cryptTextEdit->toPlainText();
    clDB *db = clDB::instance();
    if (text.isEmpty() || !db)
        return;
    const QString plain = db->Decrypt(text);
    ui->decryptTextEdit->setPlainText(plain);
    ui->decryptInverseTextEdit->setPlainText(clPassReader::applyInverseMapping(plain));
}
