/*
 * Exercises the data layer's server calls against a replay station that owns the local database,
 * the server connection, a request journal, scripted message-box answers and fault injection.
 * initTestCase builds one station for the whole run and looks up a reservation with a mail address
 * and a block with a three-part title; every test shares them. init puts the station back online
 * and empties answers, questions, journal and faults, so each test counts only its own requests
 * and messages. Tests send through clDB or clBed, read what was asked from the journal, and read
 * what changed from the server or, after applyServerChanges, from the local replica.
 */
#include "FaultInjector.h"
#include "RequestJournal.h"
#include "clAnswerScript.h"
#include "clBed.h"
#include "clDB.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "clTestTranslator.h"
#include "clTestUser.h"

#include <QtTest>

// The server services of the data layer against the local booking server:
// booking and block mails, the administration and card-data page addresses,
// hostel settings and bed flags, each coming back through the update pass.
class tst_serverservices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void blockTitleMailPart_data();
    void blockTitleMailPart();
    void sentMailTitles_data();
    void sentMailTitles();
    void bookingMailReportsTheAddresses();
    void blockMailAsksWhenAlreadySent();
    void mailWithoutAddressWarns();
    void mailsNeedServerAndRight();
    void pageAddresses();
    void failedAddressRequestsGiveNothing_data();
    void failedAddressRequestsGiveNothing();
    void settingComesBackThroughTheUpdatePass();
    void settingNotTakenIsReported();
    void bedFlagToggles_data();
    void bedFlagToggles();
    void messagesTranslated_data();
    void messagesTranslated();

private:
    // Each test reaches the database through the station, so it is always the one the station
    // replays into.
    clDB *db() const { return m_station->db(); }
    QStringList shownTexts() const;

    // Owned here for the whole run; the other fields are filled once from its server data and read
    // by every test.
    std::unique_ptr<clReplayStation> m_station;
    int m_mailReservation = 0;
    QString m_address;
    int m_block = 0;
};

void tst_serverservices::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    // The first reservation, by res_nr, whose guest has a feld6 containing "@" and whose status is
    // not 5; zero means none was found.
    m_mailReservation = m_station->serverValue(
        "SELECT r.res_nr FROM treservation r JOIN tgastdetail d ON d.id_gast=r.id_gast"
        " WHERE d.id_detailtyp=1 AND d.feld6 LIKE '%@%' AND r.status<>5 ORDER BY r.res_nr LIMIT 1").toInt();
    QVERIFY(m_mailReservation > 0);
    m_address = m_station->serverValue(
        "SELECT d.feld6 FROM treservation r JOIN tgastdetail d ON d.id_gast=r.id_gast"
        " WHERE d.id_detailtyp=1 AND r.res_nr=?", {m_mailReservation}).toString();
    // The lowest-numbered block whose title holds two "::" separators, so a mail part can be cut
    // from its third part.
    m_block = m_station->serverValue("SELECT online_block_id FROM tonline_block WHERE titel LIKE '%::%::%'"
                                     " ORDER BY online_block_id LIMIT 1").toInt();
    // A failed check here ends the run, since every mail test depends on these three values.
    QVERIFY(m_block > 0);
}

void tst_serverservices::cleanupTestCase()
{
    // Destroys the station and its connections before QTEST_MAIN tears down the application.
    m_station.reset();
}

void tst_serverservices::init()
{
    // Reconnects only when offline; tests that call goOffline and stop early are brought back
    // here.
    if (!m_station->remote()->IsOnline(0))
        QVERIFY(m_station->reconnect());
    m_station->answers().questions.clear();
    m_station->answers().answers.clear();
    m_station->journal().clear();
    m_station->faults().clear();
    // Switches back from any test user a test installed.
    m_station->useStationUser();
}

QStringList tst_serverservices::shownTexts() const
{
    // Keeps the order in which the texts were shown, so tests can compare whole sequences.
    QStringList texts;
    for (const clMessageQuestion &question : m_station->answers().shown())
        texts << question.text;
    return texts;
}

void tst_serverservices::blockTitleMailPart_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("known");
    QTest::addColumn<QString>("expected");
    // The third part is trimmed: " Deposit mail " gives "Deposit mail", with no trailing blank.
    QTest::newRow("third part") << "Deposit::Deposit:: Deposit mail " << "" << "Deposit mail";
    QTest::newRow("two parts") << "Invoice::Invoice" << "" << "";
    // A third part that is only blanks counts as no part.
    QTest::newRow("empty third part") << "a::b::  ::d" << "" << "";
    // Known is matched as a substring: "Welcome" lies inside "Deposit mailWelcome", so nothing new
    // is returned.
    QTest::newRow("already known") << "a::b::Welcome" << "Deposit mailWelcome" << "";
    QTest::newRow("known is case-sensitive") << "a::b::Welcome" << "welcome" << "Welcome";
}

