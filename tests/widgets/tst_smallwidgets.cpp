/*
 * Checks the program's small widgets, each through its public calls and, where it paints, through
 * its pixels. Message boxes are routed through setMessageAnswerProvider to RecordingProvider,
 * which keeps every question so a test can count and read what the user would be told. Focus
 * changes are sent as plain focus events, so a widget's focus handling runs without a real window.
 * Painting is checked by rendering a widget onto an image filled with its window colour and
 * reading single pixels. Tests that depend on language set a locale or install a translator for
 * their own duration.
 */
#include "ColorLabel.h"
#include "ColorLegend.h"
#include "StatusBarRectangle.h"
#include "clComboBox.h"
#include "clConnectingDialog.h"
#include "clComboBoxAlphabetical.h"
#include "clComboBoxFindText.h"
#include "clContextAction.h"
#include "clLegendEntry.h"
#include "clDateTyping.h"
#include "clLineEdit.h"
#include "clMessageQuestion.h"
#include "clViewAction.h"
#include "clTestTranslator.h"
#include "clUserAction.h"
#include "clWaitNotice.h"
#include "clWholeWindow.h"
#include "dlgDragTooltip.h"
#include "elidedCaption.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// Records each question the code asks and answers Ok, so no dialog blocks a test. The lambda holds
// this, so questions land only in this object.
struct RecordingProvider
{
    QList<clMessageQuestion> questions;

    RecordingProvider()
    {
        setMessageAnswerProvider([this](const clMessageQuestion &question) {
            questions.append(question);
            return int(QMessageBox::Ok);
        });
    }
    // Clears the provider when the object dies, so no later call records into a destroyed object.
    ~RecordingProvider() { setMessageAnswerProvider({}); }
};

// The colour rendered() fills the image with, and the colour a test expects wherever the widget
// painted nothing.
QColor background(const QWidget &widget)
{
    return widget.palette().color(QPalette::Window);
}

