/*
 * Tests the guest detail-fields window against a fresh test database. Each test starts from init,
 * which builds three detail types and gender option texts with the program set to German, and ends
 * in cleanup, which drops the database. Tests find the window's widgets by running number (six per
 * type, in the window's order of types) and drive it through loadGuest, then either read the
 * inputs or call collectValues, which writes "detail<type>-<field>" keys. A clGuestRights object
 * built in a test sets which rights are granted, and its asked list records which rights the
 * window asked for.
 */
#include "DlgEditGuestDetails.h"
#include "clDB.h"
#include "clGuestRights.h"
#include "clDateTyping.h"
#include "clMessageQuestion.h"
#include "clTestDB.h"
#include "moCommon.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QWheelEvent>
#include <QtTest>

// The detail-fields window over a small set of detail types: type 1 (phone,
// e-mail), the hostel's type 7 with five fields and gender options, and the
// card type 2 (brand, number) last.
class tst_guestdetails : public QObject
{
    Q_OBJECT

private slots:
    // Inserts types 1, 7 and 2 with pos 1, 5 and 0. The window still places the card type last, at
    // group index 2, so its order is not simply by pos. The option texts for element 71 make type
    // 7's first field a choice list.
    void init();
    void cleanup();

    void buildsGroupsAndFields();
    void loadsAndCollectsBothKeyForms();
    void unknownOptionIsKeptAsTyped();
    void setFieldValueAndMissingField();
    void cardRules_data();
    void cardRules();
    void emptyStoredCardIsReadOnly();
    void wheelLeavesChoice();
    void closesOnlyWhenAllowedAndRemembersGroups();
    void optionLines();
    void scannerSettingNamesTheWindowsField();
    void expiryReadsAsADate_data();
    void expiryReadsAsADate();
    void typedExpiryIsKeptAsADate_data();
    void typedExpiryIsKeptAsADate();
    void expiryThatIsNoDateIsRefused_data();
    void expiryThatIsNoDateIsRefused();
    void tabReachesAnOpenedSectionsFields();

private:
    void insertGuest();
    std::unique_ptr<DlgEditGuestDetails> makeWindow();

    std::unique_ptr<clTestDB> m_test;
};

void tst_guestdetails::init()
{
    moCommon::instance()->setLanguage("de");
    moCommon::instance()->setHostelId(1);
    m_test.reset(new clTestDB(clTestDB::WithReplica));
    QVERIFY(m_test->isOpen());
    // Only bez1 and bez6 are set, so type 1 has inputs only at running numbers 0 and 5; numbers 1
    // to 4 stay without an input.
    QVERIFY(m_test->insert("tdetailtyp", {{"detailtyp_id", 1}, {"id_hostel", 0}, {"pos", 1},
                                          {"titel_de", "Kontakt"}, {"titel_en", "Contact"},
                                          {"bez1_de", "Telefon"}, {"bez1_en", "Phone"},
                                          {"bez6_de", "E-Mail"}, {"bez6_en", "E-mail"}}));
    // Type 7 takes running numbers 6 to 11, and its five labels fill 6 to 10. Number 11 has no
    // label and therefore no input.
    QVERIFY(m_test->insert("tdetailtyp", {{"detailtyp_id", 7}, {"id_hostel", 1}, {"pos", 5},
                                          {"titel_de", "Ausweis"}, {"titel_en", "Document"},
                                          {"bez1_de", "Geschlecht"}, {"bez1_en", "Gender"},
                                          {"bez2_de", "Art"}, {"bez2_en", "Kind"},
                                          {"bez3_de", "Nummer"}, {"bez3_en", "Number"},
                                          {"bez4_de", "Beruf"}, {"bez4_en", "Job"},
                                          {"bez5_de", "Ort"}, {"bez5_en", "Place"}}));
    // crypt3 marks the card number field as stored encrypted, which is why insertGuest writes
    // feld3 through Encrypt. Brand and number land at running numbers 12 and 14.
    QVERIFY(m_test->insert("tdetailtyp", {{"detailtyp_id", 2}, {"id_hostel", 0}, {"pos", 0},
                                          {"titel_de", "Karte"}, {"titel_en", "Card"},
                                          {"bez1_de", "Marke"}, {"bez1_en", "Brand"},
                                          {"bez3_de", "Kartennummer"}, {"bez3_en", "Card number"},
                                          {"crypt3", 1}}));
    // The German texts are stored under language 1, and the tests, running in German, expect
    // "männlich" and "weiblich" from them.
    for (int language : {1, 2}) {
        QVERIFY(m_test->insert("ttexte", {{"id_hostel", 1}, {"art", "qeh.hostel.guestfield.options"},
                                          {"id_element", 71}, {"id_sprache", language},
                                          {"text", language == 1 ? "M=männlich\nF=weiblich"
                                                                 : "M=male\nF=female"}}));
    }
}

