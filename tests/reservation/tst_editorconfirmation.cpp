/*
 * Exercises the reservation editor's output buttons against a replay station that stands for the
 * booking server, with a recording desk taking what would go to the shell, the printer or the
 * clipboard. Each test prepares data on the server (serverExec) and in the local replica
 * (db()->ExecSQL), usually on both so the editor and the server agree. It opens an editor through
 * m_editors and clicks a button. It then checks the requests the station journalled, what the desk
 * recorded, and the text lines of the PDF that was produced. init clears the journal and installs
 * a fresh desk before every test, and cleanup removes the desk before the base class tears down.
 */
#include "DlgEditReservation.h"
#include "RequestJournal.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDateTyping.h"
#include "clDocumentDesk.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clPrint.h"
#include "clRecordingDesk.h"
#include "clReplayStation.h"
#include "clPdfReader.h"
#include "clTestUser.h"
#include "moCommon.h"
#include "clDateEditWithPopup.h"
#include "clDecimalString.h"
#include "sqlText.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

// The editor's confirmation buttons against the local booking server, with a
// recording desk in place of the shell, the printer and the clipboard.
class tst_editorconfirmation : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;

    void buttonsOnThisPlatform();
    void storedReservationIsPutOut_data();
    void storedReservationIsPutOut();
    void changesAreSavedBeforeTheConfirmation();
    void failedSavePutsNothingOut_data();
    void failedSavePutsNothingOut();
    void confirmationShowsWhatTheEditorShows_data();
    void confirmationShowsWhatTheEditorShows();
    void paidStayMovedAcrossABreakfastPriceChange();
    void confirmationShowsAStoredNetACentOff();
    void cancelledStayOwesOnlyItsCharge_data();
    void cancelledStayOwesOnlyItsCharge();
    void personsAreThoseOnTheBeds_data();
    void personsAreThoseOnTheBeds();
    void templatesAreListedInTheProgramsLanguage_data();
    void templatesAreListedInTheProgramsLanguage();

private:
    // Reads the remark from the server copy rather than the replica, so it shows what a save
    // really stored; an unknown resNr gives an invalid QVariant and so an empty string.
    QString serverRemark(int resNr);
    // A stay of three nights whose person costs 30.00, 30.00 and 31.00 and
    // whose breakfast costs 6.50, 7.50 and 7.50, with one payment.
    int stayOfTwoPrices(int dayOffset);
    // Looks up a tool button by object name; findChild returns null when no such child exists.
    static QToolButton *tool(DlgEditReservation *editor, const char *name);
    // Breakfast at price (6.50 or 7.50) on the nights from dayOffset on, on
    // the server and in the replica.
    bool setBreakfastPrice(int dayOffset, int nights, const char *price);
    // The lines of the confirmation the editor puts out as PDF.
    QStringList confirmationLines(DlgEditReservation *editor);

    // Installed by address as the document desk. It is reset by assignment in init and in
    // confirmationLines, which keeps the installed pointer valid while emptying its opened, copied
    // and printed lists.
    clRecordingDesk m_desk;
};

void tst_editorconfirmation::init()
{
    // The base setup runs first because it provides m_station and m_editors used below.
    clEditorTestCase::init();
    // Cleared so that sent() in a test only sees requests made during that test.
    m_station->journal().clear();
    m_desk = clRecordingDesk();
    clDocumentDesk::install(&m_desk);
}

void tst_editorconfirmation::cleanup()
{
    // Uninstalled before the base cleanup, so nothing put out while the base class tears down
    // lands on this test's desk.
    clDocumentDesk::install(nullptr);
    clEditorTestCase::cleanup();
}

QString tst_editorconfirmation::serverRemark(int resNr)
{
    return m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString();
}

void tst_editorconfirmation::confirmationShowsWhatTheEditorShows_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("languageId");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<bool>("twoPrices");
    // Label order is arrival, net, extras, total, paid, due; the test indexes them 0 to 5 in
    // exactly that order.
    const QStringList german{"Ankunft: ", "Netto: ", "Zusatz: ", "Total: ", "Bezahlt: ", "Offen: "};
    const QStringList english{"Arrival: ", "Net: ", "Additional: ", "Total: ", "Paid: ", "Due: "};
    // languageId is the sprache_id the test writes into tsprache (1 for de, 2 for en) and expects
    // as the sprache parameter of the confirmation request.
    QTest::newRow("German station") << "de" << "1" << "dd.MM.yyyy" << german << false;
    QTest::newRow("English station") << "en" << "2" << "dd/MM/yyyy" << english << false;
    // Where a mean rounded to cents and multiplied again would miss a cent.
    QTest::newRow("German station, nights of two prices") << "de" << "1" << "dd.MM.yyyy" << german << true;
    // For the two-price rows the test also fixes the figures: net 91.00 and extras 21.50.
    QTest::newRow("English station, nights of two prices") << "en" << "2" << "dd/MM/yyyy" << english << true;
}

