/*
 * Tests clDateEditWithPopup, its pop-up clPopupCalendar and the free function typedDate. The cases
 * act as a user would: they trigger the pop-up's named actions, press keys in the calendar's table
 * view, type into the field's inner "dateEdit" line edit, and leave it by Tab, Return or another
 * window. A QSignalSpy counts dateChanged. clDateTyping::LanguageLocale holds the language for the
 * whole case, and the typing rows use '.' as the separator for de and '/' for en. Refused input is
 * observed through setMessageAnswerProvider, which records each message text and answers Ok.
 */
#include "clDateEditWithPopup.h"
#include "clPopupCalendar.h"
#include "clDateTyping.h"
#include "clMessageQuestion.h"
#include "clMsgBox.h"
#include "shownDate.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

namespace {

// Triggers a pop-up action by object name. A failed QVERIFY returns only from this helper, but the
// failure is still recorded against the test.
void trigger(clPopupCalendar *popup, const char *actionName)
{
    auto *action = popup->findChild<QAction *>(QLatin1String(actionName));
    QVERIFY(action);
    action->trigger();
}

// The inner line edit that takes typing, found by object name; null if absent.
QLineEdit *dateEditOf(clDateEditWithPopup &field)
{
    return field.findChild<QLineEdit *>(QStringLiteral("dateEdit"));
}

// The text the field shows for a date in the current language, through dateFieldFormat().
QString shownDateOf(const QDate &date)
{
    return date.toString(dateFieldFormat());
}

// Callers show the field first; the final check confirms that the click opened the pop-up.
void openPopup(clDateEditWithPopup &field)
{
    auto *button = field.findChild<QPushButton *>(QStringLiteral("popupButton"));
    QVERIFY(button);
    button->click();
    QVERIFY(field.popupCalendar()->isVisible());
}

// A dialog with a date field on 26 December 2026 and a line edit after it,
// as a form has them.
struct clFieldDialog
{
    clFieldDialog()
        : field(new clDateEditWithPopup(&dialog))
        , next(new QLineEdit(&dialog))
    {
        // Fixed geometry keeps both widgets visible and clickable inside the dialog.
        field->setGeometry(10, 10, 120, 22);
        next->setGeometry(10, 40, 120, 22);
        // This date is the reference for partial input: missing parts come from it, so "10"
        // becomes 10 December 2026.
        field->setDate(QDate(2026, 12, 26));
    }

    // Declared before field and next, because members are initialised in declaration order and
    // those initialisers take &dialog; the dialog then owns and deletes both children.
    QDialog dialog;
    clDateEditWithPopup *field;
    QLineEdit *next;
};

} // namespace

class tst_DateEdit : public QObject
{
    Q_OBJECT

private slots:
    void navigationMovesSelectionAndField_data();
    void navigationMovesSelectionAndField();
    void goTodaySelectsToday();
    void invalidDateSelectsToday();
    void boundsKeepSelectionInside();
    void returnClosesPopupAndKeepsSelection();
    void clickOnDayClosesPopup();
    void popupOpensBelowField();
    void dateChangedFiresForEveryKindOfChange();
    void typedDateIsTaken();
    void typedTextReadsAsDate_data();
    void typedTextReadsAsDate();
    void typingIntoTheField_data();
    void typingIntoTheField();
    void refusedTextStaysTyped_data();
    void refusedTextStaysTyped();
    void anotherWindowLeavesTheTypingAsItIs_data();
    void anotherWindowLeavesTheTypingAsItIs();
    void arrowsStepThePartUnderTheCursor();
    void wheelLeavesDateAndReachesParent();
    void closingFieldClosesPopup();
};

// In each row the target month is too short, or the step crosses a year. The day is clamped to the
// month's last day: 29 February 2024 plus one year gives 28 February 2025, and 31 January 2025
// plus one month gives 28 February 2025.
void tst_DateEdit::navigationMovesSelectionAndField_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("leap day, next year") << QDate(2024, 2, 29) << "actionNextYear" << QDate(2025, 2, 28);
    QTest::newRow("leap day, previous year") << QDate(2024, 2, 29) << "actionPrevYear" << QDate(2023, 2, 28);
    QTest::newRow("month end, next month") << QDate(2025, 1, 31) << "actionNextMonth" << QDate(2025, 2, 28);
    QTest::newRow("january, previous month") << QDate(2025, 1, 15) << "actionPrevMonth" << QDate(2024, 12, 15);
}

