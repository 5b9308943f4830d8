/*
 * Runs the administrator's server login: a one-time password, the hostel list the server sends for
 * it, then either the demonstration road or the choice dialog, ending in the local database name
 * and station login handed back through reference parameters. The login name and the last hostel
 * list live in static members, so reloading and evaluateChoice work on what the last successful
 * request stored. The dialog itself only records Ok; evaluateChoice reads its controls after exec
 * returns and stores the test-system flag, the SSL setting and the server host on the way.
 */
#include "DlgChooseDB.h"

#include "DlgAdminSpecial.h"
#include "DlgInput.h"
#include "clDB.h"
#include "clHostelList.h"
#include "clRemoteDB.h"
#include "moCommon.h"
#include "ui_DlgChooseDB.h"

namespace {
// Only this login name is offered the demonstration shortcut.
const QString specialAdministrator = QStringLiteral("qor");

clRemoteDB *remote()
{
    clDB *db = clDB::instance();
    return db ? db->m_pRemoteDB : nullptr;
}

clDict hostelListOf(const QString &login, const QString &password)
{
    clRemoteDB *link = remote();
    // Without a remote link the reply is an empty dict, which the callers still hand to
    // clHostelList.
    return link ? link->GetHostelList(login, password) : clDict();
}
}

QString DlgChooseDB::serverLoginName;
clDict DlgChooseDB::hostelList;

DlgChooseDB::DlgChooseDB(const clDict &reply, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgChooseDB)
{
    ui->setupUi(this);
    fillHostelList(reply);
    fillServerList(false);
    ui->checkBoxDownloadDB->setChecked(dbOptionDefault());
    ui->checkBoxTestDB->setChecked(dbOptionDefault());
    ui->checkBoxTestDB->hide();
    ui->comboBoxServer->hide();
    clDB *db = clDB::instance();
    ui->checkBoxIgnoreSSL->setChecked(db && db->GetIgnoreSslErrors());
    ui->checkBoxIgnoreSSL->hide();
    // Level 1 unlocks the test-system box and the server list; the SSL box shows with them except
    // where osId() is 2.
    if (clHostelList(reply).level() == 1) {
        ui->checkBoxTestDB->show();
        ui->comboBoxServer->show();
        ui->checkBoxIgnoreSSL->setVisible(osId() != 2);
    }
    ui->checkBoxDlgLogin->setChecked(false);
    ui->labelConnectionError->clear();
    accepted = false;
}

DlgChooseDB::~DlgChooseDB()
{
    delete ui;
}

bool DlgChooseDB::askOneTimePassword(QString &password)
{
    // Only Confirmed counts; any other answer from DlgInput means the password is not used.
    return DlgInput::ask(DlgInput::Line, password, tr("Login"),
                         tr("yubico password for ") + serverLoginName, QString())
           == DlgInput::Confirmed;
}

QString DlgChooseDB::execServerLogin(bool &download, QString &stationLogin,
                                     QString &stationPassword, bool &showLogin,
                                     const QString &adminLogin)
{
    clDB *db = clDB::instance();
    const QString current = db ? db->m_DBName : QString();
    // Stored before the prompt, which names it, and read later when the station login name is
    // built.
    serverLoginName = adminLogin;
    QString password;
    // A cancelled prompt or a refused login keeps the database that is open now.
    if (!askOneTimePassword(password))
        return current;
    const clDict reply = hostelListOf(adminLogin, password);
    if (!clHostelList(reply).loginAccepted())
        return current;
    // The demo question comes only after this login was accepted, and only for the special
    // administrator.
    if (adminLogin == specialAdministrator && DlgAdminSpecial::choose() == DlgAdminSpecial::DemoHostel) {
        const QString name = demoRoad(reply, download, stationLogin, stationPassword, showLogin);
        // A list with no demonstration hostel falls back to the current database.
        return name.isEmpty() ? current : name;
    }
    DlgChooseDB dialog(reply);
    dialog.exec();
    // Closing the choice dialog without Ok clears every output and returns empty, which the header
    // reads as quit.
    if (!dialog.accepted) {
        download = false;
        stationLogin.clear();
        stationPassword.clear();
        showLogin = false;
        return QString();
    }
    // evaluateChoice reads the static hostelList, which the dialog's constructor set from this
    // reply.
    return dialog.evaluateChoice(download, stationLogin, stationPassword, showLogin);
}

QString DlgChooseDB::demoRoad(const clDict &reply, bool &download, QString &stationLogin,
                              QString &stationPassword, bool &showLogin)
{
    const clHostelList list(reply);
    const int entry = list.demoEntry();
    // Entry 0 is taken as no demonstration hostel in the list.
    if (entry == 0)
        return QString();
    moCommon *common = moCommon::instance();
    if (clDB *db = clDB::instance())
        db->m_bTestDB = true;
    // The demo always uses the first test host; with no test hosts value(0) gives an empty string.
    common->setTestHost(common->testHosts().value(0));
    download = false;
    showLogin = false;
    stationLogin = list.stationLoginName(serverLoginName, entry);
    stationPassword = list.stationPassword();
    return list.databaseName(entry, true);
}

