/*
 * GUI tests of the reservation grid that play a desk user's gestures (presses, drags, drops,
 * double clicks, context menus, the search dialog) as synthesized Qt events against a window whose
 * model and view come from clGridWindow. Every booking goes through the replay station's local
 * database and is checked where it lands, on the server via serverValue, in the grid via the
 * model, and in the messages the station's answer script recorded. The helpers book, showDay,
 * barOf and cellOfBed turn a bed index and a day offset into a model index, and drag and runMenu
 * do the gesture. init prepares the station before each test row and cleanup destroys any
 * reservation editor left open, so lastEditor only ever sees the editor a step just opened. Most
 * rows book at their own day offset, so the stays of different rows fall on different nights of
 * the calendar.
 */
#include "DlgEditReservation.h"
#include "DlgFindReservation.h"
#include "FindReservationResultateModel.h"
#include "ReservationModel.h"
#include "ReservationView.h"
#include "RequestJournal.h"
#include "clAnswerScript.h"
#include "clBedNights.h"
#include "clContextAction.h"
#include "clDB.h"
#include "clGridWindow.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "clTestTranslator.h"
#include "clTestUser.h"
#include "clUserAction.h"
#include "moCommon.h"
#include "sqlText.h"
#include "shownDate.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <utility>

namespace {
// A user who has to log in again: the rights check shows the login prompt,
// and whatever the event loop delivers while it is open runs meanwhile.
class clLoginPromptUser : public clTestUser
{
public:
    using clTestUser::clTestUser;

    bool CheckPrivilege(const QString &right) override
    {
        // std::exchange empties the member before the prompt opens, so only the first privilege
        // check of a gesture shows the prompt. A check made again while the callback runs, or by a
        // later step, goes straight to the base class and cannot open a second dialog.
        if (const std::function<void()> meanwhile = std::exchange(whilePromptOpen, {})) {
            QDialog prompt;
            prompt.setWindowTitle(QStringLiteral("Login"));
            // The zero-delay timer, with the prompt as its context, fires only once prompt.exec()
            // spins its local loop. So the callback runs while the modal dialog is open, and
            // accept() then ends that exec.
            QTimer::singleShot(0, &prompt, [&prompt, meanwhile] {
                meanwhile();
                prompt.accept();
            });
            // This is read before exec, so it names the action that was current when the rights
            // check asked. Anything the callback starts inside the prompt's loop does not change
            // it.
            promptFor = clUserAction::current();
            prompt.exec();
            // This is set only after exec returns. A test that reads it during the carry, before
            // any drop, sees false unless an earlier check really prompted.
            promptShown = true;
        }
        return clTestUser::CheckPrivilege(right);
    }

    // Run once inside the next prompt and then cleared; while it is empty, no privilege check
    // shows a prompt.
    std::function<void()> whilePromptOpen;
    bool promptShown = false;
    // The action the prompt named.
    QString promptFor;
};
} // namespace

// Moving, opening, checking in and out reservations from the grid, with the
// mouse and the context menu, against the local booking server.
class tst_griddrag : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Each name_data slot fills the rows for the slot of the same name. QtTest runs init and
    // cleanup around every row, so each row gets a prepared station and no editor is left over
    // from the row before.
    void barsDragByState_data();
    void barsDragByState();
    void loginAtTheDropReadsTheBarAgain_data();
    void loginAtTheDropReadsTheBarAgain();
    void dragMovesBarToFreeBed();
    void dropAfterARefreshMovesNoOtherBar();
    void offlineMoveIsReplayedLater();
    void occupiedRowAndShiftPressOfferNoDrop();
    void dropOnTakenNightsIsRefused_data();
    void dropOnTakenNightsIsRefused();
    void dropOnItsOwnRowMovesNothing();
    void stayBeyondTheViewIsCheckedOnEveryNight_data();
    void stayBeyondTheViewIsCheckedOnEveryNight();
    void lockOfAnotherStationRefusesMove();
    void keysOnTheDropQuestionsKeep_data();
    void keysOnTheDropQuestionsKeep();
    void keysOnTheDropWarningKeep_data();
    void keysOnTheDropWarningKeep();
    void roomViewMovesAllPersonsOrNone_data();
    void roomViewMovesAllPersonsOrNone();
    void doubleClickAndMenuOpenEditors();
    void menuOnFreeCellsAndBar();
    void menuCommandFollowsItsBarAfterARefresh();
    void checkInFromMenu_data();
    void checkInFromMenu();
    void checkOutMailsOnlyAfterSavedCheckOut_data();
    void checkOutMailsOnlyAfterSavedCheckOut();
    void searchHitIsShownAndOpened();
    void extendFromMenuAddsNights_data();
    void extendFromMenuAddsNights();
    void overriddenLockStaysTheOtherStations();
    void offlineBookedBarMoves();
    void selectionFollowsRenumberedPersons_data();
    void selectionFollowsRenumberedPersons();
    void rightPressStartsANewSelection();
    void selectionOfSeveralBedsAsksFirst_data();
    void selectionOfSeveralBedsAsksFirst();

private:
    // Every database call of the tests goes through the station, so the grid and the tests read
    // the same local replica.
    clDB *db() const { return m_station->db(); }
    int book(int bedIndex, int persons, int dayOffset, int nights);
    void showDay(const QDate &date, bool roomView = false);
    QModelIndex barOf(int resNr) const;
    QModelIndex cellOfBed(int bedId, const QDate &night) const;
    QModelIndex cellOfRoom(int roomId, const QDate &night) const;
    bool drag(const QModelIndex &from, const QModelIndex &to,
              Qt::KeyboardModifiers dropModifiers = Qt::NoModifier,
              Qt::KeyboardModifiers pressModifiers = Qt::NoModifier,
              const std::function<void()> &whileCarried = {});
    void selectCells(const QModelIndex &from, const QModelIndex &to);
    int bookTonight(int status, bool paid, bool withGuest);
    QStringList runMenu(const QModelIndex &cell, const QString &choose,
                        const std::function<void()> &whileOpen = {});
    QList<int> serverBeds(int resNr);
    DlgEditReservation *lastEditor() const;
    QModelIndex hitOf(DlgFindReservation *search, int resNr) const;
    int groupNights(int reservationId);
    void rebook(int resNr, const QString &key, const QVariant &value);

    // The station owns the local database and the server connection used by every helper, so it
    // must outlive the window: cleanupTestCase resets them in reverse order.
    std::unique_ptr<clReplayStation> m_station;
    std::unique_ptr<clGridWindow> m_window;
    // Borrowed from m_window in initTestCase and never deleted here; they stay valid until
    // m_window is reset.
    ReservationModel *m_model = nullptr;
    ReservationView *m_view = nullptr;
    // The sub-menus' titles of the last menu opened.
    QStringList m_menuTitles;
};

// Order matters: the station comes first because db() reads through it, the editor services are
// installed before any gesture can open an editor, and the date range and lookup lists are read
// before the window first fills its grid.
void tst_griddrag::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
    DlgEditReservation::installEditorServices();
    db()->ReadDateRange();
    moCommon::instance()->loadLookupLists();

    // A large window keeps many rows and nights on screen. showExposed has to succeed so that
    // visualRect gives real viewport positions for the mouse and drag events.
    m_window = std::make_unique<clGridWindow>(QSize(1400, 1400));
    m_model = m_window->model();
    m_view = m_window->view();
    m_view->enableDrag(true);
    QVERIFY(m_window->showExposed());
}

// The window goes first, while the station it was built against still exists; this is the reverse
// of the order in initTestCase.
void tst_griddrag::cleanupTestCase()
{
    m_window.reset();
    m_station.reset();
}

// Runs before every test row; a failed preparation fails the row before it books anything.
void tst_griddrag::init()
{
    QVERIFY(m_station->prepareTest());
}

// Destroys every reservation editor still held, whether a test opened it on purpose or a failed
// step left it. Several tests also call this between their steps, so that lastEditor refers only
// to the editor the next step opens.
void tst_griddrag::cleanup()
{
    for (DlgEditResPtr *holder : moCommon::instance()->resHolders())
        holder->destroyNow();
}

// Books through the station's record builder and saves locally. The tests treat a positive result
// as the server's reservation number. Offline the result is negative (offlineBookedBarMoves
// expects at most -2), and barOf accepts that number as well.
int tst_griddrag::book(int bedIndex, int persons, int dayOffset, int nights)
{
    clDict record = m_station->newRecord(bedIndex, persons, dayOffset, nights);
    return db()->UpdateReservation(record, 0);
}

void tst_griddrag::showDay(const QDate &date, bool roomView)
{
    m_window->showDay(date, roomView);
}

QModelIndex tst_griddrag::barOf(int resNr) const
{
    return m_window->barOf(resNr);
}

QModelIndex tst_griddrag::cellOfBed(int bedId, const QDate &night) const
{
    // Column 0 holds the row labels, so a night sits one column after its distance from the view's
    // start. Example: the view starts on the 10th, so the night of the 12th is at distance 2 and
    // lands in column 3.
    const int column = int(m_model->viewInfo().startDate().daysTo(night)) + 1;
    // The first row showing that bed wins. An invalid index means the bed has no row in the
    // current view, which callers catch with QVERIFY(target.isValid()) or through drag's flags
    // check.
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_model->bedIdOfRow(row) == bedId)
            return m_model->index(row, column);
    return QModelIndex();
}

QModelIndex tst_griddrag::cellOfRoom(int roomId, const QDate &night) const
{
    // Same column arithmetic as cellOfBed, but matched on the room id. It only finds rows the room
    // view shows, so callers switch to room view first.
    const int column = int(m_model->viewInfo().startDate().daysTo(night)) + 1;
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_model->roomIdOfRow(row) == roomId)
            return m_model->index(row, column);
    return QModelIndex();
}