// A navigation action must move both the pop-up's selection and the field's date, and emit exactly
// one dateChanged carrying the new date.
void tst_DateEdit::navigationMovesSelectionAndField()
{
    QFETCH(QDate, start);
    QFETCH(QString, action);
    QFETCH(QDate, expected);

    clDateEditWithPopup field;
    field.setDate(start);
    field.show();
    openPopup(field);
    // Created after setDate and after opening the pop-up, so only the navigation's change is
    // counted.
    QSignalSpy changes(&field, &clDateEditWithPopup::dateChanged);
    trigger(field.popupCalendar(), action.toLatin1().constData());

    QCOMPARE(field.popupCalendar()->selectedDate(), expected);
    // The pop-up shows the date as the English program shows every date.
    QCOMPARE(field.popupCalendar()->labelText(), expected.toString("dd/MM/yyyy"));
    QCOMPARE(field.date(), expected);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toDate(), expected);
    field.popupCalendar()->close();
}

// Whatever date was set before, goToday selects the current date, and the label shows it as
// dd/MM/yyyy.
void tst_DateEdit::goTodaySelectsToday()
{
    clPopupCalendar popup;
    popup.setDate(QDate(2001, 5, 5));
    trigger(&popup, "actionGoToday");
    QCOMPARE(popup.selectedDate(), QDate::currentDate());
    QCOMPARE(popup.labelText(), QDate::currentDate().toString("dd/MM/yyyy"));
}

// An invalid date makes the pop-up fall back to today instead of keeping 5 May 2001.
void tst_DateEdit::invalidDateSelectsToday()
{
    clPopupCalendar popup;
    popup.setDate(QDate(2001, 5, 5));
    popup.setDate(QDate());
    QCOMPARE(popup.selectedDate(), QDate::currentDate());
    QCOMPARE(popup.labelText(), QDate::currentDate().toString("dd/MM/yyyy"));
}

// The bounds are the year 2025. From 10 June, next year would give 10 June 2026, which is clamped
// to 31 December 2025. Previous year from there gives 31 December 2024, which is clamped to 1
// January 2025.
void tst_DateEdit::boundsKeepSelectionInside()
{
    clDateEditWithPopup field;
    field.setMinimumDate(QDate(2025, 1, 1));
    field.setMaximumDate(QDate(2025, 12, 31));
    field.setDate(QDate(2025, 6, 10));
    field.show();
    openPopup(field);

    trigger(field.popupCalendar(), "actionNextYear");
    QCOMPARE(field.popupCalendar()->selectedDate(), QDate(2025, 12, 31));
    QCOMPARE(field.popupCalendar()->labelText(), QString("31/12/2025"));
    QCOMPARE(field.date(), QDate(2025, 12, 31));
    // Already at the bound: the label must not show a date beyond it.
    trigger(field.popupCalendar(), "actionNextMonth");
    QCOMPARE(field.popupCalendar()->labelText(), QString("31/12/2025"));

    trigger(field.popupCalendar(), "actionPrevYear");
    QCOMPARE(field.date(), QDate(2025, 1, 1));
    // setDate applies the same clamp, so 2030 becomes the maximum.
    field.setDate(QDate(2030, 1, 1));
    QCOMPARE(field.date(), QDate(2025, 12, 31));
    field.popupCalendar()->close();
}