void tst_serverservices::blockTitleMailPart()
{
    QFETCH(QString, title);
    QFETCH(QString, known);
    QFETCH(QString, expected);
    QCOMPARE(clDB::BlockTitleMailPart(title, known), expected);
}

void tst_serverservices::sentMailTitles_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << "";
    // Seven colons give nothing, even though the first record is whole.
    QTest::newRow("seven colons") << "7:20260101:9001:1:7:20260101:9002:" << "";
    QTest::newRow("one record") << "7:20260101:9001:1:" << "Welcome";
    // Blocks 9001 and 9003 are "Welcome" and "Deposit"; their names are joined in record order
    // with no separator.
    QTest::newRow("eight colons, two blocks") << "7:20260101:9001:1:7:20260102:9003:1:" << "WelcomeDeposit";
    // Blocks 9001 and 9002 share the name "Welcome", so it appears once.
    QTest::newRow("same mail name once") << "7:20260101:9001:1:7:20260102:9002:1:" << "Welcome";
    QTest::newRow("record without block") << "confirmation:20260101::1:" << "";
    // Block 9004 is "g::h", which has no third part.
    QTest::newRow("two-part title") << "7:20260101:9004:1:" << "";
}

void tst_serverservices::sentMailTitles()
{
    QFETCH(QString, sent);
    QFETCH(QString, expected);
    // Runs once per data row, so the four blocks are removed and inserted again each time; ids
    // 9001 to 9004 follow the list order.
    db()->ExecSQL("DELETE FROM tonline_block WHERE online_block_id>9000");
    const QStringList titles = {"a::b::Welcome", "c::d::Welcome", "e::f::Deposit", "g::h"};
    for (int i = 0; i < titles.size(); ++i)
        QVERIFY(db()->ExecSQL("INSERT INTO tonline_block (online_block_id, titel) VALUES (?, ?)",
                              {9001 + i, titles.at(i)}));
    QCOMPARE(db()->SentMailTitles(sent), expected);
}

void tst_serverservices::bookingMailReportsTheAddresses()
{
    // The mail goes through sendqexmail.php with the reservation and language 1, and the address
    // the server reports is shown.
    db()->SendBookingMail(m_mailReservation, 1);
    QCOMPARE(shownTexts(), QStringList("sendEMailOK " + m_address));
    QCOMPARE(m_station->journal().count("sendqexmail.php"), 1);
    const auto fields = m_station->journal().entries("sendqexmail.php").at(0).fields;
    QCOMPARE(fields.value("res_nr"), QString::number(m_mailReservation));
    QCOMPARE(fields.value("sprache_id"), QString("1"));
    // The server stores the addresses it used, and they must equal the guest's feld6.
    QCOMPARE(m_station->serverValue("SELECT addresses FROM smail WHERE endpoint='sendqexmail.php' AND res_nr=?",
                                    {m_mailReservation}).toString(),
             m_address);
    // The sent-mail record reaches the replica only through the update pass, so it is read
    // afterwards.
    m_station->applyServerChanges();
    const QString record = db()->QueryValue("SELECT wert FROM tresfeldwert LEFT JOIN treservation ON"
                                            " id_reservation=reservation_id WHERE id_resfeldtyp=1 AND res_nr=?",
                                            {m_mailReservation}).toString();
    // The record ends with an empty block field and today's date, in the same colon layout that
    // SentMailTitles parses.
    QVERIFY2(record.endsWith(":confirmation:" + QDate::currentDate().toString("yyyyMMdd") + "::1:"),
             qPrintable(record));
}

