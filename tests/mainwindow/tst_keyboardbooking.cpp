#include "DlgEditGuest.h"
#include "DlgEditGuestDetails.h"
#include "DlgEditReservation.h"
#include "DlgFindReservation.h"
#include "FindReservationResultateModel.h"
#include "DlgGroupingReservationBase.h"
#include "ReservationModel.h"
#include "ReservationPersonenView.h"
#include "ReservationView.h"
#include "SelvarinMainWindow.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clCellFrame.h"
#include "clEditorDriver.h"
#include "clLanguageTexts.h"
#include "clReplayStation.h"
#include "DlgEditGstPtr.h"
#include "moCommon.h"
#include "shownDate.h"
#include "sqlText.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>
#include <QtTest>

// A booking made with the keyboard alone, as a receptionist without a mouse
// makes it: the grid's arrow keys and Enter, Tab through the editor and the
// guest's windows (its required e-mail included), Space on the buttons; the
// server stores what was typed.
class tst_KeyboardBooking : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void bookingFromTheGridWithTheKeyboard();
    void languageSwitchReachesOpenEditors();
    void editorTabOrderFollowsReadingOrder();

private:
    // Presses Tab, as often as needed, until the widget has the focus.
    static bool tabTo(QWidget *target, int most = 80);
    static QWidget *focused() { return QApplication::focusWidget(); }
    QModelIndex freeTwoNights() const;

    std::unique_ptr<clReplayStation> m_station;
    std::unique_ptr<clEditorDriver> m_editors;
    SelvarinMainWindow *m_window = nullptr;
};

void tst_KeyboardBooking::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    moCommon::instance()->setLanguage(QStringLiteral("en"));
    m_station->db()->ReadDateRange();
    m_editors.reset(new clEditorDriver(*m_station));
    m_window = new SelvarinMainWindow;
    m_window->InitLanguage(true);
    m_window->InitSelvarin();
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void tst_KeyboardBooking::cleanupTestCase()
{
    m_editors->closeAll();
    delete m_window;
    m_editors.reset();
    m_station.reset();
}

bool tst_KeyboardBooking::tabTo(QWidget *target, int most)
{
    for (int step = 0; step < most && focused() != target; ++step) {
        QWidget *from = focused();
        if (!from)
            return false;
        QTest::keyClick(from, Qt::Key_Tab);
        // A step into another window waits for that window to become
        // active; a field with parts (the time) keeps the focus for a step.
        if (focused() == from)
            (void)QTest::qWaitFor([from] { return focused() != from; }, 300);
    }
    return focused() == target;
}

// The first cell of three free nights of a bed, some weeks ahead: two are
// booked, and moved by the third.
QModelIndex tst_KeyboardBooking::freeTwoNights() const
{
    ReservationModel *grid = m_window->gridModel();
    for (int column = grid->columnCount() / 2; column + 2 < grid->columnCount(); ++column) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            if (grid->bedIdOfRow(row) < 0 || grid->isMattressRow(row))
                continue;
            const QModelIndex first = grid->index(row, column);
            if (grid->allCellsFree({first, grid->index(row, column + 1), grid->index(row, column + 2)}))
                return first;
        }
    }
    return QModelIndex();
}