// Arrow keys in the calendar's table update the field at once: Right moves 10 to 11 March, and
// Down adds a week to reach 18 March. Return closes the pop-up and keeps 18 March.
void tst_DateEdit::returnClosesPopupAndKeepsSelection()
{
    clDateEditWithPopup field;
    field.setDate(QDate(2025, 3, 10));
    field.show();
    openPopup(field);
    clPopupCalendar *popup = field.popupCalendar();
    auto *calendar = popup->findChild<QCalendarWidget *>();
    QVERIFY(calendar);
    auto *sheet = calendar->findChild<QTableView *>();
    QVERIFY(sheet);
    sheet->setFocus();

    QTest::keyClick(sheet, Qt::Key_Right);
    QCOMPARE(field.date(), QDate(2025, 3, 11));
    QTest::keyClick(sheet, Qt::Key_Down);
    QCOMPARE(field.date(), QDate(2025, 3, 18));
    QTest::keyClick(sheet, Qt::Key_Return);
    // Polls, so the pop-up may close after the key event has returned.
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(field.date(), QDate(2025, 3, 18));
}

// clicked is emitted before the selection changes. By the end the pop-up must be hidden and the
// field must hold 20 March.
void tst_DateEdit::clickOnDayClosesPopup()
{
    clDateEditWithPopup field;
    field.setDate(QDate(2025, 3, 10));
    field.show();
    openPopup(field);
    auto *calendar = field.popupCalendar()->findChild<QCalendarWidget *>();
    emit calendar->clicked(QDate(2025, 3, 20));
    calendar->setSelectedDate(QDate(2025, 3, 20));
    QVERIFY(!field.popupCalendar()->isVisible());
    QCOMPARE(field.date(), QDate(2025, 3, 20));
}

void tst_DateEdit::popupOpensBelowField()
{
    QWidget window;
    window.resize(300, 200);
    clDateEditWithPopup field(&window);
    field.move(40, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    openPopup(field);
    // The point just below the field's lower-left corner, in screen coordinates, where the
    // pop-up's top-left must sit.
    const QPoint expected = field.mapToGlobal(QPoint(0, field.height()));
    // Some platforms (the offscreen one) shift every top-level window by the
    // same frame offset.
    const QPoint frameOffset = window.geometry().topLeft() - window.pos();
    QCOMPARE(field.popupCalendar()->pos(), expected + frameOffset);
    field.popupCalendar()->close();
}

void tst_DateEdit::dateChangedFiresForEveryKindOfChange()
{
    // Three kinds of change each emit once: setDate, calendarDateSelected, and typed text taken on
    // editingFinished. Setting the date the field already holds emits nothing.
    clDateEditWithPopup field;
    field.setDate(QDate(2025, 1, 1));
    QSignalSpy changes(&field, &clDateEditWithPopup::dateChanged);

    field.setDate(QDate(2025, 1, 2));                       // by code
    field.calendarDateSelected(QDate(2025, 1, 3));          // from the calendar
    dateEditOf(field)->setText(shownDateOf(QDate(2025, 1, 4))); // typed
    // Emitted by hand, as the field would see it on Enter or on leaving, without needing real
    // focus.
    emit dateEditOf(field)->editingFinished();
    field.setDate(QDate(2025, 1, 4));                       // no change, no signal

    QCOMPARE(changes.count(), 3);
    QCOMPARE(changes.at(0).first().toDate(), QDate(2025, 1, 2));
    QCOMPARE(changes.at(1).first().toDate(), QDate(2025, 1, 3));
    QCOMPARE(changes.at(2).first().toDate(), QDate(2025, 1, 4));
}

// With the whole text selected, typing a date and pressing Enter sets the date and emits exactly
// once.
void tst_DateEdit::typedDateIsTaken()
{
    clDateEditWithPopup field;
    field.setDate(QDate(2025, 1, 1));
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QLineEdit *edit = dateEditOf(field);
    QSignalSpy changes(&field, &clDateEditWithPopup::dateChanged);

    const QDate wanted(2027, 1, 14);
    edit->setFocus();
    edit->selectAll();
    // Typed in the field's own format for the current language, so the text reads back as the same
    // date.
    QTest::keyClicks(edit, wanted.toString(dateFieldFormat()));
    QTest::keyClick(edit, Qt::Key_Enter);

    QCOMPARE(field.date(), wanted);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.last().first().toDate(), wanted);
}