// Returns the new reservation number, or 0 as soon as one tdatum update fails on either side.
int tst_editorconfirmation::stayOfTwoPrices(int dayOffset)
{
    // The breakfast extra is found by its short code BF on the server, and its id is reused for
    // the record below.
    const QVariant breakfast = m_station->serverValue("SELECT zusatzleistung_id FROM tzusatzleistung WHERE kuerzel='BF'");
    // Finds the price group whose breakfast price is exactly the given text; an unmatched price
    // gives an invalid QVariant.
    const auto priceGroup = [&](const char *price) {
        return m_station->serverValue("SELECT id_zusatz_gr FROM tzusatz_preis WHERE id_zusatzleistung=? AND preis=?",
                                      {breakfast, price});
    };
    const QVariant standard = priceGroup("6.50");
    const QVariant summer = priceGroup("7.50");
    // Each caller passes its own offset (30, 40 or 50), so the price groups set on these nights do
    // not touch another stay's nights.
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    for (int night = 0; night < 3; ++night) {
        // The first night gets the 6.50 group and nights two and three the 7.50 group: 6.50 + 7.50
        // + 7.50 = 21.50 of breakfast. The date is keyed by dateKeyText as an integer.
        const QVariantList values{night == 0 ? standard : summer, dateKeyText(arrival.addDays(night)).toInt()};
        const QString sql = "UPDATE tdatum SET id_zusatz_gr=? WHERE datum=?";
        // The same update goes to the server and the replica, so the editor, which reads the
        // replica, and the server price the nights alike. If the server update fails, the replica
        // is left untouched.
        if (!m_station->serverExec(sql, values) || !db()->ExecSQL(sql, values))
            return 0;
    }
    // The lowest guest id stands for any existing guest.
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    // The stay carries one advance payment of 20.00.
    clDict record = m_station->withPayment(m_station->newRecord(0, 1, dayOffset, 3, guest), "20.00", "Anzahlung");
    // 30.33 is the per-night mean rounded to cents (91.00 / 3). Multiplying it back gives 90.99,
    // while pricePerNight0 lists the nights that really sum to 91.00.
    record.insert("preis0", "30.33");
    record.insert("pricePerNight0", "[30.00,30.00,31.00]");
    record.insert("zusatzleistung_id0", breakfast);
    // Three breakfasts, one for each night.
    record.insert("z_anzahl0", 3);
    return db()->UpdateReservation(record, 0);
}

