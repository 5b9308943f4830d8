/*
 * Drives the DlgInput dialog through its blocking entry points ask, askChoice and askDailyPrice.
 * It checks which field each numbered mode shows and what each mode returns on OK, Cancel, Escape,
 * a completed scan or a pause. Each test first registers a callback with whenShown that acts on
 * the dialog once it is visible, then calls the entry point and checks the return code and output
 * arguments. Scans are typed one character at a time by typeScan and timed by runScan. The
 * scan-text test and the query-list filler are static hooks, installed at start and reset at the
 * end.
 */
#include "DlgInput.h"
#include "clMessageQuestion.h"
#include "clPassReader.h"
#include "clTestDB.h"
#include "clTestTranslator.h"
#include "clWholeWindow.h"
#include "modalDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Each of the two lines is 44 characters of test data. With a break after each, passport() gives
// the 90-character text the scan tests treat as complete.
const QString passLine1 = QStringLiteral("P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<");
const QString passLine2 = QStringLiteral("L898902C36UTO7408122F1204159ZE184226B<<<<<10");

QString passport()
{
    // The final break matters: the same text without it (89 characters) counts as a scan that may
    // still grow and does not close the dialog.
    return passLine1 + '\n' + passLine2 + '\n';
}

template <class T>
T *child(QDialog *dialog, const char *name)
{
    // Aborting the whole run with qFatal when a name is missing turns a renamed widget into an
    // immediate, named failure instead of a null dereference.
    T *widget = dialog->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

void click(QDialog *dialog, const char *name)
{
    child<QPushButton>(dialog, name)->click();
}

// Types the text into the scan field one character at a time, as the reader
// does, stopping when the dialog has closed itself.
void typeScan(QDialog *dialog, const QString &text)
{
    auto *edit = child<QTextEdit>(dialog, "textEdit");
    for (const QChar c : text) {
        // The dialog can close itself as soon as the text is complete. For example, calibration
        // closes at 90 of the 100 typed characters, and the remaining characters are then skipped.
        if (!dialog->isVisible())
            return;
        // Moving to the end first makes each character append, whatever cursor position the
        // dialog's own handling left behind.
        edit->moveCursor(QTextCursor::End);
        edit->insertPlainText(QString(c));
    }
}

// closedWhileTyping records whether the dialog closed before typing finished. elapsedAfterTyping
// is the time from the last typed character until ask returned.
struct ScanOutcome
{
    int code = -1;
    QString text;
    bool closedWhileTyping = false;
    qint64 elapsedAfterTyping = 0;
};

// The clock starts inside the shown callback, after typing, so the elapsed time measures only the
// wait for the dialog to end on its own.
ScanOutcome runScan(int mode, const QString &typed)
{
    ScanOutcome outcome;
    QElapsedTimer clock;
    whenShown<QDialog>([&](QDialog *dialog) {
        typeScan(dialog, typed);
        outcome.closedWhileTyping = !dialog->isVisible();
        clock.start();
    });
    // In these tests ask returns 1 for OK or a completed scan, 0 for Cancel or Escape, and 2 when
    // a scan ends after a pause without input.
    outcome.code = DlgInput::ask(mode, outcome.text, "Scan", "Please scan", QString());
    outcome.elapsedAfterTyping = clock.elapsed();
    return outcome;
}

} // namespace

class tst_DlgInput : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void initTestCase();
    void cleanupTestCase();
    void scanInputState_data();
    void scanInputState();
    void widgetsAndSizeFollowMode_data();
    void widgetsAndSizeFollowMode();
    void textModesReturnInput_data();
    void textModesReturnInput();
    void cancelReturnsTypedScanOnly_data();
    void cancelReturnsTypedScanOnly();
    void escapeLeavesEverythingEmpty();
    void checkBoxFollowsUser();
    void completeScanClosesWithoutClick();
    void incompleteScanEndsAfterPause_data();
    void incompleteScanEndsAfterPause();
    void calibrationClosesAtNinetyCharacters();
    void missingManualSaysWhatToDo_data();
    void missingManualSaysWhatToDo();
    void untouchedScanWaits();
    void mapListReturnsPositionAndKey();
    void mapListDefaultAndEmptyMap();
    void queryListUsesInstalledFiller();
    void queryListWithoutRows();
    void queryListFromLocalDatabase();
    void dailyPriceReturnAccepts();
    void dailyPriceUseDailyThenOk();
    void dailyPriceCancelLeavesResult();
};