// The database goes first, so each test builds its own types and settings again; the language goes
// back to English for whatever runs next.
void tst_guestdetails::cleanup()
{
    m_test.reset();
    moCommon::instance()->setLanguage("en");
}

// Guest 40 gets one detail row per type. The card number is stored encrypted, so a test that shows
// it plainly also proves that loading decrypts it.
void tst_guestdetails::insertGuest()
{
    QVERIFY(m_test->insert("tgast", {{"gast_id", 40}, {"id_hostel", 1}, {"name", "Berg"}}));
    QVERIFY(m_test->insert("tgastdetail", {{"id_gast", 40}, {"id_detailtyp", 1}, {"feld1", "0301"},
                                           {"feld6", "berg@example.org"}}));
    QVERIFY(m_test->insert("tgastdetail", {{"id_gast", 40}, {"id_detailtyp", 7}, {"feld1", "F"},
                                           {"feld4", "Koch"}}));
    QVERIFY(m_test->insert("tgastdetail", {{"id_gast", 40}, {"id_detailtyp", 2}, {"feld1", "Visa"},
                                           {"feld3", m_test->db()->Encrypt("4111111111111111")}}));
}

// The window is created without a parent and initialised with 958; the layout test checks column
// widths against a quarter of that same number.
std::unique_ptr<DlgEditGuestDetails> tst_guestdetails::makeWindow()
{
    std::unique_ptr<DlgEditGuestDetails> window(new DlgEditGuestDetails(nullptr));
    window->init(958);
    return window;
}

void tst_guestdetails::buildsGroupsAndFields()
{
    auto window = makeWindow();
    // Three groups, and the card group is the last one. Its header carries more than the bare
    // title "Karte".
    QCOMPARE(window->groupCount(), 3);
    QCOMPARE(window->cardGroup(), 2);
    QCOMPARE(window->groupButton(0)->text(), QString("Kontakt"));
    QVERIFY(window->groupButton(2)->text().startsWith("Karte"));
    QVERIFY(window->groupButton(2)->text().size() > QString("Karte").size());

    // Running numbers: six per type, in the window's order of types.
    QVERIFY(qobject_cast<QLineEdit *>(window->fieldInput(0)));
    // Type 1 has no bez2, so running number 1 has no input at all.
    QVERIFY(!window->fieldInput(1));
    QVERIFY(qobject_cast<QLineEdit *>(window->fieldInput(5)));
    auto *gender = qobject_cast<QComboBox *>(window->fieldInput(6));
    QVERIFY(gender);
    // Three entries: the two options sit at indexes 1 and 2, so index 0 is one entry before them.
    // Each option shows its text and keeps its key ("M") as item data.
    QCOMPARE(gender->count(), 3);
    QCOMPARE(gender->itemText(1), QString("männlich"));
    QCOMPARE(gender->itemData(1).toString(), QString("M"));
    // Running number 11 would be type 7's sixth field, which has no label.
    QVERIFY(!window->fieldInput(11));
    QVERIFY(qobject_cast<QComboBox *>(window->fieldInput(12)));
    QVERIFY(qobject_cast<QLineEdit *>(window->fieldInput(14)));
    QCOMPARE(qobject_cast<QComboBox *>(window->fieldInput(12))->count(), 5);
    // Running number 9 is 6 + 3, type 7's fourth field, labelled by bez4.
    QCOMPARE(window->fieldLabel(9)->text(), QString("Beruf"));

    // Five fields in rows of three: each label directly above its input, the
    // columns as wide as each other, however few fields a column holds.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Fields 6, 7 and 8 form the first row and 9 and 10 the second. Each input's top must equal
    // that of its row's first input, and must lie at most 3 pixels below its own label.
    for (int number = 6; number <= 10; ++number) {
        const QRect label = window->fieldLabel(number)->geometry();
        const QRect input = window->fieldInput(number)->geometry();
        QCOMPARE(label.left(), input.left());
        QVERIFY2(input.top() > label.bottom() && input.top() - label.bottom() <= 3, qPrintable(QString::number(number)));
        QCOMPARE(input.top(), window->fieldInput(number < 9 ? 6 : 9)->y());
        // Column widths may differ by one pixel, which allows for rounding when the width is
        // split.
        QVERIFY(qAbs(input.width() - window->fieldInput(6)->width()) <= 1);
    }
    // 958 / 4 is 239, so each of the three columns must take more than a quarter of that width.
    QVERIFY(window->fieldInput(6)->width() > 958 / 4);
}