// The confirmation is in the station's language, and its amounts are the
// editor's: beds, extras, the whole, paid and due; the arrival time the
// receptionist set is there without seconds.
void tst_editorconfirmation::confirmationShowsWhatTheEditorShows()
{
    QFETCH(QString, language);
    QFETCH(QString, languageId);
    QFETCH(QString, dateFormat);
    QFETCH(QStringList, labels);
    QFETCH(bool, twoPrices);
    // The hostel's languages as a downloaded replica holds them.
    for (const QVariantList &entry : QList<QVariantList>{{1, "de", "Deutsch"}, {2, "en", "English"}})
        QVERIFY(db()->ExecSQL("INSERT OR REPLACE INTO tsprache (sprache_id, abk, bezeichnung) VALUES (?, ?, ?)",
                              entry));
    // The program language is switched to the station's language, and the scope guard restores it
    // even when a QVERIFY returns early.
    const QString programLanguage = moCommon::instance()->language();
    moCommon::instance()->setLanguage(language);
    const auto restore = qScopeGuard([&] { moCommon::instance()->setLanguage(programLanguage); });
    // Two-price rows book at offset 30 for German and 40 for English so the two rows do not share
    // nights. Otherwise a demo stay is picked that has an extra with a positive count and at least
    // one payment, so the extras and paid lines carry amounts.
    const int resNr = twoPrices ? stayOfTwoPrices(language == "de" ? 30 : 40)
                                : m_editors->demoReservation(
                                      "AND EXISTS (SELECT 1 FROM tzusatz_x_reservation x"
                                      " WHERE x.id_reservation=r.reservation_id AND x.anzahl>0) "
                                      "AND EXISTS (SELECT 1 FROM tzahlung z WHERE z.id_reservation=r.reservation_id)");
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    // The time is set without seconds; the expected arrival line ends in "14:30" only.
    editor->findChild<QTimeEdit *>("timeEditArrival")->setTime(QTime(14, 30));
    // The date is read back from the editor, so the expected line follows whatever arrival the
    // chosen stay has.
    const QDate arrival = editor->findChild<clDateEditWithPopup *>("dateEditArrival")->date();
    // Cleared after opening, so only the requests caused by the click are checked.
    m_station->journal().clear();

    QTest::mouseClick(tool(editor, "toolButtonPdf"), Qt::LeftButton);

    // Exactly one confirmation request carries sprache, and its value is the station language's
    // id.
    QCOMPARE(m_station->sent("sprache").filter("getconfirmation.php"),
             QStringList{"getconfirmation.php sprache=" + languageId});
    // Exactly one file is handed to the desk to open.
    QCOMPARE(m_desk.opened.size(), 1);
    QFile file(m_desk.opened.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = clPdfReader(file.readAll()).textLines(0);
    const auto field = [editor](const char *name) { return editor->findChild<QLineEdit *>(name)->text(); };
    // Guards the extras comparison against a zero field matching a zero on the confirmation.
    QVERIFY(!clDecimalString::isZero(field("lineEditPreiseZusatz")));
    if (twoPrices) {
        // 30.00 + 30.00 + 31.00 = 91.00, not 30.33 x 3 = 90.99.
        QCOMPARE(field("lineEditPreiseNetto"), QString("91.00"));
        QCOMPARE(field("lineEditPreiseZusatz"), QString("21.50"));
    }
    // Apart from the two-price figures, the expected amounts are taken from the editor's own
    // fields, so the test asserts that both agree rather than any fixed amount.
    const QStringList expected{labels.at(0) + arrival.toString(dateFormat) + " 14:30",
                               labels.at(1) + field("lineEditPreiseNetto"),
                               labels.at(2) + field("lineEditPreiseZusatz"),
                               labels.at(3) + field("lineEditPreiseTotal"),
                               labels.at(4) + field("lineEditPreiseBezahlt"),
                               labels.at(5) + field("lineEditPreiseOffen")};
    // Each expected line must occur whole, label and value together. On failure the message lists
    // every line joined by " / ".
    for (const QString &line : expected)
        QVERIFY2(lines.contains(line), qPrintable(line + " not in: " + lines.join(" / ")));
}

// Returns false when no breakfast price group has this price or when an update fails on either
// side. With nights of 0 the loop never runs and it returns true.
bool tst_editorconfirmation::setBreakfastPrice(int dayOffset, int nights, const char *price)
{
    const QVariant group = m_station->serverValue(
        "SELECT id_zusatz_gr FROM tzusatz_preis JOIN tzusatzleistung ON id_zusatzleistung=zusatzleistung_id"
        " WHERE kuerzel='BF' AND preis=?",
        {price});
    const QDate first = m_station->firstDay().addDays(dayOffset);
    for (int night = 0; night < nights; ++night) {
        const QVariantList values{group, dateKeyText(first.addDays(night)).toInt()};
        const QString sql = "UPDATE tdatum SET id_zusatz_gr=? WHERE datum=?";
        // Checking the group first stops before any update when the price has no group.
        if (!group.isValid() || !m_station->serverExec(sql, values) || !db()->ExecSQL(sql, values))
            return false;
    }
    return true;
}

QStringList tst_editorconfirmation::confirmationLines(DlgEditReservation *editor)
{
    // A fresh desk, so the size check below only counts the file from this click.
    m_desk = clRecordingDesk();
    QTest::mouseClick(tool(editor, "toolButtonPdf"), Qt::LeftButton);
    // Any count other than one gives an empty list, so a caller's contains checks fail instead of
    // reading a wrong file.
    if (m_desk.opened.size() != 1)
        return {};
    QFile file(m_desk.opened.first());
    // An unreadable file also yields an empty list.
    return file.open(QIODevice::ReadOnly) ? clPdfReader(file.readAll()).textLines(0) : QStringList();
}

// Two nights with breakfast at 6.50, moved in the editor to two nights where
// it costs 7.50 (the person's set price kept): the editor shows the new price, "Bezahlt" books it, the
// server marks the stay paid, and reopened and printed nothing is due.
void tst_editorconfirmation::paidStayMovedAcrossABreakfastPriceChange()
{
    // Nights 60 and 61 cost 6.50 for breakfast and nights 70 and 71 cost 7.50; the stay is booked
    // on the first pair and moved to the second.
    QVERIFY(setBreakfastPrice(60, 2, "6.50"));
    QVERIFY(setBreakfastPrice(70, 2, "7.50"));
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clDict record = m_station->newRecord(0, 1, 60, 2, guest);
    // The set price of one person for one night.
    record.insert("preis0", "30.00");
    record.insert("zusatzleistung_id0",
                  m_station->serverValue("SELECT zusatzleistung_id FROM tzusatzleistung WHERE kuerzel='BF'"));
    // Two breakfasts, one for each of the two nights.
    record.insert("z_anzahl0", 2);
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    const auto field = [editor](const char *name) { return editor->findChild<QLineEdit *>(name)->text(); };
    // 2 x 6.50 = 13.00 before the move.
    QCOMPARE(field("lineEditPreiseZusatz"), QString("13.00"));

    // The price set for the stay goes with it.
    m_station->answers().answers.insert("30.00", QMessageBox::Yes);
    // The editor window must be active for focus and key events to reach the date field.
    QApplication::setActiveWindow(editor);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    auto *arrivalField = editor->findChild<clDateEditWithPopup *>("dateEditArrival");
    // Focus goes to the date's text first and Tab leaves it after the date is set; the test
    // expects the recalculated prices only after that Tab.
    clDateTyping::textOf(arrivalField)->setFocus();
    arrivalField->setDate(m_station->firstDay().addDays(70));
    QTest::keyClick(clDateTyping::textOf(arrivalField), Qt::Key_Tab);
    // 2 x 7.50 = 15.00 after the move, and the total 2 x 30.00 + 15.00 = 75.00.
    QCOMPARE(field("lineEditPreiseZusatz"), QString("15.00"));
    QCOMPARE(field("lineEditPreiseTotal"), QString("75.00"));
    // The first payment type is chosen before booking the payment.
    editor->findChild<QComboBox *>("comboBoxPreiseZahlungsart")->setCurrentIndex(0);
    // Bezahlt books the open amount, so nothing is due afterwards.
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonPreiseBezahlt"), Qt::LeftButton);
    QCOMPARE(field("lineEditPreiseOffen"), QString("0.00"));
    // OK saves and closes; QTRY waits because the editor may hide only after later events.
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());

    QCOMPARE(serverColumn(resNr, "ankunft").toInt(), dateKeyText(m_station->firstDay().addDays(70)).toInt());
    // group_concat of all the stay's payments must be exactly "75.00", meaning a single payment of
    // the full total.
    QCOMPARE(m_station->serverValue("SELECT group_concat(betrag) FROM tzahlung JOIN treservation"
                                    " ON id_reservation=reservation_id WHERE res_nr=?",
                                    {resNr})
                 .toString(),
             QString("75.00"));
    QCOMPARE(serverColumn(resNr, "bezahlt").toInt(), 1);
    // Reopened from stored data, the breakfast price must again come from the new nights.
    editor = m_editors->open(resNr);
    QVERIFY(editor);
    QCOMPARE(field("lineEditPreiseZusatz"), QString("15.00"));
    QCOMPARE(field("lineEditPreiseOffen"), QString("0.00"));
    const QStringList lines = confirmationLines(editor);
    // Either language's label is accepted, since this test does not set the station language.
    QVERIFY2(lines.contains("Offen: 0.00") || lines.contains("Due: 0.00"), qPrintable(lines.join(" / ")));
    QVERIFY2(lines.contains("Zusatz: 15.00") || lines.contains("Additional: 15.00"), qPrintable(lines.join(" / ")));
}

