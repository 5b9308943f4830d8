/*
 * Tests how the hostel list in a server login reply becomes the administrator's choices: the
 * parsing in clHostelList, the combo box that DlgChooseDB fills from it, and
 * DlgChooseDB::execServerLogin, which asks for a one-time password and then goes through
 * DlgAdminSpecial and DlgChooseDB. A reply is a clDict whose keys h_n, i_n, u_n and lc_n hold the
 * name, id, suffix and closing note of entry n, counted from 1 up to the first missing name.
 * initTestCase starts a local clTestServer and a clNetLink to it; that link's db() holds the
 * database name and flags the tests read. cleanup resets those values and checks that no queued
 * dialog answer was left unused. Dialogs that run modally are answered by callbacks queued with
 * whenShown before the call that opens them.
 */
#include "DemoAccounts.h"
#include "DlgAdminSpecial.h"
#include "DlgChooseDB.h"
#include "DlgInput.h"
#include "clDB.h"
#include "clHostelList.h"
#include "clNetLink.h"
#include "clRemoteDB.h"
#include "clTestServer.h"
#include "dialogChildren.h"
#include "modalDialogs.h"
#include "moCommon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Entries 1, 2, 4 and 5 (3 has a name but no id; 6 ends the list although
// 7 exists).
clDict sampleReply()
{
    // Each shown entry reads "<id>. <name>" and carries its entry number as item data, e.g. "12.
    // Seaside" with data 1. Database names join a prefix, the id and the suffix, as in s1_mountain
    // for entry 2. lc_2 adds "(closed)" after Mountain.
    return clDict{{"res", "ok"},        {"LoginResult", "OK"},  {"level", "0"},
                  {"password", "pw-1"}, {"h_1", "Seaside"},     {"i_1", "12"},
                  {"u_1", "seaside"},   {"h_2", "Mountain"},    {"i_2", "1"},
                  {"u_2", "mountain"},  {"lc_2", "closed"},     {"h_3", "No id"},
                  {"u_3", "noid"},      {"h_4", "City"},        {"i_4", "44"},
                  {"u_4", "city-2"},    {"h_5", "Lake"},        {"i_5", "7"},
                  {"u_5", "lake"},      {"h_7", "Unreached"},   {"i_7", "70"},
                  {"u_7", "far"}};
}

QComboBox *hostelBox(DlgChooseDB &dialog)
{
    return dialog.findChild<QComboBox *>(QStringLiteral("comboBoxHostel"));
}

QStringList texts(QComboBox *box)
{
    QStringList result;
    for (int i = 0; i < box->count(); ++i)
        result << box->itemText(i) + QLatin1Char('#') + box->itemData(i).toString();
    return result;
}


// The outputs of one server login, preset with the caller's values.
struct ServerLogin
{
    // download and showLogin start as true, and login and password start as "kept", so each test
    // can see which outputs execServerLogin overwrote.
    bool download = true;
    bool showLogin = true;
    QString login = QStringLiteral("kept");
    QString password = QStringLiteral("kept");
    // Receives the database name that execServerLogin returns.
    QString name;

    void run()
    {
        // download, login, password and showLogin are passed by reference and changed in place.
        // The last argument is the administrator login of the demo accounts.
        name = DlgChooseDB::execServerLogin(download, login, password, showLogin,
                                            server::DemoAccounts::administratorLogin());
    }
};

// Types the one-time password into the input dialog and confirms it; then
// runs the next step for the dialog that follows.
void answerPassword(const QString &password, const std::function<void()> &next = {})
{
    // Queued for the next DlgInput that appears. next runs before OK is clicked, so the handler
    // for the dialog that OK opens is already queued when that dialog appears.
    whenShown<DlgInput>([password, next](DlgInput *input) {
        if (next)
            next();
        child<QLineEdit>(input, "lineEdit")->setText(password);
        child<QPushButton>(input, "pushButtonOk")->click();
    });
}
}

