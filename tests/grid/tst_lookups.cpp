/*
 * Tests the lookup lists and helper functions of the moCommon singleton, with a fresh test
 * database for each test function. initTestCase installs three things for the whole run: an
 * English translator, a message answer provider that records each question and answers Ok, and a
 * mailto handler that collects URLs instead of starting a mailer. cleanupTestCase undoes all
 * three. Before each test, init rebuilds the database with a login and fills the fixture house and
 * calendar. It also resets moCommon, sets the fixture hostel and clears the recorded questions and
 * URLs, so each test sees only what it inserts.
 */
#include "clDB.h"
#include "clGridFixture.h"
#include "clMessageQuestion.h"
#include "clTestDB.h"
#include "clTestTranslator.h"
#include "moCommon.h"

#include <QDesktopServices>
#include <QThread>
#include <QUrlQuery>
#include <QtTest>

// Receives the URLs the program hands to the desktop, instead of a mailer.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Every URL handed over, in the order it arrived.
    QList<QUrl> urls;

public slots:
    // Must stay a slot under this name, because QDesktopServices calls it by the name given in
    // initTestCase.
    void open(const QUrl &url) { urls.append(url); }
};

class tst_Lookups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void lists();
    void codeLabelsAreOrderedAndTranslated();
    void configField124();
    void contractColors();
    void contractColorsAtLeastThePalette();
    void readersNeverSeeAHalfLoadedList();
    void bookingChannelsSurviveAReload();
    void hostelId_data();
    void hostelId();
    void businessDate_data();
    void businessDate();
    void dateMessages();
    void guestFields_data();
    void guestFields();
    void matchSettingRule_data();
    void matchSettingRule();
    void mailWithoutGuest();
    void mailWithoutAddress();
    void mailOpensTheMailer();

private:
    clDB *db() const { return m_test->db(); }
    void setSetting(const QString &key, const QString &value);
    void fillLookups();

    clTestDB *m_test = nullptr;
    clTestTranslator m_translator;
    // Questions recorded by the answer provider and cleared in init; tests check their text, icon
    // and buttons.
    QList<clMessageQuestion> m_questions;
    UrlCatcher m_urls;
};

void tst_Lookups::initTestCase()
{
    QVERIFY(m_translator.load(QStringLiteral("en")));
    m_translator.install();
    // Answering Ok without a dialog keeps the run from waiting on a message box.
    setMessageAnswerProvider([this](const clMessageQuestion &question) {
        m_questions.append(question);
        return int(QMessageBox::Ok);
    });
    // From here on, opening a mailto URL calls m_urls.open instead of a mailer.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &m_urls, "open");
}

void tst_Lookups::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    // A default-constructed provider replaces the recording one, which captures this and so is not
    // left installed.
    setMessageAnswerProvider(clMessageAnswerProvider());
    m_translator.remove();
}

void tst_Lookups::init()
{
    m_test = new clTestDB(clTestDB::WithReplica, QStringLiteral("demohostel"),
                          QStringLiteral("secret"));
    QVERIFY(m_test->isOpen());
    QVERIFY(clGridFixture::fillHouse(*m_test));
    QVERIFY(clGridFixture::fillCalendar(*m_test));
    // moCommon keeps its lists and ids between tests, so it is reset before the hostel is set.
    moCommon::instance()->resetState();
    moCommon::instance()->setHostelId(clGridFixture::HostelId);
    m_questions.clear();
    m_urls.urls.clear();
}

void tst_Lookups::cleanup()
{
    delete m_test;
    m_test = nullptr;
}

// A failed QVERIFY here returns only from this helper. QtTest still records the failure, but the
// calling test carries on.
void tst_Lookups::setSetting(const QString &key, const QString &value)
{
    QVERIFY(m_test->insert(QStringLiteral("thostelsetting"), {{"key", key}, {"value", value}}));
}