// Presses on the bar as a user does, then carries the view's own drag data
// over the target and drops it there; false when the view refused the
// target while dragging.
bool tst_griddrag::drag(const QModelIndex &from, const QModelIndex &to,
                        Qt::KeyboardModifiers dropModifiers, Qt::KeyboardModifiers pressModifiers,
                        const std::function<void()> &whileCarried)
{
    // The modifiers held at the drop go into every drag event, while pressModifiers go only to the
    // press. This lets a test drop with Shift (move several persons) apart from pressing with
    // Shift, which starts no drag.
    const Qt::KeyboardModifiers modifiers = dropModifiers;
    // Each cell is scrolled into view before its rectangle is read; otherwise visualRect would
    // give a point outside the viewport and the events would miss the cell.
    m_view->scrollTo(from);
    const QPoint start = m_view->visualRect(from).center();
    // Press and release on the bar select it the way a click does, and any rights check tied to
    // the press runs here. The drag itself is played with hand-built events below, because
    // QDrag::exec would block the test in its own loop.
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, pressModifiers, start);
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, pressModifiers, start);
    // Qt starts a drag only on a drag-enabled cell.
    if (!(m_model->flags(from) & Qt::ItemIsDragEnabled))
        return false;
    // The payload is the model's own mime data for the bar, so the view reads exactly what a real
    // drag from that cell would carry. The unique_ptr frees it after the drop, whatever the view
    // did with it.
    std::unique_ptr<QMimeData> data(m_model->mimeData({from}));
    m_view->scrollTo(to);
    const QPoint target = m_view->visualRect(to).center();
    // Enter comes before move because a view only accepts moves after it has seen a drag enter.
    // Whether the target is taken is read from the move event's accepted state.
    QDragEnterEvent enter(target, Qt::MoveAction, data.get(), Qt::LeftButton, modifiers);
    QApplication::sendEvent(m_view->viewport(), &enter);
    QDragMoveEvent move(target, Qt::MoveAction, data.get(), Qt::LeftButton, modifiers);
    QApplication::sendEvent(m_view->viewport(), &move);
    // The update pass waits while the bar is carried.
    const bool slowed = db()->m_UpdateTimer.interval() == 10 * db()->m_UpdateInterval;
    // A refused target gets a leave event, as when the user carries the bar off the grid. Tests
    // then expect the update timer back at m_UpdateInterval and nothing sent.
    if (!move.isAccepted() || !slowed) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(m_view->viewport(), &leave);
        return false;
    }
    // Runs between the last move and the drop, the window in which another station's change or a
    // refresh can arrive while the user still holds the bar.
    if (whileCarried)
        whileCarried();
    QDropEvent drop(target, Qt::MoveAction, data.get(), Qt::LeftButton, modifiers);
    QApplication::sendEvent(m_view->viewport(), &drop);
    // True means only that the drop was delivered. Whether anything moved is read afterwards from
    // the server and the grid, since the drop may still be refused by a question, a lock or taken
    // nights.
    return true;
}

// Selects free cells as a user does: press, move with the button held, release.
void tst_griddrag::selectCells(const QModelIndex &from, const QModelIndex &to)
{
    // Only the start cell is scrolled to; the end cell has to be on screen already, which the
    // tests keep by choosing nearby cells in a large window.
    m_view->scrollTo(from);
    const QPoint start = m_view->visualRect(from).center();
    const QPoint end = m_view->visualRect(to).center();
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, start);
    // A mouse reports its way there in steps; the selection follows the
    // current cell, which each step moves on.
    for (int step = 1; step <= 4; ++step) {
        // The four moves go a third, two thirds, the whole way, and then the whole way again.
        // Example: from (0,0) to (90,30) they reach (30,10), (60,20), (90,30) and (90,30), so the
        // current cell ends on the target before the release.
        const QPoint at = start + (end - start) * qMin(step, 3) / 3;
        // The left button is reported as held (the buttons argument) while no button changed
        // (NoButton), which is how Qt describes a move during a drag selection.
        QMouseEvent move(QEvent::MouseMove, at, m_view->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &move);
    }
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, end);
}

// Opens the context menu as a right click on the cell does, notes every entry
// and chooses the one with the given text (none: the menu is closed).
QStringList tst_griddrag::runMenu(const QModelIndex &cell, const QString &choose,
                                  const std::function<void()> &whileOpen)
{
    // The zero timer is armed before the context-menu event because the view opens its menu
    // modally and sendEvent only returns once the menu closes. The timer body therefore runs
    // inside the menu's loop.
    QStringList entries;
    bool shown = false;
    QTimer::singleShot(0, m_view, [&] {
        // No active popup means the view opened no menu for that cell. shown then stays false and
        // the result reports "<no menu>".
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        shown = true;
        // Titles are kept per menu opened, so m_menuTitles describes only the most recent menu.
        m_menuTitles.clear();
        for (QMenu *sub : menu->findChildren<QMenu *>())
            m_menuTitles << sub->title();
        // This runs before an entry is picked, so a refresh or another station's change lands
        // while the menu is open, as in menuCommandFollowsItsBarAfterARefresh.
        if (whileOpen)
            whileOpen();
        clContextAction *chosen = nullptr;
        // findChildren searches sub-menus as well, so the list holds every command of the menu
        // tree in the order found. If several commands carry the chosen text, the last one found
        // wins.
        for (clContextAction *action : menu->findChildren<clContextAction *>()) {
            entries << action->text();
            if (action->text() == choose)
                chosen = action;
        }
        // Commands of the top menu are clicked where they are drawn, as a user would click them.
        // Commands in a closed sub-menu have no geometry to click, so they are triggered directly,
        // and with nothing chosen the menu is closed.
        if (chosen && menu->actions().contains(chosen))
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(chosen).center());
        else if (chosen)
            chosen->trigger();
        else
            menu->close();
    });
    m_view->scrollTo(cell);
    const QPoint position = m_view->visualRect(cell).center();
    // A mouse-reason context event at the cell's centre, with its global position, is what a right
    // click produces; the view picks the cell from that position.
    QContextMenuEvent click(QContextMenuEvent::Mouse, position,
                            m_view->viewport()->mapToGlobal(position));
    QApplication::sendEvent(m_view->viewport(), &click);
    if (!shown)
        entries << QStringLiteral("<no menu>");
    return entries;
}

QList<int> tst_griddrag::serverBeds(int resNr)
{
    QList<int> beds;
    // serverValue gives one value, so the distinct beds are fetched one at a time with a growing
    // OFFSET until no row comes back. Example: persons on beds 5 and 9 give 5 at offset 0, 9 at
    // offset 1, and nothing at offset 2, so the result is {5, 9}. The ORDER BY makes the list
    // comparable with QCOMPARE.
    for (int i = 0;; ++i) {
        const QVariant bed = m_station->serverValue(
            QStringLiteral("SELECT DISTINCT id_bett FROM tbelegung"
                           " JOIN tperson ON id_person=person_id"
                           " JOIN treservation ON id_reservation=reservation_id"
                           " WHERE res_nr=? ORDER BY id_bett LIMIT 1 OFFSET ?"),
            {resNr, i});
        // An invalid value means the query returned no row, and a null one means an empty result.
        // Both end the list, so a reservation without nights gives an empty list.
        if (!bed.isValid() || bed.isNull())
            return beds;
        beds << bed.toInt();
    }
}

DlgEditReservation *tst_griddrag::lastEditor() const
{
    const QList<DlgEditResPtr *> holders = moCommon::instance()->resHolders();
    // Only the newest holder is looked at. The cast gives null when that holder's editor is no
    // reservation editor, so callers that QVERIFY(lastEditor()) also prove the kind of dialog.
    return holders.isEmpty() ? nullptr
                             : dynamic_cast<DlgEditReservation *>(holders.last()->editor());
}

void tst_griddrag::barsDragByState_data()
{
    // status is saved into the booked record; allowFixed is the setting in force when the bar is
    // clicked; draggable is the expected drag flag. Each row books one night, two days after the
    // row before.
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("allowFixed");
    QTest::addColumn<bool>("draggable");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("normal") << 0 << false << true << 100;
    QTest::newRow("provisional") << 1 << false << true << 102;
    QTest::newRow("fixed") << 2 << false << false << 104;
    QTest::newRow("fixed, allowed") << 2 << true << true << 106;
    QTest::newRow("checked in") << 3 << true << false << 108;
    QTest::newRow("no-show") << 4 << true << false << 110;
    QTest::newRow("checked out") << 6 << false << true << 112;
}

void tst_griddrag::barsDragByState()
{
    QFETCH(int, status);
    QFETCH(bool, allowFixed);
    QFETCH(bool, draggable);
    QFETCH(int, dayOffset);
    // Bed index 0 and one night, so the bar is a single cell and the row below it, another bed, is
    // free on that night.
    clDict record = m_station->newRecord(0, 1, dayOffset, 1);
    record.insert(QStringLiteral("status"), status);
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    // The setting is switched on only around the click and switched back off before the flags are
    // read. The "fixed, allowed" row therefore proves that the drag right is judged at the click.
    // Resetting before the QCOMPARE also keeps a failing row from leaving the setting on for later
    // tests.
    moCommon::instance()->SetAllowDragFixRes(allowFixed);
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    showDay(arrival);
    const QModelIndex bar = barOf(resNr);
    QVERIFY(bar.isValid());
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      m_view->visualRect(bar).center());
    moCommon::instance()->SetAllowDragFixRes(false);
    QCOMPARE(bool(m_model->flags(bar) & Qt::ItemIsDragEnabled), draggable);
    if (!draggable)
        return;
    // A one-night bar is taken only in its own night, by a row without a bar there.
    const QModelIndex below = bar.sibling(bar.row() + 1, bar.column());
    QCOMPARE(bool(m_model->flags(below) & Qt::ItemIsDropEnabled), true);
    QCOMPARE(bool(m_model->flags(below.sibling(below.row(), below.column() + 1))
                  & Qt::ItemIsDropEnabled),
             false);
}

void tst_griddrag::loginAtTheDropReadsTheBarAgain_data()
{
    // loggedIn goes to the prompt user and decides its answer; noShowMeanwhile makes another
    // station mark the reservation a no-show while the prompt is open; moved is the bed the server
    // should end on. Each row books two nights, three days after the row before.
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("noShowMeanwhile");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("logged in") << true << false << true << 130;
    QTest::newRow("a no-show meanwhile") << true << true << false << 133;
    QTest::newRow("login cancelled") << false << false << false << 136;
}

