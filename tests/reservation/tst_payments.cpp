/*
 * Tests the payments dialog and its model, the dialog and model that offer default quantities of
 * extras, and the stay price an interface payment gives. init opens a fresh test database, a user
 * holding every right and an answer script that records the message boxes shown and answers them,
 * and cleanup drops them again, so each test starts anew. Dialog tests run the modal dialog
 * through runPayments or a polling timer, act on it as a user would, then check the record it
 * left. main sets a time zone with daylight saving time before the application starts, which the
 * payment-time rows rely on.
 */
#include "DlgSetZusatzStandard.h"
#include "DlgZahlungen.h"
#include "SetZusatzStandardModel.h"
#include "ZahlungenModel.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDateEditWithPopup.h"
#include "clDecimalString.h"
#include "clInterfacePayment.h"
#include "clPaymentText.h"
#include "clProgramLanguage.h"
#include "clResFixture.h"
#include "clTestDB.h"
#include "clTestUser.h"
#include "shownDate.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTimeEdit>
#include <QtTest>

#include <ctime>
#include <functional>

// The payments dialog and its table, the dialog that offers default
// quantities of extras, and the prices an interface payment gives a changed
// stay. The program runs in a time zone with daylight saving time.
class tst_payments : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modelListsAndAdds();
    void programWrittenTextsInTheUsersLanguage_data();
    void programWrittenTextsInTheUsersLanguage();
    void typedPaymentsAreAppended();
    void paymentsWithoutTypeOrAmount_data();
    void paymentsWithoutTypeOrAmount();
    void storeAndOkAreOffWhileTheyBook();
    void cancelAndReadOnlyLeaveTheRecord();
    void paymentTimesAcrossDaylightSaving_data();
    void paymentTimesAcrossDaylightSaving();
    void defaultsModelOffersDifferingExtras();
    void defaultsDialogAppliesTicked();
    void defaultsQuestionIsAnswerable_data();
    void defaultsQuestionIsAnswerable();
    void settledDefaultsAskNothing();
    void interfacePrice_data();
    void interfacePrice();

private:
    // Runs the payments dialog on the record, acting on it as a user.
    bool runPayments(clReservationDict &record, bool readOnly,
                     const std::function<void(DlgZahlungen *)> &act);
    static void typePayment(DlgZahlungen *dialog, const QString &amount, const QString &text,
                            const char *button = "pushButtonStore");
    static clReservationDict twoPayments();

    // Made in init and dropped in cleanup, so no test sees another's database, user or scripted
    // answers.
    std::unique_ptr<clTestDB> m_test;
    std::unique_ptr<clTestUser> m_user;
    std::unique_ptr<clAnswerScript> m_messages;
};

void tst_payments::init()
{
    m_test = clResFixture::openHouse(clResFixture::HouseOnly);
    QVERIFY(m_test->isOpen());
    m_user.reset(new clTestUser);
    // One login level: the user holds every right, back-dating payments included.
    QVERIFY(m_test->insert("tdb_loginlevel", {{"db_loginlevel_id", 1}, {"pos", 1}}));
    QVERIFY(m_test->insert("tdb_benutzer", {{"db_benutzer_id", m_user->GetUserId()}, {"id_db_loginlevel", 1}}));
    m_messages.reset(new clAnswerScript);
}

// Drops the answer script, the user and the database in the reverse of the order init made them.
void tst_payments::cleanup()
{
    m_messages.reset();
    m_user.reset();
    m_test.reset();
}

// Two stored payments in the record's numbered keys: payment 0 is 20 in cash (type 1, "Bar") with
// text "Anzahlung" and id 9, payment 1 is 10.5 by card (type 2, "Karte") with no text and id 5;
// p_datum holds the times as seconds. Together they make the 30.50 the model sums.
clReservationDict tst_payments::twoPayments()
{
    return {{"res_nr", 100},
            {"p_datum0", "1000"}, {"p_art0", "1"}, {"p_artbez0", "Bar"}, {"p_text0", "Anzahlung"},
            {"p_betrag0", "20"}, {"zahlung_id0", 9},
            {"p_datum1", "2000"}, {"p_art1", "2"}, {"p_artbez1", "Karte"}, {"p_text1", ""},
            {"p_betrag1", "10.5"}, {"zahlung_id1", 5}};
}

