/*
 * Asks for a newer program as soon as the dialog is built and shows the answer. On Start it
 * downloads the installer through the remote database link and lets clInstallerFiles pick the next
 * step from the system, the path and the size the server announced. Old installers beside the new
 * one are then pruned, and the installer is either opened, after which the program quits, or kept.
 * updateLink first holds the check's answer and is later completed into the full download link.
 * Progress reports move the bar and record the announced size.
 */
#include "DlgCheckUpdate.h"

#include "clDB.h"
#include "clInstallerFiles.h"
#include "clMsgBox.h"
#include "clRemoteDB.h"
#include "clWaitGuard.h"
#include "moCommon.h"
#include "ui_DlgCheckUpdate.h"

#include <QFileInfo>
#include <QUrl>

DlgCheckUpdate::DlgCheckUpdate(int detail, QWidget *parent)
    : QDialog(parent)
    , detail(detail)
    , ui(new Ui::DlgCheckUpdate)
{
    ui->setupUi(this);
    ui->progressBar->hide();
    ui->labelSrvMsg->hide();
    ui->pushButtonStart->setEnabled(false);
    ui->label->setText(tr("fmCheckUpdate.Pruefen"));
    QString message;
    // The check runs before the dialog is shown; "NoServer" and "UpToDate" are markers, and any
    // other answer is taken as the link to a newer version.
    updateLink = moCommon::instance()->checkForUpdate(detail, message);
    showCheckResult(message);
}

DlgCheckUpdate::~DlgCheckUpdate()
{
    delete ui;
}

void DlgCheckUpdate::execCheckUpdate(int detail)
{
    DlgCheckUpdate dialog(detail);
    dialog.exec();
}

// The server's message matters only when there is something to install.
void DlgCheckUpdate::showCheckResult(const QString &message)
{
    if (updateLink == QLatin1String("NoServer")) {
        ui->label->setText(tr("fmCheckUpdate.NoVersioninfo"));
        return;
    }
    if (updateLink == QLatin1String("UpToDate")) {
        ui->label->setText(tr("fmCheckUpdate.NewestVersion"));
        return;
    }
    // Reached only with a real link, so Start can now download.
    ui->pushButtonStart->setEnabled(true);
    ui->label->setText(tr("fmCheckUpdate.NewVersion"));
    if (!message.isEmpty()) {
        ui->labelSrvMsg->setText(message);
        ui->labelSrvMsg->show();
    }
}

void DlgCheckUpdate::on_pushButtonStart_clicked()
{
    ui->labelSrvMsg->hide();
    ui->pushButtonStart->setEnabled(false);
    ui->progressBar->setRange(0, 100);
    ui->progressBar->setValue(0);
    ui->progressBar->show();
    clWaitGuard::showNow();

    // The path is empty when no remote link exists; stepAfterDownload decides from whatever came
    // back.
    const QString path = downloadInstaller();
    const clInstallerFiles::Step step =
        clInstallerFiles::stepAfterDownload(osId(), path, m_announcedSize);
    if (step == clInstallerFiles::ReportFailure) {
        downloadFailed();
        return;
    }
    // Pruning happens only after a download that is not reported as a failure; it looks in the new
    // installer's folder for the same suffix, and each deleted name is logged.
    const QStringList deleted = clInstallerFiles::pruneOldInstallers(
        QFileInfo(path).absolutePath(), QFileInfo(path).suffix());
    for (const QString &name : deleted)
        moCommon::instance()->writeLog(QStringLiteral("Old installer deleted: ") + name);
    if (step == clInstallerFiles::OpenInstaller)
        openInstaller(path);
    else
        keepInstaller(path);
}

QString DlgCheckUpdate::downloadInstaller()
{
    clDB *db = clDB::instance();
    clRemoteDB *link = db ? db->m_pRemoteDB : nullptr;
    if (!link)
        return QString();
    updateLink = clInstallerFiles::completeLink(updateLink, link->host(), link->basePath());
    // Reset so a size from an earlier attempt cannot pass for this one; it stays -1 if no progress
    // report carries a positive total.
    m_announcedSize = -1;
    const QString path = link->DownloadFile(updateLink, this);
    // Progress reports are queued; the last one carries the size the
    // server announced.
    clWaitGuard::showNow();
    return path;
}

// A broken or partial installer must not be started, and the program goes
// on so that the user can try again.
void DlgCheckUpdate::downloadFailed()
{
    moCommon::instance()->writeLog(QStringLiteral("Installer download failed"));
    ui->progressBar->hide();
    ui->pushButtonStart->setEnabled(true);
    showMessage(tr("fmCheckUpdate.DownloadFailed"), QMessageBox::Warning, QMessageBox::Ok);
}

// The installer replaces the program, so the program ends.
void DlgCheckUpdate::openInstaller(const QString &path)
{
    // Quit follows right after the desktop is asked to open the installer; the program does not
    // wait for it.
    moCommon::instance()->openWithDesktop(QUrl::fromLocalFile(path), moCommon::noProgramForFileText(path));
    close();
    moCommon::instance()->Quit();
}

// Off Windows the installer is not run; it stays in the local folder and the
// program keeps running.
void DlgCheckUpdate::keepInstaller(const QString &path)
{
    showMessage(tr("fmCheckUpdate.Saved %1").arg(path), QMessageBox::Information,
                QMessageBox::Ok);
    close();
}

void DlgCheckUpdate::on_pushButtonCancel_clicked()
{
    close();
}

void DlgCheckUpdate::downloadProgress(qlonglong received, qlonglong total)
{
    // A total of 0 or less means the size is unknown, so the size recorded before is kept.
    if (total > 0)
        m_announcedSize = total;
    // A total of 0 gives the range 0 to 0, which makes the bar a busy indicator.
    ui->progressBar->setRange(0, int(total));
    ui->progressBar->setValue(int(received));
    ui->progressBar->repaint();
    clWaitGuard::showNow();
}
