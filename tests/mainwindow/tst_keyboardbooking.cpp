#include "DlgEditGuest.h"
#include "DlgEditGuestDetails.h"
#include "DlgEditReservation.h"
#include "ReservationModel.h"
#include "ReservationView.h"
#include "SelvarinMainWindow.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clReplayStation.h"
#include "DlgEditGstPtr.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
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

// The first cell of two free nights of a bed, some weeks ahead.
QModelIndex tst_KeyboardBooking::freeTwoNights() const
{
    ReservationModel *grid = m_window->gridModel();
    for (int column = grid->columnCount() / 2; column + 1 < grid->columnCount(); ++column) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            if (grid->bedIdOfRow(row) < 0 || grid->isMattressRow(row))
                continue;
            const QModelIndex first = grid->index(row, column);
            if (first.data().toString().isEmpty() && grid->index(row, column + 1).data().toString().isEmpty())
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

    // The cursor stands right of the nights; Left, then Shift+Right marks them.
    view->setFocus(Qt::TabFocusReason);
    view->setCurrentIndex(first.sibling(first.row(), first.column() + 1));
    QTest::keyClick(view, Qt::Key_Left);
    QCOMPARE(view->currentIndex(), first);
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(view->selectionModel()->selectedIndexes().size(), 2);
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

    auto *firstName = guest->findChild<QLineEdit *>(QStringLiteral("lineEditVorname"));
    QVERIFY(tabTo(firstName));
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
}

QTEST_MAIN(tst_KeyboardBooking)
#include "tst_keyboardbooking.moc"