// The user has to log in again. Pressing the bar asks for nothing (a press
// is no action of its own), so no drag starts under the prompt; the drop
// asks, naming the move. Another station may change the reservation while
// the prompt is open, and the refresh that brings the change replaces every
// bar: the move judges the bar as it is now, and a no-show is not moved. A
// cancelled login moves nothing and asks nothing more.
void tst_griddrag::loginAtTheDropReadsTheBarAgain()
{
    QFETCH(bool, loggedIn);
    QFETCH(bool, noShowMeanwhile);
    QFETCH(bool, moved);
    QFETCH(int, dayOffset);
    const QList<int> beds = m_station->beds();
    const int resNr = book(0, 1, dayOffset, 2);
    QVERIFY(resNr > 0);
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    showDay(arrival);
    // Questions from earlier steps are cleared so that shown() lists only what this drag put in
    // front of the user.
    m_station->answers().questions.clear();
    clLoginPromptUser user(1, QStringLiteral("admin"), loggedIn);
    // Runs once, inside the login prompt of the drop. It saves status 4 and refreshes the grid
    // there, so every bar is replaced before the move continues.
    user.whilePromptOpen = [this, resNr, noShowMeanwhile] {
        if (!noShowMeanwhile)
            return;
        // 4 is the status the row name calls a no-show, the same code barsDragByState marks as
        // never draggable.
        rebook(resNr, QStringLiteral("status"), 4);
        m_view->RefreshData(false);
    };

    // It starts as true so that the check below passes only if the carry callback actually ran and
    // saw no prompt yet.
    bool promptAtThePress = true;
    QVERIFY(drag(barOf(resNr), cellOfBed(beds.at(3), arrival), Qt::NoModifier, Qt::NoModifier,
                 [&] { promptAtThePress = user.promptShown; }));
    QVERIFY(!promptAtThePress);
    QVERIFY(user.promptShown);
    // The prompt must name the move of this reservation number, not a generic action, so the user
    // knows what the login is for.
    QCOMPARE(user.promptFor, ReservationModel::tr("move reservation %1").arg(resNr));
    // The server shows the outcome: beds.at(3) when the move went through, otherwise the
    // reservation stays on beds.at(0), where book placed it.
    QCOMPARE(serverBeds(resNr), QList<int>{moved ? beds.at(3) : beds.at(0)});
    QStringList told;
    for (const clMessageQuestion &question : m_station->answers().shown())
        told << question.text;
    // DragSourceChanged appears only when the bar changed under the prompt. A cancelled login says
    // nothing more, and a plain move shows no question at all.
    QCOMPARE(told, noShowMeanwhile ? QStringList{ReservationView::tr("DragSourceChanged")} : QStringList());
    const QModelIndex bar = barOf(resNr);
    QCOMPARE(m_model->statusAt(bar), noShowMeanwhile ? 4 : 0);
    // Whatever happened at the drop, no record lock of this station is left on the reservation.
    QVERIFY(m_station->lockHolder("treservation", resNr).isEmpty());
}

// A reservation of the station changed as another station saves it.
void tst_griddrag::rebook(int resNr, const QString &key, const QVariant &value)
{
    // Reads the reservation as the local replica has it, changes the one key and saves it again.
    // The save must return the same number, so the test knows it changed this reservation and did
    // not book a new one.
    clReservationDict record = db()->GetReservation(resNr);
    record.insert(key, value);
    QVERIFY(db()->UpdateReservation(record, 0) == resNr);
}

void tst_griddrag::dragMovesBarToFreeBed()
{
    const QList<int> beds = m_station->beds();
    // Three nights on bed index 0 from the calendar's first day, so the moved bar can be checked
    // for keeping all three nights.
    const int resNr = book(0, 1, 0, 3);
    QVERIFY(resNr > 0);
    const QDate arrival = m_station->firstDay();
    showDay(arrival);
    const QModelIndex from = barOf(resNr);
    QVERIFY(from.isValid());
    // The request journal is cleared so that sent() below lists only what the move sent.
    m_station->journal().clear();

    QVERIFY(drag(from, cellOfBed(beds.at(3), arrival)));
    QCOMPARE(serverBeds(resNr), QList<int>{beds.at(3)});
    const QModelIndex moved = barOf(resNr);
    QCOMPARE(m_model->bedIdOfRow(moved.row()), beds.at(3));
    // The span of three shows that the grid redrew the whole stay on the new row, not only the
    // night that was dropped on.
    QCOMPARE(m_view->columnSpan(moved.row(), moved.column()), 3);
    // Back at the normal interval after the drop, so the update pass that the carry slowed runs at
    // its usual pace again.
    QCOMPARE(db()->m_UpdateTimer.interval(), db()->m_UpdateInterval);
    // The move saved under the record lock, which is free again.
    QStringList calls = m_station->sent(QStringLiteral("get"));
    // Only lock and save requests are kept. The first must take the lock (the server accepts
    // either spelling of the flag) and the second must be the save, so the save happens under the
    // lock.
    calls = calls.filter(QRegularExpression(QStringLiteral("^(managelock|updatereservation)")));
    QCOMPARE(calls.size(), 3);
    QVERIFY2(calls.at(0).startsWith(QLatin1String("managelock.php get=1"))
                 || calls.at(0).startsWith(QLatin1String("managelock.php get=true")),
             qPrintable(calls.join(QLatin1Char('|'))));
    QVERIFY(calls.at(1).startsWith(QLatin1String("updatereservation.php")));
    QVERIFY(m_station->lockHolder("treservation", resNr).isEmpty());
}

// An update pass refreshes the grid while the bar is carried: another
// station has moved the dragged reservation away and put another one where
// it was pressed. The drop moves neither and says why.
void tst_griddrag::dropAfterARefreshMovesNoOtherBar()
{
    const QList<int> beds = m_station->beds();
    // Both reservations arrive on the same day, on bed indices 0 and 1, for two nights.
    const int dragged = book(0, 1, 118, 2);
    const int other = book(1, 1, 118, 2);
    QVERIFY(dragged > 0 && other > 0);
    const QDate arrival = m_station->firstDay().addDays(118);
    showDay(arrival);
    m_station->answers().questions.clear();
    const QString bedKey = QStringLiteral("id_bett0");
    // While the bar is carried, the dragged reservation moves to beds.at(2) and the other one onto
    // beds.at(0), the bed it was pressed on. After the refresh, the cell under the pressed point
    // holds another reservation.
    QVERIFY(drag(barOf(dragged), cellOfBed(beds.at(3), arrival), Qt::NoModifier, Qt::NoModifier, [&] {
        rebook(dragged, bedKey, beds.at(2));
        rebook(other, bedKey, beds.at(0));
        m_view->RefreshData(false);
    }));
    // Both stay where the other station put them: the drop on beds.at(3) moved neither.
    QCOMPARE(serverBeds(dragged), QList<int>{beds.at(2)});
    QCOMPARE(serverBeds(other), QList<int>{beds.at(0)});
    QStringList told;
    for (const clMessageQuestion &question : m_station->answers().shown())
        told << question.text;
    QCOMPARE(told, QStringList{ReservationView::tr("DragSourceChanged")});
    QVERIFY(m_station->lockHolder("treservation", dragged).isEmpty());
}

void tst_griddrag::offlineMoveIsReplayedLater()
{
    const QList<int> beds = m_station->beds();
    const int resNr = book(0, 1, 70, 2);
    QVERIFY(resNr > 0);
    const QDate arrival = m_station->firstDay().addDays(70);
    showDay(arrival);
    // Offline the move is saved only locally and queued; the server is untouched until reconnect
    // replays it.
    m_station->goOffline(QStringLiteral("test"));

    QVERIFY(drag(barOf(resNr), cellOfBed(beds.at(2), arrival)));
    // The grid already shows the new bed, read from the local replica, while the server still has
    // the old one.
    QCOMPARE(m_model->bedIdOfRow(barOf(resNr).row()), beds.at(2));
    QCOMPARE(serverBeds(resNr), QList<int>{beds.at(0)});
    // Queued rows whose text starts with RU are the reservation saves waiting for replay; at least
    // one has to be there.
    QVERIFY(!m_station->queueRows().filter(QRegularExpression(QStringLiteral("^RU"))).isEmpty());

    // The replay brings the move to the server and leaves no lock behind.
    QVERIFY(m_station->reconnect());
    QCOMPARE(serverBeds(resNr), QList<int>{beds.at(2)});
    QVERIFY(m_station->lockHolder("treservation", resNr).isEmpty());
}

void tst_griddrag::occupiedRowAndShiftPressOfferNoDrop()
{
    const QList<int> beds = m_station->beds();
    // The blocking stay covers offsets 11 and 12 on bed index 1, so it meets the dragged stay
    // (offsets 10 and 11) on its second night. The drop on bed index 1 at the arrival night is
    // refused although that cell itself is free.
    const int dragged = book(0, 1, 10, 2);
    const int blocking = book(1, 1, 11, 2);
    QVERIFY(dragged > 0 && blocking > 0);
    const QDate arrival = m_station->firstDay().addDays(10);
    showDay(arrival);
    QVERIFY(!drag(barOf(dragged), cellOfBed(beds.at(1), arrival)));
    QCOMPARE(serverBeds(dragged), QList<int>{beds.at(0)});
    // A refused drag still puts the update timer back, because drag() sends a leave event.
    QCOMPARE(db()->m_UpdateTimer.interval(), db()->m_UpdateInterval);

    // A press with Shift never starts a drag.
    QVERIFY(!drag(barOf(dragged), cellOfBed(beds.at(2), arrival), Qt::NoModifier,
                  Qt::ShiftModifier));
    QCOMPARE(serverBeds(dragged), QList<int>{beds.at(0)});
}

// Another bar on the target bed, against a dragged bar of three nights:
// where it starts and how many nights it stays, counted from the dragged
// bar's arrival. A bar that only reaches into those nights takes the bed as
// much as one that starts on them; the drop is tried on each of the three
// nights the target row shows.
void tst_griddrag::dropOnTakenNightsIsRefused_data()
{
    // Worked cases, counted from the arrival, where the dragged stay holds nights 0, 1 and 2.
    // Start -1 for 2 nights holds -1 and 0 and meets night 0. Start -2 for 6 nights holds -2 to 3
    // and covers all. Start 1 for 1 night meets night 1. Start 2 for 3 nights meets night 2. Start
    // -2 for 2 nights ends before 0, and start 3 comes after 2, so those two rows move. Each row
    // is ten days after the one before.
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("otherStart");
    QTest::addColumn<int>("otherNights");
    QTest::addColumn<bool>("moves");
    QTest::newRow("its last night on the first") << 130 << -1 << 2 << false;
    QTest::newRow("around the whole stay") << 140 << -2 << 6 << false;
    QTest::newRow("from the middle night") << 150 << 1 << 1 << false;
    QTest::newRow("from the last night") << 160 << 2 << 3 << false;
    QTest::newRow("leaving on the arrival") << 170 << -2 << 2 << true;
    QTest::newRow("coming on the departure") << 180 << 3 << 2 << true;
}