// The reference date is 26 December 2026, and missing parts come from it: "24.11." gives 24
// November 2026 and "10" gives 10 December 2026. Digit runs are read by length: eight digits are
// day, month and a four-digit year; six are day, month and a two-digit year; four are day and
// month; five are refused. Separators are interchangeable, and the us format reads the month
// first. An impossible day, a three-digit year, letters, empty text or four parts give an invalid
// QDate.
void tst_DateEdit::typedTextReadsAsDate_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    const QString de = QStringLiteral("dd.MM.yyyy");
    const QString en = QStringLiteral("dd/MM/yyyy");
    const QString us = QStringLiteral("M/d/yyyy");
    QTest::newRow("de full") << de << "14.12.2026" << QDate(2026, 12, 14);
    QTest::newRow("de short parts") << de << "1.2.2027" << QDate(2027, 2, 1);
    QTest::newRow("de two-digit year") << de << "14.12.26" << QDate(2026, 12, 14);
    QTest::newRow("de past two-digit year") << de << "01.02.90" << QDate(1990, 2, 1);
    QTest::newRow("de digits only") << de << "15122026" << QDate(2026, 12, 15);
    QTest::newRow("de six digits") << de << "150390" << QDate(1990, 3, 15);
    QTest::newRow("de day and month") << de << "24.11." << QDate(2026, 11, 24);
    QTest::newRow("de four digits") << de << "2411" << QDate(2026, 11, 24);
    QTest::newRow("de day only") << de << "10" << QDate(2026, 12, 10);
    QTest::newRow("de other separators") << de << "14/12/2026" << QDate(2026, 12, 14);
    QTest::newRow("de blanks around") << de << "  3. 4. 2025 " << QDate(2025, 4, 3);
    QTest::newRow("en full") << en << "01/02/1990" << QDate(1990, 2, 1);
    QTest::newRow("en dots") << en << "01.02.1990" << QDate(1990, 2, 1);
    QTest::newRow("en digits only") << en << "01021990" << QDate(1990, 2, 1);
    QTest::newRow("us month first") << us << "2/1/1990" << QDate(1990, 2, 1);
    QTest::newRow("us digits") << us << "02011990" << QDate(1990, 2, 1);
    QTest::newRow("no such day") << de << "31.02.2026" << QDate();
    QTest::newRow("three-digit year") << de << "1.2.199" << QDate();
    QTest::newRow("five digits") << de << "15122" << QDate();
    QTest::newRow("letters") << de << "1x.12.2026" << QDate();
    QTest::newRow("empty") << de << "" << QDate();
    QTest::newRow("four parts") << de << "1.2.3.4" << QDate();
}

void tst_DateEdit::typedTextReadsAsDate()
{
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    // The reference date is passed in, so these rows do not depend on today's date.
    QCOMPARE(typedDate(text, format, QDate(2026, 12, 26)), expected);
}

// Typed the ways a receptionist types: a click on a part and the digits,
// the whole field selected (by Tab or the mouse) and a date in any of its
// forms; taken by Enter or by leaving the field.
void tst_DateEdit::typingIntoTheField_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("clickAt"); // -1 selects all
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byTab");
    QTest::addColumn<QDate>("expected");
    for (const QString &language : {QStringLiteral("de"), QStringLiteral("en")}) {
        const QByteArray tag = language.toLatin1();
        const QString sep = language == QLatin1String("de") ? "." : "/";
        QTest::addRow("%s: click day, 27", tag.constData()) << language << 1 << "27" << false << QDate(2026, 12, 27);
        QTest::addRow("%s: click day, 3 and Tab", tag.constData()) << language << 0 << "3" << true << QDate(2026, 12, 3);
        QTest::addRow("%s: click day, full date", tag.constData()) << language << 1 << "14" + sep + "01" + sep + "2027" << false
                                                    << QDate(2027, 1, 14);
        QTest::addRow("%s: click day, digits", tag.constData()) << language << 1 << "15122026" << true << QDate(2026, 12, 15);
        QTest::addRow("%s: click month, 3", tag.constData()) << language << 4 << "3" << false << QDate(2026, 3, 26);
        QTest::addRow("%s: click year, 1990", tag.constData()) << language << 8 << "1990" << false << QDate(1990, 12, 26);
        QTest::addRow("%s: all, full date", tag.constData()) << language << -1 << "14" + sep + "12" + sep + "2026" << false
                                              << QDate(2026, 12, 14);
        QTest::addRow("%s: all, slashes", tag.constData()) << language << -1 << "01/02/1990" << true << QDate(1990, 2, 1);
        QTest::addRow("%s: all, day", tag.constData()) << language << -1 << "10" << false << QDate(2026, 12, 10);
        QTest::addRow("%s: all, digits", tag.constData()) << language << -1 << "15122026" << true << QDate(2026, 12, 15);
        QTest::addRow("%s: all, short year", tag.constData()) << language << -1 << "1.2.90" << false << QDate(1990, 2, 1);
    }
}