// The administrator's hostel list: which entries are offered, which one is
// preselected, and what database and station login a choice gives.
class tst_HostelList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void entriesFollowTheNumbering();
    void hostileEntriesAreSkipped_data();
    void hostileEntriesAreSkipped();
    void preselection_data();
    void preselection();
    void reloadKeepsTheChosenHostel();
    void emptyListGivesNoEntries();
    void demoEntry_data();
    void demoEntry();
    void testSystemNeedsLevelOne();
    void reloadAsksTheServerAgain_data();
    void reloadAsksTheServerAgain();

    void serverLoginDemoRoad();
    void serverLoginChoosesAHostel();
    void serverLoginClosedMeansQuit();
    void serverLoginWithoutAListedHostel();
    void serverLoginRefusedKeepsTheName();

private:
    std::unique_ptr<clTestServer> m_server;
    std::unique_ptr<clNetLink> m_link;
};

void tst_HostelList::initTestCase()
{
    m_server.reset(new clTestServer);
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    // Connects to the test server's host and port and passes the server's CA file. The last two
    // arguments are passed empty.
    m_link.reset(new clNetLink(m_server->hostPort(), m_server->caFile(), QString(), QString()));
}

void tst_HostelList::cleanup()
{
    // Tests change the shared database name and test flag, and resetting them here keeps one
    // test's choice from leaking into the next.
    m_link->db()->m_DBName = QStringLiteral("velmarquist");
    m_link->db()->m_bTestDB = false;
    // Counts queued whenShown answers that were never used. A non-zero count means a dialog the
    // test expected did not appear.
    QCOMPARE(dropUnusedAnswers(), 0);
}

void tst_HostelList::entriesFollowTheNumbering()
{
    DlgChooseDB dialog(sampleReply());
    // Entry 3 has no id and is skipped, and entry 7 is never reached. Item data is the entry
    // number, not the row, so City sits in row 2 but carries 4.
    QCOMPARE(texts(hostelBox(dialog)),
             QStringList({"12. Seaside#1", "1. Mountain (closed)#2", "44. City#4", "7. Lake#5"}));
    // The reply is kept unchanged in the static DlgChooseDB::hostelList.
    QCOMPARE(DlgChooseDB::hostelList, sampleReply());
}

void tst_HostelList::hostileEntriesAreSkipped_data()
{
    // Each row spoils entry 1 in one way. An entry is kept only with a plain id and a non-empty
    // suffix free of separators, dots, blanks and quotes.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("folder in the suffix") << "12" << "../../etc";
    QTest::newRow("separator in the suffix") << "12" << "a/b";
    QTest::newRow("backslash in the suffix") << "12" << "a\\b";
    QTest::newRow("empty suffix") << "12" << "";
    QTest::newRow("missing suffix") << "12" << "<none>";
    QTest::newRow("blank in the suffix") << "12" << "sea side";
    QTest::newRow("dot in the id") << "1.2" << "seaside";
    QTest::newRow("quote in the suffix") << "12" << "x'; DROP";
}

void tst_HostelList::hostileEntriesAreSkipped()
{
    QFETCH(QString, id);
    QFETCH(QString, suffix);
    clDict reply = sampleReply();
    reply.insert(QStringLiteral("i_1"), id);
    if (suffix == QLatin1String("<none>"))
        reply.remove(QStringLiteral("u_1"));
    else
        reply.insert(QStringLiteral("u_1"), suffix);
    const clHostelList list(reply);
    // Without entry 1, entries 2, 4 and 5 remain, so the first entry is number 2.
    QCOMPARE(list.entries().size(), 3);
    QCOMPARE(list.entries().first().number, 2);
    // A skipped entry gives an empty database name. Entry 2 still gives s + id 1 + _ + mountain.
    QCOMPARE(list.databaseName(1, false), QString());
    QCOMPARE(list.databaseName(2, false), QStringLiteral("s1_mountain"));

    DlgChooseDB dialog(reply);
    QCOMPARE(hostelBox(dialog)->count(), 3);
    // The skip is written to moCommon's log file, and the check searches the whole file for the
    // line.
    QFile log(moCommon::instance()->logFilePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll())
                .contains(QStringLiteral("Hostel list: entry 1 skipped, no plain database name")));
}