void tst_griddrag::dropOnTakenNightsIsRefused()
{
    QFETCH(int, dayOffset);
    QFETCH(int, otherStart);
    QFETCH(int, otherNights);
    QFETCH(bool, moves);
    const QList<int> beds = m_station->beds();
    const int dragged = book(0, 1, dayOffset, 3);
    const int other = book(1, 1, dayOffset + otherStart, otherNights);
    QVERIFY(dragged > 0 && other > 0);
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    // The view starts before the other bar's earliest possible start (two days ahead), so every
    // bar of the row is fully on screen.
    showDay(arrival.addDays(-4));
    m_station->journal().clear();
    // For a refused row, every one of the three target nights has to refuse. For a moving row, the
    // first night takes the drop and the loop stops, since the bar is on the target bed
    // afterwards.
    for (int night = 0; night < 3; ++night) {
        const QModelIndex target = cellOfBed(beds.at(1), arrival.addDays(night));
        QVERIFY(target.isValid());
        QCOMPARE(drag(barOf(dragged), target), moves);
        if (moves)
            break;
    }
    QCOMPARE(serverBeds(dragged), QList<int>{moves ? beds.at(1) : beds.at(0)});
    QCOMPARE(serverBeds(other), QList<int>{beds.at(1)});
    // A refusal made by the grid sends no lock request, so the server is not asked anything for a
    // drop it cannot take.
    if (!moves)
        QVERIFY(m_station->sent(QStringLiteral("get")).filter(QStringLiteral("managelock")).isEmpty());
    QCOMPARE(db()->m_UpdateTimer.interval(), db()->m_UpdateInterval);
}

// A bar carried and put down where it was moves nothing and asks nothing;
// its own nights do not refuse it.
void tst_griddrag::dropOnItsOwnRowMovesNothing()
{
    // Three nights on bed index 0; the target passed to drag is the bar's own cell.
    const int resNr = book(0, 1, 190, 3);
    QVERIFY(resNr > 0);
    showDay(m_station->firstDay().addDays(190));
    const QList<int> before = serverBeds(resNr);
    m_station->journal().clear();
    m_station->answers().questions.clear();
    // Shift at the drop is the several-persons move. Even so, a bar put back where it lay sends no
    // lock, no save and no question.
    QVERIFY(drag(barOf(resNr), barOf(resNr), Qt::ShiftModifier));
    QCOMPARE(serverBeds(resNr), before);
    QVERIFY(m_station->sent(QStringLiteral("get")).filter(QStringLiteral("managelock")).isEmpty());
    QVERIFY(m_station->answers().shown().isEmpty());
}

// A stay of six nights of which the grid shows three: the last three nights
// lie after the last column, or the first three before the first. The
// target bed is taken by another reservation on one night the grid does not
// show, or on none of the stay's nights (the other bar arrives on the day
// the dragged one leaves). The shown nights are free, so the grid takes the
// drop; the move asks every night of the stay and sends nothing when one is
// taken, which the user is told; offline as well.
void tst_griddrag::stayBeyondTheViewIsCheckedOnEveryNight_data()
{
    // The dragged stay holds nights 0 to 5 and the other stay one night. Night 4 is taken after
    // the shown first three nights, night 1 before the shown last three, and night 6 is the
    // departure day, so it does not meet the stay. Rows are eight days apart.
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("shownFirst");
    QTest::addColumn<int>("otherNight");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<bool>("offline");
    QTest::newRow("taken after the last shown night") << 196 << true << 4 << false << false;
    QTest::newRow("taken before the first shown night") << 204 << false << 1 << false << false;
    QTest::newRow("free on every night") << 212 << true << 6 << true << false;
    QTest::newRow("offline, taken after the last shown night") << 220 << true << 4 << false << true;
}

void tst_griddrag::stayBeyondTheViewIsCheckedOnEveryNight()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, shownFirst);
    QFETCH(int, otherNight);
    QFETCH(bool, moves);
    QFETCH(bool, offline);
    const QList<int> beds = m_station->beds();
    const int dragged = book(0, 1, dayOffset, 6);
    const int other = book(1, 1, dayOffset + otherNight, 1);
    QVERIFY(dragged > 0 && other > 0);
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    showDay(arrival);
    // Counts the nights a full view shows. Column 0 holds the labels, so it is one less than the
    // column count.
    const int shown = m_model->columnCount() - 1;
    QVERIFY(shown > 3);
    // The first night shown is the day before the one asked for.
    showDay(shownFirst ? arrival.addDays(4 - shown) : arrival.addDays(4));
    const QDate firstShown = m_model->viewInfo().startDate();
    if (shownFirst)
        QCOMPARE(firstShown.addDays(shown - 1), arrival.addDays(2));
    else
        QCOMPARE(firstShown, arrival.addDays(3));
    const QModelIndex bar = barOf(dragged);
    QVERIFY(bar.isValid());
    // The bar is cut to the three shown nights, which is what makes the hidden nights matter.
    QCOMPARE(m_view->columnSpan(bar.row(), bar.column()), 3);
    m_station->journal().clear();
    m_station->answers().questions.clear();
    if (offline)
        m_station->goOffline(QStringLiteral("test"));

    // The drop goes on the first shown night of the stay: the arrival when the start is shown,
    // otherwise arrival+3, the first column.
    QVERIFY(drag(bar, cellOfBed(beds.at(1), shownFirst ? arrival : arrival.addDays(3))));
    if (offline) {
        // Offline, a refused move puts no save of this reservation in the queue. Reconnecting then
        // replays nothing for it, and the server check below counts the stay where it was.
        QVERIFY(m_station->queueRows().filter(QStringLiteral("RU%1").arg(dragged)).isEmpty());
        QVERIFY(m_station->reconnect());
    }
    // All six nights are on the bed the reservation should end on, so the move took the whole stay
    // or none of it.
    const int nightsOnTarget = m_station
                                   ->serverValue(QStringLiteral("SELECT COUNT(*) FROM tbelegung"
                                                                " JOIN tperson ON id_person=person_id"
                                                                " JOIN treservation ON id_reservation=reservation_id"
                                                                " WHERE res_nr=? AND id_bett=?"),
                                                 {dragged, moves ? beds.at(1) : beds.at(0)})
                                   .toInt();
    QCOMPARE(nightsOnTarget, 6);
    QCOMPARE(serverBeds(dragged), QList<int>{moves ? beds.at(1) : beds.at(0)});
    QCOMPARE(serverBeds(other), QList<int>{beds.at(1)});
    QStringList told;
    for (const clMessageQuestion &question : m_station->answers().shown())
        told << question.text;
    // The journal was cleared before the drag, so this counts only the move's own saves: exactly
    // one when it moved, none when a hidden night refused it.
    const QStringList saves = m_station->sent(QStringLiteral("get")).filter(QStringLiteral("updatereservation"));
    if (moves) {
        QCOMPARE(saves.size(), 1);
        QCOMPARE(told, QStringList());
    } else {
        QCOMPARE(saves, QStringList());
        // The message names the taken night in the grid's date format, and the grid keeps the bar
        // on its old row.
        const QString night = shownDate(arrival.addDays(otherNight));
        // Offline the move first says that the record lock is this station's only.
        if (offline)
            told.removeFirst();
        QCOMPARE(told, QStringList{clBedNights::tr("BedTakenOnNights %1").arg(night)});
        QCOMPARE(m_model->bedIdOfRow(barOf(dragged).row()), beds.at(0));
    }
    QVERIFY(m_station->lockHolder("treservation", dragged).isEmpty());
}

void tst_griddrag::lockOfAnotherStationRefusesMove()
{
    const QList<int> beds = m_station->beds();
    const int resNr = book(0, 1, 20, 2);
    QVERIFY(resNr > 0);
    // Another station, desk2, holds the reservation's lock before the drag starts.
    QVERIFY(m_station->lockElsewhere(resNr));
    const QDate arrival = m_station->firstDay().addDays(20);
    showDay(arrival);
    // The question naming desk2 is answered Cancel, so the user declines to go on over the other
    // station's lock.
    m_station->answers().answers.insert(QStringLiteral("desk2"), QMessageBox::Cancel);

    QVERIFY(drag(barOf(resNr), cellOfBed(beds.at(4), arrival)));
    QCOMPARE(serverBeds(resNr), QList<int>{beds.at(0)});
    QCOMPARE(m_model->bedIdOfRow(barOf(resNr).row()), beds.at(0));
    // Declining leaves the other station's lock as it was, with no lock taken or released by this
    // station.
    QCOMPARE(m_station->lockHolder("treservation", resNr), QStringLiteral("desk2"));
    QCOMPARE(db()->m_UpdateTimer.interval(), db()->m_UpdateInterval);
    // The planted lock is removed on the server after the checks; a failing check returns early
    // and leaves it in place.
    QVERIFY(m_station->serverExec(QStringLiteral("DELETE FROM slock WHERE record_id=?"), {resNr}));
}

void tst_griddrag::keysOnTheDropQuestionsKeep_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("dayOffset");
    // Every key and question gets its own two-night stay, three days after the last, so the rows'
    // bookings never share nights.
    int dayOffset = 140;
    for (const char *question : {"lock", "DropWarnPreisKat"}) {
        const auto keys = clAnswerScript::habitKeys();
        for (const auto &key : keys) {
            // key.first is the key code pressed and key.second names it in the row title.
            QTest::addRow("%s, %s", question, key.second) << QString(question) << key.first << dayOffset;
            dayOffset += 3;
        }
    }
}