// A typed text that names no listed hostel chooses none, even though the
// box still holds the entry chosen before.
int DlgChooseDB::currentEntry() const
{
    const QComboBox *box = ui->comboBoxHostel;
    // Example: the box shows item "Alpha" and the user types "Alp"; the texts differ, so 0 comes
    // back.
    if (box->currentIndex() < 0 || box->currentText() != box->itemText(box->currentIndex()))
        return 0;
    // The item data is the entry number added in fillHostelList.
    return box->currentData().toInt();
}

QString DlgChooseDB::evaluateChoice(bool &download, QString &stationLogin,
                                    QString &stationPassword, bool &showLogin)
{
    clDB *db = clDB::instance();
    const clHostelList list(hostelList);
    const int entry = currentEntry();
    const bool testSystem = ui->checkBoxTestDB->isChecked();
    const QString name = list.databaseName(entry, testSystem);
    // The SSL choice is saved even when no hostel name comes back.
    if (db)
        db->SetIgnoreSslErrors(ui->checkBoxIgnoreSSL->isChecked());
    if (name.isEmpty())
        return db ? db->m_DBName : QString();
    if (db)
        db->m_bTestDB = testSystem;
    storeServerHost();
    if (clRemoteDB *link = remote())
        link->TestConnection();
    download = ui->checkBoxDownloadDB->isChecked();
    showLogin = ui->checkBoxDlgLogin->isChecked();
    stationLogin = list.stationLoginName(serverLoginName, entry);
    stationPassword = list.stationPassword();
    return name;
}

void DlgChooseDB::storeServerHost()
{
    moCommon *common = moCommon::instance();
    // The server box was filled from the list chosen by this same box in fillServerList, so the
    // host goes back to the kind of list it came from.
    if (ui->checkBoxTestDB->isChecked())
        common->setTestHost(ui->comboBoxServer->currentText());
    else
        common->setProductionHost(ui->comboBoxServer->currentText());
}

void DlgChooseDB::fillHostelList(const clDict &reply)
{
    // On a reload the hostel chosen so far beats rememberedHostelId: for entry 3 the key "i_3" is
    // looked up in the previous list and its value becomes the preselection.
    int preselect = rememberedHostelId;
    if (ui->comboBoxHostel->count() > 0) {
        const QString key = QStringLiteral("i_") + QString::number(currentEntry());
        if (hostelList.contains(key))
            preselect = hostelList.value(key).toInt();
    }
    // Cleared only after the old choice was read above; clearing first would lose it.
    ui->comboBoxHostel->clear();
    const clHostelList list(reply);
    const QList<clHostelList::Entry> entries = list.entries();
    for (const clHostelList::Entry &entry : entries)
        ui->comboBoxHostel->addItem(entry.text, entry.number);
    // Replaced only now, because the lookup above needs the previous list.
    hostelList = reply;
    // preselectRow turns the preselected hostel id into a row, and is used only when the list has
    // a first entry.
    if (list.hasFirstEntry() && !entries.isEmpty())
        ui->comboBoxHostel->setCurrentIndex(clHostelList::preselectRow(entries, preselect));
    ui->comboBoxHostel->setFocus();
}

void DlgChooseDB::fillServerList(bool testSystem)
{
    moCommon *common = moCommon::instance();
    ui->comboBoxServer->clear();
    const QStringList hosts = testSystem ? common->testHosts() : common->productionHosts();
    for (const QString &host : hosts) {
        // Test hosts also carry their name as item data; production hosts carry none.
        if (testSystem)
            ui->comboBoxServer->addItem(host, host);
        else
            ui->comboBoxServer->addItem(host);
    }
}

void DlgChooseDB::on_pushButtonOk_clicked()
{
    accepted = true;
    close();
}

void DlgChooseDB::on_checkBoxTestDB_toggled(bool checked)
{
    fillServerList(checked);
}

void DlgChooseDB::on_pushButtonReload_clicked()
{
    ui->labelConnectionError->clear();
    QString password;
    // The prompt's answer is not checked; the reload goes on with whatever the password holds.
    askOneTimePassword(password);
    clDB *db = clDB::instance();
    if (db)
        db->SetIgnoreSslErrors(ui->checkBoxIgnoreSSL->isChecked());
    // Once ignoring SSL errors has been applied by a reload, the box stays locked for the rest of
    // the dialog.
    if (ui->checkBoxIgnoreSSL->isChecked())
        ui->checkBoxIgnoreSSL->setEnabled(false);
    storeServerHost();
    clRemoteDB *link = remote();
    if (!link)
        return;
    link->SetServer(ui->checkBoxTestDB->isChecked());
    // The connection test's text shows first and is replaced by "reload OK" only when the server
    // accepts the login; a refused login leaves the list as it was.
    ui->labelConnectionError->setText(link->TestConnection());
    const clDict reply = link->GetHostelList(serverLoginName, password);
    if (!clHostelList(reply).loginAccepted())
        return;
    fillHostelList(reply);
    ui->labelConnectionError->setText(QStringLiteral("reload OK"));
}
