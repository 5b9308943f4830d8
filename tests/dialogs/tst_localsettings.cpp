/*
 * Tests DlgLocalSettings: which stored station values the dialog shows after load(), and what
 * clicking OK writes to the database, to moCommon and to the station's ini file. It also checks
 * that a wrong port or browser path keeps the dialog open with nothing stored. init builds a fresh
 * clTestDB with a replica, reads its settings, adds two payment types and installs a message
 * answer provider. The provider records each question's text and answers Ok, so warnings can be
 * checked without a user. cleanup removes the provider and the current identity, resets moCommon's
 * print and pass reader flags, and drops the database.
 */
#include "DlgLocalSettings.h"
#include "PaymentTypesModel.h"
#include "clDB.h"
#include "clMessageQuestion.h"
#include "clTestDB.h"
#include "clTestIdentity.h"
#include "clTestTranslator.h"
#include "dialogChildren.h"
#include "modalDialogs.h"
#include "moCommon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QtTest>

// The station's own settings: what the dialog shows of the stored values,
// what OK stores, and that nothing is stored while a value is wrong.
class tst_LocalSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void updateChannelPreset_data();
    void updateChannelPreset();
    void tableViewPreset_data();
    void tableViewPreset();
    void standardSpelledAlikeInGerman();
    void loadShowsStoredValues();
    void okStoresEverything();
    void proxyPort_data();
    void proxyPort();
    void wrongPortStoresNothing();
    void portZeroOfTheHostelLoginIsNoPort();
    void missingBrowserStoresNothing();
    void execSettingsResult();
    void decryptButton_data();
    void decryptButton();
    void passReaderInstallOnlyWarnsHere();

private:
    // The database of the current clTestDB, valid only between init and cleanup.
    clDB *db() const { return m_test->db(); }
    void loadDialog(DlgLocalSettings &dialog);

    std::unique_ptr<clTestDB> m_test;
    // Texts of the message questions raised during one test, in order.
    QStringList m_questions;
};

void tst_LocalSettings::init()
{
    m_test.reset(new clTestDB(clTestDB::WithReplica));
    QVERIFY(m_test->isOpen());
    db()->ReadSettings();
    // Adds payment types 1 and 3. The stored paymenttypes value lists the checked ids, so
    // unchecking type 1 leaves "3".
    QVERIFY(m_test->insert("tzahlungsart", {{"zahlungsart_id", 1}, {"bezeichnung", "Cash"}, {"pos", 1}}));
    QVERIFY(m_test->insert("tzahlungsart", {{"zahlungsart_id", 3}, {"bezeichnung", "Card"}, {"pos", 2}}));
    m_questions.clear();
    // Every question is answered with Ok and recorded, so tests read the warnings from
    // m_questions.
    setMessageAnswerProvider([this](const clMessageQuestion &question) {
        m_questions << question.text;
        return int(QMessageBox::Ok);
    });
}

void tst_LocalSettings::cleanup()
{
    setMessageAnswerProvider(clMessageAnswerProvider());
    // Clears any current user identity a test set.
    clUserIdentity::setCurrent(nullptr);
    moCommon::instance()->setPrintLocal(false);
    moCommon::instance()->setPassReaderEnabled(false);
    m_test.reset();
    QCOMPARE(dropUnusedAnswers(), 0);
}

void tst_LocalSettings::loadDialog(DlgLocalSettings &dialog)
{
    dialog.load();
    dialog.show();
    // Waits until the window is exposed, so isVisible checks and clicks act on a shown dialog.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

void tst_LocalSettings::updateChannelPreset_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // Stored channels are matched without regard to case, and an empty or unknown one falls back
    // to standard. OK then writes back the shown value, e.g. KONSERVATIV becomes konservativ.
    QTest::newRow("none stored") << "" << "standard";
    QTest::newRow("progressiv") << "progressiv" << "progressiv";
    QTest::newRow("letter case ignored") << "KONSERVATIV" << "konservativ";
    QTest::newRow("unknown channel") << "beta" << "standard";
}

void tst_LocalSettings::updateChannelPreset()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    db()->SetValue(QStringLiteral("updatechannel"), stored);
    DlgLocalSettings dialog;
    loadDialog(dialog);
    QCOMPARE(child<QComboBox>(&dialog, "comboBoxUpdateChannel")->currentData().toString(), shown);
    child<QPushButton>(&dialog, "pushButtonOk")->click();
    QCOMPARE(db()->GetValue(QStringLiteral("updatechannel")), shown);
}

void tst_LocalSettings::tableViewPreset_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("shown");
    // The table view accepts 1, -1 or 0. Anything else, such as 5, shows 0, and OK then stores 0.
    QTest::newRow("compact") << "1" << 1;
    QTest::newRow("large") << "-1" << -1;
    QTest::newRow("none stored") << "" << 0;
    QTest::newRow("out of range") << "5" << 0;
}