void tst_Lookups::fillLookups()
{
    // Three agents with contracts at positions 1, 2 and 0; the contract at position 2 has its own
    // color. Also two conditions, three codes with one of each status, and two age categories.
    const QList<QPair<QString, clDict>> rows = {
        {"tagent", {{"agent_id", 11}, {"code", "HRS"}}},
        {"tagent", {{"agent_id", 12}, {"code", "BKG"}}},
        {"tagent", {{"agent_id", 13}, {"code", "OWN"}}},
        {"tvertrag", {{"vertrag_id", 1}, {"id_agent", 11}, {"pos", 1}}},
        {"tvertrag", {{"vertrag_id", 2}, {"id_agent", 12}, {"pos", 2}, {"farbe", 0x112233}}},
        {"tvertrag", {{"vertrag_id", 3}, {"id_agent", 13}, {"pos", 0}}},
        {"tcondition", {{"condition_id", 3}, {"bezeichnung", "Flex"}}},
        {"tcondition", {{"condition_id", 1}, {"bezeichnung", "Advance"}}},
        {"tcode", {{"code", "A1"}, {"status", "neu"}}},
        {"tcode", {{"code", "B2"}, {"status", "inaktiv"}}},
        {"tcode", {{"code", "C3"}, {"status", "benutzt"}}},
        {"talterskat", {{"alterskat_id", 21}, {"bezeichnung", "Adult"}, {"abk", "A"}, {"pos", 1}}},
        {"talterskat", {{"alterskat_id", 22}, {"bezeichnung", "Child"}, {"abk", "C"}, {"pos", 2}}},
    };
    for (const auto &row : rows)
        QVERIFY(m_test->insert(row.first, row.second));
}

void tst_Lookups::lists()
{
    fillLookups();
    moCommon *common = moCommon::instance();
    common->loadLookupLists();

    // Agent ids map to their contract position. Agent 13's contract at position 0 gives 0,
    // alongside the entry for id 0.
    QCOMPARE(common->agentPositions(), clDict({{"0", 0}, {"11", 1}, {"12", 2}, {"13", 0}}));
    // Position 0 belongs to the client itself, even with a contract there.
    QCOMPARE(common->contractCodes(),
             clDict({{"0", "Veyo.Larch-Duvuvud"}, {"1", "HRS"}, {"2", "BKG"}}));
    // Conditions and age categories are keyed by id. Conditions also get a NULL entry holding the
    // translated text for no rate.
    QCOMPARE(common->conditionNames(),
             clDict({{"1", "Advance"}, {"3", "Flex"}, {"NULL", " no QEX rate"}}));
    QCOMPARE(common->ageCategoryNames(), clDict({{"21", "Adult"}, {"22", "Child"}}));
    QCOMPARE(common->ageCategoryAbbreviations(), clDict({{"21", "A"}, {"22", "C"}}));

    // A reload replaces the lists whole.
    db()->ExecSQL(QStringLiteral("DELETE FROM talterskat WHERE alterskat_id=22"));
    common->loadLookupLists();
    QCOMPARE(common->ageCategoryNames(), clDict({{"21", "Adult"}}));
}

void tst_Lookups::codeLabelsAreOrderedAndTranslated()
{
    fillLookups();
    // A code containing a quote must load like any other.
    QVERIFY(m_test->insert(QStringLiteral("tcode"), {{"code", "O'Neil"}, {"status", "neu"}}));
    moCommon::instance()->loadLookupLists();
    // Each code is labelled with its status in English: neu, inaktiv and benutzt read new,
    // inactive and used. The NULL entry holds the translated text for no discount.
    QCOMPARE(moCommon::instance()->codeLabels(), clDict({{"A1", "A1 (new)"},
                                                         {"B2", "B2 (inactive)"},
                                                         {"C3", "C3 (used)"},
                                                         {"O'Neil", "O'Neil (new)"},
                                                         {"NULL", " no QEX discount"}}));
}

