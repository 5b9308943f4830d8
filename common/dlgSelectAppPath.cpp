/*
 * A modal dialog that leaves one answer in m_result. ask builds it on the stack, prepare fills in
 * the name and install address, and exec blocks until a button closes it. The answer is read after
 * exec returns. Each button sets the answer before closing, and closing the window any other way
 * leaves it empty.
 */
#include "dlgSelectAppPath.h"
#include "ui_dlgSelectAppPath.h"

#include "clFileDialog.h"
#include "clMsgBox.h"
#include "moCommon.h"

#include <QUrl>

QString dlgSelectAppPath::ask(const QString &applicationName, const QString &installAddress)
{
    dlgSelectAppPath dialog;
    dialog.prepare(applicationName, installAddress);
    dialog.exec();
    return dialog.result();
}

dlgSelectAppPath::dlgSelectAppPath(QWidget *parent)
    : QDialog(parent, Qt::MSWindowsFixedSizeDialogHint)
    , ui(new Ui::dlgSelectAppPath)
{
    ui->setupUi(this);
}

dlgSelectAppPath::~dlgSelectAppPath()
{
    delete ui;
}

void dlgSelectAppPath::prepare(const QString &applicationName, const QString &installAddress)
{
    m_applicationName = applicationName;
    m_installAddress = installAddress;
    // With no install address the install button is disabled, so it cannot be clicked.
    ui->pushButtonInstallApp->setEnabled(!installAddress.isEmpty());
    ui->labelAppNotFoundText->setText(tr("AppNotFound").arg(applicationName));
}

void dlgSelectAppPath::on_pushButtonCancel_clicked()
{
    m_result = QStringLiteral("cancel");
    close();
}

void dlgSelectAppPath::on_pushButtonInstallApp_clicked()
{
    showMessage(tr("PleaseInstallApp").arg(m_applicationName), QMessageBox::Warning,
                QMessageBox::Ok, QString(), QMessageBox::Ok);
    moCommon::instance()->openWithDesktop(QUrl(m_installAddress), moCommon::noBrowserText(m_installAddress));
    m_result = QStringLiteral("install");
    close();
}

void dlgSelectAppPath::on_pushButtonFindAppPath_clicked()
{
    // Cleared first, so a cancelled file dialog leaves an empty answer; an accepted one gives the
    // folder of the chosen file, not the file itself.
    m_result.clear();
    clFileDialog files(this, tr("Select Application Path"));
    files.setNameFilter(QStringLiteral("*.exe"));
    if (files.exec() == QDialog::Accepted)
        m_result = files.directory().absolutePath();
    close();
}