// execPayments runs the dialog modally and returns only when it closes, so the acting is done from
// a timer firing every 10 milliseconds inside the dialog's event loop. The first tick that finds a
// DlgZahlungen as active modal widget stops the timer, so act runs once. The call's result,
// whether the dialog was accepted, is returned; "100.00" is the due the open rest is counted from,
// as 100.00 - 43.00 = 57.00 in typedPaymentsAreAppended.
bool tst_payments::runPayments(clReservationDict &record, bool readOnly,
                               const std::function<void(DlgZahlungen *)> &act)
{
    QTimer driver;
    connect(&driver, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<DlgZahlungen *>(QApplication::activeModalWidget())) {
            driver.stop();
            act(dialog);
            // A dialog that act already accepted or cancelled is no longer visible and is left
            // alone; one still open is closed so exec returns.
            if (dialog->isVisible())
                dialog->close();
        }
    });
    driver.start(10);
    return DlgZahlungen::execPayments(record, "100.00", readOnly);
}

void tst_payments::typePayment(DlgZahlungen *dialog, const QString &amount, const QString &text,
                               const char *button)
{
    // The amount field is focused and fully selected so the typed amount replaces what it holds;
    // an empty amount types nothing and leaves the old one in place. The remark field is not
    // cleared, so its text is added to what is there.
    auto *field = dialog->findChild<QLineEdit *>("lineEditBetrag");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, amount);
    QTest::keyClicks(dialog->findChild<QLineEdit *>("lineEditBemerkung"), text);
    QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
}

void tst_payments::modelListsAndAdds()
{
    ZahlungenModel model;
    // The tester checks the model's consistency for as long as it lives.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.loadPayments(twoPayments());
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(0, 1)).toString(), QString("Bar"));
    QCOMPARE(model.data(model.index(1, 3)).toString(), QString("10.50"));
    // Column 3 shows amounts with two decimals, right-aligned, while the remark column sets no
    // alignment.
    QCOMPARE(model.data(model.index(1, 3), Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(!model.data(model.index(1, 2), Qt::TextAlignmentRole).isValid());
    QCOMPARE(model.data(model.index(0, 0)).toString(), ZahlungenModel::timeText("1000"));
    QCOMPARE(model.total(), QString("30.50"));

    model.addPayment("3000", "1", "Bar", "Rest", "0.125");
    QCOMPARE(model.rowCount(), 3);
    // The added row makes 20 + 10.5 + 0.125 = 30.625: the total keeps the third decimal the added
    // amount has, and savePayments writes the amount back as given.
    QCOMPARE(model.total(), QString("30.625"));
    clReservationDict record;
    model.savePayments(record);
    QCOMPARE(record.value("p_betrag2").toString(), QString("0.125"));
    QCOMPARE(record.value("p_text0").toString(), QString("Anzahlung"));

    // Loading an empty record empties the model instead of keeping the rows loaded before.
    model.loadPayments(clReservationDict());
    QCOMPARE(model.rowCount(), 0);
}

void tst_payments::programWrittenTextsInTheUsersLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("movedType");
    QTest::newRow("German") << "de" << "Übertragen auf Reservierung 44152" << "Guthaben umgebucht";
    QTest::newRow("English") << "en" << "Moved to reservation 44152" << "Credit moved";
}