void tst_guestdetails::loadsAndCollectsBothKeyForms()
{
    insertGuest();
    // The ShowCC right is granted for the whole test, so the decrypted card number shows in its
    // input.
    clGuestRights user({"ShowCC"});
    auto window = makeWindow();
    const clGuestDict guest = m_test->db()->GetGast(40);
    window->loadGuest(40, false, guest);
    QCOMPARE(qobject_cast<QLineEdit *>(window->fieldInput(5))->text(), QString("berg@example.org"));
    // The stored key "F" is shown as its German option text.
    QCOMPARE(qobject_cast<QComboBox *>(window->fieldInput(6))->currentText(), QString("weiblich"));
    QCOMPARE(qobject_cast<QLineEdit *>(window->fieldInput(14))->text(), QString("4111111111111111"));

    qobject_cast<QLineEdit *>(window->fieldInput(9))->setText("Bäcker");
    clGuestDict record;
    // Field numbers in keys count from 1 within the type: running number 5 becomes "detail1-6", 6
    // becomes "detail7-1" and 14 becomes "detail2-3". Fields without an input produce no key, and
    // no raw "feld" key is written.
    window->collectValues(record);
    QCOMPARE(record.value("detail1-6").toString(), QString("berg@example.org"));
    QCOMPARE(record.value("detail7-1").toString(), QString("F"));
    QCOMPARE(record.value("detail7-4").toString(), QString("Bäcker"));
    QCOMPARE(record.value("detail2-3").toString(), QString("4111111111111111"));
    QVERIFY(!record.contains("detail1-2"));
    QVERIFY(!record.contains("detail7-6"));
    QVERIFY(!record.contains("feld0"));

    // Loading a new guest fills nothing.
    window->clearValues();
    // Guest id 0 means a new guest, so the record that is passed in is ignored and every input
    // stays empty.
    window->loadGuest(0, false, guest);
    QCOMPARE(qobject_cast<QLineEdit *>(window->fieldInput(5))->text(), QString());
    QCOMPARE(qobject_cast<QComboBox *>(window->fieldInput(6))->currentIndex(), 0);
}

// feld7 is missing, so feld8 ("Pass") is never loaded. feld1 has no input and its value is simply
// skipped.
void tst_guestdetails::unknownOptionIsKeptAsTyped()
{
    auto window = makeWindow();
    // Loading stops at the first running number the record lacks.
    clGuestDict guest{{"feld0", "030"}, {"feld1", "%%%---%%%"}, {"feld2", ""}, {"feld3", ""},
                      {"feld4", ""}, {"feld5", ""}, {"feld6", "Q"}, {"feld8", "Pass"}};
    window->loadGuest(40, false, guest);
    QCOMPARE(qobject_cast<QLineEdit *>(window->fieldInput(0))->text(), QString("030"));
    QCOMPARE(qobject_cast<QLineEdit *>(window->fieldInput(8))->text(), QString());
    auto *gender = qobject_cast<QComboBox *>(window->fieldInput(6));
    // "Q" matches no option key, yet it is shown and saved unchanged.
    QCOMPARE(gender->currentText(), QString("Q"));
    clGuestDict record;
    window->collectValues(record);
    QCOMPARE(record.value("detail7-1").toString(), QString("Q"));

    // A text typed over a chosen entry is what gets saved.
    gender->setCurrentIndex(1);
    // The typed text wins over the item data of the entry chosen before it.
    gender->setEditText("divers");
    window->collectValues(record);
    QCOMPARE(record.value("detail7-1").toString(), QString("divers"));
}