// Mode 3 judges typed text with the pass reader's scan-text check. cleanupTestCase clears this
// hook and the query-list filler so that no hook outlives the tests.
void tst_DlgInput::initTestCase()
{
    DlgInput::setScanTextTest(clPassReader::isScanText);
}

void tst_DlgInput::cleanupTestCase()
{
    DlgInput::setScanTextTest({});
    DlgInput::setQueryListFiller({});
}

void tst_DlgInput::scanInputState_data()
{
    // scanInputState gives 1 for a complete scan, 0 for text that may still grow and -1 for text
    // that can never become one. In mode 3 the rows accept the shapes 90/2, 93/3 and 74/2 (total
    // characters including breaks, and line count), even with filler content. A leading comma or
    // V, 95 characters or four breaks give -1. Mode 4 only counts characters and is complete from
    // 90 on.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    const QString p90 = passport();
    QTest::newRow("passport") << 3 << p90 << 1;
    QTest::newRow("passport without last break") << 3 << p90.chopped(1) << 0;
    QTest::newRow("73 characters") << 3 << p90.left(73) << 0;
    QTest::newRow("74 characters, not a zone") << 3 << p90.left(74) << 0;
    QTest::newRow("shape 90/2 not a clean zone")
        << 3 << QString("P" + QString(43, 'x') + "\n" + QString(44, 'y') + "\n") << 1;
    QTest::newRow("shape 93/3") << 3 << QString("I" + QString(29, 'a') + "\n" + QString(30, 'b') + "\n" + QString(30, 'c') + "\n") << 1;
    QTest::newRow("shape 74/2") << 3 << QString("A" + QString(35, 'a') + "\n" + QString(36, 'b') + "\n") << 1;
    QTest::newRow("a comma starts no document") << 3 << QString("," + QString(88, 'a') + "\n") << -1;
    QTest::newRow("visa") << 3 << QString("V" + p90.mid(1)) << -1;
    QTest::newRow("95 characters") << 3 << QString(p90 + "<<<<<") << -1;
    QTest::newRow("four line breaks") << 3 << QString("P" + QString(20, 'a') + "\n\n\n\n" + QString(60, 'a')) << -1;
    QTest::newRow("calibration at 89") << 4 << QString(89, 'x') << 0;
    QTest::newRow("calibration at 90") << 4 << QString(90, 'x') << 1;
    QTest::newRow("calibration beyond 90") << 4 << QString(120, 'x') << 1;
}

void tst_DlgInput::scanInputState()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(int, state);
    DlgInput dialog(mode);
    QCOMPARE(dialog.scanInputState(text), state);
}

void tst_DlgInput::widgetsAndSizeFollowMode_data()
{
    // Modes 0, 3 and 4 use the text edit, 1 and 2 the line edit, and 5 and 6 the combo box. Only
    // mode 2 shows the check box and only mode 4 the manual button.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("checkBox");
    QTest::addColumn<bool>("manual");
    QTest::newRow("text") << 0 << "textEdit" << false << false;
    QTest::newRow("line") << 1 << "lineEdit" << false << false;
    QTest::newRow("line and check box") << 2 << "lineEdit" << true << false;
    QTest::newRow("scan") << 3 << "textEdit" << false << false;
    QTest::newRow("calibration") << 4 << "textEdit" << false << true;
    QTest::newRow("query list") << 5 << "comboBox" << false << false;
    QTest::newRow("map list") << 6 << "comboBox" << false << false;
}