// Sending the event directly runs the widget's focus-out handling, with no shown window and no
// real change of focus.
void loseFocus(QWidget *widget)
{
    QFocusEvent event(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(widget, &event);
}

void gainFocus(QWidget *widget)
{
    QFocusEvent event(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(widget, &event);
}

// The widget painted onto its own window colour.
QImage rendered(QWidget &widget)
{
    // A fixed size keeps the pixel positions the tests read the same everywhere. The image is
    // filled first, so any part the widget does not paint shows its window colour.
    widget.resize(400, 20);
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(background(widget));
    widget.render(&image);
    return image;
}

} // namespace

class tst_SmallWidgets : public QObject
{
    Q_OBJECT

private slots:
    void lineEditFocusOut_data();
    void lineEditFocusOut();
    void lineEditTypingReplacesPrefilled_data();
    void lineEditTypingReplacesPrefilled();
    void lineEditFocusInFillsEmptyField();
    void lineEditSetValueText_data();
    void lineEditSetValueText();
    void lineEditIgnoresUnknownMode();
    void lineEditTakesAmount_data();
    void lineEditTakesAmount();
    void colorLabelSwatches_data();
    void colorLabelSwatches();
    void colorLabelPaintsSwatches();
    void colorLabelWithoutEntry();
    void colorLegendCells_data();
    void colorLegendCells();
    void colorLegendTextFitsItsCells();
    void statusBarRectangle();
    void findTextComboSelectsOnFocusOut_data();
    void findTextComboSelectsOnFocusOut();
    void alphabeticalComboSorts();
    void comboBoxReportsFocusOut();
    void actionsCarryNumbers();
    void dragTooltip();
    void elidedCaption_data();
    void elidedCaption();
    void waitNoticeStandsOverTheActiveWindow_data();
    void waitNoticeStandsOverTheActiveWindow();
    void waitNoticeShowsItsTextWhole();
    void connectingWindowShowsItsPartsWhole_data();
    void connectingWindowShowsItsPartsWhole();
};

void tst_SmallWidgets::lineEditFocusOut_data()
{
    // As the row names show, mode 1 takes any text, 2 decimal numbers and 3 integers. amount gives
    // the field an amount name, and only then does the two-decimal rule apply: "40.005" passes as
    // a plain number but is refused as an amount.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("amount");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    QTest::newRow("decimal comma passes") << 2 << false << "12,50" << "";
    QTest::newRow("decimal point passes") << 2 << false << "12.5" << "";
    QTest::newRow("decimal with letter") << 2 << false << "12.5x" << "Please enter the number in the form 1,250.00 or 1250.00.";
    QTest::newRow("thousands grouped") << 2 << true << "1,250.00" << "";
    // Groups of two are not read as thousands, so the text is no number.
    QTest::newRow("thousands grouped by two") << 2 << true << "12,50,00" << "Please enter the number in the form 1,250.00 or 1250.00.";
    QTest::newRow("many decimals in a number field") << 2 << false << "40.005" << "";
    QTest::newRow("money decimals in an amount") << 2 << true << "40,05" << "";
    QTest::newRow("many decimals in an amount")
        << 2 << true << "40.005" << "Amount: please enter the amount with at most 2 decimals.";
    // Two amounts typed without a gap read as one number with five decimals, which the amount rule
    // refuses.
    QTest::newRow("amounts run together")
        << 2 << true << "236.94100" << "Amount: please enter the amount with at most 2 decimals.";
    QTest::newRow("no number in an amount") << 2 << true << "12.5x" << "Please enter the number in the form 1,250.00 or 1250.00.";
    QTest::newRow("integer passes") << 3 << false << "-42" << "";
    QTest::newRow("integer with point") << 3 << false << "3.0" << "Please edit an integer number.";
    QTest::newRow("integer with comma") << 3 << false << "3,0" << "Please edit an integer number.";
    QTest::newRow("any text") << 1 << false << "abc" << "";
    // An empty amount field asks nothing.
    QTest::newRow("empty field left alone") << 2 << true << "" << "";
}

// Refused input stays as typed: the remembered value put in its place
// would be booked by the next Ok. A refused amount names the forms the
// field reads, in the English program.
void tst_SmallWidgets::lineEditFocusOut()
{
    QFETCH(int, mode);
    QFETCH(bool, amount);
    QFETCH(QString, input);
    QFETCH(QString, message);
    // English for the whole test, so the expected message texts are the English ones.
    const clDateTyping::LanguageLocale english("en");

    RecordingProvider provider;
    clLineEdit edit;
    edit.setMode(mode);
    if (amount)
        edit.setAmountName("Amount");
    // The remembered value is "7" in integer mode, since "7.25" would be refused there as it is in
    // lineEditSetValueText.
    edit.setValueText(mode == 3 ? QString("7") : QString("7.25"));
    const QString remembered = edit.validText();
    edit.setText(input);
    loseFocus(&edit);

    // Both refused and accepted input stay as typed; leaving the field does not change the
    // remembered value.
    QCOMPARE(edit.text(), input);
    QCOMPARE(edit.validText(), remembered);
    if (message.isEmpty()) {
        QVERIFY(provider.questions.isEmpty());
        return;
    }
    // A refusal asks exactly one question: an information box with Ok only.
    QCOMPARE(provider.questions.size(), 1);
    QCOMPARE(provider.questions.first().text, message);
    QCOMPARE(provider.questions.first().icon, int(QMessageBox::Information));
    QCOMPARE(provider.questions.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void tst_SmallWidgets::lineEditTypingReplacesPrefilled_data()
{
    QTest::addColumn<bool>("byTab");
    QTest::addColumn<QString>("prefilled");
    QTest::newRow("click, filled on focus") << false << "";
    QTest::newRow("tab, filled on focus") << true << "";
    QTest::newRow("click, filled before") << false << "97.50";
    QTest::newRow("tab, filled before") << true << "97.50";
}

// The program's value is selected whichever way the field gets the focus
// (a click's press and release put the cursor where they land), so typing
// replaces it; what the user typed is kept on the next visit.
void tst_SmallWidgets::lineEditTypingReplacesPrefilled()
{
    QFETCH(bool, byTab);
    QFETCH(QString, prefilled);
    QWidget window;
    // A plain line edit before the field gives Tab a place to come from and takes the focus back
    // between visits.
    auto *before = new QLineEdit(&window);
    auto *edit = new clLineEdit(&window);
    edit->move(0, 40);
    edit->setMode(clLineEdit::DecimalNumber);
    edit->setValueText("236.94");
    edit->setText(prefilled);
    window.show();
    // The window is made active so that focus and key events reach it.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    const auto enter = [&] {
        if (byTab)
            QTest::keyClick(before, Qt::Key_Tab);
        else
            QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() - 3, edit->height() / 2));
        QTRY_VERIFY(edit->hasFocus());
    };
    enter();
    QTest::keyClicks(edit, "100");
    // On the first visit the program's 236.94 was selected, so typing replaced it.
    QCOMPARE(edit->text(), QString("100"));

    before->setFocus();
    // Second visit: the field now holds the user's 100. Tab selects it as a line edit does, so "5"
    // replaces it; a click leaves the cursor at the end, which gives "1005".
    enter();
    QTest::keyClicks(edit, "5");
    QCOMPARE(edit->text(), byTab ? QString("5") : QString("1005"));
}