void tst_guestdetails::setFieldValueAndMissingField()
{
    // No rights are granted here, which is what the final check about the card group depends on.
    clGuestRights user({});
    auto window = makeWindow();
    // With the second argument true, the empty e-mail input gets the #ffff80 background.
    window->loadGuest(0, true, clGuestDict());
    QCOMPARE(window->fieldInput(5)->palette().color(QPalette::Inactive, QPalette::Base),
             QColor("#ffff80"));

    // The value is matched against option keys, so "M" selects "männlich".
    window->setFieldValue("feld6", "M");
    QCOMPARE(qobject_cast<QComboBox *>(window->fieldInput(6))->currentText(), QString("männlich"));
    // Running number 1 has no input and 99 lies beyond every type; both calls must leave the
    // window unchanged.
    window->setFieldValue("feld1", "ignored");
    window->setFieldValue("feld99", "ignored");

    // Closing group 1 first shows that marking one of its fields opens it again and tints the
    // field #ffcc99.
    window->groupButton(1)->setChecked(false);
    window->markMissingField("feld9");
    QCOMPARE(window->fieldInput(9)->palette().color(QPalette::Active, QPalette::Base), QColor("#ffcc99"));
    QVERIFY(window->groupButton(1)->isChecked());
    QVERIFY(!window->groupBox(1)->isHidden());

    // A missing card field does not open the card group without the right.
    window->markMissingField("feld14");
    QVERIFY(!window->groupButton(2)->isChecked());
    QVERIFY(window->groupBox(2)->isHidden());
}

void tst_guestdetails::cardRules_data()
{
    // 4111111111111111 passes the card check digits and ...112 fails; an empty number is shown as
    // failing too.
    QTest::addColumn<bool>("showCC");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("color");
    QTest::newRow("valid, right") << true << "4111111111111111" << true << "#14ad1e";
    QTest::newRow("valid, no right") << false << "4111111111111111" << false << "#14ad1e";
    QTest::newRow("invalid, right") << true << "4111111111111112" << true << "#ed440b";
    QTest::newRow("invalid, no right") << false << "4111111111111112" << false << "#ed440b";
    QTest::newRow("empty, no right") << false << "" << false << "#ed440b";
}

// Whatever the check digits say, the card group opens only with "ShowCC".
void tst_guestdetails::cardRules()
{
    QFETCH(bool, showCC);
    QFETCH(QString, number);
    QFETCH(bool, opens);
    QFETCH(QString, color);
    clGuestRights user(showCC ? QStringList{"ShowCC"} : QStringList());
    auto window = makeWindow();
    window->loadGuest(0, false, clGuestDict());
    qobject_cast<QLineEdit *>(window->fieldInput(14))->setText(number);
    // The border and field colours follow the check digits alone, whatever the rights.
    QCOMPARE(window->groupBox(2)->styleSheet(), "border: 3px solid " + color);
    QVERIFY(window->fieldInput(14)->styleSheet().endsWith("background-color: " + color));
    // A valid number also picks the brand; here "Visa" in the card's brand list.
    if (!number.isEmpty() && color == "#14ad1e")
        QCOMPARE(qobject_cast<QComboBox *>(window->fieldInput(12))->currentText(), QString("Visa"));

    window->groupButton(2)->click();
    // Clicking the header asks for ShowCC exactly once, whether or not it is granted.
    QCOMPARE(user.asked, QStringList{"ShowCC"});
    QCOMPARE(window->groupButton(2)->isChecked(), opens);
    QCOMPARE(!window->groupBox(2)->isHidden(), opens);

    // Loading closes the card group again.
    window->loadGuest(0, false, clGuestDict());
    QVERIFY(window->groupBox(2)->isHidden());
    QVERIFY(!window->groupButton(2)->isChecked());
}