void tst_KeyboardBooking::bookingFromTheGridWithTheKeyboard()
{
    ReservationView *view = m_window->gridView();
    const QModelIndex first = freeTwoNights();
    QVERIFY(first.isValid());
    const QDate arrival = m_window->gridModel()->viewInfo().startDate().addDays(first.column() - 1);
    const int bedId = m_window->gridModel()->bedIdOfRow(first.row());

    // Tab from the search box goes to the grid, past the colour scheme.
    auto *searchBox = m_window->findChild<QComboBox *>(QStringLiteral("searchBox"));
    QVERIFY(searchBox);
    searchBox->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(searchBox->isAncestorOf(focused()) || focused() == searchBox);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), static_cast<QWidget *>(view));
    // The cursor stands right of the nights; Left, then Shift+Right marks
    // them. The current cell is drawn at each step.
    const QModelIndex second = first.sibling(first.row(), first.column() + 1);
    view->setCurrentIndex(second);
    QVERIFY(hasCurrentCellFrame(gridPicture(view->viewport()), view->visualRect(second)));
    QTest::keyClick(view, Qt::Key_Left);
    QCOMPARE(view->currentIndex(), first);
    QVERIFY(hasCurrentCellFrame(gridPicture(view->viewport()), view->visualRect(first)));
    QVERIFY(!hasCurrentCellFrame(gridPicture(view->viewport()), view->visualRect(second)));
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(view->selectionModel()->selectedIndexes().size(), 2);
    QVERIFY(hasCurrentCellFrame(gridPicture(view->viewport()), view->visualRect(second)));
    const int editorsBefore = moCommon::instance()->resHolders().size();
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_COMPARE(moCommon::instance()->resHolders().size(), editorsBefore + 1);
    auto *editor = dynamic_cast<DlgEditReservation *>(moCommon::instance()->resHolders().last()->editor());
    QVERIFY(editor);
    const int resNr = editor->reservationNumber();
    QVERIFY(resNr > 0);
    // The editor stays in front of the main window and opens on the screen.
    QVERIFY(editor->windowHandle());
    QCOMPARE(editor->windowHandle()->transientParent(), m_window->windowHandle());
    QVERIFY(editor->screen()->availableGeometry().contains(editor->frameGeometry().topLeft()));
    // The new editor is the window the keys go to.
    QTRY_VERIFY(editor->isActiveWindow());
    QTRY_COMPARE(focused() ? focused()->window() : nullptr, static_cast<QWidget *>(editor));

    // A new main guest: Tab to its button, Space.
    auto *newGuest = editor->findChild<QPushButton *>(QStringLiteral("pushButtonGuestNew"));
    QVERIFY(tabTo(newGuest));
    const int guestsBefore = moCommon::instance()->guestHolders().size();
    QTest::keyClick(newGuest, Qt::Key_Space);
    QTRY_COMPARE(moCommon::instance()->guestHolders().size(), guestsBefore + 1);
    DlgEditGuest *guest = moCommon::instance()->guestHolders().last()->editor();
    QVERIFY(guest);
    QTRY_VERIFY(guest->isActiveWindow());
    QCOMPARE(guest->windowHandle()->transientParent(), m_window->windowHandle());

    // The guest's window opens in its first field.
    auto *firstName = guest->findChild<QLineEdit *>(QStringLiteral("lineEditVorname"));
    QTRY_COMPARE(focused(), static_cast<QWidget *>(firstName));
    QTest::keyClicks(firstName, QStringLiteral("Kira"));
    QTest::keyClick(firstName, Qt::Key_Tab);
    QTest::keyClicks(focused(), QStringLiteral("Tastatur"));
    // On through the remarks into the hostel's fields below.
    QWidget *email = guest->details()->fieldInput(5);
    QVERIFY(email);
    QVERIFY(tabTo(email));
    QVERIFY(guest->details()->isActiveWindow());
    QTest::keyClicks(email, QStringLiteral("kira@example.org"));
    // Back into the guest window and to its Ok.
    auto *guestOk = guest->findChild<QPushButton *>(QStringLiteral("pushButtonOk"));
    QVERIFY(tabTo(guestOk));
    QTest::keyClick(guestOk, Qt::Key_Space);
    QTRY_VERIFY(!guest->isVisible());

    // The reservation saved with Space on its Ok.
    // Back in the editor, as Alt+Tab brings it.
    editor->activateWindow();
    QTRY_VERIFY(editor->isActiveWindow());
    auto *ok = editor->findChild<QPushButton *>(QStringLiteral("pushButtonOk"));
    QVERIFY(tabTo(ok));
    QTest::keyClick(ok, Qt::Key_Space);
    QTRY_VERIFY(!editor->isVisible());
    QVERIFY2(m_station->answers().shown().isEmpty(), qPrintable(m_station->answers().shown().value(0).text));

    const int guestId = m_station->serverValue("SELECT id_gast FROM treservation WHERE res_nr=?", {resNr}).toInt();
    QVERIFY(guestId > 0);
    QCOMPARE(m_station->serverValue("SELECT vorname || ' ' || name FROM tgast WHERE gast_id=?", {guestId}).toString(),
             QString("Kira Tastatur"));
    QCOMPARE(m_station->serverValue("SELECT feld6 FROM tgastdetail WHERE id_gast=? AND id_detailtyp=1", {guestId})
                 .toString(),
             QString("kira@example.org"));
    QCOMPARE(m_station->serverValue("SELECT ankunft FROM treservation WHERE res_nr=?", {resNr}).toString(),
             dateKeyText(arrival));
    QCOMPARE(m_station->serverValue("SELECT dauer FROM treservation WHERE res_nr=?", {resNr}).toInt(), 2);
    QCOMPARE(m_station->serverValue("SELECT COUNT(DISTINCT b.id_bett) FROM tbelegung b JOIN tperson p ON "
                                    "b.id_person=p.person_id JOIN treservation r ON p.id_reservation="
                                    "r.reservation_id WHERE r.res_nr=? AND b.id_bett=?",
                                    {resNr, bedId})
                 .toInt(),
             1);

    // The new bar is the current cell, drawn as such, with the keyboard
    // where it was.
    QTRY_COMPARE(view->columnSpan(first.row(), first.column()), 2);
    QCOMPARE(view->currentIndex(), first);
    QCOMPARE(view->cursorNight(), second.column());
    QVERIFY(hasCurrentCellFrame(gridPicture(view->viewport()), view->visualRect(first)));
    // Enter opens it; the editor opens in its first field, the arrival.
    m_window->activateWindow();
    QTRY_VERIFY(m_window->isActiveWindow());
    view->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_COMPARE(moCommon::instance()->resHolders().size(), editorsBefore + 1);
    editor = dynamic_cast<DlgEditReservation *>(moCommon::instance()->resHolders().last()->editor());
    QVERIFY(editor);
    QCOMPARE(editor->reservationNumber(), resNr);
    QTRY_VERIFY(editor->isActiveWindow());
    QWidget *arrivalField = editor->findChild<QWidget *>(QStringLiteral("dateEditArrival"));
    QTRY_VERIFY(arrivalField->isAncestorOf(focused()));
    // Moved a night later by typing the arrival, saved with Space on Ok.
    auto *arrivalText = qobject_cast<QLineEdit *>(focused());
    QVERIFY(arrivalText);
    arrivalText->selectAll();
    QTest::keyClicks(arrivalText, arrival.addDays(1).toString(dateFieldFormat()));
    QTest::keyClick(arrivalText, Qt::Key_Tab);
    ok = editor->findChild<QPushButton *>(QStringLiteral("pushButtonOk"));
    QVERIFY(tabTo(ok));
    QTest::keyClick(ok, Qt::Key_Space);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT ankunft FROM treservation WHERE res_nr=?", {resNr}).toString(),
             dateKeyText(arrival.addDays(1)));
    // Back in the grid the moved bar starts a night later; the arrow keys
    // reach it and it is drawn as the current cell.
    m_window->activateWindow();
    QTRY_VERIFY(m_window->isActiveWindow());
    view->setFocus(Qt::OtherFocusReason);
    const QModelIndex moved = first.sibling(first.row(), first.column() + 1);
    QTRY_COMPARE(view->columnSpan(moved.row(), moved.column()), 2);
    view->setCurrentIndex(first);
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(view->currentIndex(), moved);
    const QImage picture = gridPicture(view->viewport());
    QVERIFY(hasCurrentCellFrame(picture, view->visualRect(moved)));
    QVERIFY(!hasCurrentCellFrame(picture, view->visualRect(first)));
}