void tst_SmallWidgets::lineEditFocusInFillsEmptyField()
{
    clLineEdit edit;
    edit.setMode(2);
    edit.setValueText("3.50");
    // An empty field takes the remembered value on focus-in; a field with text keeps it ("9"
    // stays).
    gainFocus(&edit);
    QCOMPARE(edit.text(), QString("3.50"));
    edit.setText("9");
    gainFocus(&edit);
    QCOMPARE(edit.text(), QString("9"));
}

void tst_SmallWidgets::lineEditSetValueText_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("decimal") << 2 << "1.5" << true;
    QTest::newRow("decimal comma refused") << 2 << "1,5" << false;
    QTest::newRow("integer") << 3 << "15" << true;
    QTest::newRow("integer refuses decimal") << 3 << "1.5" << false;
    QTest::newRow("any text") << 1 << "x" << true;
}

void tst_SmallWidgets::lineEditSetValueText()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    clLineEdit edit;
    edit.setMode(mode);
    // The shown text is set first, to prove that setValueText leaves it alone.
    edit.setText("shown");
    edit.setValueText(text);
    // Only accepted text becomes the remembered value; refused text leaves it empty. A decimal
    // comma is refused here, although typing "12,50" passes when the field is left.
    QCOMPARE(edit.validText(), accepted ? text : QString());
    QCOMPARE(edit.text(), QString("shown"));
}

void tst_SmallWidgets::lineEditIgnoresUnknownMode()
{
    clLineEdit edit;
    edit.setMode(3);
    // Modes 0 and 4 are outside 1 to 3, so the earlier mode 3 stays.
    edit.setMode(0);
    QCOMPARE(edit.mode(), 3);
    edit.setMode(4);
    QCOMPARE(edit.mode(), 3);
}

void tst_SmallWidgets::lineEditTakesAmount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    // shown is the field's text after leaving it. amount is what takeAmount hands out: a point as
    // decimal mark and no thousands separators. Zero and empty are taken but give an empty amount.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("language");
    QTest::newRow("point") << "12.50" << true << "12.50" << "12.50" << "en";
    QTest::newRow("comma") << "20,00" << true << "20.00" << "20.00" << "en";
    QTest::newRow("zero") << "0,00" << true << "0.00" << "" << "en";
    QTest::newRow("empty") << "" << true << "" << "" << "en";
    QTest::newRow("no number") << "12a" << false << "12a" << "" << "en";
    QTest::newRow("exponent") << "1e3" << false << "1e3" << "" << "en";
    QTest::newRow("not a number") << "nan" << false << "nan" << "" << "en";
    // Language decides the separators: "40,005" is 40005 in English, but in German it is 40.005
    // with three decimals, which is refused.
    QTest::newRow("too many decimals") << "40,005" << false << "40,005" << "" << "de";
    QTest::newRow("English thousands") << "1,250.00" << true << "1250.00" << "1250.00" << "en";
    QTest::newRow("English thousands alone") << "40,005" << true << "40005" << "40005" << "en";
    QTest::newRow("German thousands") << "1.250,00" << true << "1250.00" << "1250.00" << "de";
    QTest::newRow("German comma") << "243,30" << true << "243.30" << "243.30" << "de";
}