// Older data hold the rounded price of a night times the nights as the net
// (30.33 x 3 = 90.99 where the nights cost 91.00). The editor shows the
// stored net while nothing of it changes; the printed confirmation shows the
// same figures.
void tst_editorconfirmation::confirmationShowsAStoredNetACentOff()
{
    // Offset 50 keeps this stay off the nights priced by the other two-price stays.
    const int resNr = stayOfTwoPrices(50);
    QVERIFY(resNr > 0);
    // The net is overwritten on both sides with the rounded-mean product 90.99.
    const QString sql = "UPDATE treservation SET netto='90.99' WHERE res_nr=?";
    QVERIFY(m_station->serverExec(sql, {resNr}));
    QVERIFY(db()->ExecSQL(sql, {resNr}));
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    const auto field = [editor](const char *name) { return editor->findChild<QLineEdit *>(name)->text(); };
    // The stored net is shown as it is, not recalculated to 91.00.
    QCOMPARE(field("lineEditPreiseNetto"), QString("90.99"));
    QCOMPARE(field("lineEditPreiseZusatz"), QString("21.50"));
    // Due is 90.99 + 21.50 - 20.00 paid = 92.49.
    QCOMPARE(field("lineEditPreiseOffen"), QString("92.49"));

    const QStringList lines = confirmationLines(editor);
    // Row 0 holds the German labels and row 1 the English ones; index k pairs each label with
    // figures.at(k).
    const QList<QStringList> labels{{"Netto: ", "Zusatz: ", "Total: ", "Bezahlt: ", "Offen: "},
                                    {"Net: ", "Additional: ", "Total: ", "Paid: ", "Due: "}};
    const QStringList figures{field("lineEditPreiseNetto"), field("lineEditPreiseZusatz"),
                              field("lineEditPreiseTotal"), field("lineEditPreiseBezahlt"),
                              field("lineEditPreiseOffen")};
    for (int k = 0; k < figures.size(); ++k) {
        QVERIFY2(lines.contains(labels.at(0).at(k) + figures.at(k)) || lines.contains(labels.at(1).at(k) + figures.at(k)),
                 qPrintable(figures.at(k) + " not in: " + lines.join(" / ")));
    }
    // Printing must leave the editor unmodified, so the stored net was shown and not replaced.
    QVERIFY(!editor->isModified());
}