// A payment the program booked out of a combined reservation reads in the
// user's language and names the reservation that holds the money; it is
// stored as written, and a text the user typed is shown as typed. A credit
// moved inside a group has no payment type to be named after: it is named
// as moved, and stored without a name.
void tst_payments::programWrittenTextsInTheUsersLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, shown);
    QFETCH(QString, movedType);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    clReservationDict record;
    // Both are -20.00 cash payments; only the first text is the program's form exactly, the second
    // has words after it and so is shown as typed.
    const QStringList texts = {QStringLiteral("moved to res_no : 44152"), "moved to res_no : 44152 by hand"};
    for (int k = 0; k < texts.size(); ++k) {
        const QString n = QString::number(k);
        record.insert("p_datum" + n, "1765800000");
        record.insert("p_art" + n, "1");
        record.insert("p_artbez" + n, "Bar");
        record.insert("p_text" + n, texts.at(k));
        record.insert("p_betrag" + n, "-20.00");
    }
    // Payment 2 has type 0 and no type name: the credit moved inside a group.
    record.insert("p_datum2", "1765800000");
    record.insert("p_art2", "0");
    record.insert("p_artbez2", QString());
    record.insert("p_text2", "Paid (group)");
    record.insert("p_betrag2", "20.00");
    ZahlungenModel model;
    model.loadPayments(record);
    QCOMPARE(model.index(0, 2).data().toString(), shown);
    QCOMPARE(model.index(1, 2).data().toString(), texts.at(1));
    QCOMPARE(model.index(0, 1).data().toString(), QString("Bar"));
    QCOMPARE(model.index(2, 1).data().toString(), movedType);
    clReservationDict saved;
    model.savePayments(saved);
    // The program's text is saved untranslated and the moved credit's type name stays empty, so
    // the shown wording never reaches the record.
    QCOMPARE(saved.value("p_text0").toString(), QString("moved to res_no : 44152"));
    QCOMPARE(saved.value("p_artbez2").toString(), QString());
}

// Payments 0 and 1 stay as they are (with their numbers); the dialog's go
// on at 2, and Ok stores a valid amount still in the field.
void tst_payments::typedPaymentsAreAppended()
{
    clReservationDict record = twoPayments();
    QString paidShown;
    QString openShown;
    const bool accepted = runPayments(record, false, [&](DlgZahlungen *dialog) {
        auto *type = dialog->findChild<QComboBox *>("comboBoxZahlungsart");
        QCOMPARE(type->count(), 2);
        type->setCurrentIndex(type->findText("Karte"));
        // The amount is typed with a comma: it is stored as 12.5 and listed as 12.50.
        typePayment(dialog, "12,5", "Rest");
        // Read after Store: 20 + 10.5 + 12.5 makes 43.00 paid, leaving 57.00 of the 100.00 open.
        paidShown = dialog->findChild<QLineEdit *>("lineEditBezahlt")->text();
        openShown = dialog->findChild<QLineEdit *>("lineEditRestbetrag")->text();
        auto *table = dialog->findChild<QTableView *>("tableViewZahlungen");
        QCOMPARE(table->model()->rowCount(), 3);
        QCOMPARE(table->model()->index(2, 3).data().toString(), QString("12.50"));
        // Paid and open are counted anew; the type goes back to the default.
        QCOMPARE(type->currentIndex(), -1);
        type->setCurrentIndex(0);
        // Ok with 7 in the amount field books it as payment 3 before the dialog closes; no payment
        // 4 follows.
        typePayment(dialog, "7", QString(), "pushButtonOk");
    });
    QVERIFY(accepted);
    QCOMPARE(paidShown, QString("43.00"));
    QCOMPARE(openShown, QString("57.00"));
    QCOMPARE(record.value("p_betrag2").toString(), QString("12.5"));
    QCOMPARE(record.value("p_artbez2").toString(), QString("Karte"));
    QCOMPARE(record.value("p_art2").toString(), QString("2"));
    QCOMPARE(record.value("p_text2").toString(), QString("Rest"));
    QCOMPARE(record.value("p_betrag3").toString(), QString("7"));
    QVERIFY(!record.contains("p_datum4"));
    // The new payments get no zahlung_id, while payments 0 and 1 keep their ids and times.
    QCOMPARE(record.value("zahlung_id0").toInt(), 9);
    QCOMPARE(record.value("p_datum1").toString(), QString("2000"));
    QVERIFY(!record.contains("zahlung_id2"));
}