// A refused amount is said once, also when Ok follows leaving the field,
// and stays selected for typing over.
void tst_SmallWidgets::lineEditTakesAmount()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QFETCH(QString, shown);
    QFETCH(QString, amount);
    QFETCH(QString, language);
    const clDateTyping::LanguageLocale locale(language);
    RecordingProvider provider;
    clLineEdit edit;
    edit.setMode(clLineEdit::DecimalNumber);
    edit.setAmountName("Amount");
    edit.setText(typed);
    loseFocus(&edit);
    // Starts as "x", so a refused or empty case must clear it rather than leave it.
    QString took = "x";
    QCOMPARE(edit.takeAmount(took), taken);
    QCOMPARE(took, amount);
    QCOMPARE(edit.text(), shown);
    // Leaving the field and then takeAmount together ask only once, and refused text is left
    // selected for typing over.
    QCOMPARE(provider.questions.size(), taken ? 0 : 1);
    QCOMPARE(edit.selectedText(), taken ? QString() : typed);
}

void tst_SmallWidgets::colorLabelSwatches_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("light");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("textX");
    // Each extra swatch adds 11 pixels, giving 12, 23 and 34, and the text starts 6 pixels after
    // the boxes.
    QTest::newRow("main colour only") << false << false << 12 << 18;
    QTest::newRow("with darker") << true << false << 23 << 29;
    QTest::newRow("all three") << true << true << 34 << 40;
}

void tst_SmallWidgets::colorLabelSwatches()
{
    QFETCH(bool, dark);
    QFETCH(bool, light);
    QFETCH(int, width);
    QFETCH(int, textX);
    const clLegendEntry entry(QColor(40, 120, 200), dark, light, "Fix");
    ColorLabel label(&entry, nullptr);
    QCOMPARE(label.text(), entry.text);
    QCOMPARE(label.boxWidth(), width);
    QCOMPARE(label.textX(), textX);
    QCOMPARE(label.mainColor(), QColor(40, 120, 200));
    // A swatch the entry does not have reports black.
    QCOMPARE(label.darkerColor(), dark ? entry.darkColor : QColor(Qt::black));
    QCOMPARE(label.lighterColor(), light ? entry.lightColor : QColor(Qt::black));
}

void tst_SmallWidgets::colorLabelPaintsSwatches()
{
    const clLegendEntry entry(QColor(40, 120, 200), true, true, QString());
    ColorLabel label(&entry, nullptr);
    const QImage image = rendered(label);
    // Reading across: (1,1) is the black frame, x 6 the darker swatch, x 17 the main one, x 28 the
    // lighter one, x 34 black again and x 36 unpainted background.
    QCOMPARE(QColor(image.pixel(1, 1)), QColor(Qt::black));
    QCOMPARE(image.pixel(6, 6), entry.darkColor.rgb());
    QCOMPARE(image.pixel(17, 6), entry.color.rgb());
    QCOMPARE(image.pixel(28, 6), entry.lightColor.rgb());
    QCOMPARE(QColor(image.pixel(34, 6)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(36, 6)), background(label));
}