void tst_guestdetails::emptyStoredCardIsReadOnly()
{
    // Guest 41 has no card detail row, so the card number input is disabled and its label gets the
    // read-only suffix. Other fields stay editable.
    QVERIFY(m_test->insert("tgast", {{"gast_id", 41}, {"id_hostel", 1}, {"name", "Ohne"}}));
    auto window = makeWindow();
    window->loadGuest(41, false, m_test->db()->GetGast(41));
    QVERIFY(!window->fieldInput(14)->isEnabled());
    QCOMPARE(window->fieldLabel(14)->text(), QString("Kartennummer (read-only)"));
    QVERIFY(window->fieldInput(5)->isEnabled());
}

void tst_guestdetails::wheelLeavesChoice()
{
    auto window = makeWindow();
    auto *gender = qobject_cast<QComboBox *>(window->fieldInput(6));
    gender->setCurrentIndex(1);
    // A delta of -120 is one wheel notch downward, over the combo box.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(gender, &wheel);
    // The wheel must not change the chosen entry.
    QCOMPARE(gender->currentIndex(), 1);
}

void tst_guestdetails::closesOnlyWhenAllowedAndRemembersGroups()
{
    auto window = makeWindow();
    window->loadGuest(0, false, clGuestDict());
    window->show();
    window->groupButton(0)->setChecked(true);
    window->groupButton(1)->setChecked(false);
    // Closing is refused until setCloseAllowed(true), and the window stays visible.
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    window->setCloseAllowed(true);
    QVERIFY(window->close());
    // On close, each group's open state is stored as "1" or "0" under GastDetail plus its
    // one-based index; no value is stored for the card group.
    QCOMPARE(m_test->db()->GetValue("GastDetail1"), QString("1"));
    QCOMPARE(m_test->db()->GetValue("GastDetail2"), QString("0"));
    QCOMPARE(m_test->db()->GetValue("GastDetail3"), QString());

    // The next window opens the groups as they were left.
    auto next = makeWindow();
    next->loadGuest(0, false, clGuestDict());
    QVERIFY(next->groupButton(0)->isChecked());
    QVERIFY(!next->groupButton(1)->isChecked());
    QVERIFY(next->groupBox(1)->isHidden());
}

void tst_guestdetails::optionLines()
{
    using Options = QList<QPair<QString, QString>>;
    // The key is the text before the first "=" and the text runs up to the next "=", so
    // "c=Cee=extra" gives "Cee". A line without "=" uses itself as both key and text, and the
    // trailing newline yields one empty pair.
    QCOMPARE(DlgEditGuestDetails::parseOptions("a=Alpha\nb\nc=Cee=extra\n"),
             (Options{{"a", "Alpha"}, {"b", "b"}, {"c", "Cee"}, {"", ""}}));
}

// A setting names type 7, field 1; type 7 is the window's second group
// whatever its pos says.
void tst_guestdetails::scannerSettingNamesTheWindowsField()
{
    // "71" means type 7, field 1. Type 7 is group index 1, so the column is feld(1 × 6 + 1 − 1) =
    // feld6.
    QVERIFY(m_test->insert("thostelsetting", {{"key", "ScannerFieldGender"}, {"value", "71"}}));
    const QString key = moCommon::instance()->guestFieldColumn("ScannerFieldGender");
    QCOMPARE(key, QString("feld6"));
    auto window = makeWindow();
    window->setFieldValue(key, "F");
    QCOMPARE(qobject_cast<QComboBox *>(window->fieldInput(6))->currentText(), QString("weiblich"));
}