// Each mode shows its own field below the message, which may take several
// lines: the field never covers a line of it, and nothing of the dialog is
// cut, in either language.
void tst_DlgInput::widgetsAndSizeFollowMode()
{
    QFETCH(int, mode);
    QFETCH(QString, input);
    QFETCH(bool, checkBox);
    QFETCH(bool, manual);
    DlgInput dialog(mode);
    QCOMPARE(dialog.width(), 360);
    QCOMPARE(dialog.windowTitle(), QString("DlgInput"));
    // isHidden is used because the dialog is not shown yet, and isVisible would be false for every
    // child at this point.
    for (const char *name : {"textEdit", "lineEdit", "comboBox"}) {
        QWidget *widget = child<QWidget>(&dialog, name);
        QCOMPARE(!widget->isHidden(), input == QLatin1String(name));
    }
    QCOMPARE(!child<QCheckBox>(&dialog, "checkBox")->isHidden(), checkBox);
    QCOMPARE(!child<QPushButton>(&dialog, "pushButtonPRManual")->isHidden(), manual);
    // The long message forces the label to wrap onto several lines at the fixed 360 px width.
    dialog.init("Title", "Please choose the payment type of this payment. It is booked on every member of the group.",
                QString(), QString(), clDict(), mode, "Also empty beds", false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The mode's own field must receive the keyboard focus once the dialog is active.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(&dialog, input.toLatin1().constData()));
    QCOMPARE(dialog.width(), 360);
    QVERIFY2(cutPartsOf(&dialog).isEmpty(), qPrintable(cutPartsOf(&dialog).join(", ")));
    auto *message = child<QLabel>(&dialog, "labelMessage");
    // A height at least equal to heightForWidth at the current width means every wrapped line of
    // the message is shown.
    QVERIFY(message->height() >= message->heightForWidth(message->width()));
    const QWidget *field = child<QWidget>(&dialog, input.toLatin1().constData());
    QVERIFY2(field->geometry().top() >= message->geometry().bottom(),
             qPrintable(QString("field at %1, message ends at %2")
                            .arg(field->geometry().top())
                            .arg(message->geometry().bottom())));
    if (input == QLatin1String("textEdit"))
        QVERIFY(field->height() >= 60);
}

void tst_DlgInput::missingManualSaysWhatToDo_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("remedy");
    QTest::newRow("German") << "de" << "Installieren Sie das Programm neu";
    QTest::newRow("English") << "en" << "Install the program again";
}

// The calibration's "Manual" without the manual beside the program: the
// user is told where it was looked for and what to do.
void tst_DlgInput::missingManualSaysWhatToDo()
{
    QFETCH(QString, language);
    QFETCH(QString, remedy);
    // The check relies on the manual being absent next to the executable, which is verified first.
    const QString manual = QCoreApplication::applicationDirPath() + QStringLiteral("/doc/PassReaderManual.pdf");
    QVERIFY(!QFileInfo::exists(manual));
    clTestTranslator translator(language);
    QVERIFY2(translator.isLoaded(), qPrintable(translator.path()));
    translator.install();
    QStringList told;
    // Message boxes are answered by the provider and not shown, and their text is collected. The
    // scope guard restores the default provider even when a failed check returns early.
    setMessageAnswerProvider([&told](const clMessageQuestion &question) {
        told << question.text;
        return int(QMessageBox::Ok);
    });
    const auto restore = qScopeGuard([] { setMessageAnswerProvider(clMessageAnswerProvider()); });
    DlgInput dialog(4);
    click(&dialog, "pushButtonPRManual");
    QCOMPARE(told.size(), 1);
    // The path is expected in native separators, as the user would see it.
    QVERIFY2(told.first().contains(QDir::toNativeSeparators(manual)), qPrintable(told.first()));
    QVERIFY2(told.first().contains(remedy), qPrintable(told.first()));
}

void tst_DlgInput::textModesReturnInput_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << 0 << "textEdit" << "first\nsecond";
    QTest::newRow("line") << 1 << "lineEdit" << "first";
    QTest::newRow("line and check box") << 2 << "lineEdit" << "first";
    // Calibration ends by itself; its Ok hands back the hidden line field.
    QTest::newRow("calibration") << 4 << "textEdit" << "";
}

void tst_DlgInput::textModesReturnInput()
{
    QFETCH(int, mode);
    QFETCH(QString, widget);
    QFETCH(QString, expected);
    // Before editing, the callback checks that title, message and default value reached the
    // dialog.
    whenShown<QDialog>([&](QDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Title"));
        QCOMPARE(child<QLabel>(dialog, "labelMessage")->text(), QString("Message"));
        if (widget == "textEdit") {
            auto *edit = child<QTextEdit>(dialog, "textEdit");
            QCOMPARE(edit->toPlainText(), QString("default"));
            edit->setPlainText("first\nsecond");
        } else {
            auto *edit = child<QLineEdit>(dialog, "lineEdit");
            QCOMPARE(edit->text(), QString("default"));
            edit->setText("first");
        }
        click(dialog, "pushButtonOk");
    });
    // result starts as "stale" so the comparison proves that ask overwrote it.
    QString result = "stale";
    QCOMPARE(DlgInput::ask(mode, result, "Title", "Message", "default"), 1);
    QCOMPARE(result, expected);
}