void tst_LocalSettings::tableViewPreset()
{
    QFETCH(QString, stored);
    QFETCH(int, shown);
    db()->SetValue(QStringLiteral("tableviewcompact"), stored);
    DlgLocalSettings dialog;
    loadDialog(dialog);
    QCOMPARE(child<QComboBox>(&dialog, "comboBoxTableView")->currentData().toInt(), shown);
    child<QPushButton>(&dialog, "pushButtonOk")->click();
    QCOMPARE(db()->GetValue(QStringLiteral("tableviewcompact")).toInt(), shown);
}

// Both lists offer their middle choice under the same German word.
void tst_LocalSettings::standardSpelledAlikeInGerman()
{
    clTestTranslator translator(QStringLiteral("de"));
    QVERIFY(translator.isLoaded());
    translator.install();
    DlgLocalSettings dialog;
    loadDialog(dialog);
    auto *tableView = child<QComboBox>(&dialog, "comboBoxTableView");
    auto *channel = child<QComboBox>(&dialog, "comboBoxUpdateChannel");
    // Both texts are read while the German translator is installed. The translator is removed
    // before the comparisons, so it is not left installed if a comparison fails.
    const QString tableStandard = tableView->itemText(tableView->findData(0));
    const QString channelStandard = channel->itemText(channel->findData(QStringLiteral("standard")));
    translator.remove();
    QCOMPARE(tableStandard, QStringLiteral("Standard"));
    QCOMPARE(channelStandard, QStringLiteral("Standard"));
}

void tst_LocalSettings::loadShowsStoredValues()
{
    db()->SetProxy(QStringLiteral("proxy.example.org"), QStringLiteral("3128"), true);
    db()->SetValue(QStringLiteral("notselectedresgray"), QStringLiteral("1"));
    db()->SetValue(QStringLiteral("paymenttypes"), QStringLiteral("3"));
    moCommon::instance()->setPassReaderEnabled(true);
    DlgLocalSettings dialog;
    loadDialog(dialog);
    QCOMPARE(child<QLineEdit>(&dialog, "lineEditServer")->text(), QStringLiteral("proxy.example.org"));
    QCOMPARE(child<QLineEdit>(&dialog, "lineEditPort")->text(), QStringLiteral("3128"));
    QVERIFY(child<QCheckBox>(&dialog, "checkBoxNotSelectedResGray")->isChecked());
    // allowdragfixres was never stored, so its box starts unchecked.
    QVERIFY(!child<QCheckBox>(&dialog, "checkBoxAllowDragFixRes")->isChecked());
    QVERIFY(child<QCheckBox>(&dialog, "checkBoxHWPassReader")->isChecked());
    QVERIFY(child<QPushButton>(&dialog, "pushButtonInstallPassReader")->isEnabled());
    // Only id 3 is checked, from the stored paymenttypes value "3".
    QCOMPARE(dialog.paymentTypes->checkedIds(), QStringLiteral("3"));
    // The table shows the dialog's own payment type model.
    QCOMPARE(child<QTableView>(&dialog, "tableViewPaymentTypes")->model(), dialog.paymentTypes);
    // Off Windows there is no Acrobat Reader row.
    QVERIFY(child<QLineEdit>(&dialog, "lineEditAcrobatPath")->isHidden());
}

void tst_LocalSettings::okStoresEverything()
{
    DlgLocalSettings dialog;
    loadDialog(dialog);
    child<QCheckBox>(&dialog, "checkBoxPrintOnLine")->setChecked(true);
    child<QCheckBox>(&dialog, "checkBoxHWPassReader")->setChecked(true);
    child<QCheckBox>(&dialog, "checkBoxAllowDragFixRes")->setChecked(true);
    auto *tableView = child<QComboBox>(&dialog, "comboBoxTableView");
    // findData(-1) selects the large view. Index 0 of the update channel list is progressiv, as
    // the stored value below shows.
    tableView->setCurrentIndex(tableView->findData(-1));
    child<QComboBox>(&dialog, "comboBoxUpdateChannel")->setCurrentIndex(0);
    child<QLineEdit>(&dialog, "lineEditServer")->setText(QStringLiteral("proxy.local"));
    child<QLineEdit>(&dialog, "lineEditPort")->setText(QStringLiteral("8080"));
    // Unchecks row 0, payment type 1, Cash.
    dialog.paymentTypes->setData(dialog.paymentTypes->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);

    child<QPushButton>(&dialog, "pushButtonOk")->click();

    QVERIFY(!dialog.isVisible());
    // No warning was raised, and the dialog closed.
    QVERIFY(m_questions.isEmpty());
    QCOMPARE(db()->GetValue(QStringLiteral("print_lokal")), QStringLiteral("1"));
    QCOMPARE(db()->GetValue(QStringLiteral("passreader")), QStringLiteral("1"));
    QCOMPARE(db()->GetValue(QStringLiteral("allowdragfixres")), QStringLiteral("1"));
    QCOMPARE(db()->GetValue(QStringLiteral("tableviewcompact")), QStringLiteral("-1"));
    QCOMPARE(db()->GetValue(QStringLiteral("updatechannel")), QStringLiteral("progressiv"));
    QCOMPARE(db()->GetValue(QStringLiteral("paymenttypes")), QStringLiteral("3"));
    QVERIFY(moCommon::instance()->printLocal());
    QCOMPARE(moCommon::instance()->tableViewMode(), -1);
    // The proxy server and port go to velmarquist.ini in the test folder, not to the database.
    QSettings ini(m_test->folder() + QStringLiteral("/velmarquist.ini"), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("Network/ProxyServer")).toString(), QStringLiteral("proxy.local"));
    QCOMPARE(ini.value(QStringLiteral("Network/ProxyPort")).toString(), QStringLiteral("8080"));
}