void tst_payments::paymentsWithoutTypeOrAmount_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("forceType");
    QTest::addColumn<bool>("warned");

    // Zero, in either notation, is refused without a message; a real amount with no type chosen
    // while ForcePaymentType is set is refused with one warning.
    QTest::newRow("zero") << "0" << false << false;
    QTest::newRow("zero with comma") << "0,00" << false << false;
    QTest::newRow("no type chosen") << "12" << true << true;
}

void tst_payments::paymentsWithoutTypeOrAmount()
{
    QFETCH(QString, amount);
    QFETCH(bool, forceType);
    QFETCH(bool, warned);
    // ForcePaymentType leaves the type unchosen (index -1); otherwise DefPaymentType 2 preselects
    // index 1, the second of the house's two types.
    if (forceType)
        m_test->insert("thostelsetting", {{"key", "ForcePaymentType"}, {"value", "1"}});
    else
        m_test->insert("thostelsetting", {{"key", "DefPaymentType"}, {"value", "2"}});
    clReservationDict record = twoPayments();
    int rows = -1;
    runPayments(record, false, [&](DlgZahlungen *dialog) {
        auto *type = dialog->findChild<QComboBox *>("comboBoxZahlungsart");
        QCOMPARE(type->currentIndex(), forceType ? -1 : 1);
        typePayment(dialog, amount, "x");
        rows = dialog->findChild<QTableView *>("tableViewZahlungen")->model()->rowCount();
        // A refused payment keeps what was typed.
        QCOMPARE(dialog->findChild<QLineEdit *>("lineEditBemerkung")->text(), QString("x"));
    });
    // Either way no row is added to the two loaded.
    QCOMPARE(rows, 2);
    QCOMPARE(m_messages->shown().size(), warned ? 1 : 0);
    if (warned)
        QCOMPARE(m_messages->shown().first().text, DlgZahlungen::tr("NoPaymentType"));
}

// While Store or Ok books (here: asks for the missing payment type), neither
// can be pressed again; both come back afterwards.
void tst_payments::storeAndOkAreOffWhileTheyBook()
{
    // With ForcePaymentType set and no type chosen, each press that books asks about the missing
    // type.
    m_test->insert("thostelsetting", {{"key", "ForcePaymentType"}, {"value", "1"}});
    clReservationDict record = twoPayments();
    QStringList states;
    QPointer<DlgZahlungen> shown;
    // The provider runs while the question is up, so it records both buttons' states at that
    // moment as "name 0" or "name 1"; shown is set by act before the first press.
    setMessageAnswerProvider([&](const clMessageQuestion &) {
        for (const char *name : {"pushButtonStore", "pushButtonOk"})
            states << QString("%1 %2").arg(name).arg(shown->findChild<QPushButton *>(name)->isEnabled());
        return int(QMessageBox::Ok);
    });
    runPayments(record, false, [&](DlgZahlungen *dialog) {
        shown = dialog;
        typePayment(dialog, "12", "x", "pushButtonStore");
        // An empty amount types nothing, so Ok books the refused 12 again and asks a second time.
        typePayment(dialog, "", "", "pushButtonOk");
        QVERIFY(dialog->findChild<QPushButton *>("pushButtonStore")->isEnabled());
        QVERIFY(dialog->findChild<QPushButton *>("pushButtonOk")->isEnabled());
    });
    const QStringList off = {"pushButtonStore 0", "pushButtonOk 0"};
    // Both questions found both buttons off.
    QCOMPARE(states, off + off);
}