void tst_DlgInput::cancelReturnsTypedScanOnly_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("scan") << 3 << "P<UTO";
    QTest::newRow("text") << 0 << "";
    QTest::newRow("calibration") << 4 << "";
}

// "P<UTO" is too short to complete a scan. On Cancel only scan mode hands the partial text back;
// text and calibration modes return an empty string, and all three return 0.
void tst_DlgInput::cancelReturnsTypedScanOnly()
{
    QFETCH(int, mode);
    QFETCH(QString, expected);
    whenShown<QDialog>([](QDialog *dialog) {
        typeScan(dialog, "P<UTO");
        click(dialog, "pushButtonCancel");
    });
    QString result = "stale";
    QCOMPARE(DlgInput::ask(mode, result, "Scan", "Message", QString()), 0);
    QCOMPARE(result, expected);
}

void tst_DlgInput::escapeLeavesEverythingEmpty()
{
    // askChoice uses the line edit with a check box. Escape returns 0 and clears both outputs,
    // even though text was typed and checked started true.
    whenShown<QDialog>([](QDialog *dialog) {
        child<QLineEdit>(dialog, "lineEdit")->setText("typed");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QString result = "stale";
    bool checked = true;
    QCOMPARE(DlgInput::askChoice(result, checked, "Title", "Message", "default", "changeEmpty"), 0);
    QCOMPARE(result, QString());
    QCOMPARE(checked, false);
}

void tst_DlgInput::checkBoxFollowsUser()
{
    // Both start states are run: the box shows the initial flag, one click toggles it, and OK
    // returns 1 with the untouched default text and the toggled flag.
    for (const bool initial : {true, false}) {
        whenShown<QDialog>([initial](QDialog *dialog) {
            auto *box = child<QCheckBox>(dialog, "checkBox");
            QCOMPARE(box->text(), QString("changeEmpty"));
            QCOMPARE(box->isChecked(), initial);
            QVERIFY(box->isVisible());
            box->click();
            click(dialog, "pushButtonOk");
        });
        QString result;
        bool checked = initial;
        QCOMPARE(DlgInput::askChoice(result, checked, "Price", "Price per person", "28.50",
                                     "changeEmpty"),
                 1);
        QCOMPARE(result, QString("28.50"));
        QCOMPARE(checked, !initial);
    }
}

void tst_DlgInput::completeScanClosesWithoutClick()
{
    // A full 90-character passport closes the dialog during typing with code 1, returning the text
    // including its final break.
    const ScanOutcome outcome = runScan(3, passport());
    QVERIFY(outcome.closedWhileTyping);
    QCOMPARE(outcome.code, 1);
    QCOMPARE(outcome.text, passport());
}

void tst_DlgInput::incompleteScanEndsAfterPause_data()
{
    // Each row is text the dialog cannot accept as complete: no final break, too short, 95
    // characters, or a rejected first character.
    QTest::addColumn<QString>("typed");
    QTest::newRow("without final line break") << passport().chopped(1);
    QTest::newRow("73 characters") << passport().left(73);
    QTest::newRow("95 characters not accepted") << QString("P" + QString(93, 'x') + "\n");
    QTest::newRow("visa") << QString("V" + passport().mid(1));
}

void tst_DlgInput::incompleteScanEndsAfterPause()
{
    QFETCH(QString, typed);
    const ScanOutcome outcome = runScan(3, typed);
    // These inputs must not close the dialog while typing. It ends only after the no-input
    // interval, with code 2 and the typed text.
    QVERIFY(!outcome.closedWhileTyping);
    QCOMPARE(outcome.code, 2);
    QCOMPARE(outcome.text, typed);
    // The timer is a coarse one: it may fire up to 5 % early.
    QVERIFY2(outcome.elapsedAfterTyping >= DlgInput::noInputInterval * 9 / 10,
             qPrintable(QString::number(outcome.elapsedAfterTyping)));
}

void tst_DlgInput::calibrationClosesAtNinetyCharacters()
{
    // 100 characters are typed, but calibration closes at the 90th with code 1 and returns exactly
    // the first 90.
    const QString typed = QString(100, 'q');
    const ScanOutcome outcome = runScan(4, typed);
    QVERIFY(outcome.closedWhileTyping);
    QCOMPARE(outcome.code, 1);
    QCOMPARE(outcome.text, typed.left(90));
}

void tst_DlgInput::untouchedScanWaits()
{
    bool stillOpen = false;
    whenShown<QDialog>([&](QDialog *dialog) {
        // With nothing typed, the pause must not end the scan. The single shot fires 300 ms after
        // the interval, records that the dialog is still open and clicks OK. It has the dialog as
        // context, so it is dropped if the dialog goes away first.
        QTimer::singleShot(DlgInput::noInputInterval + 300, dialog, [&, dialog] {
            stillOpen = dialog->isVisible();
            click(dialog, "pushButtonOk");
        });
    });
    QString result;
    QCOMPARE(DlgInput::ask(3, result, "Scan", "Message", QString()), 1);
    QVERIFY(stillOpen);
    QCOMPARE(result, QString());
}

void tst_DlgInput::mapListReturnsPositionAndKey()
{
    // Mode 6 shows the map's texts with "Master" first, which fits both the string order of the
    // keys and the order of the texts. The default "7" preselects the entry with that key, so
    // "Visa" is at index 1.
    const clDict cards{{"7", "Visa"}, {"12", "Master"}};
    whenShown<QDialog>([](QDialog *dialog) {
        auto *box = child<QComboBox>(dialog, "comboBox");
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QString("Master"));
        QCOMPARE(box->itemText(1), QString("Visa"));
        QCOMPARE(box->currentIndex(), 1);
        box->setCurrentIndex(0);
        click(dialog, "pushButtonOk");
    });
    QString result;
    QString key;
    // The chosen position comes back as text in result, and its key comes back through the key
    // pointer.
    QCOMPARE(DlgInput::ask(6, result, "Card", "Choose", "7", QString(), cards, &key), 1);
    QCOMPARE(result, QString("0"));
    QCOMPARE(key, QString("12"));
}

void tst_DlgInput::mapListDefaultAndEmptyMap()
{
    whenShown<QDialog>([](QDialog *dialog) {
        QCOMPARE(child<QComboBox>(dialog, "comboBox")->currentIndex(), -1);
        click(dialog, "pushButtonOk");
    });
    QString result;
    QString key = "stale";
    // An empty map selects nothing: result becomes "-1" and the key output is cleared to an empty
    // string.
    QCOMPARE(DlgInput::ask(6, result, "Card", "Choose", "7", QString(), clDict(), &key), 1);
    QCOMPARE(result, QString("-1"));
    QCOMPARE(key, QString());

    // A default that matches no key (nor a text) selects nothing.
    whenShown<QDialog>([](QDialog *dialog) {
        QCOMPARE(child<QComboBox>(dialog, "comboBox")->currentIndex(), -1);
        click(dialog, "pushButtonOk");
    });
    QCOMPARE(DlgInput::ask(6, result, "Card", "Choose", "Visa", QString(), clDict{{"7", "Visa"}}), 1);
    QCOMPARE(result, QString("-1"));
}

void tst_DlgInput::queryListUsesInstalledFiller()
{
    QStringList queries;
    // Mode 5 hands the query text to the installed filler with an empty combo box. The items carry
    // their ids as user data, the default "12" selects the item whose data is 12, and OK returns
    // the chosen item's data as text.
    DlgInput::setQueryListFiller([&queries](QComboBox *box, const QString &query) {
        queries << query;
        QCOMPARE(box->count(), 0);
        box->addItem("Bed 1A", 11);
        box->addItem("Bed 1B", 12);
        box->addItem("Bed 2A", 21);
    });
    whenShown<QDialog>([](QDialog *dialog) {
        auto *box = child<QComboBox>(dialog, "comboBox");
        QCOMPARE(box->currentText(), QString("Bed 1B"));
        box->setCurrentIndex(2);
        click(dialog, "pushButtonOk");
    });
    QString result;
    QCOMPARE(DlgInput::ask(5, result, "Bed", "Choose a bed", "12", "SELECT bett_id, name FROM tbett"), 1);
    // The filler is removed before the checks, so a failed comparison below cannot leave it
    // installed for the next tests.
    DlgInput::setQueryListFiller({});
    QCOMPARE(queries, QStringList{"SELECT bett_id, name FROM tbett"});
    QCOMPARE(result, QString("21"));
}

void tst_DlgInput::queryListWithoutRows()
{
    // With no filler installed, a query that yields no rows leaves the box empty, and OK replaces
    // "stale" with an empty string.
    whenShown<QDialog>([](QDialog *dialog) { click(dialog, "pushButtonOk"); });
    QString result = "stale";
    QCOMPARE(DlgInput::ask(5, result, "Bed", "Choose a bed", "12", "SELECT 1 WHERE 0"), 1);
    QCOMPARE(result, QString());
}

void tst_DlgInput::queryListFromLocalDatabase()
{
    // Without a filler, the dialog runs the query itself against the test database. Rows keep the
    // query's ORDER BY pos order, the default "3" selects "Cash", and picking row 0 returns its
    // first column, "9".
    clTestDB test(clTestDB::WithReplica);
    QVERIFY(test.isOpen());
    QVERIFY(test.insert("tzahlungsart", {{"zahlungsart_id", 3}, {"bezeichnung", "Cash"}, {"pos", 2}}));
    QVERIFY(test.insert("tzahlungsart", {{"zahlungsart_id", 9}, {"bezeichnung", "Card"}, {"pos", 1}}));
    whenShown<QDialog>([](QDialog *dialog) {
        auto *box = child<QComboBox>(dialog, "comboBox");
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QString("Card"));
        QCOMPARE(box->currentText(), QString("Cash"));
        box->setCurrentIndex(0);
        click(dialog, "pushButtonOk");
    });
    QString result;
    QCOMPARE(DlgInput::ask(5, result, "Payment", "Choose", "3",
                           "SELECT zahlungsart_id, bezeichnung FROM tzahlungsart ORDER BY pos"),
             1);
    QCOMPARE(result, QString("9"));
}