void tst_guestdetails::expiryReadsAsADate_data()
{
    // A scanned "271005" is yyMMdd and shows as 05.10.2027; "000000" and free text are not dates
    // and show unchanged.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("hostel's form") << "05.10.2027" << "05.10.2027";
    QTest::newRow("scan") << "271005" << "05.10.2027";
    QTest::newRow("French card") << "000000" << "000000";
    QTest::newRow("free text") << "unbefristet" << "unbefristet";
}

// The expiry field shows a date as a person reads it; unchanged, it saves
// exactly what was stored; typed over, what was typed.
void tst_guestdetails::expiryReadsAsADate()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // "73" makes type 7's third field, running number 8 (feld8), the expiry field.
    QVERIFY(m_test->insert("thostelsetting", {{"key", "ScannerFieldExpireDate"}, {"value", "73"}}));
    auto window = makeWindow();
    window->show();
    window->loadGuest(40, false, {{"feld0", ""}, {"feld1", ""}, {"feld2", ""}, {"feld3", ""},
                                  {"feld4", ""}, {"feld5", ""}, {"feld6", "F"}, {"feld7", ""},
                                  {"feld8", stored}});
    auto *expiry = qobject_cast<QLineEdit *>(window->fieldInput(8));
    QVERIFY(expiry);
    QCOMPARE(expiry->text(), shown);
    clGuestDict record;
    window->collectValues(record);
    // Left untouched, the field saves the stored text, not the reformatted date shown.
    QCOMPARE(record.value("detail7-3").toString(), stored);

    QTest::mouseClick(expiry, Qt::LeftButton);
    expiry->selectAll();
    // The click focuses the field and selectAll makes the typed date replace the old text.
    QTest::keyClicks(expiry, "31.12.2030");
    window->collectValues(record);
    QCOMPARE(record.value("detail7-3").toString(), QString("31.12.2030"));
    // Another field keeps its text as it is.
    QCOMPARE(qobject_cast<QLineEdit *>(window->fieldInput(0))->text(), QString());
}

void tst_guestdetails::typedExpiryIsKeptAsADate_data()
{
    QTest::addColumn<QString>("language");
    // "kept" is always dd.MM.yyyy; "shown" follows the language, with slashes in English.
    // Two-digit years are put ahead of today, so "30" becomes 2030.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("kept");
    QTest::newRow("de: hostel's form") << "de" << "31.12.2030" << "31.12.2030" << "31.12.2030";
    QTest::newRow("de: short parts, two-digit year") << "de" << "1.2.30" << "01.02.2030" << "01.02.2030";
    QTest::newRow("de: digits only") << "de" << "31122030" << "31.12.2030" << "31.12.2030";
    QTest::newRow("de: free text") << "de" << "unbefristet" << "unbefristet" << "unbefristet";
    QTest::newRow("en: slashes") << "en" << "31/12/2030" << "31/12/2030" << "31.12.2030";
    QTest::newRow("en: six digits") << "en" << "311230" << "31/12/2030" << "31.12.2030";
    QTest::newRow("en: French card") << "en" << "000000" << "000000" << "000000";
    // A document's expiry lies ahead: "47" is 2047, not 1947.
    QTest::newRow("de: two-digit year ahead") << "de" << "01.02.47" << "01.02.2047" << "01.02.2047";
    QTest::newRow("en: two-digit year ahead") << "en" << "01/02/47" << "01/02/2047" << "01.02.2047";
    QTest::newRow("de: six digits ahead") << "de" << "010247" << "01.02.2047" << "01.02.2047";
}

void tst_guestdetails::expiryThatIsNoDateIsRefused_data()
{
    QTest::addColumn<QString>("language");
    // 31 June is no day of the calendar, and "1005" or "10.05." has no year.
    QTest::addColumn<QString>("typed");
    QTest::newRow("de: 31 June") << "de" << "31.06.2030";
    QTest::newRow("de: day and month only") << "de" << "1005";
    QTest::newRow("de: day and month with dots") << "de" << "10.05.";
    QTest::newRow("en: 31 June") << "en" << "31/06/2030";
    QTest::newRow("en: day and month only") << "en" << "1005";
}