void tst_editorconfirmation::cancelledStayOwesOnlyItsCharge_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("breakfastIsTheCharge");
    QTest::addColumn<QString>("paid");
    // No charge extra set and no payment: charge 0.00, due 0.00.
    QTest::newRow("cancelled without a charge") << 80 << false << "";
    // Breakfast named as the charge extra, with 10.00 paid: charge 4 x 6.50 = 26.00 and due 16.00.
    QTest::newRow("breakfast billed as the charge, part paid") << 90 << true << "10.00";
}

// Two persons, two nights and four breakfasts at 6.50, cancelled. A
// cancelled stay owes only its cancellation charge: the extra the hostel
// names for it, as booked, or nothing. The printed confirmation shows what
// the editor shows, the charge where the stay was.
void tst_editorconfirmation::cancelledStayOwesOnlyItsCharge()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, breakfastIsTheCharge);
    QFETCH(QString, paid);
    // Both nights priced at 6.50 so the booked breakfasts come to a known 26.00.
    QVERIFY(setBreakfastPrice(dayOffset, 2, "6.50"));
    const QVariant breakfast =
        m_station->serverValue("SELECT zusatzleistung_id FROM tzusatzleistung WHERE kuerzel='BF'");
    // The setting is written to both sides, and the guard removes it from both even in rows that
    // never set it.
    const QString setting = "INSERT OR REPLACE INTO thostelsetting (key, value) VALUES ('CancellationChargeExtra', ?)";
    const QString noSetting = "DELETE FROM thostelsetting WHERE key='CancellationChargeExtra'";
    const auto restore = qScopeGuard([&] {
        m_station->serverExec(noSetting);
        db()->ExecSQL(noSetting);
    });
    if (breakfastIsTheCharge) {
        QVERIFY(m_station->serverExec(setting, {breakfast}));
        QVERIFY(db()->ExecSQL(setting, {breakfast}));
    }
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    // Two persons for two nights.
    clDict record = m_station->newRecord(0, 2, dayOffset, 2, guest);
    // A payment is added only for rows that give an amount.
    if (!paid.isEmpty())
        record = m_station->withPayment(record, paid, "Anzahlung");
    record.insert("zusatzleistung_id0", breakfast);
    // Four breakfasts: two persons times two nights.
    record.insert("z_anzahl0", 4);
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    // The stay is cancelled with a reason and the last_update value read from the replica's
    // record.
    QVERIFY(db()->StornoReservation(resNr, "ill", db()->GetReservation(resNr).value("last_update").toString()));
    const QString charge = breakfastIsTheCharge ? "26.00" : "0.00";
    const QString paidText = paid.isEmpty() ? "0.00" : paid;
    // Due is the charge minus what was paid, rounded: 26.00 - 10.00 = 16.00, or 0.00 - 0.00 =
    // 0.00.
    const QString due = clDecimalString::roundDefault(clDecimalString::subtract(charge, paidText));

    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    const auto field = [editor](const char *name) { return editor->findChild<QLineEdit *>(name)->text(); };
    // A cancelled stay's total is its charge alone.
    QCOMPARE(field("lineEditPreiseTotal"), charge);
    QCOMPARE(field("lineEditPreiseOffen"), due);
    const QStringList lines = confirmationLines(editor);
    const QList<QStringList> labels{{"Stornogebühr: ", "Total: ", "Bezahlt: ", "Offen: "},
                                    {"Cancellation charge: ", "Total: ", "Paid: ", "Due: "}};
    // The charge appears twice, as the cancellation charge line and as the total.
    const QStringList figures{charge, charge, paidText, due};
    for (int k = 0; k < figures.size(); ++k) {
        QVERIFY2(lines.contains(labels.at(0).at(k) + figures.at(k))
                     || lines.contains(labels.at(1).at(k) + figures.at(k)),
                 qPrintable(figures.at(k) + " not in: " + lines.join(" / ")));
    }
    // No net or extras lines may remain; "Net" also matches the German "Netto".
    for (const QString &line : lines)
        QVERIFY2(!line.startsWith("Net") && !line.startsWith("Zusatz") && !line.startsWith("Additional"),
                 qPrintable(line));
}