// A language switch with a reservation editor, its group dialog and the
// guest's windows open leaves no word of the language before in any of them:
// titles, labels, buttons, lists and tables follow, there and back.
void tst_KeyboardBooking::languageSwitchReachesOpenEditors()
{
    const clLanguageTexts texts;
    QVERIFY(texts.isLoaded());
    const int resNr = m_editors->demoReservation();
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    auto *groupToggle = editor->findChild<QPushButton *>(QStringLiteral("pushButtonToggleGrouping"));
    groupToggle->click();
    DlgGroupingReservationBase *group = nullptr;
    QTRY_VERIFY((group = editor->findChild<DlgGroupingReservationBase *>()) && group->isVisible());
    const int guestsBefore = moCommon::instance()->guestHolders().size();
    editor->findChild<QPushButton *>(QStringLiteral("pushButtonGuestEdit"))->click();
    QTRY_COMPARE(moCommon::instance()->guestHolders().size(), guestsBefore + 1);
    DlgEditGuest *guest = moCommon::instance()->guestHolders().last()->editor();
    QVERIFY(guest);
    QTRY_VERIFY(guest->isVisible() && guest->details()->isVisible());
    // The reservation search open beside them, with results.
    moCommon::instance()->showFindReservation(m_window->gridView(), QStringLiteral("a"));
    DlgFindReservation *search = moCommon::instance()->findReservationDialog();
    QVERIFY(search && search->isVisible());
    QVERIFY(search->resultModel()->rowCount() > 0);
    const QList<QWidget *> windows{editor, group, guest, guest->details(), search};

    for (const QString &language : {QStringLiteral("de"), QStringLiteral("en")}) {
        m_window->loadLanguage(language == QLatin1String("de") ? 2 : 1, false);
        // The switch reaches the windows as a posted event.
        QCoreApplication::processEvents();
        for (QWidget *window : windows) {
            const QStringList foreign = texts.foreignTexts(language, clLanguageTexts::shownTexts(window));
            QVERIFY2(foreign.isEmpty(), qPrintable(language + QStringLiteral(" ") + window->metaObject()->className()
                                                   + QStringLiteral(": ") + foreign.join(QStringLiteral(" | "))));
        }
        // What the editor set itself stays: the group's switch shows it open.
        QCOMPARE(groupToggle->text(), QStringLiteral(">"));
    }
    search->close();
    m_editors->closeAll();
}