void tst_Lookups::configField124()
{
    // Field 124 is read from the row of the current hostel, and the row of hostel 77 is ignored.
    QVERIFY(
        m_test->insert(QStringLiteral("tkonfig"),
                       {{"id_hostel", clGridFixture::HostelId}, {"id_feld", 124}, {"wert", "1"}}));
    QVERIFY(m_test->insert(QStringLiteral("tkonfig"),
                           {{"id_hostel", 77}, {"id_feld", 124}, {"wert", "5"}}));
    moCommon::instance()->loadLookupLists();
    QCOMPARE(moCommon::instance()->configField124(), 1);

    // Hostel 5 has no row, so after a reload the value falls back to 0.
    moCommon::instance()->setHostelId(5);
    moCommon::instance()->loadLookupLists();
    QCOMPARE(moCommon::instance()->configField124(), 0);
}

void tst_Lookups::contractColors()
{
    // Contracts at positions 0 to 60. All but position 60 have color 0, meaning no color of their
    // own.
    for (int position = 0; position <= 60; ++position) {
        QVERIFY(
            m_test->insert(QStringLiteral("tvertrag"), {{"vertrag_id", position + 1},
                                                        {"id_agent", 11},
                                                        {"pos", position},
                                                        {"farbe", position == 60 ? 0xff0000 : 0}}));
    }
    moCommon *common = moCommon::instance();
    common->loadLookupLists();
    const QVector<QColor> palette = common->colorPalette();
    const QVector<QColor> colors = common->contractColors();
    // The list is as long as the highest position plus one, here 61, but never shorter than the 49
    // palette colors. Positions without their own color cycle through the palette: 49 takes entry
    // 0, and 59 takes entry 10 (59 - 49).
    QCOMPARE(palette.size(), 49);
    QCOMPARE(colors.size(), 61);
    QCOMPARE(colors.at(0), palette.at(0));
    QCOMPARE(colors.at(49), palette.at(0));
    QCOMPARE(colors.at(59), palette.at(10));
    // A stored color is read as 0xRRGGBB, so 0xff0000 becomes red.
    QCOMPARE(colors.at(60), QColor(255, 0, 0));
}

void tst_Lookups::contractColorsAtLeastThePalette()
{
    fillLookups();
    moCommon *common = moCommon::instance();
    common->loadLookupLists();
    const QVector<QColor> colors = common->contractColors();
    // Only positions 0 to 2 are used, yet the list keeps the palette length of 49. Position 2
    // shows its stored 0x112233.
    QCOMPARE(colors.size(), 49);
    QCOMPARE(colors.at(1), common->colorPalette().at(1));
    QCOMPARE(colors.at(2), QColor(0x11, 0x22, 0x33));
}

// The update thread reloads the lists while the GUI reads them: a reader
// must always get one whole list, never one being filled.
void tst_Lookups::readersNeverSeeAHalfLoadedList()
{
    fillLookups();
    moCommon *common = moCommon::instance();
    common->loadLookupLists();
    const clDict expected = common->agentPositions();

    // common is captured by value. The thread reloads 40 times and closes the database connection
    // it used before it ends.
    QThread *loader = QThread::create([this, common] {
        for (int i = 0; i < 40; ++i)
            common->loadLookupLists();
        db()->CloseThreadConnection();
    });
    loader->start();
    int reads = 0;
    bool whole = true;
    // Reads until the loader finishes. Once a read differs, whole stays false while reads keeps
    // counting.
    while (!loader->isFinished()) {
        whole = whole && common->agentPositions() == expected
                && common->contractColors().size() == 49;
        ++reads;
    }
    loader->wait();
    delete loader;
    // Proves that at least one read was compared while the loader ran.
    QVERIFY(reads > 0);
    QVERIFY(whole);
}

void tst_Lookups::bookingChannelsSurviveAReload()
{
    moCommon *common = moCommon::instance();
    // Booking channels come from a separate load, so loadLookupLists must leave them in place.
    common->setBookingChannels({{QStringLiteral("9"), QStringLiteral("Direct")}});
    common->loadLookupLists();
    QCOMPARE(common->bookingChannels().value(QStringLiteral("9")).toString(),
             QStringLiteral("Direct"));
}