void tst_editorconfirmation::personsAreThoseOnTheBeds_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("emptyBeds");
    // Each row books its own nights, so the stays do not share beds.
    QTest::newRow("three persons") << 100 << 0;
    QTest::newRow("two persons and an empty bed") << 110 << 1;
    QTest::newRow("one person and two empty beds") << 120 << 2;
    QTest::newRow("empty beds only: a room sold without persons") << 130 << 3;
}

// Three beds booked for two nights, some of them kept as empty beds: the
// confirmation counts the persons, as the editor does, not the beds; of
// beds all empty it names no persons.
void tst_editorconfirmation::personsAreThoseOnTheBeds()
{
    QFETCH(int, dayOffset);
    QFETCH(int, emptyBeds);
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    // Three beds for two nights.
    clDict record = m_station->newRecord(0, 3, dayOffset, 2, guest);
    // The last emptyBeds beds get geschlecht 3; with emptyBeds 1 only bed index 2 does.
    for (int bed = 3 - emptyBeds; bed < 3; ++bed)
        record.insert("geschlecht" + QString::number(bed), 3);
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    // The server must hold exactly emptyBeds persons with geschlecht 3, so saving kept the beds as
    // booked.
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson JOIN treservation ON id_reservation=reservation_id"
                                    " WHERE res_nr=? AND geschlecht=3",
                                    {resNr})
                 .toInt(),
             emptyBeds);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    // Nobody to count: the line names the nights alone, no "persons: 0".
    const QString persons = emptyBeds < 3 ? QString::number(3 - emptyBeds) : QString();
    const QStringList lines = confirmationLines(editor);
    // The whole line must match exactly, nights and persons together, in either language.
    QVERIFY2(persons.isEmpty() ? lines.contains("Nächte: 2") || lines.contains("Nights: 2")
                               : lines.contains("Nächte: 2, Personen: " + persons)
                                     || lines.contains("Nights: 2, persons: " + persons),
             qPrintable(lines.join(" / ")));
}

QToolButton *tst_editorconfirmation::tool(DlgEditReservation *editor, const char *name)
{
    // QLatin1String turns the C string into the object name findChild compares against.
    return editor->findChild<QToolButton *>(QLatin1String(name));
}

void tst_editorconfirmation::buttonsOnThisPlatform()
{
    // demoReservation with no filter takes any demo stay.
    DlgEditReservation *editor = m_editors->open(m_editors->demoReservation());
    QVERIFY(editor);
    // The print button is visible only where osId() returns 3.
    QCOMPARE(tool(editor, "toolButtonPrint")->isVisible(), osId() == 3);
    // Each tooltip is the output kind's text as clPrint names it.
    QCOMPARE(tool(editor, "toolButtonPdf")->toolTip(), clPrint::OutputKindText(clPrint::OutputPdf));
    QCOMPARE(tool(editor, "toolButtonEdit")->toolTip(), clPrint::OutputKindText(clPrint::OutputBrowser));
    QCOMPARE(tool(editor, "toolButtonCopy")->toolTip(), clPrint::OutputKindText(clPrint::OutputClipboard));
    QCOMPARE(tool(editor, "toolButtonPrint")->toolTip(), clPrint::OutputKindText(clPrint::OutputPrinter));
    auto *templates = editor->findChild<QComboBox *>("comboBoxDruckvorlage");
    // One entry per template block of the current hostel with a negative id_sprache.
    QCOMPARE(templates->count(),
             db()->QueryValue("SELECT COUNT(*) FROM tonline_block WHERE id_sprache<0 AND id_hostel=?",
                              {moCommon::instance()->hostelId()})
                 .toInt());
    // A template with a positive id is preselected.
    QVERIFY(templates->currentData().toInt() > 0);
    // The templates are named as the hostel titles them, without the
    // mail subject that follows "::".
    for (int i = 0; i < templates->count(); ++i) {
        const QString title = db()->QueryValue("SELECT titel FROM tonline_block WHERE online_block_id=?",
                                               {templates->itemData(i)})
                                  .toString();
        // section takes the text before the first "::"; a title without "::" is kept whole.
        QCOMPARE(templates->itemText(i), title.section("::", 0, 0));
        QVERIFY(!templates->itemText(i).contains("::"));
    }
}

void tst_editorconfirmation::storedReservationIsPutOut_data()
{
    QTest::addColumn<QString>("button");
    // opened is the suffix of the file the desk must open; empty means no file.
    QTest::addColumn<QString>("opened");
    QTest::addColumn<bool>("copied");

    QTest::newRow("pdf") << "toolButtonPdf" << "_confirmation.pdf" << false;
    QTest::newRow("html") << "toolButtonEdit" << "_confirmation.html" << false;
    // The clipboard row opens nothing and copies exactly once.
    QTest::newRow("clipboard") << "toolButtonCopy" << QString() << true;
}