void tst_payments::cancelAndReadOnlyLeaveTheRecord()
{
    const clReservationDict before = twoPayments();
    clReservationDict record = before;
    // The payments listed are dropped only on purpose.
    m_messages->answers.insert(DlgZahlungen::tr("The payments listed here are not yet taken into the reservation."),
                               QMessageBox::No);
    // Cancel with two typed payments not yet taken over asks its question, which the script
    // answers No; the dialog returns not accepted and the record keeps its two payments.
    QVERIFY(!runPayments(record, false, [&](DlgZahlungen *dialog) {
        dialog->findChild<QComboBox *>("comboBoxZahlungsart")->setCurrentIndex(0);
        typePayment(dialog, "5", "a");
        typePayment(dialog, "6", "b");
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonCancel"), Qt::LeftButton);
    }));
    QCOMPARE(record, before);
    QVERIFY(m_messages->questions.last().text.startsWith(
        DlgZahlungen::tr("The payments listed here are not yet taken into the reservation.")));

    // In read-only mode act only checks the widgets; runPayments then closes the dialog itself,
    // which counts as not accepted.
    QVERIFY(!runPayments(record, true, [&](DlgZahlungen *dialog) {
        for (const char *name : {"lineEditBetrag", "lineEditBemerkung", "pushButtonOk", "pushButtonStore",
                                 "comboBoxZahlungsart"})
            QVERIFY2(!dialog->findChild<QWidget *>(name)->isEnabled(), name);
        // Back-dating is a right of its own, also in read-only mode.
        QVERIFY(dialog->findChild<QWidget *>("dateEditZahlungsdatum")->isEnabled());
    }));
    QCOMPARE(record, before);

    // Leaving with Ok and nothing typed rewrites the same payments.
    QVERIFY(runPayments(record, false, [](DlgZahlungen *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    }));
    QCOMPARE(record, before);
}

void tst_payments::paymentTimesAcrossDaylightSaving_data()
{
    // Each row types a local date and time and gives the UTC seconds it must be stored as:
    // 30.03.2024 14:30 at UTC+1 is 13:30 UTC, 1711805400. shownTime is the local time the list
    // shows, and told marks the one row where the user is told of the shift.
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<qint64>("utcSeconds");
    QTest::addColumn<QString>("shownTime");
    QTest::addColumn<bool>("told");

    // Central European time: UTC+1 before 31.03.2024 02:00, UTC+2 after.
    QTest::newRow("winter time") << QDate(2024, 3, 30) << QTime(14, 30) << qint64(1711805400) << "14:30" << false;
    QTest::newRow("summer time") << QDate(2024, 3, 31) << QTime(14, 30) << qint64(1711888200) << "14:30" << false;
    QTest::newRow("just before the change") << QDate(2024, 3, 31) << QTime(1, 59) << qint64(1711846740) << "01:59"
                                            << false;
    // 02:30 does not exist that night; it is booked as the moment the clocks
    // then show 03:30, not an hour earlier.
    QTest::newRow("skipped by the change") << QDate(2024, 3, 31) << QTime(2, 30) << qint64(1711848600) << "03:30"
                                           << true;
}

void tst_payments::paymentTimesAcrossDaylightSaving()
{
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(qint64, utcSeconds);
    QFETCH(QString, shownTime);
    QFETCH(bool, told);
    // The English program's locale, as its language switch sets it.
    const QLocale before;
    // languageLocale(true) becomes the default locale; the scope guard puts the earlier one back
    // however the test ends, so later tests see their usual locale.
    QLocale::setDefault(languageLocale(true));
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    // An empty record, so the typed payment is payment 0.
    clReservationDict record;
    QString shown;
    QString fieldDate;
    QVERIFY(runPayments(record, false, [&](DlgZahlungen *dialog) {
        dialog->findChild<QComboBox *>("comboBoxZahlungsart")->setCurrentIndex(0);
        auto *dateField = dialog->findChild<clDateEditWithPopup *>("dateEditZahlungsdatum");
        // The date is set on the date field and the time on its own field; the list's first row is
        // read before Ok.
        dateField->setDate(date);
        fieldDate = dateField->findChild<QLineEdit *>("dateEdit")->text();
        dialog->findChild<QTimeEdit *>("timeEditZahlungszeit")->setTime(time);
        typePayment(dialog, "10", QString());
        shown = dialog->findChild<QTableView *>("tableViewZahlungen")->model()->index(0, 0).data().toString();
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    }));
    QCOMPARE(record.value("p_datum0").toString(), QString::number(utcSeconds));
    // The list shows the date as the date field does, in the English program.
    QCOMPARE(fieldDate, date.toString("dd/MM/yyyy"));
    QCOMPARE(shown, fieldDate + " " + shownTime);
    // A skipped time gives one message naming 03:30, the time actually booked; the other rows give
    // none.
    QCOMPARE(m_messages->shown().size(), told ? 1 : 0);
    if (told)
        QVERIFY2(m_messages->shown().first().text.contains("03:30"), qPrintable(m_messages->shown().first().text));
}