void tst_SmallWidgets::colorLabelWithoutEntry()
{
    ColorLabel label;
    QVERIFY(label.text().isEmpty());
    // Without an entry there is one swatch of 12 pixels and a black main colour.
    QCOMPARE(label.boxWidth(), 12);
    QCOMPARE(label.mainColor(), QColor(Qt::black));
    QCOMPARE(label.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

void tst_SmallWidgets::colorLegendCells_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("third");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("cells");
    // Each cell is 101 pixels plus one closing line: 102, 203 and 304. An empty first or third
    // caption leaves its cell out.
    QTest::newRow("middle only") << "" << "" << 102 << QStringList{"Normal"};
    QTest::newRow("first and middle") << "Fix" << "" << 203 << QStringList{"Fix", "Normal"};
    QTest::newRow("all three") << "Fix" << "Prov" << 304 << QStringList{"Fix", "Normal", "Prov"};
}

void tst_SmallWidgets::colorLegendCells()
{
    QFETCH(QString, first);
    QFETCH(QString, third);
    QFETCH(int, width);
    QFETCH(QStringList, cells);
    ColorLegend legend(first, "Normal", third);
    QCOMPARE(legend.frameWidth(), width);
    QCOMPARE(legend.cellTexts(), cells);
    const QImage image = rendered(legend);
    // x 50 lies inside the first grey cell, x equal to the width is the closing black line, and
    // two pixels on comes the background.
    QCOMPARE(QColor(image.pixel(50, 3)), QColor(Qt::gray));
    QCOMPARE(QColor(image.pixel(width, 3)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(width + 2, 3)), background(legend));
}

// At its own size the legend shows each caption whole inside its cell.
void tst_SmallWidgets::colorLegendTextFitsItsCells()
{
    ColorLegend legend("Fixed", "Normal", "Provisional");
    QFont font = legend.font();
    // A large pixel font makes a caption that does not fit its cell show up clearly.
    font.setPixelSize(18);
    legend.setFont(font);
    // The legend takes its own size hint, so the cells' height is the one the widget chooses.
    legend.resize(legend.sizeHint());
    QImage image(legend.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    legend.render(&image);
    // Black inside the third grey cell (inside the frame's rows 1 and
    // height - 2) is its caption; it must not touch the cell's edges.
    int top = image.height();
    int bottom = -1;
    // The third cell runs from x 202; 4 pixels are skipped after its left edge and 2 before its
    // right, and rows 2 to height minus 3 lie inside the frame.
    for (int y = 2; y <= image.height() - 3; ++y)
        for (int x = 2 * 101 + 4; x < 3 * 101 - 2; ++x)
            if (QColor(image.pixel(x, y)) == QColor(Qt::black)) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    QVERIFY2(bottom >= 0, "the caption is drawn");
    // The caption may not reach row 2 or row height minus 3, the outermost grey rows.
    QVERIFY2(top > 2 && bottom < image.height() - 3, qPrintable(QStringLiteral("%1..%2 of %3").arg(top).arg(bottom).arg(image.height())));
}

void tst_SmallWidgets::statusBarRectangle()
{
    StatusBarRectangle rectangle("OFFLINE", 50, Qt::red);
    QImage image = rendered(rectangle);
    // At value 50, red reaches x 49 but not x 60; after 150 it does.
    QCOMPARE(QColor(image.pixel(49, 5)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(60, 5)), background(rectangle));
    rectangle.setValue(150);
    QCOMPARE(rectangle.value(), 150);
    image = rendered(rectangle);
    QCOMPARE(QColor(image.pixel(60, 5)), QColor(Qt::red));
}

void tst_SmallWidgets::findTextComboSelectsOnFocusOut_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected");
    // Matching ignores case and takes the first entry that contains the text: "ber" is also in
    // "Nuremberg", but "Berlin Hostel" at index 1 comes first. With no match, "xyz" keeps index 2.
    QTest::newRow("part in any case") << "ber" << 1;
    QTest::newRow("upper case part") << "BER" << 1;
    QTest::newRow("no entry contains it") << "xyz" << 2;
}

void tst_SmallWidgets::findTextComboSelectsOnFocusOut()
{
    QFETCH(QString, typed);
    QFETCH(int, expected);
    clComboBoxFindText box;
    box.setEditable(true);
    box.addItems({"Amsterdam", "Berlin Hostel", "Nuremberg", "Oslo"});
    box.setCurrentIndex(2);
    box.setEditText(typed);
    loseFocus(&box);
    QCOMPARE(box.currentIndex(), expected);
}

void tst_SmallWidgets::alphabeticalComboSorts()
{
    clComboBoxAlphabetical box;
    box.addItem("beta");
    box.addItem("Alpha");
    box.addItem("gamma");
    // itemModel holds the three rows, while model() is the sorting proxy the box shows through, as
    // the last check confirms.
    QCOMPARE(box.itemModel()->rowCount(), 3);
    box.model()->sort(0, Qt::AscendingOrder);
    QCOMPARE(box.itemText(0), QString("Alpha"));
    QCOMPARE(box.itemText(1), QString("beta"));
    QCOMPARE(box.itemText(2), QString("gamma"));
    QVERIFY(qobject_cast<QSortFilterProxyModel *>(box.model()));
}

void tst_SmallWidgets::comboBoxReportsFocusOut()
{
    clComboBox box;
    // StrongFocus lets the box take focus by Tab and by click. The signal fires once for each
    // focus-out.
    QCOMPARE(box.focusPolicy(), Qt::StrongFocus);
    QSignalSpy spy(&box, &clComboBox::signalComboBoxFocusOut);
    loseFocus(&box);
    QCOMPARE(spy.count(), 1);
}

void tst_SmallWidgets::actionsCarryNumbers()
{
    clViewAction view("View 3", 3);
    QCOMPARE(view.text(), QString("View 3"));
    QCOMPARE(view.viewNumber(), 3);
    clContextAction context("Template");
    // A context action starts with identifier 0 until one is set.
    QCOMPARE(context.identifier(), 0);
    context.setIdentifier(17);
    QCOMPARE(context.identifier(), 17);
}

void tst_SmallWidgets::dragTooltip()
{
    dlgDragTooltip tip;
    QCOMPARE(tip.objectName(), QString("dlgDragTooltip"));
    QVERIFY(tip.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(tip.size(), QSize(72, 31));
    QCOMPARE(tip.text(), QString("TextLabel"));
    // The tip is light yellow; its Base is white when active but yellow when disabled.
    QCOMPARE(tip.palette().color(QPalette::Active, QPalette::Window), QColor(255, 255, 127));
    QCOMPARE(tip.palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    QCOMPARE(tip.palette().color(QPalette::Disabled, QPalette::Base), QColor(255, 255, 127));
    tip.setText("Room 4, bed B");
    QCOMPARE(tip.text(), QString("Room 4, bed B"));
    auto *label = tip.findChild<QLabel *>("labelTooltip");
    QVERIFY(label);
    QVERIFY(label->font().italic());
    QCOMPARE(label->font().pointSize(), 8);
}

QTEST_MAIN(tst_SmallWidgets)
// A hostel's own caption in a label of fixed width: cut with an ellipsis
// and whole in the tool tip, never read as markup.
void tst_SmallWidgets::elidedCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("cut");
    // The label is 126 pixels wide, so the long rows are cut. The markup row is long as well, and
    // its tags must appear as plain text.
    QTest::newRow("short") << "Room" << false;
    QTest::newRow("long") << "Expiry date of the travel document as printed" << true;
    QTest::newRow("markup") << "<b>Passport</b> number of the guest's document" << true;
}

void tst_SmallWidgets::elidedCaption()
{
    QFETCH(QString, caption);
    QFETCH(bool, cut);
    QLabel label;
    label.setGeometry(0, 0, 126, 16);
    setElidedCaption(&label, caption);
    QCOMPARE(label.textFormat(), Qt::PlainText);
    // Cut or not, the shown text fits the label's width.
    QVERIFY(label.sizeHint().width() <= label.width());
    if (cut) {
        QVERIFY(label.text().endsWith(QChar(0x2026)));
        // chopped(1) drops the ellipsis, so the shown part must be the start of the caption.
        QVERIFY(caption.startsWith(label.text().chopped(1)));
        QCOMPARE(label.toolTip(), caption);
    } else {
        QCOMPARE(label.text(), caption);
        QCOMPARE(label.toolTip(), QString());
    }
}

// The "please wait" notice appears over the window the user works in, not
// in a corner of the screen; without one, in the screen's middle. Both
// within the screen.
void tst_SmallWidgets::waitNoticeStandsOverTheActiveWindow_data()
{
    QTest::addColumn<bool>("withWindow");
    QTest::addColumn<QRect>("windowGeometry");
    QTest::newRow("over the window") << true << QRect(60, 50, 400, 300);
    // This window lies partly off the screen, so a centred notice would leave the screen; only
    // overlap is checked then.
    QTest::newRow("over a window reaching off the screen") << true << QRect(-300, -200, 400, 300);
    QTest::newRow("no window") << false << QRect(60, 50, 400, 300);
}

void tst_SmallWidgets::waitNoticeStandsOverTheActiveWindow()
{
    QFETCH(bool, withWindow);
    QFETCH(QRect, windowGeometry);
    QWidget window;
    window.setGeometry(windowGeometry);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    clWaitNotice notice;
    notice.setWait(QStringLiteral("Saving the reservation"), 30000, QElapsedTimer());
    notice.standOver(withWindow ? &window : nullptr);
    notice.show();
    QVERIFY(QTest::qWaitForWindowExposed(&notice));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placed = notice.frameGeometry();
    // The notice's frame must lie within the screen's available area.
    QVERIFY2(screen.contains(placed), qPrintable(QString("%1,%2").arg(placed.x()).arg(placed.y())));
    const QRect over = withWindow ? window.frameGeometry() : screen;
    // Centres within 2 pixels when the target lies wholly on the screen; otherwise the notice only
    // has to overlap it.
    if (screen.contains(over)) {
        QVERIFY(qAbs(placed.center().x() - over.center().x()) <= 2);
        QVERIFY(qAbs(placed.center().y() - over.center().y()) <= 2);
    } else {
        QVERIFY(placed.intersects(over));
    }
}

// The notice grows with its text: a wait that names the user's action
// once it shows has a line more.
void tst_SmallWidgets::waitNoticeShowsItsTextWhole()
{
    clWaitNotice notice;
    notice.setWait(QStringLiteral("Saving the reservation"), 30000, QElapsedTimer());
    notice.show();
    QVERIFY(QTest::qWaitForWindowExposed(&notice));
    // Checked with one line of text, and again after the text gains a second line.
    QCOMPARE(cutPartsOf(&notice), QStringList());
    // The action stays alive while the text is set, so the notice has a user action to name.
    const clUserAction action(QStringLiteral("save reservation 1043"));
    notice.setWait(notice.withAction(QStringLiteral("Saving the reservation\nthen its guests")), 30000,
                   QElapsedTimer());
    // QTRY, since the notice may grow to fit its new text only on later events.
    QTRY_COMPARE(cutPartsOf(&notice), QStringList());
}

void tst_SmallWidgets::connectingWindowShowsItsPartsWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("German") << "de";
    QTest::newRow("English") << "en";
}

// The window of a reconnection speaks the program's language and shows
// its text and bar whole.
void tst_SmallWidgets::connectingWindowShowsItsPartsWhole()
{
    QFETCH(QString, language);
    // The expected texts come from the same translator, so the checks hold in both languages.
    clTestTranslator translator(language);
    QVERIFY2(translator.isLoaded(), qPrintable(translator.path()));
    translator.install();
    clConnectingDialog connecting(QStringLiteral("booking.example:8443"));
    // Started also shows the window; no show call is made before the wait for it.
    connecting.setValue(clConnectingDialog::Started);
    QVERIFY(QTest::qWaitForWindowExposed(&connecting));
    QCOMPARE(connecting.labelText(),
             translator.text("clConnectingDialog", "Connecting to server %1").arg("booking.example:8443"));
    QCOMPARE(connecting.windowTitle(), translator.text("clConnectingDialog", "Connecting"));
    QCOMPARE(cutPartsOf(&connecting), QStringList());
    // The window carries no push button.
    QVERIFY(!connecting.findChild<QPushButton *>());
}

#include "tst_smallwidgets.moc"