// Without changes nothing is saved; the chosen template goes to the server.
void tst_editorconfirmation::storedReservationIsPutOut()
{
    QFETCH(QString, button);
    QFETCH(QString, opened);
    QFETCH(bool, copied);

    const int resNr = m_editors->demoReservation();
    DlgEditReservation *editor = m_editors->open(resNr);
    auto *templates = editor->findChild<QComboBox *>("comboBoxDruckvorlage");
    // The last template is chosen, so the id checked below is one the test picked.
    templates->setCurrentIndex(templates->count() - 1);
    // Cleared after opening, so only the click's requests count.
    m_station->journal().clear();

    QTest::mouseClick(tool(editor, qPrintable(button)), Qt::LeftButton);

    // Exactly one request carries res_nr, and it names this reservation.
    QCOMPARE(m_station->sent("res_nr"), QStringList{QString("getconfirmation.php res_nr=%1").arg(resNr)});
    QCOMPARE(m_station->sent("online_block_id"),
             QStringList{"getconfirmation.php online_block_id=" + templates->currentData().toString()});
    QCOMPARE(m_desk.opened.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty()) {
        // The file must end in the suffix and exist on disk.
        QVERIFY(m_desk.opened.first().endsWith(opened));
        QVERIFY(QFile::exists(m_desk.opened.first()));
    }
    QCOMPARE(m_desk.copied.size(), copied ? 1 : 0);
    if (copied)
        QVERIFY(m_desk.copied.first().contains(QString::number(resNr)));
    QVERIFY(m_desk.printed.isEmpty());
    // No message box appears, since an unchanged stay has nothing to save.
    QVERIFY(m_station->answers().shown().isEmpty());
}

void tst_editorconfirmation::changesAreSavedBeforeTheConfirmation()
{
    const int resNr = m_editors->demoReservation();
    DlgEditReservation *editor = m_editors->open(resNr);
    // Typing appends to the remark and marks the editor modified.
    clEditorDriver::typeRemark(editor, " Spaetankunft");
    // The full remark is read after typing, so it includes the text already stored.
    const QString remark = editor->remarkField()->toPlainText();
    QVERIFY(editor->isModified());
    m_station->journal().clear();

    QTest::mouseClick(tool(editor, "toolButtonPdf"), Qt::LeftButton);

    const QStringList sent = m_station->sent();
    QVERIFY(sent.contains("updatereservation.php"));
    // The save must come before the confirmation request; a missing confirmation request gives
    // index -1 and fails this too.
    QVERIFY(sent.indexOf("updatereservation.php") < sent.indexOf("getconfirmation.php"));
    // The server must hold exactly the remark the editor showed.
    QCOMPARE(serverRemark(resNr), remark);
    QVERIFY(!editor->isModified());
    // The modified mark leaves the window title along with the modified flag.
    QVERIFY(!editor->windowTitle().endsWith(" *"));
    QCOMPARE(m_desk.opened.size(), 1);
    QVERIFY(m_desk.opened.first().endsWith("_confirmation.pdf"));
}

void tst_editorconfirmation::failedSavePutsNothingOut_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("message");

    // The agent row expects this message to be shown; the right row expects none.
    QTest::newRow("agent missing") << "agent" << DlgEditReservation::tr("MessageNoAgent");
    QTest::newRow("saving refused to the user") << "right" << QString();
}