// Extra 1 per person and night (2 persons, 3 nights: 6), booked 2; extra 2
// at 0 with a positive stored default; extra 3 at 0 without one, never
// offered; extra 1 booked a second time shares the first row's tick.
static clReservationDict defaultsRecord()
{
    return {{"dauer", 3},
            {"id_alterskat0", 1}, {"geschlecht0", 0}, {"preis0", "30"},
            {"id_alterskat1", 1}, {"geschlecht1", 1}, {"preis1", "30"},
            {"zusatzleistung_id0", 1}, {"z_bezeichnung0", "Fruehstueck"}, {"z_anzahl0", "2"},
            {"z_def_anz0", "1"}, {"z_def_type0", 3},
            {"zusatzleistung_id1", 2}, {"z_bezeichnung1", "Handtuch"}, {"z_anzahl1", "0"},
            {"z_def_anz1", "2"}, {"z_def_type1", 0},
            {"zusatzleistung_id2", 3}, {"z_bezeichnung2", "Parken"}, {"z_anzahl2", "0"},
            {"z_def_anz2", "0"}, {"z_def_type2", 2},
            {"zusatzleistung_id3", 1}, {"z_bezeichnung3", "Fruehstueck"}, {"z_anzahl3", "1"},
            {"z_def_anz3", "1"}, {"z_def_type3", 3}};
}