// A bar dropped on a bed asks when another station holds the reservation's
// lock, and when the bed's price category is another: the keys a busy desk
// presses by habit on the real question leave the reservation where the
// server has it, and its lock with its holder.
void tst_griddrag::keysOnTheDropQuestionsKeep()
{
    QFETCH(QString, question);
    QFETCH(int, key);
    QFETCH(int, dayOffset);
    const QList<int> beds = m_station->beds();
    // Bed index 10, two nights; the lock row drops on beds.at(11) and the price row on a bed
    // chosen below.
    const int resNr = book(10, 1, dayOffset, 2);
    QVERIFY(resNr > 0);
    const bool lock = question == QLatin1String("lock");
    // The setting is read first and written back by the guard even when a check fails, so other
    // tests keep their price-category warning setting.
    const QString warns = db()->get_GlobalValue(QStringLiteral("noWarnPreiskatChange"));
    const auto restoreWarns = qScopeGuard([this, &warns] {
        db()->ExecSQL(QStringLiteral("INSERT OR REPLACE INTO thostelsetting (key, value)"
                                     " VALUES ('noWarnPreiskatChange', ?)"),
                      {warns});
    });
    int target = beds.at(11);
    if (lock) {
        QVERIFY(m_station->lockElsewhere(resNr));
        // The habit key is pressed on the question that names desk2 instead of choosing an answer.
        m_station->answers().keys.insert(QStringLiteral("desk2"), key);
    } else {
        // 0 for noWarnPreiskatChange lets the price-category question appear, which this row
        // needs.
        QVERIFY(db()->ExecSQL(QStringLiteral("INSERT OR REPLACE INTO thostelsetting (key, value)"
                                             " VALUES ('noWarnPreiskatChange', '0')")));
        // Picks the highest-numbered regular bed (matratze=0) whose room has another price
        // category than the room of beds.at(10), the bar's own bed.
        target = db()->QueryValue(QStringLiteral("SELECT bett_id FROM tbett JOIN tzimmer ON id_zimmer=zimmer_id"
                                                 " WHERE matratze=0 AND id_preiskat<>(SELECT id_preiskat FROM tbett"
                                                 " JOIN tzimmer ON id_zimmer=zimmer_id WHERE bett_id=?)"
                                                 " ORDER BY bett_id DESC LIMIT 1"),
                                  {beds.at(10)})
                     .toInt();
        QVERIFY(target > 0);
        m_station->answers().keys.insert(question, key);
    }
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    showDay(arrival);
    m_station->answers().questions.clear();

    QVERIFY(drag(barOf(resNr), cellOfBed(target, arrival)));
    // Exactly one question was shown, the one the key answered, so the key led to no second
    // question.
    QCOMPARE(m_station->answers().shown().size(), 1);
    QVERIFY(m_station->answers().shown().first().text.contains(lock ? QStringLiteral("desk2") : question));
    // Server and grid both keep the old bed, and the lock stays with its holder: desk2 in the lock
    // row, nobody in the price row.
    QCOMPARE(serverBeds(resNr), QList<int>{beds.at(10)});
    QCOMPARE(m_model->bedIdOfRow(barOf(resNr).row()), beds.at(10));
    QCOMPARE(m_station->lockHolder("treservation", resNr), lock ? QStringLiteral("desk2") : QString());
    if (lock)
        QVERIFY(m_station->serverExec(QStringLiteral("DELETE FROM slock WHERE record_id=?"), {resNr}));
}

void tst_griddrag::keysOnTheDropWarningKeep_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("key");
    for (const char *language : {"de", "en"}) {
        // Every habit key is tried in German and in English.
        const auto keys = clAnswerScript::habitKeys();
        for (const auto &key : keys)
            QTest::addRow("%s, %s", language, key.second) << QString(language) << key.first;
    }
}

// Three persons of a dormitory moved with Shift onto a room of two beds and
// an extra one: the drop warns that the extra bed would be used. The keys a
// busy desk presses by habit on the real warning, in either language, leave
// the reservation on the beds the server has it on, and send nothing.
void tst_griddrag::keysOnTheDropWarningKeep()
{
    QFETCH(QString, language);
    QFETCH(int, key);
    // The translator must load its file, so the warning compared below is a real translation and
    // not the source key; the path is printed when it fails.
    clTestTranslator translator(language);
    QVERIFY2(translator.isLoaded(), qPrintable(translator.path()));
    translator.install();
    moCommon::instance()->setLanguage(language);
    // The guard sets English back after the row, pass or fail.
    const auto english = qScopeGuard([] { moCommon::instance()->setLanguage(QStringLiteral("en")); });
    // Only the warning about the extra bed is asked, not the one about the
    // price category.
    const QString warns = db()->get_GlobalValue(QStringLiteral("noWarnPreiskatChange"));
    const auto restoreWarns = qScopeGuard([this, &warns] {
        db()->ExecSQL(QStringLiteral("INSERT OR REPLACE INTO thostelsetting (key, value)"
                                     " VALUES ('noWarnPreiskatChange', ?)"),
                      {warns});
    });
    QVERIFY(db()->ExecSQL(QStringLiteral("INSERT OR REPLACE INTO thostelsetting (key, value)"
                                         " VALUES ('noWarnPreiskatChange', '1')")));
    // The target is the lowest regular bed of the lowest-numbered room with exactly two regular
    // beds and one extra bed. SUM over the comparisons counts the beds of each kind, since SQLite
    // gives 1 or 0 for a comparison.
    const int target = db()->QueryValue(QStringLiteral("SELECT MIN(bett_id) FROM tbett WHERE matratze=0 AND id_zimmer="
                                                       "(SELECT id_zimmer FROM tbett GROUP BY id_zimmer"
                                                       " HAVING SUM(matratze=0)=2 AND SUM(matratze=1)=1"
                                                       " ORDER BY id_zimmer LIMIT 1)"))
                           .toInt();
    QVERIFY(target > 0);
    QList<int> targetBeds;
    // All beds of that room, the extra one included, have to be free for the chosen nights.
    QSqlQuery room = db()->OpenQuery(QStringLiteral("SELECT bett_id FROM tbett WHERE id_zimmer="
                                                    "(SELECT id_zimmer FROM tbett WHERE bett_id=?)"),
                                     {target});
    while (room.next())
        targetBeds << room.value(0).toInt();
    // Two nights ahead on which the dormitory's first three beds and the
    // whole room are free.
    const QList<int> ownBeds = m_station->beds().mid(0, 3);
    // Each bed is checked from the arrival for two nights, the length of the stay booked below.
    const auto allFree = [this](const QList<int> &beds, const QDate &arrival) {
        return std::all_of(beds.cbegin(), beds.cend(),
                           [&](int bed) { return db()->IsBedFree(bed, arrival, arrival.addDays(2)); });
    };
    // Walks forward from offset 160 to the first day on which both sets of beds are free for two
    // nights, stopping the search at 230.
    int dayOffset = 160;
    while (dayOffset < 230
           && !(allFree(ownBeds, m_station->firstDay().addDays(dayOffset))
                && allFree(targetBeds, m_station->firstDay().addDays(dayOffset))))
        ++dayOffset;
    // Three persons from bed index 0; serverBeds gives their beds sorted, to compare after the
    // drop.
    const int resNr = book(0, 3, dayOffset, 2);
    QVERIFY(resNr > 0);
    const QList<int> beds = serverBeds(resNr);
    const QString warning = ReservationView::tr("DropWarn");
    // A text equal to its key means no translation was found. The row needs the real warning the
    // desk would see.
    QVERIFY(warning != QLatin1String("DropWarn"));
    m_station->answers().keys.insert(warning, key);
    // The key for the warning is removed after the row, so the next row or test meets the warning
    // unanswered by this key.
    const auto forget = qScopeGuard([this, &warning] { m_station->answers().keys.remove(warning); });
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    showDay(arrival);
    m_station->answers().questions.clear();
    m_station->journal().clear();

    // Shift at the drop asks to move all three persons into the target room, which has only two
    // regular beds, so the extra bed would be used.
    QVERIFY(drag(barOf(resNr), cellOfBed(target, arrival), Qt::ShiftModifier));
    QCOMPARE(serverBeds(resNr), beds);
    QCOMPARE(m_station->sent().filter(QStringLiteral("updatereservation")), QStringList());
    const QList<clMessageQuestion> shown = m_station->answers().shown();
    // Two messages in order: the warning the key answered, then the error saying the move was not
    // made.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.first().text, warning);
    // What the keys kept is said, in the same language.
    QCOMPARE(shown.last().text, ReservationView::tr("DropError"));
    // The grid keeps the bar on the first of its old beds.
    QCOMPARE(m_model->bedIdOfRow(barOf(resNr).row()), beds.first());
    QVERIFY(m_station->lockHolder("treservation", resNr).isEmpty());
}

void tst_griddrag::roomViewMovesAllPersonsOrNone_data()
{
    // A room's row in room view takes no drop while another bar lies on
    // those nights, so a fuller room is met with Shift in bed view.
    QTest::addColumn<bool>("roomView");
    // blockedBeds is how many beds of the target room another reservation takes around the
    // arrival; 5 of 6 leaves one bed for two persons. Rows are five days apart.
    QTest::addColumn<int>("blockedBeds");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("room view") << true << 0 << true << 30;
    QTest::newRow("shift drop, enough free beds") << false << 0 << true << 35;
    QTest::newRow("shift drop, too few free beds") << false << 5 << false << 40;
}