void tst_Lookups::hostelId_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");

    // Spaces around a login are trimmed. In the user.hostel form, the part after the dot names the
    // hostel, and the part before it is added to the name in parentheses.
    QTest::newRow("station login") << " demohostel " << 42 << "Demo Hostel";
    QTest::newRow("user.hostel login") << "anna.demohostel" << 42 << "Demo Hostel (anna)";
    // An unknown login gives id 0 and an empty hostel name followed by the login in parentheses.
    QTest::newRow("unknown login") << "nobody" << 0 << " (nobody)";
    // A quote in the user part must neither break the lookup nor be lost from the name.
    QTest::newRow("quote in the login") << "o'brien.demohostel" << 42 << "Demo Hostel (o'brien)";
}

void tst_Lookups::hostelId()
{
    QFETCH(QString, login);
    moCommon *common = moCommon::instance();
    // Clears the hostel id set in init, so GetHostelId must work it out from login_name.
    common->resetState();
    db()->set_Value(QStringLiteral("login_name"), login, false);
    QTEST(common->GetHostelId(), "id");
    QTEST(common->hostelName(), "name");
}

void tst_Lookups::businessDate_data()
{
    QTest::addColumn<QString>("shift");
    QTest::addColumn<int>("seconds");

    // The FindResColorTimeshift setting is in seconds and is taken off the current time; a missing
    // or unreadable setting means 0. With 21600, a check at 03:00 still gives the previous day. A
    // negative shift moves the date ahead, -259200 by three days.
    QTest::newRow("missing") << QString() << 0;
    QTest::newRow("not a number") << "abc" << 0;
    QTest::newRow("six hours") << "21600" << 21600;
    QTest::newRow("three days ahead") << "-259200" << -259200;
}

void tst_Lookups::businessDate()
{
    QFETCH(QString, shift);
    QFETCH(int, seconds);
    if (!shift.isNull())
        setSetting(QStringLiteral("FindResColorTimeshift"), shift);
    const QDate expected = QDateTime::currentDateTime().addSecs(-seconds).date();
    QCOMPARE(moCommon::instance()->businessDate(), expected);
}