void tst_serverservices::blockMailAsksWhenAlreadySent()
{
    // The first send is not asked about, because no mail is yet recorded for this block.
    db()->SendEmail(m_mailReservation, "tonline_block", m_block);
    QCOMPARE(m_station->journal().count("sendemail.php"), 1);
    QCOMPARE(m_station->journal().entries("sendemail.php").at(0).fields.value("table"), QString("tonline_block"));
    m_station->applyServerChanges();
    // After the update pass the record names a sent title, which is what makes the next send ask.
    QVERIFY(!db()->SentMailTitles(db()->QueryValue(
                "SELECT wert FROM tresfeldwert LEFT JOIN treservation ON id_reservation=reservation_id"
                " WHERE id_resfeldtyp=1 AND res_nr=?", {m_mailReservation}).toString()).isEmpty());

    // Cancel on eMailAlreadySent? sends nothing, and the journal stays at one request.
    m_station->answers().answers.insert("eMailAlreadySent?", QMessageBox::Cancel);
    db()->SendEmail(m_mailReservation, "tonline_block", m_block);
    QCOMPARE(m_station->journal().count("sendemail.php"), 1);
    QCOMPARE(m_station->answers().shown().last().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    // The keys a busy desk presses by habit, on the real question, send nothing.
    for (int key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape}) {
        m_station->answers().keys.insert("eMailAlreadySent?", key);
        db()->SendEmail(m_mailReservation, "tonline_block", m_block);
        QCOMPARE(m_station->journal().count("sendemail.php"), 1);
    }
    m_station->answers().keys.clear();

    // Only an explicit Ok sends again, and the server then holds two sendemail.php mails for the
    // reservation.
    m_station->answers().answers.insert("eMailAlreadySent?", QMessageBox::Ok);
    db()->SendEmail(m_mailReservation, "tonline_block", m_block);
    QCOMPARE(m_station->journal().count("sendemail.php"), 2);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM smail WHERE endpoint='sendemail.php' AND res_nr=?",
                                    {m_mailReservation}).toInt(), 2);
}

void tst_serverservices::mailWithoutAddressWarns()
{
    // A new reservation is made from the station's record helper; its guest has no mail address.
    clDict record = m_station->newRecord(0, 1, 60, 1);
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    // Clears anything shown while saving, so only the mail message is compared.
    m_station->answers().questions.clear();
    db()->SendEmail(resNr, "tkonfig", 3);
    QCOMPARE(shownTexts(), QStringList("sendEMailNoEMail."));
    QCOMPARE(m_station->answers().shown().at(0).icon, int(QMessageBox::Warning));
}

void tst_serverservices::mailsNeedServerAndRight()
{
    // Offline, both mail paths refuse with the same message and send nothing.
    m_station->goOffline("test");
    db()->SendBookingMail(m_mailReservation, 1);
    db()->SendEmail(m_mailReservation, "tonline_block", m_block);
    QCOMPARE(shownTexts(), QStringList({"OfflineFuncNotAvail.", "OfflineFuncNotAvail."}));
    QVERIFY(m_station->reconnect());

    // Stays installed until the end of the test; it refuses the right and records which right was
    // asked.
    clTestUser refused(3, "guest", false);
    // Cleared after reconnecting, so the count covers only the refused send.
    m_station->journal().clear();
    db()->SendBookingMail(m_mailReservation, 1);
    QCOMPARE(m_station->journal().count("sendqexmail.php"), 0);
    QCOMPARE(refused.rightsAsked, QStringList("SaveResGuest"));
}

void tst_serverservices::pageAddresses()
{
    const QString admin = db()->GetAdminUrl();
    // The address uses the station's own host and port and carries a token that the station's page
    // then accepts.
    QVERIFY2(admin.startsWith("https://" + m_station->hostPort() + "/v2019/adminpage.php?token="), qPrintable(admin));
    const auto adminFields = m_station->journal().entries("getadminurl.php").at(0).fields;
    QCOMPARE(adminFields.value("id_db_benutzer"), QString("1"));
    QVERIFY(adminFields.contains("lang"));
    const QByteArray adminPage = m_station->fetchPage(admin);
    QVERIFY2(adminPage.contains("<h1>Administration</h1>"), adminPage.constData());

    // A reservation with a tresfeldwert of type 9 at index 1 has card data to show.
    const int tokenReservation = m_station->serverValue(
        "SELECT r.res_nr FROM treservation r JOIN tresfeldwert f ON f.id_reservation=r.reservation_id"
        " WHERE f.id_resfeldtyp=9 AND f.resfeldindex=1").toInt();
    QVERIFY(tokenReservation > 0);
    const QString proxy = db()->GetPciProxyUrl(QString::number(tokenReservation), "CardNumber", "1");
    QVERIFY(proxy.contains("/v2019/pciproxy.php?token="));
    const QByteArray proxyPage = m_station->fetchPage(proxy);
    QVERIFY2(proxyPage.contains("555555xxxxxx4444"), proxyPage.constData());
    // Changing the last four characters of the token to "0000" makes the page reject it.
    QVERIFY(m_station->fetchPage(proxy.left(proxy.size() - 4) + "0000").contains("not valid"));
}

void tst_serverservices::failedAddressRequestsGiveNothing_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::newRow("administration") << "getadminurl.php";
    QTest::newRow("card data") << "getpciproxyurl.php";
}