void tst_griddrag::roomViewMovesAllPersonsOrNone()
{
    QFETCH(bool, roomView);
    QFETCH(int, blockedBeds);
    QFETCH(bool, moves);
    QFETCH(int, dayOffset);
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    // Two persons on bed index 0 for two nights; their old beds are kept to check the refused
    // move.
    const int resNr = book(0, 2, dayOffset, 2);
    QVERIFY(resNr > 0);
    const QList<int> oldBeds = serverBeds(resNr);
    // Another regular room with at least six beds.
    const int oldRoom = db()->QueryValue(QStringLiteral("SELECT id_zimmer FROM tbett WHERE bett_id=?"),
                                         {oldBeds.first()})
                            .toInt();
    // WHERE matratze=0 filters before grouping, so the HAVING picks the lowest-numbered other room
    // with exactly six regular beds.
    const int newRoom = db()->QueryValue(
        QStringLiteral("SELECT id_zimmer FROM tbett WHERE matratze=0 AND id_zimmer<>?"
                       " GROUP BY id_zimmer HAVING COUNT(*)=6 ORDER BY id_zimmer LIMIT 1"),
        {oldRoom}).toInt();
    QVERIFY(newRoom > 0);
    QList<int> roomBeds;
    // Regular beds sort before extra ones, then by letter, so roomBeds starts with the beds a move
    // of the whole group should fill first.
    QSqlQuery query = db()->OpenQuery(
        QStringLiteral("SELECT bett_id FROM tbett WHERE id_zimmer=? ORDER BY matratze, buchstabe"),
        {newRoom});
    while (query.next())
        roomBeds << query.value(0).toInt();
    if (blockedBeds > 0) {
        // Started the night before, so that the room's row still takes a drop.
        clDict other = m_station->newRecord(0, 1, dayOffset - 1, 3);
        for (int i = 0; i < blockedBeds; ++i) {
            // Each person of the blocking record gets its bed and a price before the record is
            // saved, so the save fills one bed per person.
            db()->SetPersonBed(other, i, roomBeds.at(i), 0, -1, 1, 0);
            other.insert(QStringLiteral("preis") + QString::number(i), QStringLiteral("20.00"));
        }
        QVERIFY(db()->UpdateReservation(other, 0) > 0);
    }
    showDay(arrival, roomView);
    m_station->answers().questions.clear();

    // Room view drops on the room's row; bed view drops with Shift on roomBeds.at(5), the sixth
    // bed, which is free in every row.
    const QModelIndex target = roomView ? cellOfRoom(newRoom, arrival)
                                        : cellOfBed(roomBeds.at(5), arrival);
    QVERIFY(drag(barOf(resNr), target, roomView ? Qt::NoModifier : Qt::ShiftModifier));
    if (moves) {
        // A whole move puts the two persons on the first two beds of the room's order, not on the
        // bed dropped on.
        QCOMPARE(serverBeds(resNr), roomBeds.mid(0, 2));
    } else {
        QCOMPARE(serverBeds(resNr), oldBeds);
        const QList<clMessageQuestion> shown = m_station->answers().shown();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.last().text, ReservationView::tr("DropErrorNichtGenugBetten"));
    }
    // The bar's row belongs to the new room after a move and to the old room after a refusal.
    QCOMPARE(m_model->roomIdOfRow(barOf(resNr).row()), moves ? newRoom : oldRoom);
    QVERIFY(m_station->lockHolder("treservation", resNr).isEmpty());
    // The grid goes back to bed view at the end, as the following tests expect.
    showDay(arrival, false);
}

void tst_griddrag::doubleClickAndMenuOpenEditors()
{
    const QList<int> beds = m_station->beds();
    // Bed index 5 for two nights.
    const int resNr = book(5, 1, 50, 2);
    QVERIFY(resNr > 0);
    const QDate arrival = m_station->firstDay().addDays(50);
    showDay(arrival);
    const QModelIndex bar = barOf(resNr);
    m_view->scrollTo(bar);
    // A double click on a bar opens that reservation. cleanup() closes it so the menu step starts
    // with no editor.
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier,
                       m_view->visualRect(bar).center());
    QVERIFY(lastEditor());
    QCOMPARE(lastEditor()->reservationNumber(), resNr);
    cleanup();

    // More than one entry shows that the whole bar menu was offered, and choosing Edit opens the
    // same reservation.
    QVERIFY(runMenu(barOf(resNr), ReservationView::tr("Edit reservation")).size() > 1);
    QVERIFY(lastEditor());
    QCOMPARE(lastEditor()->reservationNumber(), resNr);
    cleanup();

    // Two free nights of one bed, double-clicked, start a new reservation.
    const QModelIndex first = cellOfBed(beds.at(6), arrival);
    const QModelIndex second = first.sibling(first.row(), first.column() + 1);
    // Two nights of one free bed, so the new reservation's record comes out as one bed, arriving
    // on the first night, for two nights.
    selectCells(first, second);
    QCOMPARE(m_view->selectionModel()->selectedIndexes().size(), 2);
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier,
                       m_view->visualRect(first).center());
    DlgEditReservation *editor = lastEditor();
    QVERIFY(editor);
    QCOMPARE(editor->reservationRecord().value(QStringLiteral("id_bett0")).toInt(), beds.at(6));
    // Dates in the record are kept as dateKeyText strings, so the comparison uses the same form.
    QCOMPARE(editor->reservationRecord().value(QStringLiteral("ankunft")).toString(),
             dateKeyText(arrival));
    QCOMPARE(editor->reservationRecord().value(QStringLiteral("dauer")).toInt(), 2);
}

void tst_griddrag::menuOnFreeCellsAndBar()
{
    const QList<int> beds = m_station->beds();
    const int resNr = book(5, 1, 60, 2);
    QVERIFY(resNr > 0);
    const QDate arrival = m_station->firstDay().addDays(60);
    showDay(arrival);

    // A free cell of beds.at(7) on the arrival night is selected first, since the free-cell menu
    // books the selection.
    const QModelIndex free = cellOfBed(beds.at(7), arrival);
    selectCells(free, free);
    const QStringList freeEntries = runMenu(free, ReservationView::tr("New reservation"));
    // The first two entries offered on a free cell are the two ways of booking it, in this order.
    QCOMPARE(freeEntries.mid(0, 2), QStringList({ReservationView::tr("New reservation"),
                                                  ReservationView::tr("New reservation private")}));
    QVERIFY(lastEditor());
    QCOMPARE(lastEditor()->reservationRecord().value(QStringLiteral("id_bett0")).toInt(), beds.at(7));
    cleanup();

    // Ahead of its arrival a booking offers neither check-in nor check-out.
    const QStringList barEntries = runMenu(barOf(resNr), QString());
    QCOMPARE(barEntries.first(), ReservationView::tr("Edit reservation"));
    QVERIFY(barEntries.contains(ReservationView::tr("SendGastEmail")));
    QVERIFY(!barEntries.contains(ReservationView::tr("Check in")));
    QVERIFY(!barEntries.contains(ReservationView::tr("Check out")));
    // Each sub-menu has a name of its own.
    QVERIFY(m_menuTitles.contains(ReservationView::tr("Context_EMailTexts")));
    // Equal sizes of the set and the list mean no two sub-menus share a title.
    QCOMPARE(QSet<QString>(m_menuTitles.begin(), m_menuTitles.end()).size(), m_menuTitles.size());

    // In room view a free cell books rooms only.
    showDay(arrival, true);
    // The last room row's first night is taken to be free only when its cell shows no text; a busy
    // cell skips the check.
    const QModelIndex freeRoom = m_model->index(m_model->rowCount() - 1, 1);
    selectCells(freeRoom, freeRoom);
    if (freeRoom.data().toString().isEmpty())
        QCOMPARE(runMenu(freeRoom, QString()), QStringList{ReservationView::tr("New reservation private")});
    showDay(arrival, false);
}

// The grid is refreshed while the menu is open, and the bars have moved:
// the chosen command acts on the bar the menu was opened on, wherever it
// stands now, and a free cell that a bar took meanwhile books nothing.
void tst_griddrag::menuCommandFollowsItsBarAfterARefresh()
{
    const QList<int> beds = m_station->beds();
    // Two stays on bed indices 1 and 2, arriving the same day.
    const int chosen = book(1, 1, 116, 2);
    const int other = book(2, 1, 116, 2);
    QVERIFY(chosen > 0 && other > 0);
    const QDate arrival = m_station->firstDay().addDays(116);
    showDay(arrival);
    const QString bedKey = QStringLiteral("id_bett0");

    // While the menu is open, chosen moves to beds.at(3) and other onto beds.at(1), the cell the
    // menu was opened on, and the grid refreshes.
    runMenu(barOf(chosen), ReservationView::tr("Edit reservation"), [&] {
        rebook(chosen, bedKey, beds.at(3));
        rebook(other, bedKey, beds.at(1));
        m_view->RefreshData(false);
    });
    QCOMPARE(m_model->bedIdOfRow(barOf(other).row()), beds.at(1));
    // One editor, for chosen: the command followed the bar it was opened on and did not open the
    // bar that now lies under the pointer.
    QCOMPARE(moCommon::instance()->resHolders().size(), 1);
    QCOMPARE(lastEditor()->reservationNumber(), chosen);
    cleanup();

    const QModelIndex free = cellOfBed(beds.at(4), arrival);
    selectCells(free, free);
    // The selected free cell of beds.at(4) is taken by other while the menu is open; the
    // new-reservation command then opens no editor.
    runMenu(free, ReservationView::tr("New reservation"), [&] {
        rebook(other, bedKey, beds.at(4));
        m_view->RefreshData(false);
    });
    QCOMPARE(m_model->bedIdOfRow(barOf(other).row()), beds.at(4));
    QVERIFY(moCommon::instance()->resHolders().isEmpty());
}

// A guest arriving today, in a bed free for tonight.
int tst_griddrag::bookTonight(int status, bool paid, bool withGuest)
{
    // The business date is the grid's today, which can differ from the calendar's first day used
    // by book().
    const QDate today = moCommon::instance()->businessDate();
    int bed = 0;
    // Regular beds, highest number first; the first one free tonight is taken.
    QSqlQuery free = db()->OpenQuery(QStringLiteral("SELECT bett_id FROM tbett WHERE matratze=0"
                                                    " ORDER BY bett_id DESC"));
    while (bed == 0 && free.next())
        if (db()->IsBedFree(free.value(0).toInt(), today, today.addDays(1)))
            bed = free.value(0).toInt();
    // The guest is the lowest id_gast whose type-1 detail has an @ in feld6; 0 when none exists.
    const int guest = withGuest ? m_station
                                      ->serverValue(QStringLiteral("SELECT MIN(id_gast) FROM tgastdetail"
                                                                   " WHERE id_detailtyp=1 AND feld6 LIKE '%@%'"))
                                      .toInt()
                                : 0;
    // 0 tells the caller nothing could be booked; every caller QVERIFYs a positive number.
    if (bed == 0 || (withGuest && guest == 0))
        return 0;
    // The record from newRecord gets its bed, guest, price, today's dates and the status set here,
    // overriding what the builder chose.
    clDict record = m_station->newRecord(0, 1, 0, 1, guest);
    db()->SetPersonBed(record, 0, bed, guest, -1, 1, 0);
    record.insert(QStringLiteral("preis0"), QStringLiteral("20.00"));
    record.insert(QStringLiteral("ankunft"), dateKeyText(today));
    record.insert(QStringLiteral("abreise"), dateKeyText(today.addDays(1)));
    record.insert(QStringLiteral("status"), status);
    // withPayment returns a new record, so the result is assigned back.
    if (paid)
        record = m_station->withPayment(record, QStringLiteral("20.00"), QStringLiteral("Anzahlung"));
    return db()->UpdateReservation(record, 0);
}