void tst_LocalSettings::proxyPort_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("valid");
    // An empty port is allowed, and so is 0, meaning no port. Otherwise only plain digits up to
    // 65535 pass, so blanks, signs, points and 70000 fail.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("number") << "8080" << true;
    QTest::newRow("highest") << "65535" << true;
    QTest::newRow("letters") << "80a" << false;
    QTest::newRow("negative") << "-1" << false;
    QTest::newRow("zero, no port") << "0" << true;
    QTest::newRow("too large") << "70000" << false;
    QTest::newRow("blank around") << " 80" << false;
    QTest::newRow("sign") << "+80" << false;
    QTest::newRow("decimal point") << "80.5" << false;
}

void tst_LocalSettings::proxyPort()
{
    QFETCH(QString, port);
    QFETCH(bool, valid);
    QCOMPARE(DlgLocalSettings::isValidProxyPort(port), valid);
}

void tst_LocalSettings::wrongPortStoresNothing()
{
    DlgLocalSettings dialog;
    loadDialog(dialog);
    child<QCheckBox>(&dialog, "checkBoxNotSelectedResGray")->setChecked(true);
    child<QCheckBox>(&dialog, "checkBoxPrintOnLine")->setChecked(true);
    child<QLineEdit>(&dialog, "lineEditServer")->setText(QStringLiteral("proxy.local"));
    child<QLineEdit>(&dialog, "lineEditPort")->setText(QStringLiteral("80a"));

    child<QPushButton>(&dialog, "pushButtonOk")->click();

    // Exactly one question is raised, the German warning the dialog shows for this port.
    QCOMPARE(m_questions, QStringList({QStringLiteral("Port muss Zahl sein!")}));
    QVERIFY(dialog.isVisible());
    // Nothing is stored, not even the boxes checked before OK, and moCommon's print flag stays
    // off.
    QCOMPARE(db()->GetValue(QStringLiteral("notselectedresgray")), QString());
    QCOMPARE(db()->GetValue(QStringLiteral("print_lokal")), QString());
    QCOMPARE(db()->GetProxyServer(), QString());
    QVERIFY(!moCommon::instance()->printLocal());

    // After the port is fixed, the same dialog stores every value, including those set before the
    // refused try.
    child<QLineEdit>(&dialog, "lineEditPort")->setText(QStringLiteral("81"));
    child<QPushButton>(&dialog, "pushButtonOk")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(db()->GetProxyPort(), QStringLiteral("81"));
    QCOMPARE(db()->GetValue(QStringLiteral("notselectedresgray")), QStringLiteral("1"));
}

// The hostel login of a new station stores the port 0: no port, and OK
// stores the dialog as it is.
void tst_LocalSettings::portZeroOfTheHostelLoginIsNoPort()
{
    // An empty server with port 0 shows an empty port field, so OK passes the port check and
    // stores the other values.
    db()->SetProxy(QString(), QStringLiteral("0"), true);
    DlgLocalSettings dialog;
    loadDialog(dialog);
    QCOMPARE(child<QLineEdit>(&dialog, "lineEditPort")->text(), QString());
    child<QCheckBox>(&dialog, "checkBoxPrintOnLine")->setChecked(true);
    child<QPushButton>(&dialog, "pushButtonOk")->click();
    QVERIFY(m_questions.isEmpty());
    QVERIFY(!dialog.isVisible());
    QCOMPARE(db()->GetValue(QStringLiteral("print_lokal")), QStringLiteral("1"));
}