// The field starts at 26 December 2026. clickAt is a character index: 0 and 1 fall in the day, 4
// in the month and 8 in the year. Typing there replaces only that part, so month 3 gives 26 March
// 2026, while a full date typed there replaces the whole date. With -1, Backtab from the next
// widget selects the whole text. Return or Tab takes the input, and the text is redrawn in the
// field's format.
void tst_DateEdit::typingIntoTheField()
{
    QFETCH(QString, language);
    QFETCH(int, clickAt);
    QFETCH(QString, typed);
    QFETCH(bool, byTab);
    QFETCH(QDate, expected);

    const clDateTyping::LanguageLocale locale(language);
    clFieldDialog form;
    QDialog &dialog = form.dialog;
    clDateEditWithPopup *field = form.field;
    QLineEdit *next = form.next;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QLineEdit *edit = dateEditOf(*field);
    QCOMPARE(edit->text(), QDate(2026, 12, 26).toString(dateFieldFormat()));
    QSignalSpy changes(field, &clDateEditWithPopup::dateChanged);

    if (clickAt < 0) {
        next->setFocus();
        // Backtab from the following line edit must land in the field with its whole text
        // selected.
        QTest::keyClick(next, Qt::Key_Backtab);
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), edit->text());
    } else {
        clDateTyping::clickAtCharacter(edit, clickAt);
        QVERIFY(edit->hasFocus());
    }
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, byTab ? Qt::Key_Tab : Qt::Key_Return);
    QCOMPARE(field->date(), expected);
    QCOMPARE(edit->text(), expected.toString(dateFieldFormat()));
    // No signal is expected when the typed date equals the start date.
    QCOMPARE(changes.count(), expected == QDate(2026, 12, 26) ? 0 : 1);
    if (byTab)
        QVERIFY(next->hasFocus());
}

// birth marks a field whose maximum is today. A two-digit year 45 reads as 2045 on a plain field
// but as 1945 on a birth field. 31 June, 29 February 2023, letters and a future birth date are
// refused.
void tst_DateEdit::refusedTextStaysTyped_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("birth"); // the field of a birth date: nothing after today
    QTest::addColumn<QDate>("expected"); // invalid: refused
    for (const QString &language : {QStringLiteral("de"), QStringLiteral("en")}) {
        const QByteArray tag = language.toLatin1();
        const QString sep = language == QLatin1String("de") ? "." : "/";
        const auto typed = [&sep](const QStringList &parts) { return parts.join(sep); };
        QTest::addRow("%s: 31 February, no year", tag.constData()) << language << typed({"31", "02", ""}) << false << QDate();
        QTest::addRow("%s: 31 June", tag.constData()) << language << typed({"31", "06", "1990"}) << false << QDate();
        QTest::addRow("%s: 29 February 2023", tag.constData()) << language << typed({"29", "02", "2023"}) << false << QDate();
        QTest::addRow("%s: letters", tag.constData()) << language << "morgen" << false << QDate();
        QTest::addRow("%s: birth in the future", tag.constData()) << language << typed({"01", "02", "2090"}) << true << QDate();
        QTest::addRow("%s: birth, two-digit year", tag.constData()) << language << typed({"01", "02", "45"}) << true
                                                                  << QDate(1945, 2, 1);
        QTest::addRow("%s: plain, two-digit year", tag.constData()) << language << typed({"01", "02", "45"}) << false
                                                                  << QDate(2045, 2, 1);
    }
}