// The confirmation must not show what did not get stored.
void tst_editorconfirmation::failedSavePutsNothingOut()
{
    QFETCH(QString, cause);
    QFETCH(QString, message);

    const int resNr = m_editors->demoReservation();
    // The stay's agent is kept so it can be written back after the clicks.
    const QVariant agent = db()->QueryValue("SELECT id_agent FROM treservation WHERE res_nr=?", {resNr});
    std::unique_ptr<clTestUser> clerk;
    if (cause == "agent") {
        // An agent id of 999 together with ForceAgent, on the replica only, is what the agent row
        // relies on to make the save fail.
        db()->ExecSQL("UPDATE treservation SET id_agent=999 WHERE res_nr=?", {resNr});
        db()->ExecSQL("INSERT OR REPLACE INTO thostelsetting (key, value) VALUES ('ForceAgent', '1')");
    }
    DlgEditReservation *editor = m_editors->open(resNr);
    // The test user logs in after the editor opened, so opening succeeds and only the later save
    // meets this user.
    if (cause == "right")
        clerk.reset(new clTestUser(7, "anna", false));
    // The server remark before any click, compared at the end.
    const QString before = serverRemark(resNr);
    clEditorDriver::typeRemark(editor, " ohne Bestaetigung");
    const QString remark = editor->remarkField()->toPlainText();
    m_station->journal().clear();

    // All three output buttons are tried; each one must fail to save and put nothing out.
    for (const char *button : {"toolButtonPdf", "toolButtonEdit", "toolButtonCopy"})
        QTest::mouseClick(tool(editor, button), Qt::LeftButton);

    // The replica is restored before the checks, so a failing check does not leave the forced
    // agent behind.
    if (cause == "agent") {
        db()->ExecSQL("DELETE FROM thostelsetting WHERE key='ForceAgent'");
        db()->ExecSQL("UPDATE treservation SET id_agent=? WHERE res_nr=?", {agent, resNr});
    }
    if (!message.isEmpty())
        QVERIFY(m_station->answers().shown().last().text.contains(message));
    else
        QVERIFY(clerk->rightsAsked.contains("SaveResGuest"));
    QVERIFY(!m_station->sent().contains("getconfirmation.php"));
    QVERIFY(m_desk.opened.isEmpty());
    QVERIFY(m_desk.copied.isEmpty());
    QVERIFY(m_desk.printed.isEmpty());
    // The server is unchanged, while the editor still holds the typed remark as a modification.
    QCOMPARE(serverRemark(resNr), before);
    QVERIFY(editor->isModified());
    QCOMPARE(editor->remarkField()->toPlainText(), remark);
}

void tst_editorconfirmation::templatesAreListedInTheProgramsLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("stored");
    // In German the stored English title must not be listed.
    QTest::newRow("German") << "de" << QStringList{"Buchungsbestätigung", "Rechnung"} << "Booking confirmation";
    QTest::newRow("English") << "en" << QStringList{"Booking confirmation", "Invoice"} << QString();
}

// The hostel's templates offered in every language are stored with an
// English title; the editor lists them as the printed document is headed,
// in the program's language.
void tst_editorconfirmation::templatesAreListedInTheProgramsLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, titles);
    QFETCH(QString, stored);
    // Held for the whole test so the language set by this locale object stays in effect.
    const clDateTyping::LanguageLocale locale(language);
    // The hostel's languages and its texts, as the replica holds them.
    const QStringList texts = m_station
                                  ->serverValue("SELECT group_concat(texte_id || '|' || id_hostel || '|' || art || '|'"
                                                " || id_element || '|' || id_sprache || '|' || text, '\n') FROM ttexte")
                                  .toString()
                                  .split('\n', Qt::SkipEmptyParts);
    QVERIFY(!texts.isEmpty());
    // The language count before the test lets the guard empty tsprache only when the test filled
    // it from nothing.
    const QVariant languagesBefore = db()->QueryValue("SELECT count(*) FROM tsprache");
    const auto restore = qScopeGuard([this, languagesBefore] {
        if (languagesBefore.toInt() == 0)
            db()->ExecSQL("DELETE FROM tsprache");
        // The copied title texts are removed from the replica afterwards.
        db()->ExecSQL("DELETE FROM ttexte WHERE art='selvarin.confirmation.title'");
    });
    for (const QVariantList &entry : QList<QVariantList>{{1, "de", "Deutsch"}, {2, "en", "English"}})
        QVERIFY(db()->ExecSQL("INSERT OR REPLACE INTO tsprache (sprache_id, abk, bezeichnung) VALUES (?, ?, ?)", entry));
    for (const QString &text : texts) {
        const QStringList f = text.split('|');
        // Only the confirmation title texts are copied into the replica.
        if (f.value(2) != "selvarin.confirmation.title")
            continue;
        QVERIFY(db()->ExecSQL("INSERT OR REPLACE INTO ttexte (texte_id, id_hostel, art, id_element, id_sprache, text)"
                              " VALUES (?, ?, ?, ?, ?, ?)",
                              {f.value(0), f.value(1), f.value(2), f.value(3), f.value(4), f.mid(5).join('|')}));
    }
    // The lowest positive reservation number stands for any stored stay.
    const int resNr = db()->QueryValue("SELECT MIN(res_nr) FROM treservation WHERE res_nr>0").toInt();
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    auto *box = editor->findChild<QComboBox *>("comboBoxDruckvorlage");
    QStringList listed;
    for (int i = 0; i < box->count(); ++i)
        listed << box->itemText(i);
    // Every expected title must be listed; on failure the listed entries are shown joined by " /
    // ".
    for (const QString &title : titles)
        QVERIFY2(listed.contains(title), qPrintable(listed.join(" / ")));
    if (!stored.isEmpty())
        QVERIFY2(!listed.contains(stored), qPrintable(listed.join(" / ")));
}

QTEST_MAIN(tst_editorconfirmation)
#include "tst_editorconfirmation.moc"