void tst_HostelList::preselection_data()
{
    QTest::addColumn<QString>("id2");
    QTest::addColumn<int>("row");
    // The dialog preselects the entry whose hostel id is 1. With i_2 = 1 that is row 1, Mountain.
    // With i_2 = 2 no entry has id 1, so the last row, 3 (Lake), is chosen.
    QTest::newRow("hostel 1 is listed") << "1" << 1;
    QTest::newRow("hostel 1 missing: the last entry") << "2" << 3;
}

void tst_HostelList::preselection()
{
    QFETCH(QString, id2);
    QFETCH(int, row);
    clDict reply = sampleReply();
    reply.insert(QStringLiteral("i_2"), id2);
    DlgChooseDB dialog(reply);
    QCOMPARE(hostelBox(dialog)->currentIndex(), row);
}

void tst_HostelList::reloadKeepsTheChosenHostel()
{
    DlgChooseDB dialog(sampleReply());
    QComboBox *box = hostelBox(dialog);
    // Row 2 is entry 4, hostel 44.
    box->setCurrentIndex(2);
    QCOMPARE(box->currentText(), QStringLiteral("44. City"));

    // The list comes back in another order: hostel 44 stays chosen.
    clDict reordered = sampleReply();
    // Entries 1 and 4 swap contents, so hostel 44 moves to row 0. The choice follows the hostel
    // id, not the row.
    reordered.insert(QStringLiteral("h_1"), QStringLiteral("City"));
    reordered.insert(QStringLiteral("i_1"), QStringLiteral("44"));
    reordered.insert(QStringLiteral("u_1"), QStringLiteral("city-2"));
    reordered.insert(QStringLiteral("h_4"), QStringLiteral("Seaside"));
    reordered.insert(QStringLiteral("i_4"), QStringLiteral("12"));
    reordered.insert(QStringLiteral("u_4"), QStringLiteral("seaside"));
    dialog.fillHostelList(reordered);
    QCOMPARE(box->currentText(), QStringLiteral("44. City"));

    // Gone from the list: the last entry.
    reordered.remove(QStringLiteral("i_1"));
    dialog.fillHostelList(reordered);
    QCOMPARE(box->currentText(), QStringLiteral("7. Lake"));
}

void tst_HostelList::emptyListGivesNoEntries()
{
    clDict reply = sampleReply();
    // Without h_1 the scan stops at once, even though entries 2 and later exist.
    reply.remove(QStringLiteral("h_1"));
    DlgChooseDB dialog(reply);
    QCOMPARE(hostelBox(dialog)->count(), 0);
}

void tst_HostelList::demoEntry_data()
{
    QTest::addColumn<QString>("id4");
    QTest::addColumn<QString>("suffix1");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("name");
    // demoEntry picks the entry whose id is 44, or else entry 1. If entry 1 is skipped too, it
    // gives 0. Test names use the prefix t, e.g. t44_city-2 and t12_seaside, and entry 0 gives an
    // empty name.
    QTest::newRow("hostel 44 listed") << "44" << "seaside" << 4 << "t44_city-2";
    QTest::newRow("no hostel 44: entry 1") << "45" << "seaside" << 1 << "t12_seaside";
    QTest::newRow("no hostel 44, entry 1 hostile") << "45" << "../x" << 0 << "";
}