// A text that is no date (or one after the field's last date) is refused
// with a message and stays for correcting; the field keeps its last date
// and says it holds no valid input. A two-digit year of a birth date reads
// into the past.
void tst_DateEdit::refusedTextStaysTyped()
{
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(bool, birth);
    QFETCH(QDate, expected);
    QStringList said;
    // Each message is recorded instead of shown and answered with Ok, so the refusal can be
    // counted and read.
    setMessageAnswerProvider([&said](const clMessageQuestion &question) {
        said << question.text;
        return int(QMessageBox::Ok);
    });
    const clDateTyping::LanguageLocale locale(language);
    clFieldDialog form;
    QDialog &dialog = form.dialog;
    clDateEditWithPopup *field = form.field;
    // With today as the maximum, the field reads a two-digit year into the past.
    if (birth)
        field->setMaximumDate(QDate::currentDate());
    const QDate before = field->date();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QSignalSpy changes(field, &clDateEditWithPopup::dateChanged);
    clDateTyping::type(field, clDateTyping::SelectAll, typed, true);
    // Clears the provider whenever the test returns, including the early return for accepted rows
    // and any failed check.
    const auto noProvider = qScopeGuard([] { setMessageAnswerProvider(clMessageAnswerProvider()); });
    QLineEdit *edit = dateEditOf(*field);
    if (expected.isValid()) {
        QVERIFY(said.isEmpty());
        QCOMPARE(field->date(), expected);
        QVERIFY(field->hasValidInput());
        return;
    }
    QCOMPARE(said.size(), 1);
    // The message must quote the refused text; on failure the message itself is printed.
    QVERIFY2(said.first().contains(typed), qPrintable(said.first()));
    // The refused text stays in the edit with focus, so it can be corrected.
    QCOMPARE(edit->text(), typed);
    QVERIFY(edit->hasFocus());
    QCOMPARE(field->date(), before);
    QVERIFY(!field->hasValidInput());
    QCOMPARE(changes.count(), 0);
    // Saving in the window is refused, and says so once more.
    QCOMPARE(clDateEditWithPopup::refuseInvalidIn(&dialog), field);
    QCOMPARE(said.size(), 2);
}

// In the completed rows, "13/1" plus "/2027" gives 13 January 2027 in en, and "2" plus ".3.2027"
// gives 2 March 2027 in de. In the Tab rows, missing parts come from 26 December 2026, so "13/1"
// gives 13 January 2026 and "2" gives 2 December 2026.
void tst_DateEdit::anotherWindowLeavesTheTypingAsItIs_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("rest");
    QTest::addColumn<bool>("message"); // a message box, else another window
    QTest::addColumn<QDate>("expected");
    for (const bool message : {true, false}) {
        const char *kind = message ? "a message" : "another window";
        QTest::addRow("en: 13/1, %s", kind) << "en" << "13/1" << "/2027" << message << QDate(2027, 1, 13);
        QTest::addRow("de: 2, %s", kind) << "de" << "2" << ".3.2027" << message << QDate(2027, 3, 2);
    }
    // Nothing more typed: leaving the field by Tab takes the date as typed.
    QTest::addRow("en: 13/1, another window, Tab") << "en" << "13/1" << "" << false << QDate(2026, 1, 13);
    QTest::addRow("de: 2, a message, Tab") << "de" << "2" << "" << true << QDate(2026, 12, 2);
}