void tst_Lookups::dateMessages()
{
    moCommon *common = moCommon::instance();
    // The range must be read first, because the messages compare dates against it.
    db()->ReadDateRange();
    const QDate first = clGridFixture::firstDay();
    const QDate last = clGridFixture::lastDay();

    // Dates on the bounds themselves are allowed: the call returns true and shows no message.
    QVERIFY(common->ShowMinDateMessage(first));
    QVERIFY(common->ShowMaxDateMessage(last));
    QVERIFY(m_questions.isEmpty());

    // One day outside each end returns false and shows one warning for each date, with only an Ok
    // button.
    QVERIFY(!common->ShowMinDateMessage(first.addDays(-1)));
    QVERIFY(!common->ShowMaxDateMessage(last.addDays(1)));
    QCOMPARE(m_questions.size(), 2);
    // In the English program's date form.
    QCOMPARE(m_questions.at(0).text, QStringLiteral("The earliest configured date is: %1")
                                         .arg(first.toString(QStringLiteral("dd/MM/yyyy"))));
    QCOMPARE(m_questions.at(1).text, QStringLiteral("The latest configured date is: %1")
                                         .arg(last.toString(QStringLiteral("dd/MM/yyyy"))));
    QCOMPARE(m_questions.at(0).icon, int(QMessageBox::Warning));
    QCOMPARE(m_questions.at(0).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void tst_Lookups::guestFields_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");

    // The first digit of the setting names a detail type and the second a bez field. So 53 means
    // type 5, field 3, with key detail5-3 and the label taken from bez3 in the current language.
    QTest::newRow("hostel type") << "53"
                                 << "de"
                                 << "feld8"
                                 << "detail5-3"
                                 << "Ausweisart";
    // An empty English label falls back to the German one.
    QTest::newRow("English label missing: German") << "53"
                                                   << "en"
                                                   << "feld8"
                                                   << "detail5-3"
                                                   << "Ausweisart";
    // Type 1 belongs to hostel 0 and is found for the fixture hostel as well.
    QTest::newRow("global e-mail, German") << "16"
                                           << "de"
                                           << "feld5"
                                           << "detail1-6"
                                           << "E-Mail";
    QTest::newRow("global e-mail, English") << "16"
                                            << "en"
                                            << "feld5"
                                            << "detail1-6"
                                            << "E-mail address";
    // A setting that is unreadable, zero, negative or missing gives three empty strings. So do
    // settings naming field 7 or field 0.
    QTest::newRow("not a number") << "abc"
                                  << "de"
                                  << ""
                                  << ""
                                  << "";
    QTest::newRow("zero") << "0"
                          << "de"
                          << ""
                          << ""
                          << "";
    QTest::newRow("negative") << "-53"
                              << "de"
                              << ""
                              << ""
                              << "";
    QTest::newRow("no field 7") << "57"
                                << "de"
                                << ""
                                << ""
                                << "";
    QTest::newRow("no field 0") << "50"
                                << "de"
                                << ""
                                << ""
                                << "";
    QTest::newRow("missing setting") << QString() << "de"
                                     << ""
                                     << ""
                                     << "";
}

void tst_Lookups::guestFields()
{
    QFETCH(QString, setting);
    QFETCH(QString, language);
    QVERIFY(m_test->insert(QStringLiteral("tdetailtyp"), {{"detailtyp_id", 1},
                                                          {"id_hostel", 0},
                                                          {"pos", 0},
                                                          {"bez6_de", "E-Mail"},
                                                          {"bez6_en", "E-mail address"}}));
    QVERIFY(m_test->insert(QStringLiteral("tdetailtyp"), {{"detailtyp_id", 5},
                                                          {"id_hostel", clGridFixture::HostelId},
                                                          {"pos", 1},
                                                          {"bez3_de", "Ausweisart"},
                                                          {"bez3_en", ""}}));
    if (!setting.isNull())
        setSetting(QStringLiteral("ScannerFieldDocumentType"), setting);
    moCommon *common = moCommon::instance();
    common->setLanguage(language);
    const QString name = QStringLiteral("ScannerFieldDocumentType");
    QTEST(common->guestFieldColumn(name), "column");
    QTEST(common->guestFieldKey(name), "key");
    QTEST(common->guestFieldLabel(name), "label");
    // Restores English for later tests, which share moCommon.
    common->setLanguage(QStringLiteral("en"));
}

void tst_Lookups::matchSettingRule_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("result");

    // Rules are CRLF-separated lines of pattern=target, tried in order, and the first pattern that
    // matches gives its target. Lines without =, such as X, and blank lines are not rules.
    const QString gender = QStringLiteral("X\r\nM*=1\r\n\r\nF*=0\r\nQ*=\r\n*=2");
    QTest::newRow("Male") << gender << "Male"
                          << "1";
    // female does not match F* because matching is case-sensitive, so it reaches the catch-all
    // *=2.
    QTest::newRow("patterns are case-sensitive") << gender << "female"
                                                 << "2";
    QTest::newRow("F") << gender << "F"
                       << "0";
    // Q*= has an empty target, so it is skipped, and Queen reaches *=2.
    QTest::newRow("empty target never matches") << gender << "Queen"
                                                << "2";
    QTest::newRow("line without =") << "X\r\nM=9"
                                    << "X"
                                    << "X";
    // A pattern must match the whole value, and a value that no rule matches comes back unchanged.
    QTest::newRow("whole value only") << "ID=ID-DEU"
                                      << "IDX"
                                      << "IDX";
    QTest::newRow("character set") << "[TP]D?=TD"
                                   << "TD3"
                                   << "TD";
    // Only the text between the first and the second = is the target.
    QTest::newRow("text between the first two =") << "P*=TD3=x"
                                                  << "P<D"
                                                  << "TD3";
    QTest::newRow("no setting") << QString() << "Male"
                                << "Male";
    // A slash does not stop the wildcards: * and ? both match it, and [!MF] refuses only M and F.
    QTest::newRow("star matches a slash") << "*=x"
                                          << "ID/DEU"
                                          << "x";
    QTest::newRow("question mark matches a slash") << "P?D=x"
                                                   << "P/D"
                                                   << "x";
    QTest::newRow("slash in the pattern") << "TD*/*=TD"
                                          << "TD3/ABC"
                                          << "TD";
    QTest::newRow("negated set") << "[!MF]*=2\r\n*=9"
                                 << "X/Y"
                                 << "2";
    QTest::newRow("negated set refuses") << "[!MF]*=2\r\n*=9"
                                         << "M/Y"
                                         << "9";
    // Only *, ? and brackets act as wildcards. A dot matches only itself, and a [ without a
    // closing ] is an ordinary character.
    QTest::newRow("dot is no wildcard") << "I.D=x"
                                        << "IXD"
                                        << "IXD";
    QTest::newRow("unclosed bracket is a character") << "[M=x"
                                                     << "[M"
                                                     << "x";
}