// The editor opens in the arrival; Tab goes through the fields in reading
// order (the remark and the persons between the reminder and the state),
// then the command row with Close and Ok; the persons table shows when it
// has the keyboard.
void tst_KeyboardBooking::editorTabOrderFollowsReadingOrder()
{
    DlgEditReservation *editor = m_editors->open(m_editors->demoReservation());
    QVERIFY(editor);
    editor->activateWindow();
    QTRY_VERIFY(editor->isActiveWindow());
    QWidget *arrival = editor->findChild<QWidget *>(QStringLiteral("dateEditArrival"));
    QTRY_VERIFY(arrival->isAncestorOf(focused()));
    auto *persons = editor->findChild<ReservationPersonenView *>();
    QVERIFY(persons);
    const QList<QWidget *> expected{editor->findChild<QWidget *>(QStringLiteral("checkBoxReminder")),
                                    editor->findChild<QTextEdit *>(),
                                    persons,
                                    editor->findChild<QWidget *>(QStringLiteral("comboBoxState")),
                                    editor->findChild<QWidget *>(QStringLiteral("toolButtonPdf")),
                                    editor->findChild<QWidget *>(QStringLiteral("pushButtonClose")),
                                    editor->findChild<QWidget *>(QStringLiteral("pushButtonOk"))};
    QList<QWidget *> stops;
    QImage personsUnfocused;
    for (int step = 0; step < 200 && !(step > 0 && arrival->isAncestorOf(focused())); ++step) {
        QWidget *now = focused();
        QVERIFY(now && now->window() == editor);
        if (!stops.contains(now))
            stops << now;
        if (now == persons)
            QVERIFY(persons->grab().toImage() != personsUnfocused);
        else if (personsUnfocused.isNull())
            personsUnfocused = persons->grab().toImage();
        QTest::keyClick(now, Qt::Key_Tab);
    }
    QVERIFY(arrival->isAncestorOf(focused()));
    int previous = -1;
    for (QWidget *field : expected) {
        const int at = stops.indexOf(field);
        QVERIFY2(at > previous, qPrintable(field->objectName() + QStringLiteral(" at ") + QString::number(at)));
        previous = at;
    }
    m_editors->closeAll();
}

QTEST_MAIN(tst_KeyboardBooking)
#include "tst_keyboardbooking.moc"