void tst_DlgInput::dailyPriceReturnAccepts()
{
    // The field starts at the current price. Return typed in it accepts the dialog and writes the
    // typed text into the price output.
    whenShown<QDialog>([](QDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Edit daily price"));
        auto *edit = child<QLineEdit>(dialog, "lineEditPrice");
        QCOMPARE(edit->text(), QString("25.00"));
        edit->setFocus();
        edit->setText("24.50");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QString price = "unchanged";
    QVERIFY(DlgInput::askDailyPrice(nullptr, "14.07.2026", "25.00", "27.00", price));
    QCOMPARE(price, QString("24.50"));
}

void tst_DlgInput::dailyPriceUseDailyThenOk()
{
    whenShown<QDialog>([](QDialog *dialog) {
        // Use-daily is neither default nor autoDefault, so clicking it keeps the dialog open. OK
        // then returns the daily value "27.00".
        auto *useDaily = child<QPushButton>(dialog, "pushButtonUseDailyPrice");
        QVERIFY(!useDaily->isDefault());
        QVERIFY(!useDaily->autoDefault());
        QVERIFY(child<QPushButton>(dialog, "pushButtonOk")->isDefault());
        useDaily->click();
        QVERIFY(dialog->isVisible());
        click(dialog, "pushButtonOk");
    });
    QString price;
    QVERIFY(DlgInput::askDailyPrice(nullptr, "14.07.2026", "25.00", "27.00", price));
    QCOMPARE(price, QString("27.00"));
}

void tst_DlgInput::dailyPriceCancelLeavesResult()
{
    // Cancel returns false and leaves the price output untouched, even though the field was
    // edited.
    whenShown<QDialog>([](QDialog *dialog) {
        child<QLineEdit>(dialog, "lineEditPrice")->setText("1.00");
        click(dialog, "pushButtonCancel");
    });
    QString price = "unchanged";
    QVERIFY(!DlgInput::askDailyPrice(nullptr, "14.07.2026", "25.00", "27.00", price));
    QCOMPARE(price, QString("unchanged"));
}

void tst_DlgInput::cleanup()
{
    // Runs after every test function. dropUnusedAnswers must report 0, so a prepared answer left
    // unconsumed fails the test that left it.
    QCOMPARE(dropUnusedAnswers(), 0);
}

QTEST_MAIN(tst_DlgInput)
#include "tst_dlginput.moc"