void tst_griddrag::checkInFromMenu_data()
{
    QTest::addColumn<bool>("withGuest");
    QTest::newRow("with main guest") << true;
    QTest::newRow("without main guest") << false;
}

void tst_griddrag::checkInFromMenu()
{
    QFETCH(bool, withGuest);
    const QDate today = moCommon::instance()->businessDate();
    // Status 0 and paid, arriving today, so the menu offers check-in and not check-out.
    const int resNr = bookTonight(0, true, withGuest);
    QVERIFY(resNr > 0);
    showDay(today);
    const QStringList entries = runMenu(barOf(resNr), ReservationView::tr("Check in"));
    QVERIFY(!entries.contains(ReservationView::tr("Check out")));
    const int status =
        m_station->serverValue(QStringLiteral("SELECT status FROM treservation WHERE res_nr=?"), {resNr})
            .toInt();
    // Without a main guest the check-in test refuses, and the reservation
    // opens instead.
    QCOMPARE(status, withGuest ? 3 : 0);
    QCOMPARE(lastEditor() != nullptr, !withGuest);
    QVERIFY(entries.contains(ReservationView::tr("SendGastEmail")));
}

void tst_griddrag::checkOutMailsOnlyAfterSavedCheckOut_data()
{
    QTest::addColumn<bool>("paid");
    QTest::addColumn<bool>("withMail");
    QTest::newRow("paid, with mail") << true << true;
    QTest::newRow("paid, without mail") << true << false;
    QTest::newRow("unpaid, with mail") << false << true;
}

void tst_griddrag::checkOutMailsOnlyAfterSavedCheckOut()
{
    QFETCH(bool, paid);
    QFETCH(bool, withMail);
    const QDate today = moCommon::instance()->businessDate();
    // Status 3 (checked in), arriving today, with a guest, so the menu offers the check-out
    // entries.
    const int resNr = bookTonight(3, paid, true);
    QVERIFY(resNr > 0);
    showDay(today);
    const QModelIndex bar = barOf(resNr);
    QVERIFY(bar.isValid());

    const QString mailEntry = ReservationView::tr("Check out Email");
    // The plain check-out and the mail variant are tried separately; the mail entry must be
    // offered either way.
    const QString choice = withMail ? mailEntry : ReservationView::tr("Check out");
    const QStringList entries = runMenu(bar, choice);
    QVERIFY2(entries.contains(mailEntry), qPrintable(entries.join(QLatin1Char('|'))));
    QVERIFY(!entries.contains(ReservationView::tr("Check in")));
    const int status =
        m_station->serverValue(QStringLiteral("SELECT status FROM treservation WHERE res_nr=?"), {resNr})
            .toInt();
    // Only a paid stay reaches 6 (checked out); unpaid it stays at 3.
    QCOMPARE(status, paid ? 6 : 3);
    const int mails =
        m_station->serverValue(QStringLiteral("SELECT COUNT(*) FROM smail WHERE res_nr=?"), {resNr})
            .toInt();
    // A mail is written to smail only after a saved check-out, and only when the mail entry was
    // chosen.
    QCOMPARE(mails, paid && withMail ? 1 : 0);
    // A refused check-out opens the reservation instead.
    QCOMPARE(lastEditor() != nullptr, !paid);
}

QModelIndex tst_griddrag::hitOf(DlgFindReservation *search, int resNr) const
{
    // Scans the search results in the reservation-number column; an invalid index means the search
    // did not list the number.
    const FindReservationResultateModel *hits = search->resultModel();
    for (int row = 0; row < hits->rowCount(); ++row) {
        const QModelIndex hit = hits->index(row, FindReservationResultateModel::ResNoColumn);
        if (hits->resNr(hit) == resNr)
            return hit;
    }
    return QModelIndex();
}

// The bed nights of a reservation and of those grouped with it, on the server.
int tst_griddrag::groupNights(int reservationId)
{
    // Counts the reservation's own bed nights plus those of reservations whose id_parent points at
    // it. Example: a two-night booking gives 2, and after a grouped two-night extension it gives
    // 4.
    return m_station
        ->serverValue(QStringLiteral("SELECT COUNT(*) FROM tbelegung"
                                     " JOIN tperson ON id_person=person_id"
                                     " JOIN treservation ON id_reservation=reservation_id"
                                     " WHERE reservation_id=? OR id_parent=?"),
                      {reservationId, reservationId})
        .toInt();
}

// A hit double-clicked in the search moves the grid to the night before its
// arrival and opens it; the search stays open for the next.
void tst_griddrag::searchHitIsShownAndOpened()
{
    const int resNr = book(6, 1, 90, 2);
    QVERIFY(resNr > 0);
    const QDate arrival = m_station->firstDay().addDays(90);
    // The grid starts far from the stay, so a correct result can only come from the search moving
    // it.
    showDay(arrival.addDays(-30));
    // The reservation number is passed as the search text.
    moCommon::instance()->showFindReservation(m_view, QString::number(resNr));
    DlgFindReservation *search = moCommon::instance()->findReservationDialog();
    QVERIFY(search->isVisible());
    QVERIFY(!search->extendMode());
    const QModelIndex hit = hitOf(search, resNr);
    QVERIFY(hit.isValid());
    auto *table = search->findChild<QTableView *>(QStringLiteral("tableViewResultate"));
    const QPoint cell = table->visualRect(hit).center();
    // A click makes the hit current before the double click opens it.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    // The grid starts one night before the arrival.
    QCOMPARE(m_model->viewInfo().startDate(), arrival.addDays(-1));
    QVERIFY(barOf(resNr).isValid());
    QVERIFY(lastEditor());
    QCOMPARE(lastEditor()->reservationNumber(), resNr);
    QVERIFY(search->isVisible());
    search->close();
}

void tst_griddrag::extendFromMenuAddsNights_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("lockedElsewhere");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("online") << false << false << 80;
    QTest::newRow("offline, then replayed") << true << false << 84;
    QTest::newRow("open at another station") << false << true << 88;
}

// Two free nights after a stay, in its bed, extend it: the reservation the
// user picks in the search gets a grouped stay of its guest on those nights.
void tst_griddrag::extendFromMenuAddsNights()
{
    QFETCH(bool, offline);
    QFETCH(bool, lockedElsewhere);
    QFETCH(int, dayOffset);
    const QList<int> beds = m_station->beds();
    // Bed index 7, two nights. The extension is selected on beds.at(7) from the departure day.
    const int resNr = book(7, 1, dayOffset, 2);
    QVERIFY(resNr > 0);
    if (lockedElsewhere) {
        QVERIFY(m_station->lockElsewhere(resNr));
        // The question naming desk2 is answered Cancel.
        m_station->answers().answers.insert(QStringLiteral("desk2"), QMessageBox::Cancel);
    }
    // The server's internal id, not the number shown, is what id_parent links to.
    const int reservationId =
        m_station->serverValue(QStringLiteral("SELECT reservation_id FROM treservation WHERE res_nr=?"),
                               {resNr})
            .toInt();
    QCOMPARE(groupNights(reservationId), 2);
    // The departure day is the first night after the stay, on the same bed.
    const QDate after = m_station->firstDay().addDays(dayOffset + 2);
    showDay(after);
    if (offline)
        m_station->goOffline(QStringLiteral("test"));

    const QModelIndex first = cellOfBed(beds.at(7), after);
    selectCells(first, first.sibling(first.row(), first.column() + 1));
    // The extension command is listed together with the plain new-reservation entry.
    QVERIFY(runMenu(first, ReservationView::tr("Extend reservation"))
                .contains(ReservationView::tr("New reservation")));
    DlgFindReservation *search = moCommon::instance()->findReservationDialog();
    QVERIFY(search->isVisible());
    QVERIFY(search->extendMode());
    // In extend mode the edit button reads Select and picks the reservation to extend instead of
    // opening it.
    auto *select = search->findChild<QPushButton *>(QStringLiteral("pushButtonEdit"));
    QCOMPARE(select->text(), DlgFindReservation::tr("Select"));
    QTest::keyClicks(search->findChild<QLineEdit *>(QStringLiteral("lineEditReservationsNummer")),
                     QString::number(resNr));
    auto *table = search->findChild<QTableView *>(QStringLiteral("tableViewResultate"));
    // The hit is made current directly, after the number was typed into the search field.
    table->setCurrentIndex(hitOf(search, resNr));
    QTest::mouseClick(select, Qt::LeftButton);
    QVERIFY(!search->isVisible());
    // Declining the other station's lock opens no editor, adds no nights and leaves the lock with
    // desk2; the lock is then removed on the server.
    if (lockedElsewhere) {
        // The user left the other station's lock alone: nothing changed.
        QVERIFY(!lastEditor());
        QCOMPARE(groupNights(reservationId), 2);
        QCOMPARE(m_station->lockHolder("treservation", resNr), QStringLiteral("desk2"));
        QVERIFY(m_station->serverExec(QStringLiteral("DELETE FROM slock WHERE record_id=?"), {resNr}));
        return;
    }

    DlgEditReservation *editor = lastEditor();
    QVERIFY(editor);
    const clDict record = editor->reservationRecord();
    // The editor's record is the grouped stay: linked to the picked reservation, on the selected
    // bed, from its first night, for the two selected nights.
    QCOMPARE(record.value(QStringLiteral("id_parent")).toInt(), reservationId);
    QCOMPARE(record.value(QStringLiteral("id_bett0")).toInt(), beds.at(7));
    QCOMPARE(record.value(QStringLiteral("ankunft")).toString(), dateKeyText(after));
    QCOMPARE(record.value(QStringLiteral("dauer")).toInt(), 2);
    // A negative number marks a reservation saved only locally, which is the offline case.
    QCOMPARE(editor->reservationNumber() < 0, offline);
    // Offline the server still counts 2. The editor is closed before reconnecting, and the replay
    // then brings the grouped nights.
    if (offline) {
        QCOMPARE(groupNights(reservationId), 2);
        cleanup();
        QVERIFY(m_station->reconnect());
    }
    QCOMPARE(groupNights(reservationId), 4);
    QVERIFY(m_station->lockHolder("treservation", resNr).isEmpty());
}