void tst_Lookups::matchSettingRule()
{
    QFETCH(QString, rules);
    QFETCH(QString, value);
    if (!rules.isNull())
        setSetting(QStringLiteral("ScannerFieldGenderMap"), rules);
    QTEST(moCommon::instance()->matchSettingRule(QStringLiteral("ScannerFieldGenderMap"), value),
          "result");
}

void tst_Lookups::mailWithoutGuest()
{
    // Guest 0 means no guest: a warning is shown and no URL is opened.
    moCommon::instance()->MailReservation(24001, 0);
    QCOMPARE(m_questions.size(), 1);
    QCOMPARE(m_questions.first().text, QStringLiteral("No guest is assigned to this reservation."));
    QCOMPARE(m_questions.first().icon, int(QMessageBox::Warning));
    QVERIFY(m_urls.urls.isEmpty());
}

void tst_Lookups::mailWithoutAddress()
{
    // The address is not read from a type 3 detail, so this guest counts as having none.
    QVERIFY(m_test->insert(QStringLiteral("tgastdetail"),
                           {{"id_gast", 77}, {"id_detailtyp", 3}, {"feld6", "not@mail"}}));
    moCommon::instance()->MailReservation(24001, 77);
    QCOMPARE(m_questions.size(), 1);
    QCOMPARE(m_questions.first().text,
             QStringLiteral("No e-mail address is stored for this guest."));
    QVERIFY(m_urls.urls.isEmpty());
}

void tst_Lookups::mailOpensTheMailer()
{
    QVERIFY(clGridFixture::addReservation(*m_test, 5001, 24001, QDate(2026, 2, 28), 2));
    // The address is read from feld6 of a type 1 detail.
    QVERIFY(m_test->insert(QStringLiteral("tgastdetail"),
                           {{"id_gast", 77}, {"id_detailtyp", 1}, {"feld6", "anna@example.org"}}));
    moCommon::instance()->MailReservation(24001, 77);
    QVERIFY(m_questions.isEmpty());
    QCOMPARE(m_urls.urls.size(), 1);
    const QUrl url = m_urls.urls.first();
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), QStringLiteral("anna@example.org"));
    // The subject puts 42 (the id the demohostel login resolves to in hostelId_data) before the
    // reservation number, with a dash. It then adds the arrival of reservation 24001 in ISO form.
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
             QStringLiteral("Reservation: 42-24001 (A: 2026-02-28)"));
}

QTEST_MAIN(tst_Lookups)
#include "tst_lookups.moc"
