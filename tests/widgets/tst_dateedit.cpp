#include "clDateEditWithPopup.h"
#include "clPopupCalendar.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

namespace {

void trigger(clPopupCalendar *popup, const char *actionName)
{
    auto *action = popup->findChild<QAction *>(QLatin1String(actionName));
    QVERIFY(action);
    action->trigger();
}

QDateEdit *dateEditOf(clDateEditWithPopup &field)
{
    return field.findChild<QDateEdit *>(QStringLiteral("dateEdit"));
}

void openPopup(clDateEditWithPopup &field)
{
    auto *button = field.findChild<QPushButton *>(QStringLiteral("popupButton"));
    QVERIFY(button);
    button->click();
    QVERIFY(field.popupCalendar()->isVisible());
}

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
    void wheelLeavesDateAndReachesParent();
    void closingFieldClosesPopup();
};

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

void tst_DateEdit::navigationMovesSelectionAndField()
{
    QFETCH(QDate, start);
    QFETCH(QString, action);
    QFETCH(QDate, expected);

    clDateEditWithPopup field;
    field.setDate(start);
    field.show();
    openPopup(field);
    QSignalSpy changes(&field, &clDateEditWithPopup::dateChanged);
    trigger(field.popupCalendar(), action.toLatin1().constData());

    QCOMPARE(field.popupCalendar()->selectedDate(), expected);
    QCOMPARE(field.popupCalendar()->labelText(), expected.toString("dd.MM.yyyy"));
    QCOMPARE(field.date(), expected);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toDate(), expected);
    field.popupCalendar()->close();
}

void tst_DateEdit::goTodaySelectsToday()
{
    clPopupCalendar popup;
    popup.setDate(QDate(2001, 5, 5));
    trigger(&popup, "actionGoToday");
    QCOMPARE(popup.selectedDate(), QDate::currentDate());
    QCOMPARE(popup.labelText(), QDate::currentDate().toString("dd.MM.yyyy"));
}

void tst_DateEdit::invalidDateSelectsToday()
{
    clPopupCalendar popup;
    popup.setDate(QDate(2001, 5, 5));
    popup.setDate(QDate());
    QCOMPARE(popup.selectedDate(), QDate::currentDate());
    QCOMPARE(popup.labelText(), QDate::currentDate().toString("dd.MM.yyyy"));
}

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
    QCOMPARE(field.popupCalendar()->labelText(), QString("31.12.2025"));
    QCOMPARE(field.date(), QDate(2025, 12, 31));
    // Already at the bound: the label must not show a date beyond it.
    trigger(field.popupCalendar(), "actionNextMonth");
    QCOMPARE(field.popupCalendar()->labelText(), QString("31.12.2025"));

    trigger(field.popupCalendar(), "actionPrevYear");
    QCOMPARE(field.date(), QDate(2025, 1, 1));
    field.setDate(QDate(2030, 1, 1));
    QCOMPARE(field.date(), QDate(2025, 12, 31));
    field.popupCalendar()->close();
}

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
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(field.date(), QDate(2025, 3, 18));
}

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
    const QPoint expected = field.mapToGlobal(QPoint(0, field.height()));
    // Some platforms (the offscreen one) shift every top-level window by the
    // same frame offset.
    const QPoint frameOffset = window.geometry().topLeft() - window.pos();
    QCOMPARE(field.popupCalendar()->pos(), expected + frameOffset);
    field.popupCalendar()->close();
}

void tst_DateEdit::dateChangedFiresForEveryKindOfChange()
{
    clDateEditWithPopup field;
    field.setDate(QDate(2025, 1, 1));
    QSignalSpy changes(&field, &clDateEditWithPopup::dateChanged);

    field.setDate(QDate(2025, 1, 2));                       // by code
    field.calendarDateSelected(QDate(2025, 1, 3));          // from the calendar
    dateEditOf(field)->setDate(QDate(2025, 1, 4));          // as the field's own edit does
    field.setDate(QDate(2025, 1, 4));                       // no change, no signal

    QCOMPARE(changes.count(), 3);
    QCOMPARE(changes.at(0).first().toDate(), QDate(2025, 1, 2));
    QCOMPARE(changes.at(1).first().toDate(), QDate(2025, 1, 3));
    QCOMPARE(changes.at(2).first().toDate(), QDate(2025, 1, 4));
}

void tst_DateEdit::typedDateIsTaken()
{
    clDateEditWithPopup field;
    field.setDate(QDate(2025, 1, 1));
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QDateEdit *edit = dateEditOf(field);
    QSignalSpy changes(&field, &clDateEditWithPopup::dateChanged);

    const QDate wanted(2027, 1, 14);
    edit->setFocus();
    edit->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(edit, "14");
    edit->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(edit, "2027");
    QTest::keyClick(edit, Qt::Key_Enter);
    QCOMPARE(field.date(), wanted);
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.last().first().toDate(), wanted);
}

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

    QDateEdit *edit = dateEditOf(*field);
    edit->setFocus();
    const QPoint at(20, 10);
    // A spontaneous event, as from the mouse: only those travel on to the
    // parent when ignored.
    QWheelEvent wheel(at, edit->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(edit, &wheel);
    QCOMPARE(field->date(), QDate(2025, 5, 5));
    QVERIFY(area.verticalScrollBar()->value() > 0);
}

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