void tst_LocalSettings::missingBrowserStoresNothing()
{
    DlgLocalSettings dialog;
    loadDialog(dialog);
    child<QCheckBox>(&dialog, "checkBoxBrowserPath")->setChecked(true);
    QVERIFY(child<QLineEdit>(&dialog, "lineEditBrowserPath")->isEnabled());
    // A path that does not exist raises one warning and keeps the dialog open.
    child<QLineEdit>(&dialog, "lineEditBrowserPath")->setText(m_test->folder() + QStringLiteral("/no-browser"));
    child<QPushButton>(&dialog, "pushButtonOk")->click();
    QCOMPARE(m_questions.size(), 1);
    QVERIFY(dialog.isVisible());
    QCOMPARE(db()->GetValue(QStringLiteral("browser_path_enabled")), QString());

    // Turning the option off disables the path field, and the same path no longer blocks OK.
    child<QCheckBox>(&dialog, "checkBoxBrowserPath")->setChecked(false);
    QVERIFY(!child<QLineEdit>(&dialog, "lineEditBrowserPath")->isEnabled());
    child<QPushButton>(&dialog, "pushButtonOk")->click();
    QVERIFY(!dialog.isVisible());
}

void tst_LocalSettings::execSettingsResult()
{
    whenShown<DlgLocalSettings>([](DlgLocalSettings *dialog) {
        child<QPushButton>(dialog, "pushButtonCancel")->click();
    });
    // Cancel gives false, while OK and closing the window both give true.
    QVERIFY(!DlgLocalSettings::execSettings());
    whenShown<DlgLocalSettings>([](DlgLocalSettings *dialog) {
        child<QPushButton>(dialog, "pushButtonOk")->click();
    });
    QVERIFY(DlgLocalSettings::execSettings());
    whenShown<DlgLocalSettings>([](DlgLocalSettings *dialog) { dialog->close(); });
    QVERIFY(DlgLocalSettings::execSettings());
}

void tst_LocalSettings::decryptButton_data()
{
    QTest::addColumn<int>("userId");
    QTest::addColumn<bool>("shown");
    QTest::newRow("nobody logged in") << 0 << false;
    QTest::newRow("service administrator with the right") << 5 << true;
    QTest::newRow("hostel user with the right") << 6 << false;
    QTest::newRow("service administrator without the right") << 7 << false;
    QTest::newRow("user without a row") << 8 << false;
}

void tst_LocalSettings::decryptButton()
{
    QFETCH(int, userId);
    QFETCH(bool, shown);
    // Login level 2 comes after level 1 by pos. Users 5, 6 and 7 differ in hostel (0 or 44) and in
    // level, and id 8 has no row.
    QVERIFY(m_test->insert("tdb_loginlevel", {{"db_loginlevel_id", 1}, {"pos", 1}}));
    QVERIFY(m_test->insert("tdb_loginlevel", {{"db_loginlevel_id", 2}, {"pos", 2}}));
    QVERIFY(m_test->insert("tdb_benutzer", {{"db_benutzer_id", 5}, {"id_hostel", 0}, {"id_db_loginlevel", 2}, {"loginname", "service"}}));
    QVERIFY(m_test->insert("tdb_benutzer", {{"db_benutzer_id", 6}, {"id_hostel", 44}, {"id_db_loginlevel", 2}, {"loginname", "manager"}}));
    QVERIFY(m_test->insert("tdb_benutzer", {{"db_benutzer_id", 7}, {"id_hostel", 0}, {"id_db_loginlevel", 1}, {"loginname", "helper"}}));
    // Makes userId the current user. By the data rows, 0 stands for nobody logged in.
    clTestIdentity user(userId, QString());
    DlgLocalSettings dialog;
    loadDialog(dialog);
    // Only user 5, with hostel 0 and level 2, sees the decrypt button.
    QCOMPARE(child<QPushButton>(&dialog, "pushButtonDecrypt")->isVisible(), shown);
}

void tst_LocalSettings::passReaderInstallOnlyWarnsHere()
{
    moCommon::instance()->setPassReaderEnabled(true);
    DlgLocalSettings dialog;
    loadDialog(dialog);
    child<QPushButton>(&dialog, "pushButtonInstallPassReader")->click();
    // Off Windows the install button only raises this German warning.
    QCOMPARE(m_questions, QStringList({QStringLiteral("Nur auf Windows OS")}));
    child<QCheckBox>(&dialog, "checkBoxHWPassReader")->setChecked(false);
    // Unchecking the pass reader disables its install button.
    QVERIFY(!child<QPushButton>(&dialog, "pushButtonInstallPassReader")->isEnabled());
}

QTEST_MAIN(tst_LocalSettings)
#include "tst_localsettings.moc"