// An expiry typed without its year, or one that is no day, is refused when
// the guest is saved: the window says so and keeps the focus in the field.
void tst_guestdetails::expiryThatIsNoDateIsRefused()
{
    QFETCH(QString, language);
    QFETCH(QString, typed);
    // The locale object sets the language for date typing only for this test's scope.
    const clDateTyping::LanguageLocale locale(language);
    QStringList said;
    // Every question the window asks is recorded and answered with Ok. The scope guard removes
    // this provider afterwards, so later tests get no canned answers.
    setMessageAnswerProvider([&said](const clMessageQuestion &question) {
        said << question.text;
        return int(QMessageBox::Ok);
    });
    const auto noProvider = qScopeGuard([] { setMessageAnswerProvider(clMessageAnswerProvider()); });
    QVERIFY(m_test->insert("thostelsetting", {{"key", "ScannerFieldExpireDate"}, {"value", "73"}}));
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->loadGuest(40, false, {{"feld0", ""}, {"feld1", ""}, {"feld2", ""}, {"feld3", ""},
                                  {"feld4", ""}, {"feld5", ""}, {"feld6", "F"}, {"feld7", ""},
                                  {"feld8", "271005"}});
    QLineEdit *expiry = window->expiryInput();
    QVERIFY(expiry);
    QTest::mouseClick(expiry, Qt::LeftButton);
    // Ctrl+A selects the scanned text, so the typed keys replace it.
    QTest::keyClick(expiry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(expiry, typed);
    // The check must fail with exactly one message naming the typed text, and it must leave both
    // the text and the focus where they were.
    QVERIFY(!window->expiryAcceptable());
    QCOMPARE(said, QStringList{DlgEditGuestDetails::tr("ExpiryNotADate %1").arg(typed)});
    QCOMPARE(expiry->text(), typed);
    QVERIFY(expiry->hasFocus());
}

// Typed over a scanned expiry in either language, the date is shown in the
// program's date form and kept in the hostel's form once the field is left.
void tst_guestdetails::typedExpiryIsKeptAsADate()
{
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, kept);
    const clDateTyping::LanguageLocale locale(language);
    QVERIFY(m_test->insert("thostelsetting", {{"key", "ScannerFieldExpireDate"}, {"value", "73"}}));
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->loadGuest(40, false, {{"feld0", ""}, {"feld1", ""}, {"feld2", ""}, {"feld3", ""},
                                  {"feld4", ""}, {"feld5", ""}, {"feld6", "F"}, {"feld7", ""},
                                  {"feld8", "271005"}});
    QLineEdit *expiry = window->expiryInput();
    QVERIFY(expiry);
    QTest::mouseClick(expiry, Qt::LeftButton);
    QTest::keyClick(expiry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(expiry, typed);
    // Leaving the field with Tab is what turns the typed text into the shown date form.
    QTest::keyClick(expiry, Qt::Key_Tab);
    QCOMPARE(expiry->text(), shown);
    clGuestDict record;
    window->collectValues(record);
    QCOMPARE(record.value("detail7-3").toString(), kept);
}

// A section opened with Space on its header has its fields right after the
// header: Tab goes into them, in reading order, and then on to the next
// header. The window has a title of its own.
void tst_guestdetails::tabReachesAnOpenedSectionsFields()
{
    auto window = makeWindow();
    // The window's title must differ from the application name and must not be empty.
    QVERIFY(window->windowTitle() != QCoreApplication::applicationName());
    QVERIFY(!window->windowTitle().isEmpty());
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QPushButton *header = window->groupButton(1);
    // The open state is remembered from earlier windows, so the section is closed first to make
    // Space open it.
    if (header->isChecked())
        header->click();
    header->setFocus(Qt::TabFocusReason);
    QTest::keyClick(header, Qt::Key_Space);
    QVERIFY(header->isChecked());
    // Type 7's fields have the running numbers 6 to 10.
    for (int number = 6; number <= 10; ++number) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->fieldInput(number));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // After type 7's last field, Tab goes to the card group's header.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window->groupButton(2)));
}

QTEST_MAIN(tst_guestdetails)
#include "tst_guestdetails.moc"
