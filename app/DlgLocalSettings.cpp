/*
 * Edits the local settings: grid look, helper program paths, proxy, update channel, passport
 * reader and accepted payment types. execSettings loads every control from moCommon and the
 * database, runs the dialog and returns whether a grid-look control changed. Ok validates the
 * proxy port and browser path, then store writes everything back; Cancel stores nothing and clears
 * changed, while closing the window keeps it. changed is reset in load and raised by the grid-look
 * slots.
 */
#include "DlgLocalSettings.h"

#include "DlgDecrypt.h"
#include "DlgInput.h"
#include "PaymentTypesModel.h"
#include "clDB.h"
#include "clFileDialog.h"
#include "clMsgBox.h"
#include "clPassReader.h"
#include "clUserIdentity.h"
#include "moCommon.h"
#include "ui_DlgLocalSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>

namespace {
const QString updateChannelKey = QStringLiteral("updatechannel");
const QString paymentTypesKey = QStringLiteral("paymenttypes");

// These switches are stored in the database as the text "1" or "0".
QString onOff(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
}

DlgLocalSettings::DlgLocalSettings(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgLocalSettings)
{
    ui->setupUi(this);
}

DlgLocalSettings::~DlgLocalSettings()
{
    delete ui;
}

bool DlgLocalSettings::execSettings()
{
    DlgLocalSettings dialog;
    dialog.load();
    dialog.exec();
    return dialog.changed;
}

// Empty or 0 is no proxy port, as the hostel login stores it.
bool DlgLocalSettings::isValidProxyPort(const QString &port)
{
    // At most five digits, then the range check: "65536" fits the pattern but fails, and "070"
    // passes as 70.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (port.isEmpty())
        return true;
    return digits.match(port).hasMatch() && port.toInt() <= 65535;
}

void DlgLocalSettings::selectByData(QComboBox *box, const QVariant &value,
                                    const QVariant &fallback)
{
    // If neither value is found the index is -1 and the box shows no item.
    int index = box->findData(value);
    if (index < 0)
        index = box->findData(fallback);
    box->setCurrentIndex(index);
}

void DlgLocalSettings::load()
{
    changed = false;
    loadDisplay();
    loadPaths();
    loadUpdateChannel();
    clDB *db = clDB::instance();
    ui->lineEditServer->setText(db ? db->GetProxyServer() : QString());
    const QString port = db ? db->GetProxyPort() : QString();
    // A stored port that is empty, "0" or not a number shows as an empty field.
    ui->lineEditPort->setText(port.toInt() == 0 ? QString() : port);
    const bool passReader = moCommon::instance()->passReaderEnabled();
    ui->checkBoxHWPassReader->setChecked(passReader);
    // The install button follows the reader box from the start; later toggles go through the slot.
    ui->pushButtonInstallPassReader->setEnabled(passReader);
    loadPaymentTypes();
    const clUserIdentity *user = clUserIdentity::current();
    // The decrypt button shows only to users DlgDecrypt would let in; without a current user id 0
    // is checked.
    ui->pushButtonDecrypt->setVisible(DlgDecrypt::mayDecrypt(user ? user->GetUserId() : 0));
}

// Presetting these controls counts as a change on purpose: the caller then
// re-applies the grid's look, which is harmless.
void DlgLocalSettings::loadDisplay()
{
    moCommon *common = moCommon::instance();
    common->loadTableViewCompact();
    common->loadNotSelectedResGray();
    common->loadShowEditResGroupingLandscape();
    common->loadAllowDragFixRes();
    ui->comboBoxTableView->clear();
    // Item data is the mode handed to SetTableViewCompact: 1 compact, 0 standard, -1 large; an
    // unknown stored mode selects standard.
    ui->comboBoxTableView->addItem(tr("compact"), 1);
    ui->comboBoxTableView->addItem(tr("standard"), 0);
    ui->comboBoxTableView->addItem(tr("large"), -1);
    selectByData(ui->comboBoxTableView, common->tableViewMode(), 0);
    ui->checkBoxNotSelectedResGray->setChecked(common->notSelectedResGray());
    ui->checkBoxGroupResQuer->setChecked(common->showEditResGroupingLandscape());
    ui->checkBoxAllowDragFixRes->setChecked(common->allowDragFixRes());
    ui->checkBoxPrintOnLine->setChecked(common->printLocal());
}

void DlgLocalSettings::loadPaths()
{
    moCommon *common = moCommon::instance();
    ui->lineEditAcrobatPath->setText(common->acrobatPath());
    ui->checkBoxBrowserPath->setChecked(common->isBrowserPathEnabled());
    ui->lineEditBrowserPath->setText(common->browserPath());
    // The Acrobat row shows only where osId() is 3, the same value this file requires for the
    // Windows-only reader utility.
    const bool windows = osId() == 3;
    ui->labelAcrobatPath->setVisible(windows);
    ui->lineEditAcrobatPath->setVisible(windows);
    ui->toolButtonAcrobatPath->setVisible(windows);
    // Called directly because setChecked fires the toggled slot only when the state actually
    // changes.
    on_checkBoxBrowserPath_toggled(ui->checkBoxBrowserPath->isChecked());
}

void DlgLocalSettings::loadUpdateChannel()
{
    ui->comboBoxUpdateChannel->clear();
    for (int channel = 0; channel <= 2; ++channel) {
        // Channels 0 to 2 each show their display name and carry their stored name as item data.
        ui->comboBoxUpdateChannel->addItem(moCommon::updateChannelName(channel, false),
                                           moCommon::updateChannelName(channel, true));
    }
    clDB *db = clDB::instance();
    const QString stored = db ? db->GetValue(updateChannelKey) : QString();
    // The stored value matches case-insensitively; an empty or unknown value selects channel 1.
    int index = ui->comboBoxUpdateChannel->findData(stored, Qt::UserRole, Qt::MatchFixedString);
    if (stored.isEmpty() || index < 0)
        index = ui->comboBoxUpdateChannel->findData(moCommon::updateChannelName(1, true));
    ui->comboBoxUpdateChannel->setCurrentIndex(index);
}

void DlgLocalSettings::loadPaymentTypes()
{
    moCommon *common = moCommon::instance();
    // The model is made once, with the table view as parent, and reloaded on every call.
    if (!paymentTypes) {
        paymentTypes = new PaymentTypesModel(ui->tableViewPaymentTypes);
        ui->tableViewPaymentTypes->setModel(paymentTypes);
    }
    ui->tableViewPaymentTypes->horizontalHeader()->hide();
    ui->tableViewPaymentTypes->verticalHeader()->hide();
    ui->tableViewPaymentTypes->verticalHeader()->setDefaultSectionSize(
        common->dialogTableRowHeight());
    ui->tableViewPaymentTypes->setFont(common->dialogFont());
    ui->tableViewPaymentTypes->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    ui->tableViewPaymentTypes->setSelectionBehavior(QAbstractItemView::SelectRows);
    clDB *db = clDB::instance();
    // The stored value is what store writes from checkedIds.
    paymentTypes->load(db ? db->GetValue(paymentTypesKey) : QString());
}

bool DlgLocalSettings::validate()
{
    // Checks stop at the first failure, focus its field and keep the dialog open.
    if (!isValidProxyPort(ui->lineEditPort->text())) {
        showMessage(tr("Port muss Zahl sein!"), QMessageBox::Warning, QMessageBox::Ok);
        ui->lineEditPort->setFocus();
        return false;
    }
    const QString browser = ui->lineEditBrowserPath->text();
    // A disabled box or an empty path passes; only a filled, enabled path must name an existing
    // file.
    if (ui->checkBoxBrowserPath->isChecked() && !browser.isEmpty()
        && !QFileInfo(browser).isFile()) {
        showMessage(tr("BrowserPathNotFound %1").arg(browser), QMessageBox::Warning,
                    QMessageBox::Ok);
        ui->lineEditBrowserPath->setFocus();
        return false;
    }
    return true;
}

void DlgLocalSettings::on_pushButtonOk_clicked()
{
    if (!validate())
        return;
    store();
    close();
}

void DlgLocalSettings::store()
{
    moCommon *common = moCommon::instance();
    clDB *db = clDB::instance();
    // The combo data is the mode 1, 0 or -1 set in loadDisplay.
    common->SetTableViewCompact(ui->comboBoxTableView->currentData().toInt());
    common->SetNotSelectedResGray(ui->checkBoxNotSelectedResGray->isChecked());
    common->SetShowEditResGroupingLandscape(ui->checkBoxGroupResQuer->isChecked());
    common->SetAllowDragFixRes(ui->checkBoxAllowDragFixRes->isChecked());
    // The port is stored as typed; validate has already accepted it.
    if (db)
        db->SetProxy(ui->lineEditServer->text(), ui->lineEditPort->text(), true);
    common->setPrintLocal(ui->checkBoxPrintOnLine->isChecked());
    common->SetAcrobatPath(ui->lineEditAcrobatPath->text());
    common->SetBrowserPathEnabled(ui->checkBoxBrowserPath->isChecked());
    common->SetBrowserPath(ui->lineEditBrowserPath->text());
    common->setPassReaderEnabled(ui->checkBoxHWPassReader->isChecked());
    // Without a database the moCommon settings above are still stored, but none of the values
    // below.
    if (!db)
        return;
    // Printing and the reader are written to the database as well as to moCommon.
    db->SetValue(QStringLiteral("print_lokal"), onOff(ui->checkBoxPrintOnLine->isChecked()));
    db->SetValue(QStringLiteral("passreader"), onOff(ui->checkBoxHWPassReader->isChecked()));
    db->SetValue(paymentTypesKey, paymentTypes->checkedIds());
    db->SetValue(updateChannelKey, ui->comboBoxUpdateChannel->currentData().toString());
}

void DlgLocalSettings::on_pushButtonCancel_clicked()
{
    // Nothing is stored, and a change raised while loading is dropped so the caller does not
    // re-apply the grid look.
    changed = false;
    close();
}

QString DlgLocalSettings::chooseExecutable(const QString &title, const QString &start,
                                           const QString &filter)
{
    const QString chosen = clFileDialog::chooseFile(this, title, start, filter);
    // A cancelled picker or a path that no longer exists gives an empty result, so the caller's
    // field keeps its text.
    return !chosen.isEmpty() && QFileInfo::exists(chosen) ? chosen : QString();
}

void DlgLocalSettings::on_toolButtonAcrobatPath_clicked()
{
    const QString current = ui->lineEditAcrobatPath->text();
    // The picker starts in the current Acrobat path only if it is a folder; a file path starts in
    // the working directory.
    const QString start = QFileInfo(current).isDir() ? current : QDir::currentPath();
    const QString chosen = chooseExecutable(tr("Select Acrobat-Reader Executable"), start,
                                            QStringLiteral("*.exe"));
    if (!chosen.isEmpty())
        ui->lineEditAcrobatPath->setText(chosen);
}

void DlgLocalSettings::on_toolButtonBrowserPath_clicked()
{
    const QString current = ui->lineEditBrowserPath->text();
    // Any existing browser path, file or folder, is the start; otherwise the working directory.
    const QString start = !current.isEmpty() && QFileInfo::exists(current) ? current
                                                                           : QDir::currentPath();
    QString filter = tr("All files (*)");
    // The filter follows osId(): 3 lists .exe files, 2 lists .app bundles, every other value all
    // files.
    if (osId() == 3)
        filter = tr("Executables (*.exe)");
    else if (osId() == 2)
        filter = tr("Applications (*.app);;All files (*)");
    const QString chosen = chooseExecutable(tr("Select Browser Executable"), start, filter);
    if (!chosen.isEmpty())
        ui->lineEditBrowserPath->setText(chosen);
}

void DlgLocalSettings::on_checkBoxBrowserPath_toggled(bool checked)
{
    ui->labelBrowserPath->setEnabled(checked);
    ui->lineEditBrowserPath->setEnabled(checked);
    ui->toolButtonBrowserPath->setEnabled(checked);
}

// Only the three grid-look boxes and the table-view combo raise changed; the other controls do
// not.
void DlgLocalSettings::on_checkBoxNotSelectedResGray_toggled(bool)
{
    changed = true;
}

void DlgLocalSettings::on_checkBoxAllowDragFixRes_toggled(bool)
{
    changed = true;
}

void DlgLocalSettings::on_checkBoxGroupResQuer_toggled(bool)
{
    changed = true;
}

void DlgLocalSettings::on_comboBoxTableView_currentIndexChanged(int)
{
    changed = true;
}

// The reader maker's utility exists for Windows only; it is started as a
// program without a shell.
void DlgLocalSettings::on_pushButtonInstallPassReader_clicked()
{
    if (osId() != 3) {
        showMessage(tr("Nur auf Windows OS"), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    // The utility is looked for in the tools folder beside the program.
    QProcess::startDetached(QCoreApplication::applicationDirPath()
                                + QStringLiteral("/tools/CamelTools.exe"),
                            QStringList());
}

void DlgLocalSettings::on_checkBoxHWPassReader_toggled(bool checked)
{
    ui->pushButtonInstallPassReader->setEnabled(checked);
}

void DlgLocalSettings::on_pushButtonDecrypt_clicked()
{
    DlgDecrypt::showDialog();
}

void DlgLocalSettings::on_pushButtonCalibPassReader_clicked()
{
    QString scan;
    // Only a confirmed input is handed to calibrate.
    if (DlgInput::ask(DlgInput::Calibration, scan, tr("PassReaderCalibMessageTitle"),
                      tr("PassReaderCalibMessage"), QString())
        == DlgInput::Confirmed)
        clPassReader::calibrate(scan);
}
