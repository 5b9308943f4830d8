/*
 * Collects the hostel login name, password and station name in a modal dialog and hands them back
 * as a dictionary. execLogin fills the fields from the input, runs the dialog and returns
 * loginData. The OK and demo buttons overwrite loginData, add the proxy settings and close through
 * closeByButton. The closedByButton flag tells a button's close apart from Escape or the window's
 * close box; only those two set the program's quit flag.
 */
#include "dlgLogin.h"

#include "DlgLocalSettings.h"
#include "clDB.h"
#include "clPasswordEye.h"
#include "moCommon.h"
#include "ui_dlgLogin.h"

#include <QCloseEvent>

namespace {
const QString demoLoginName = QStringLiteral("demo");
}

dlgLogin::dlgLogin(QWidget *parent)
    : QDialog(parent, Qt::MSWindowsFixedSizeDialogHint)
    , ui(new Ui::dlgLogin)
{
    ui->setupUi(this);
    ui->lineEditHostelPassword->setEchoMode(QLineEdit::Password);
    new clPasswordEye(ui->lineEditHostelPassword);
}

dlgLogin::~dlgLogin() = default;

clDict dlgLogin::execLogin(clDict &input)
{
    // A stored demonstration login is never offered again.
    if (input.value(QStringLiteral("login_name")).toString() == demoLoginName) {
        // input is a reference, so the caller's dictionary loses the demo login as well.
        input.insert(QStringLiteral("login_name"), QString());
        input.insert(QStringLiteral("passwort"), QString());
    }
    std::unique_ptr<dlgLogin> dialog(new dlgLogin);
    dialog->loginData = input;
    dialog->ui->lineEditHostelLogin->setText(input.value(QStringLiteral("login_name")).toString());
    // With an empty stored name, setText emits no change, so the button state is set here by hand
    // in either case.
    dialog->on_lineEditHostelLogin_textChanged(dialog->ui->lineEditHostelLogin->text());
    dialog->ui->lineEditHostelPassword->setText(input.value(QStringLiteral("passwort")).toString());
    dialog->ui->lineEditStationName->setText(
        input.value(QStringLiteral("station_name")).toString());
    // Typing goes into the first field, not to the default button.
    dialog->ui->lineEditStationName->setFocus();
    dialog->exec();
    // On Cancel, Escape or the close box, loginData still holds the values handed in.
    return dialog->loginData;
}

void dlgLogin::on_lineEditHostelLogin_textChanged(const QString &text)
{
    // Return presses the button that can be pressed: Ok once a login is typed.
    ui->pushButtonStartDemo->setEnabled(text.isEmpty());
    ui->pushButtonStartDemo->setDefault(text.isEmpty());
    ui->pushButtonOk->setDefault(!text.isEmpty());
}

void dlgLogin::on_pushButtonOk_clicked()
{
    loginData.insert(QStringLiteral("login_name"), ui->lineEditHostelLogin->text());
    loginData.insert(QStringLiteral("passwort"), ui->lineEditHostelPassword->text());
    loginData.insert(QStringLiteral("station_name"), ui->lineEditStationName->text());
    takeProxySettings();
    closeByButton();
}

void dlgLogin::on_pushButtonStartDemo_clicked()
{
    loginData.insert(QStringLiteral("login_name"), demoLoginName);
    const clDB *db = clDB::instance();
    // Without a database object, a fixed fallback password is used.
    loginData.insert(QStringLiteral("passwort"), db ? db->demoPassword() : QStringLiteral("QZRV"));
    loginData.insert(QStringLiteral("station_name"),
                     ui->lineEditStationName->text() + QStringLiteral("-DEMO-"));
    takeProxySettings();
    closeByButton();
}

void dlgLogin::on_pushButtonSettings_clicked()
{
    DlgLocalSettings::execSettings();
}

void dlgLogin::on_pushButtonCancel_clicked()
{
    moCommon::instance()->setQuitting(true);
    closeByButton();
}

// Escape is Cancel: the program does not start, rather than the dialog
// coming back. A button's close ends here too.
void dlgLogin::reject()
{
    // Cancel also closes through closeByButton, so it sets the quit flag itself before closing;
    // the flag check here keeps OK and the demo button from ending the program.
    if (!closedByButton)
        moCommon::instance()->setQuitting(true);
    QDialog::reject();
}

void dlgLogin::closeEvent(QCloseEvent *event)
{
    if (!closedByButton)
        moCommon::instance()->setQuitting(true);
    QDialog::closeEvent(event);
}

void dlgLogin::takeProxySettings()
{
    const clDB *db = clDB::instance();
    loginData.insert(QStringLiteral("proxyServer"), db ? db->GetProxyServer() : QString());
    // The port is stored as an int, 0 without a database object.
    loginData.insert(QStringLiteral("proxyPort"), db ? db->GetProxyPort().toInt() : 0);
}

void dlgLogin::closeByButton()
{
    // This is set before close(), because close() reaches closeEvent and reject at once, and both
    // read it.
    closedByButton = true;
    close();
}