void tst_payments::defaultsModelOffersDifferingExtras()
{
    SetZusatzStandardModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.loadRows(defaultsRecord());
    QCOMPARE(model.rowCount(), 3);
    // Column 0 holds the name and the tick, column 1 the booked quantity, column 2 the default:
    // 6.00 for breakfast (1 x 2 persons x 3 nights) and 2.00 for the towel.
    QCOMPARE(model.data(model.index(0, 0)).toString(), QString("Fruehstueck"));
    // Booked and default quantities stand in one form side by side.
    QCOMPARE(model.data(model.index(0, 1)).toString(), QString("2.00"));
    QCOMPARE(model.data(model.index(0, 2)).toString(), QString("6.00"));
    QCOMPARE(model.data(model.index(1, 2)).toString(), QString("2.00"));
    QCOMPARE(model.data(model.index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), SetZusatzStandardModel::tr("AktuelleAnzahl"));
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Ticking a row announces exactly one dataChanged.
    QVERIFY(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(changed.count(), 1);
    // The second booking of extra 1 answers with the first row.
    QVERIFY(!model.isChecked(1));
    QVERIFY(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(model.isChecked(1));
    // isChecked and defaultFor take the extra's id: id 1 gives breakfast's 6.00, id 3 the
    // parking's 0.00.
    QCOMPARE(model.defaultFor(1), QString("6.00"));
    QCOMPARE(model.defaultFor(3), QString("0.00"));
}

// The dialog itself, ticked by hand: no answer provider stands in for it.
void tst_payments::defaultsDialogAppliesTicked()
{
    // Without the answer script the real dialog comes up; the timer finds it as the active modal
    // widget, ticks row 1, the towel, and presses the button of this round.
    m_messages.reset();
    for (const char *button : {"pushButtonOk", "pushButtonCancel"}) {
        clReservationDict record = defaultsRecord();
        QTimer driver;
        connect(&driver, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<DlgSetZusatzStandard *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            driver.stop();
            auto *table = dialog->findChild<QTableView *>("tableViewZusatzStandard");
            QCOMPARE(table->model()->rowCount(), 3);
            table->model()->setData(table->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
            QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
        });
        driver.start(10);
        const bool saved = DlgSetZusatzStandard::execSetDefaults(record);
        // Ok saves and Cancel does not: the towel's quantity becomes its default 2 as a double, or
        // stays the string "0"; breakfast, not ticked, keeps 2 either way.
        QCOMPARE(saved, QByteArray(button) == "pushButtonOk");
        // Only the ticked extra takes its default, as a number.
        QCOMPARE(record.value("z_anzahl1"), saved ? QVariant(2.0) : QVariant("0"));
        QCOMPARE(record.value("z_anzahl0").toString(), QString("2"));
    }
}

void tst_payments::defaultsQuestionIsAnswerable_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QVariant>("breakfast");
    QTest::addColumn<QVariant>("towel");
    // Save keeps the quantities as booked, YesToAll gives every offered extra its default (6 and
    // 2), and Cancel saves nothing and returns false.
    QTest::newRow("Speichern as offered") << int(QMessageBox::Save) << true << QVariant("2") << QVariant("0");
    QTest::newRow("every extra ticked") << int(QMessageBox::YesToAll) << true << QVariant(6.0) << QVariant(2.0);
    QTest::newRow("Manuel bearbeiten") << int(QMessageBox::Cancel) << false << QVariant("2") << QVariant("0");
}

// The default-extras question as an answer provider meets it: once, with
// every extra offered, its booked and its default quantity; each answer
// does what its button in the dialog does.
void tst_payments::defaultsQuestionIsAnswerable()
{
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(QVariant, breakfast);
    QFETCH(QVariant, towel);
    // defaultAnswer answers whatever question comes up, so the dialog is met as a single question.
    m_messages->defaultAnswer = answer;
    clReservationDict record = defaultsRecord();
    QCOMPARE(DlgSetZusatzStandard::execSetDefaults(record), saved);
    QCOMPARE(m_messages->shown().size(), 1);
    const clMessageQuestion question = m_messages->shown().first();
    QCOMPARE(question.title, DlgSetZusatzStandard::tr("ZusatzStandard"));
    // Each offered extra is one unticked line, "name: booked -> default"; the parking, with a
    // default of 0, is not among them.
    QVERIFY2(question.text.contains("[ ] Fruehstueck: 2.00 -> 6.00\n[ ] Handtuch: 0.00 -> 2.00\n"), qPrintable(question.text));
    QVERIFY2(!question.text.contains("Parken"), qPrintable(question.text));
    QCOMPARE(record.value("z_anzahl0"), breakfast);
    QCOMPARE(record.value("z_anzahl1"), towel);
}

// Quantities the user already kept are not offered again; with nothing left
// to offer the save goes on without an empty question.
void tst_payments::settledDefaultsAskNothing()
{
    m_messages->defaultAnswer = int(QMessageBox::Cancel);
    clReservationDict record = defaultsRecord();
    // Extras 1 and 2 are passed as already kept, leaving nothing to offer: no question is shown,
    // so the Cancel default never applies, the call returns true and the record is unchanged.
    QVERIFY(DlgSetZusatzStandard::execSetDefaults(record, {1, 2}));
    QVERIFY(m_messages->shown().isEmpty());
    QCOMPARE(record, defaultsRecord());
}

void tst_payments::interfacePrice_data()
{
    QTest::addColumn<QString>("payment");
    QTest::addColumn<int>("nights");
    QTest::addColumn<int>("persons");
    QTest::addColumn<QString>("scaleNet");
    QTest::addColumn<QString>("total");

    // Each row's payment is a JSON text with payment type, paid nights (dauer), net, commission
    // percent and commission amount; stayTotal prices the given nights and persons, and an empty
    // result means no price. The first row traced: (300 - 30) * 2 / 3 + 30 = 210.00, the net less
    // commission spread over the nights and the commission kept whole.
    const QString paid = "{\"zahlungsart\":\"%1\",\"dauer\":\"3\",\"netto\":\"300.00\","
                         "\"kommProzent\":\"%2\",\"kommBetrag\":\"30.00\"}";
    QTest::newRow("shorter, commission") << paid.arg(1).arg(10) << 2 << 2 << "" << "210.00";
    // A zero or a 50 percent commission gives no price; a negative one is left out, so 300 * 2 / 3
    // = 200.00.
    QTest::newRow("shorter, no commission") << paid.arg(1).arg(0) << 2 << 2 << "" << "";
    QTest::newRow("shorter, commission too high") << paid.arg(1).arg(50) << 2 << 2 << "" << "";
    QTest::newRow("shorter, negative commission") << paid.arg(1).arg(-5) << 2 << 2 << "" << "200.00";
    // All paid nights kept give the net itself, 300.00, with payment type 1, and the net less
    // commission, 270.00, with type -1.
    QTest::newRow("paid nights kept") << paid.arg(1).arg(10) << 3 << 2 << "" << "300.00";
    QTest::newRow("paid nights kept, without commission") << paid.arg(-1).arg(10) << 3 << 2 << "" << "270.00";
    // More nights than were paid, or a payment without paid nights, give no price.
    QTest::newRow("longer") << paid.arg(1).arg(10) << 4 << 2 << "" << "";
    QTest::newRow("no paid nights") << "{\"zahlungsart\":\"1\",\"netto\":\"300\"}" << 2 << 2 << "" << "";
    // A scale net of 330.00 multiplies the 210.00 by 330 / 300, giving 231.00.
    QTest::newRow("scaled by the reservation's net") << paid.arg(1).arg(10) << 2 << 2 << "330.00" << "231.00";
    // The hostel's net the booking recorded is one more pair: it changes none of the others.
    QTest::newRow("hostel's net recorded")
        << QString(paid).replace("}", ",\"hostelNetto\":\"330.00\"}").arg(1).arg(10) << 2 << 2 << "" << "210.00";
    // 3433.31 / 3 / 8 is 143.0546...: rounded to a nightly price first, 24 of them gave 3433.20.
    QTest::newRow("rounded once")
        << "{\"zahlungsart\":\"1\",\"dauer\":\"3\",\"netto\":\"3433.31\"}" << 3 << 8 << "" << "3433.31";
    // ((1000 - 97.03) / 3 / 7 + 97.03 / 2 / 7) * 2 * 7 = 49.92928... * 14 = 699.01
    QTest::newRow("commission, rounded once")
        << "{\"zahlungsart\":\"1\",\"dauer\":\"3\",\"netto\":\"1000.00\",\"kommProzent\":\"9.7\","
           "\"kommBetrag\":\"97.03\"}" << 2 << 7 << "" << "699.01";
}

void tst_payments::interfacePrice()
{
    QFETCH(QString, payment);
    QFETCH(int, nights);
    QFETCH(int, persons);
    QFETCH(QString, scaleNet);
    QFETCH(QString, total);
    // The total is compared as text with two decimals, or as an empty string where no price is
    // expected.
    QCOMPARE(clInterfacePayment(payment, false).stayTotal(nights, persons, scaleNet), total);
}

// A main of its own instead of QTEST_MAIN, so TZ is set and tzset called before QApplication
// exists; the C library then reads local time by this rule, on which the payment-time rows' UTC
// seconds depend.
int main(int argc, char **argv)
{
    // Payment times are typed in local time; this zone changes to summer
    // time on 31.03.2024 at 02:00.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    tzset();
    QApplication app(argc, argv);
    tst_payments test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_payments.moc"