void tst_HostelList::demoEntry()
{
    QFETCH(QString, id4);
    QFETCH(QString, suffix1);
    QFETCH(int, entry);
    QFETCH(QString, name);
    clDict reply = sampleReply();
    reply.insert(QStringLiteral("i_4"), id4);
    reply.insert(QStringLiteral("u_1"), suffix1);
    const clHostelList list(reply);
    QCOMPARE(list.demoEntry(), entry);
    QCOMPARE(list.databaseName(entry, true), name);
}

void tst_HostelList::testSystemNeedsLevelOne()
{
    DlgChooseDB plain(sampleReply());
    // At level 0 the test database box and the server choice stay hidden. Level 1 shows them, with
    // the test box unchecked.
    QVERIFY(child<QCheckBox>(&plain, "checkBoxTestDB")->isHidden());
    QVERIFY(child<QComboBox>(&plain, "comboBoxServer")->isHidden());

    clDict reply = sampleReply();
    reply.insert(QStringLiteral("level"), QStringLiteral("1"));
    DlgChooseDB admin(reply);
    QVERIFY(!child<QCheckBox>(&admin, "checkBoxTestDB")->isHidden());
    QVERIFY(!child<QComboBox>(&admin, "comboBoxServer")->isHidden());
    QVERIFY(!child<QCheckBox>(&admin, "checkBoxTestDB")->isChecked());
}

void tst_HostelList::reloadAsksTheServerAgain_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("entries");
    // An accepted password reloads the list from the test server, which offers two entries, one
    // with id 17. A refused one leaves the four sample entries in place.
    QTest::newRow("accepted") << server::DemoAccounts::testOneTimePassword() << "reload OK" << 2;
    QTest::newRow("refused keeps the list") << "wrong" << "noError" << 4;
}

void tst_HostelList::reloadAsksTheServerAgain()
{
    QFETCH(QString, password);
    QFETCH(QString, label);
    QFETCH(int, entries);
    // A static value, so it is set before the reload click below.
    DlgChooseDB::serverLoginName = server::DemoAccounts::administratorLogin();
    DlgChooseDB dialog(sampleReply());
    // Queued before the click, because the click opens the password dialog modally and returns
    // only after that dialog is answered.
    answerPassword(password);
    child<QPushButton>(&dialog, "pushButtonReload")->click();
    QCOMPARE(child<QLabel>(&dialog, "labelConnectionError")->text(), label);
    QCOMPARE(hostelBox(dialog)->count(), entries);
    if (entries == 2)
        QVERIFY(hostelBox(dialog)->findText(QStringLiteral("17. "), Qt::MatchStartsWith) >= 0);
}

void tst_HostelList::serverLoginDemoRoad()
{
    // The one-time password leads to DlgAdminSpecial. Its demo button ends the login with t44_demo
    // on the test system, the demo station login, and no download or login dialog.
    answerPassword(server::DemoAccounts::testOneTimePassword(), [] {
        whenShown<DlgAdminSpecial>([](DlgAdminSpecial *special) {
            child<QPushButton>(special, "pushButtonDemo44")->click();
        });
    });
    ServerLogin out;
    out.run();
    QCOMPARE(out.name, QStringLiteral("t44_demo"));
    QCOMPARE(out.login, QStringLiteral("qor.demo"));
    QCOMPARE(out.password, server::DemoAccounts::administratorStationPassword());
    QVERIFY(!out.download);
    QVERIFY(!out.showLogin);
    // The test flag is set on the shared database object, and cleanup resets it.
    QVERIFY(m_link->db()->m_bTestDB);
}