// The user went on over another station's lock: the move leaves that lock
// where it is and sends no release.
void tst_griddrag::overriddenLockStaysTheOtherStations()
{
    const QList<int> beds = m_station->beds();
    const int resNr = book(0, 1, 24, 2);
    QVERIFY(resNr > 0);
    QVERIFY(m_station->lockElsewhere(resNr));
    const QDate arrival = m_station->firstDay().addDays(24);
    showDay(arrival);
    // Answering Ok on the desk2 question goes on over the other station's lock.
    m_station->answers().answers.insert(QStringLiteral("desk2"), QMessageBox::Ok);
    m_station->journal().clear();

    QVERIFY(drag(barOf(resNr), cellOfBed(beds.at(4), arrival)));
    QCOMPARE(serverBeds(resNr), QList<int>{beds.at(4)});
    QCOMPARE(m_station->lockHolder("treservation", resNr), QStringLiteral("desk2"));
    // Only lock releases are kept (the flag set to 0 or false); none may be sent, since the lock
    // belongs to desk2.
    const QStringList releases = m_station->sent(QStringLiteral("get"))
                                     .filter(QRegularExpression(QStringLiteral("^managelock.php get=(0|false)")));
    QVERIFY2(releases.isEmpty(), qPrintable(releases.join(QLatin1Char('|'))));
    QVERIFY(m_station->serverExec(QStringLiteral("DELETE FROM slock WHERE record_id=?"), {resNr}));
}

// A reservation booked offline has a negative number until the replay; it
// moves like any other and reaches the server on its new bed.
void tst_griddrag::offlineBookedBarMoves()
{
    const QList<int> beds = m_station->beds();
    m_station->goOffline(QStringLiteral("test"));
    clDict record = m_station->newRecord(0, 1, 74, 2);
    // The remark marks the booking, so its server number can be found after the replay.
    record.insert(QStringLiteral("bemerkung"), QStringLiteral("booked offline, moved"));
    const int local = db()->UpdateReservation(record, 0);
    // Offline numbers are negative; this test expects -2 or lower.
    QVERIFY(local <= -2);
    const QDate arrival = m_station->firstDay().addDays(74);
    showDay(arrival);
    QVERIFY(barOf(local).isValid());

    QVERIFY(drag(barOf(local), cellOfBed(beds.at(3), arrival)));
    QCOMPARE(m_model->bedIdOfRow(barOf(local).row()), beds.at(3));
    // The local replica records the new bed under the local number before any replay.
    QCOMPARE(db()->GetReservation(local).value(QStringLiteral("id_bett0")).toInt(), beds.at(3));

    QVERIFY(m_station->reconnect());
    // After the replay the reservation has a server number, found through its remark.
    const int serverNr = m_station->serverValue(QStringLiteral("SELECT res_nr FROM treservation"
                                                               " WHERE bemerkung='booked offline, moved'"))
                             .toInt();
    QVERIFY(serverNr > 0);
    QCOMPARE(serverBeds(serverNr), QList<int>{beds.at(3)});
}

void tst_griddrag::selectionFollowsRenumberedPersons_data()
{
    QTest::addColumn<int>("dayOffset");
    // The single row's two-night stays start at offset 84.
    QTest::newRow("cancelled here, reopened at another desk") << 84;
}

// A clicked reservation's persons get other numbers from the server while it
// is selected (another desk's reopening), brought by the station's update
// pass: after the refresh its two bars are there, keep their colours and
// the ball, and only the other reservation's is grey.
void tst_griddrag::selectionFollowsRenumberedPersons()
{
    QFETCH(int, dayOffset);
    moCommon *common = moCommon::instance();
    // Bars of reservations that are not selected are drawn grey. The guard switches this off again
    // after the row.
    common->SetNotSelectedResGray(true);
    const auto restore = qScopeGuard([common] { common->SetNotSelectedResGray(false); });
    const QList<int> beds = m_station->beds();
    const int other = book(3, 1, dayOffset, 2);
    QVERIFY(other > 0);
    const int booked = book(0, 2, dayOffset, 2);
    QVERIFY(booked > 0);
    // The person ids of the reservation as one text, so any renumbering shows as a different
    // value.
    const QString personsSql = QStringLiteral("SELECT group_concat(person_id) FROM tperson"
                                              " LEFT JOIN treservation ON id_reservation=reservation_id"
                                              " WHERE res_nr=?");
    const QVariant personsBefore = db()->QueryValue(personsSql, {booked});
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    showDay(arrival);
    const QModelIndex clicked = cellOfBed(beds.at(0), arrival);
    m_view->scrollTo(clicked);
    // Clicking beds.at(0) on the arrival night selects the two-person reservation, whose second
    // person lies on beds.at(1).
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, m_view->visualRect(clicked).center());
    QVERIFY(m_model->selectedKey() != 0);
    // The grey drawn for reservations that are not selected.
    const QColor grey(160, 160, 164);
    QVERIFY(m_model->backgroundColor(cellOfBed(beds.at(1), arrival)) != grey);
    QCOMPARE(m_model->backgroundColor(barOf(other)), grey);

    // The station cancels the reservation here and another desk reopens it; the call returns a
    // non-empty text when that worked.
    QVERIFY(!m_station->cancelHereReopenAtDesk2(booked, QString()).isEmpty());
    // The server's changes are taken into the replica as the update pass would, and the grid is
    // refreshed from it.
    m_station->applyServerChanges();
    m_view->RefreshData(false);
    QVERIFY(db()->QueryValue(personsSql, {booked}) != personsBefore);
    // Both bars, on beds.at(0) and beds.at(1), still show the booked number, keep their colour and
    // carry a decoration after the persons got new ids.
    for (const int bed : {beds.at(0), beds.at(1)}) {
        const QModelIndex bar = cellOfBed(bed, arrival);
        QCOMPARE(bar.data(ReservationModel::ResNrRole).toInt(), booked);
        QVERIFY(m_model->backgroundColor(bar) != grey);
        QVERIFY(!bar.data(Qt::DecorationRole).isNull());
    }
    QCOMPARE(m_model->backgroundColor(barOf(other)), grey);
}

// A right press on a free cell outside the selection starts a new one there,
// so the menu books what the user pointed at.
void tst_griddrag::rightPressStartsANewSelection()
{
    const QList<int> beds = m_station->beds();
    const QDate arrival = m_station->firstDay().addDays(120);
    showDay(arrival);
    // A first selection on beds.at(1) that the right press must replace.
    const QModelIndex first = cellOfBed(beds.at(1), arrival);
    selectCells(first, first);
    const QModelIndex pointed = cellOfBed(beds.at(6), arrival.addDays(3));
    m_view->scrollTo(pointed);
    // The right press falls three nights later on beds.at(6), outside the current selection.
    QTest::mousePress(m_view->viewport(), Qt::RightButton, Qt::NoModifier,
                      m_view->visualRect(pointed).center());
    QTest::mouseRelease(m_view->viewport(), Qt::RightButton, Qt::NoModifier,
                        m_view->visualRect(pointed).center());
    QCOMPARE(m_view->selectionModel()->selectedIndexes(), QModelIndexList{pointed});

    runMenu(pointed, ReservationView::tr("New reservation"));
    DlgEditReservation *editor = lastEditor();
    QVERIFY(editor);
    const clReservationDict &record = editor->reservationRecord();
    QCOMPARE(record.value(QStringLiteral("id_bett0")).toInt(), beds.at(6));
    // Only one bed: nothing of the old selection was added to the new reservation.
    QVERIFY(!record.contains(QStringLiteral("id_bett1")));
    QCOMPARE(record.value(QStringLiteral("dauer")).toInt(), 1);
    QCOMPARE(record.value(QStringLiteral("ankunft")).toString(), dateKeyText(arrival.addDays(3)));
}

void tst_griddrag::selectionOfSeveralBedsAsksFirst_data()
{
    // A key, when given, is pressed on the real question instead of Cancel.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("Cancel") << 0 << 126;
    QTest::newRow("Enter") << int(Qt::Key_Return) << 142;
    QTest::newRow("Space") << int(Qt::Key_Space) << 146;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 150;
}

// Nothing is booked for a selection over several beds before the user
// confirms it; the keys a busy desk presses by habit do not confirm it.
void tst_griddrag::selectionOfSeveralBedsAsksFirst()
{
    QFETCH(int, key);
    QFETCH(int, dayOffset);
    const QList<int> beds = m_station->beds();
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    showDay(arrival);
    const QModelIndex from = cellOfBed(beds.at(2), arrival);
    // Three beds, beds.at(2) to beds.at(4), over two nights.
    const QModelIndex to = cellOfBed(beds.at(4), arrival.addDays(1));
    const int before = m_station->serverValue(QStringLiteral("SELECT COUNT(*) FROM treservation")).toInt();

    if (key)
        m_station->answers().keys.insert(QStringLiteral("NewReservationManyBeds"), key);
    else
        m_station->answers().answers.insert(QStringLiteral("NewReservationManyBeds"), QMessageBox::Cancel);
    selectCells(from, to);
    runMenu(from, ReservationView::tr("New reservation"));
    // Declined, nothing opens and the server's reservation count is unchanged.
    QVERIFY(!lastEditor());
    QCOMPARE(m_station->serverValue(QStringLiteral("SELECT COUNT(*) FROM treservation")).toInt(), before);
    QVERIFY(m_station->answers().shown().last().text.startsWith(QStringLiteral("NewReservationManyBeds")));

    // The key is cleared and the question is now answered Ok, so the same selection goes on.
    m_station->answers().keys.clear();
    m_station->answers().answers.insert(QStringLiteral("NewReservationManyBeds"), QMessageBox::Ok);
    selectCells(from, to);
    runMenu(from, ReservationView::tr("New reservation"));
    QVERIFY(lastEditor());
    QCOMPARE(lastEditor()->reservationRecord().value(QStringLiteral("dauer")).toInt(), 2);
    // With Ok, the editor covers both nights and a third bed slot, id_bett2, one for each selected
    // bed.
    QVERIFY(lastEditor()->reservationRecord().contains(QStringLiteral("id_bett2")));
}

// QTEST_MAIN builds the application object the widgets and events need, then runs every private
// slot of the class.
QTEST_MAIN(tst_griddrag)
#include "tst_griddrag.moc"