void tst_serverservices::failedAddressRequestsGiveNothing()
{
    QFETCH(QString, endpoint);
    // The endpoint answers with status 500, and the call must return an empty address after one
    // request.
    m_station->faults().answerStatus(500, 1, endpoint);
    const QString address = endpoint == "getadminurl.php" ? db()->GetAdminUrl()
                                                          : db()->GetPciProxyUrl("1", "CardNumber", "0");
    QVERIFY(address.isEmpty());
    QCOMPARE(m_station->journal().count(endpoint), 1);
}

void tst_serverservices::settingComesBackThroughTheUpdatePass()
{
    // Holds quotes, a semicolon and a non-ASCII letter to check that the value reaches the server
    // and returns unchanged.
    const QString text = "a:1:{s:4:\"name\";s:6:\"Früh; 1\";}";
    QVERIFY(db()->UpdateSetting("view17", text));
    QCOMPARE(m_station->serverValue("SELECT value FROM thostelsetting WHERE key='view17'").toString(), text);
    const auto fields = m_station->journal().entries("updatesetting.php").at(0).fields;
    QCOMPARE(fields.value("key"), QString("view17"));
    // The value is sent in the utf8Value field exactly as given.
    QCOMPARE(fields.value("utf8Value"), text);
    m_station->applyServerChanges();
    // The local global value changes only through the update pass, not through the save itself.
    QCOMPARE(db()->get_GlobalValue("view17"), text);
}

void tst_serverservices::settingNotTakenIsReported()
{
    // A 500 answer makes UpdateSetting return false.
    m_station->faults().answerStatus(500, 1, "updatesetting.php");
    QVERIFY(!db()->UpdateSetting("view16", "n:0§"));
    // Offline, the save fails without a request, so the journal still holds one.
    m_station->goOffline("test");
    QVERIFY(!db()->UpdateSetting("view16", "n:0§"));
    QCOMPARE(m_station->journal().count("updatesetting.php"), 1);
    QVERIFY(m_station->serverValue("SELECT value FROM thostelsetting WHERE key='view16'").isNull());
}

void tst_serverservices::bedFlagToggles_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("sent");
    QTest::newRow("flag set") << 1 << 0;
    QTest::newRow("flag clear") << 0 << 1;
    // Any value other than 1 is sent as 1; only 1 is sent as 0.
    QTest::newRow("other marker") << 2 << 1;
}

void tst_serverservices::bedFlagToggles()
{
    QFETCH(int, before);
    QFETCH(int, sent);
    const int bed = m_station->beds().at(7);
    // Both the replica and the server start from the same flag, so the toggle reads and sends a
    // known value.
    QVERIFY(db()->ExecSQL("UPDATE tbett SET flag=? WHERE bett_id=?", {before, bed}));
    QVERIFY(m_station->serverExec("UPDATE tbett SET flag=? WHERE bett_id=?", {before, bed}));
    clBed row(bed);
    QCOMPARE(row.flag(), before);
    QVERIFY(row.toggleFlag());
    const auto fields = m_station->journal().entries("bettflag.php").at(0).fields;
    QCOMPARE(fields.value("wert"), QString::number(sent));
    QCOMPARE(fields.value("bett_id"), QString::number(bed));
    QCOMPARE(fields.value("id_db_benutzer"), QString("1"));
    // The save waited for the update pass: the replica holds the new flag.
    QCOMPARE(db()->QueryValue("SELECT flag FROM tbett WHERE bett_id=?", {bed}).toInt(), sent);
    // A fresh clBed reads the flag from the replica, not from the object that toggled it.
    QCOMPARE(clBed(bed).flag(), sent);
}

void tst_serverservices::messagesTranslated_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shown");
    QTest::newRow("de") << "de" << "Die E-Mail wurde gesendet an: " ;
    QTest::newRow("en") << "en" << "The e-mail was sent to: ";
}

void tst_serverservices::messagesTranslated()
{
    QFETCH(QString, language);
    QFETCH(QString, shown);
    clTestTranslator translator(language);
    QVERIFY2(translator.isLoaded(), qPrintable(translator.path()));
    for (const char *key : {"sendEMailErrConnection.", "sendEMailOK %1", "sendEMailNoEMail.", "eMailAlreadySent?"})
        QVERIFY2(!translator.text("clDB", key).isEmpty(), key);
    // Installed only around the send, so later tests see untranslated keys.
    translator.install();
    db()->SendBookingMail(m_mailReservation, 1);
    translator.remove();
    // The translated prefix is followed by the guest's address.
    QCOMPARE(shownTexts(), QStringList(shown + m_address));
}

QTEST_MAIN(tst_serverservices)
#include "tst_serverservices.moc"