void tst_HostelList::serverLoginChoosesAHostel()
{
    answerPassword(server::DemoAccounts::testOneTimePassword(), [] {
        whenShown<DlgAdminSpecial>([](DlgAdminSpecial *special) {
            // Queued inside the DlgAdminSpecial handler before the choose button is clicked,
            // because that click opens DlgChooseDB modally.
            whenShown<DlgChooseDB>([](DlgChooseDB *choose) {
                auto *box = child<QComboBox>(choose, "comboBoxHostel");
                // Picks hostel 17 from the list the server sent. The database name and the station
                // login then come from its suffix: s17_riverside and qor.riverside.
                box->setCurrentIndex(box->findText(QStringLiteral("17."), Qt::MatchStartsWith));
                child<QCheckBox>(choose, "checkBoxDownloadDB")->setChecked(true);
                child<QPushButton>(choose, "pushButtonOk")->click();
            });
            child<QPushButton>(special, "pushButtonChooseDB")->click();
        });
    });
    ServerLogin out;
    // Preset to false, so a true result shows that the dialog's download box was taken over.
    out.download = false;
    out.run();
    QCOMPARE(out.name, QStringLiteral("s17_riverside"));
    QCOMPARE(out.login, QStringLiteral("qor.riverside"));
    QCOMPARE(out.password, server::DemoAccounts::administratorStationPassword());
    QVERIFY(out.download);
    QVERIFY(!out.showLogin);
    QVERIFY(!m_link->db()->m_bTestDB);
}

void tst_HostelList::serverLoginClosedMeansQuit()
{
    answerPassword(server::DemoAccounts::testOneTimePassword(), [] {
        whenShown<DlgAdminSpecial>([](DlgAdminSpecial *special) {
            // Closing both dialogs counts as quitting. The name, login and password come back
            // empty, and both flags become false.
            whenShown<DlgChooseDB>([](DlgChooseDB *choose) { choose->close(); });
            special->close();
        });
    });
    ServerLogin out;
    out.run();
    QCOMPARE(out.name, QString());
    QCOMPARE(out.login, QString());
    QCOMPARE(out.password, QString());
    QVERIFY(!out.download);
    QVERIFY(!out.showLogin);
}

void tst_HostelList::serverLoginWithoutAListedHostel()
{
    answerPassword(server::DemoAccounts::testOneTimePassword(), [] {
        whenShown<DlgAdminSpecial>([](DlgAdminSpecial *special) {
            whenShown<DlgChooseDB>([](DlgChooseDB *choose) {
                // An edited text that matches no listed entry selects no hostel. The current name
                // and login stay, and both flags stay true.
                child<QComboBox>(choose, "comboBoxHostel")->setEditText(QStringLiteral("99. Nowhere"));
                child<QCheckBox>(choose, "checkBoxIgnoreSSL")->setChecked(true);
                child<QPushButton>(choose, "pushButtonOk")->click();
            });
            child<QPushButton>(special, "pushButtonChooseDB")->click();
        });
    });
    // Sets a known current name, so the test can see it returned unchanged.
    m_link->db()->m_DBName = QStringLiteral("current");
    // Saved so the SSL setting that the dialog changes can be restored at the end.
    const bool ignoreSsl = m_link->db()->GetIgnoreSslErrors();
    ServerLogin out;
    out.run();
    QCOMPARE(out.name, QStringLiteral("current"));
    QCOMPARE(out.login, QStringLiteral("kept"));
    QVERIFY(out.download);
    QVERIFY(out.showLogin);
    // Only the SSL choice is taken.
    QVERIFY(m_link->db()->GetIgnoreSslErrors());
    m_link->db()->SetIgnoreSslErrors(ignoreSsl);
}

void tst_HostelList::serverLoginRefusedKeepsTheName()
{
    // A refused password ends the login at once. The outputs keep their presets and the current
    // database name is returned.
    answerPassword(QStringLiteral("cccjgjgkhcbbwrongwrongwrongwrongwrongwro"));
    ServerLogin out;
    m_link->db()->m_DBName = QStringLiteral("current");
    out.run();
    QCOMPARE(out.name, QStringLiteral("current"));
    QCOMPARE(out.login, QStringLiteral("kept"));
    QVERIFY(out.download);
    QVERIFY(out.showLogin);
}

QTEST_MAIN(tst_HostelList)
#include "tst_hostellist.moc"