// Half a date typed, and a message of the update pass or another window
// comes up: the field keeps the text as typed and tells no change. Back in
// the field the user types on, and Enter takes the whole date; or leaves it
// by Tab, which takes the date as typed.
void tst_DateEdit::anotherWindowLeavesTheTypingAsItIs()
{
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(QString, rest);
    QFETCH(bool, message);
    QFETCH(QDate, expected);
    const clDateTyping::LanguageLocale locale(language);
    clFieldDialog form;
    form.dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&form.dialog));
    QLineEdit *edit = dateEditOf(*form.field);
    QSignalSpy changes(form.field, &clDateEditWithPopup::dateChanged);
    // Backtab selects the whole text, so the typed part replaces the date entirely.
    form.next->setFocus();
    QTest::keyClick(form.next, Qt::Key_Backtab);
    QVERIFY(edit->hasFocus());
    QTest::keyClicks(edit, typed);

    QString textMeanwhile;
    int changesMeanwhile = -1;
    // showMessage is answered by a timer that runs inside the message box's modal loop every 10
    // ms. Once the box is up, the timer records the field's text and the signal count, then
    // presses Return to dismiss the box.
    if (message) {
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Waits until the box is a QMessageBox and the active window, so focus has really left
            // the field before anything is read.
            if (!box || !box->isActiveWindow())
                return;
            poll.stop();
            textMeanwhile = edit->text();
            changesMeanwhile = changes.count();
            // Return goes to the box's focus widget if it has one, otherwise to the box itself.
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        });
        poll.start(10);
        showMessage(QStringLiteral("The update pass says something."), QMessageBox::Information, QMessageBox::Ok);
    } else {
        // A separate top-level window takes focus away from the dialog without closing it.
        QWidget other;
        other.setGeometry(300, 300, 100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        textMeanwhile = edit->text();
        changesMeanwhile = changes.count();
    }
    QCOMPARE(textMeanwhile, typed);
    QCOMPARE(changesMeanwhile, 0);
    QCOMPARE(changes.count(), 0);

    // Reactivating the dialog must return focus to the edit with the partial text untouched.
    form.dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form.dialog));
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), typed);
    QTest::keyClicks(edit, rest);
    // Tab when nothing is left to type; Return after the date has been completed.
    QTest::keyClick(edit, rest.isEmpty() ? Qt::Key_Tab : Qt::Key_Return);
    QCOMPARE(form.field->date(), expected);
    QCOMPARE(edit->text(), expected.toString(dateFieldFormat()));
    QCOMPARE(changes.count(), 1);
}

// The cursor position picks the part: 1 falls in the day and 4 in the month. Up on the day of 31
// December 2026 rolls over to 1 January 2027, and Down goes back. Down on the month gives 30
// November, the day clamped to November's length.
void tst_DateEdit::arrowsStepThePartUnderTheCursor()
{
    const clDateTyping::LanguageLocale locale(QStringLiteral("de"));
    clDateEditWithPopup field;
    field.setDate(QDate(2026, 12, 31));
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QLineEdit *edit = dateEditOf(field);
    edit->setFocus();
    edit->setCursorPosition(1);
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(field.date(), QDate(2027, 1, 1));
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(field.date(), QDate(2026, 12, 31));
    edit->setCursorPosition(4);
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(field.date(), QDate(2026, 11, 30));
    // The stepped part stays selected, so the next digits replace it.
    QTest::keyClicks(edit, "05");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(field.date(), QDate(2026, 5, 30));
}

// The content is 2000 pixels tall inside a 200-pixel scroll area. A downward wheel notch over the
// edit must leave the date alone and scroll the area instead.
void tst_DateEdit::wheelLeavesDateAndReachesParent()
{
    QScrollArea area;
    auto *content = new QWidget;
    content->resize(200, 2000);
    auto *field = new clDateEditWithPopup(content);
    field->move(10, 10);
    field->setDate(QDate(2025, 5, 5));
    area.setWidget(content);
    area.resize(200, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    QLineEdit *edit = dateEditOf(*field);
    edit->setFocus();
    const QPoint at(20, 10);
    // A spontaneous event, as from the mouse: only those travel on to the
    // parent when ignored.
    QWheelEvent wheel(at, edit->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Delivered through QApplication::notify, so an event the edit ignores can pass on to its
    // parents.
    qApp->notify(edit, &wheel);
    QCOMPARE(field->date(), QDate(2025, 5, 5));
    QVERIFY(area.verticalScrollBar()->value() > 0);
}

// Destroying the field must also destroy its pop-up; QPointer becomes null once the pop-up object
// is deleted.
void tst_DateEdit::closingFieldClosesPopup()
{
    auto field = std::make_unique<clDateEditWithPopup>();
    field->show();
    openPopup(*field);
    QPointer<clPopupCalendar> popup = field->popupCalendar();
    field.reset();
    QVERIFY(popup.isNull());
}

QTEST_MAIN(tst_DateEdit)
#include "tst_dateedit.moc"
