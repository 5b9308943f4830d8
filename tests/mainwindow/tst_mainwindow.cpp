/*
 * Drives the hostel main window on a test database with a replica, offline, the way a user would:
 * through menus, toolbar tooltips, key presses and emitted signals, then checks titles, grid view
 * state, sidebar lists, stored settings and the messages that were raised. init builds a fresh
 * clTestDB and fills the calendar table from 20 days back to 40 days ahead. It adds one guest and
 * one reservation, installs a user whose privilege answers can be switched and are recorded, and
 * routes every message box to a provider that logs its text and answers Ok. cleanup undoes these
 * steps. Expected texts are looked up through the window's translation context with t(), so the
 * checks hold in whatever language is loaded. menuEntry and menuTexts walk the menu bar to find
 * actions by their shown text.
 */
#include "DlgDailyLists.h"
#include "DlgFindGuest.h"
#include "DlgFindReservation.h"
#include "EditGuestReservationsModel.h"
#include "FindGuestResultateModel.h"
#include "FindReservationResultateModel.h"
#include "OnlineGruppenInfosModel.h"
#include "OnlineGruppenInfosView.h"
#include "ReservationGroupModel.h"
#include "ReservationModel.h"
#include "ReservationView.h"
#include "SelvarinMainWindow.h"
#include "clBed.h"
#include "StatusBarRectangle.h"
#include "ZahlungenModel.h"
#include "clDay.h"
#include "clDB.h"
#include "clDateEditWithPopup.h"
#include "clMessageQuestion.h"
#include "clReservationChanges.h"
#include "clPopupCalendar.h"
#include "clServerCommandRunner.h"
#include "clSidebarElement.h"
#include "clTestDB.h"
#include "clUserIdentity.h"
#include "clViewAction.h"
#include "moCommon.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

namespace {

// A user who holds every right, so that no login dialog opens.
class clGrantingUser : public clUserIdentity
{
public:
    // Fixed id 1, the same id as the tdb_benutzer row that titleMenusAndToolbar inserts to test
    // whether the user is bound to a hostel.
    int GetUserId() const override { return 1; }
    QString GetPwdCrypt() const override { return QString(); }
    // Records each right the window checks, in order, so tests can see which check ran
    // (CreateReports, ChangeView, SaveFKey), and answers all of them with the one switch granting.
    bool CheckPrivilege(const QString &right) override
    {
        asked << right;
        return granting;
    }
    // Cleared in init; tests compare it whole or look for one member.
    QStringList asked;
    // init resets it to true; a test sets it to false to see how the window reacts to a refusal.
    bool granting = true;
};

// The window's text for a key, in the language loaded.
QString t(const char *key)
{
    // Uses only the SelvarinMainWindow context, so texts of other classes are looked up with their
    // own context, as the sidebar and popup calendar checks do.
    return QCoreApplication::translate("SelvarinMainWindow", key);
}

// Translates each key in order, converting it with toLatin1, so only keys within Latin-1 come
// through unchanged.
QStringList t(const QStringList &keys)
{
    QStringList texts;
    for (const QString &key : keys)
        texts << t(key.toLatin1().constData());
    return texts;
}

} // namespace

// The main window on a fixture replica, offline, as a user meets it.
class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void titleMenusAndToolbar();
    void languageSwitchReachesOpenWindows();
    void qtOwnTextsSpeakTheLanguage();
    void datesShowInOneFormPerLanguage_data();
    void datesShowInOneFormPerLanguage();
    void guestsMenuOpensTheGuestSearch();
    void reportsMenuOpensTheDailyListsModally();
    void storedViewsOnFunctionKeys();
    void storingAViewOfflineIsRefused();
    void dayNavigationStaysInTheCalendar();
    void legendFollowsTheColourMode_data();
    void legendFollowsTheColourMode();
    void legendShowsConflicts();
    void docksStoreTheirLayout();
    void openDialogsListKeepsNoStaleEntry();
    void searchBoxCountsAndKeepsHistory();
    void severalHitsOpenTheReservationSearch();
    void searchWindowListsWhatTheBoxCounted();
    void groupRowsFollowTheViewMenu();
    void serverCommandsAreAskedOneAtATime();
    void lostConnectionsAreToldOnce();
    void closingStoresTheWindowState();

private:
    QAction *menuEntry(const QString &text) const;
    QStringList menuTexts(int menu) const;

    // Recreated in init and reset last in cleanup, after the window has been deleted.
    std::unique_ptr<clTestDB> m_test;
    // Deleted in cleanup; docksStoreTheirLayout also replaces it mid-test with a new window.
    SelvarinMainWindow *m_window = nullptr;
    // Installed as the current identity in init; cleanup sets the current identity to null so
    // nothing keeps pointing at it between tests.
    clGrantingUser m_user;
    // Text of every message the window would have shown, in order of appearance.
    QStringList m_messages;
};

void tst_MainWindow::init()
{
    // WithReplica opens the fixture database with a replica; if it did not open, QVERIFY ends this
    // test slot at once.
    m_test.reset(new clTestDB(clTestDB::WithReplica));
    QVERIFY(m_test->isOpen());
    // Language, hostel name and an empty test marker together give the title "Harbour House -
    // Offline" that titleMenusAndToolbar expects.
    moCommon::instance()->setLanguage(QStringLiteral("en"));
    moCommon::instance()->setHostelName(QStringLiteral("Harbour House"));
    moCommon::instance()->setTestSystemMarker(QString());
    const QDate today = QDate::currentDate();
    // Adds 61 calendar rows, today-20 through today+40, each stored as a yyyyMMdd integer;
    // ReadDateRange then reads this range, which bounds the day navigation, so paging back stops
    // at today-20.
    for (int day = -20; day <= 40; ++day)
        m_test->insert(QStringLiteral("tdatum"), {{"datum", today.addDays(day).toString("yyyyMMdd").toInt()}});
    m_test->db()->ReadDateRange();
    // One guest, Anna Mueller, with one reservation of two nights arriving on the business date;
    // it is the single arrival and the single hit for "4711", "Muell" and "window" in later tests.
    m_test->insert(QStringLiteral("tgast"), {{"gast_id", 7}, {"vorname", "Anna"}, {"name", "Mueller"}});
    m_test->insert(QStringLiteral("treservation"), {{"reservation_id", 1}, {"res_nr", 4711}, {"id_gast", 7},
                                                    {"ankunft", moCommon::instance()->businessDate().toString("yyyyMMdd")},
                                                    {"dauer", 2}, {"status", 0}, {"bemerkung", "window seat"}});
    // Reset for each test, since several tests refuse rights or read what was asked.
    m_user.granting = true;
    m_user.asked.clear();
    clUserIdentity::setCurrent(&m_user);
    m_messages.clear();
    // Every message box goes through this provider: it logs the text and answers Ok, so no dialog
    // waits for a click.
    setMessageAnswerProvider([this](const clMessageQuestion &question) {
        m_messages << question.text;
        return int(QMessageBox::Ok);
    });
    // Created after the provider is in place, because InitSelvarin already raises the offline
    // notice checked just below.
    m_window = new SelvarinMainWindow;
    // As the start sequence does, the language comes first.
    m_window->InitLanguage(true);
    m_window->InitSelvarin();
    // An offline start tells so once, without calling it a lost connection.
    QCOMPARE(m_messages, QStringList({t("StartedOffline.")}));
    // Cleared so each test sees only the messages its own actions cause.
    m_messages.clear();
}

void tst_MainWindow::cleanup()
{
    // Teardown runs in the reverse order of init: the window, then the identity, then the message
    // provider, and the database last.
    delete m_window;
    m_window = nullptr;
    clUserIdentity::setCurrent(nullptr);
    // A default-constructed provider replaces the lambda, which captured this test object.
    setMessageAnswerProvider(clMessageAnswerProvider());
    m_test.reset();
}

// menu is the position in the menu bar (5 is Tools, 6 is Help in titleMenusAndToolbar); separators
// turn into "-" so the list shows how the entries are grouped. The index must be in range and its
// action must carry a menu.
QStringList tst_MainWindow::menuTexts(int menu) const
{
    QStringList texts;
    for (QAction *entry : m_window->menuBar()->actions().at(menu)->menu()->actions())
        texts << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    return texts;
}

// Searches only the direct entries of each top-level menu for an exact text match and returns the
// first one; entries inside submenus are not reached. It returns nullptr when nothing matches,
// which tests use to show that an entry is gone.
QAction *tst_MainWindow::menuEntry(const QString &text) const
{
    for (QAction *menuAction : m_window->menuBar()->actions()) {
        for (QAction *entry : menuAction->menu()->actions()) {
            if (entry->text() == text)
                return entry;
        }
    }
    return nullptr;
}

void tst_MainWindow::titleMenusAndToolbar()
{
    // The hostel name from init plus the offline suffix.
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Harbour House - Offline"));
    QStringList titles;
    for (QAction *menu : m_window->menuBar()->actions())
        titles << menu->text();
    // Compared as translated texts, so the check holds in the loaded language.
    QCOMPARE(titles, t({"File", "View", "Reservations", "Guests", "Reports", "Tools", "Help"}));
    // Index 5 is Tools; each "-" stands for a separator, as menuTexts writes them.
    QCOMPARE(menuTexts(5), t({"Administration", "-", "Check for updates", "-", "Download database", "-",
                              "Local settings", "-", "Languages"}));
    QCOMPARE(menuTexts(6).first(), t("Online Documentation"));
    QVERIFY(menuEntry(t("Find reservation"))->isEnabled());
    QVERIFY(menuEntry(t("Daily lists"))->isEnabled());
    // Create Reports stays hidden until a login update finds a user who is not bound to one
    // hostel, as tested below.
    QVERIFY(!menuEntry(t("Create Reports"))->isVisible());
    QVERIFY(menuEntry(t("Connect to server"))->isEnabled());
    QVERIFY(!menuEntry(t("Disconnect from server"))->isEnabled());

    QStringList tips;
    // Counts only actions that have a tooltip and an icon and are not separators, so widgets
    // placed on the toolbar drop out. The resolve-conflict action is listed here, yet it stays
    // hidden while there is no conflict.
    for (QAction *action : m_window->mainToolBar()->actions()) {
        if (!action->toolTip().isEmpty() && !action->isSeparator() && !action->icon().isNull())
            tips << action->toolTip();
    }
    QCOMPARE(tips, t({"Previous days", "Previous day", "Go to current day", "Next day", "Next days", "Refresh data",
                      "Table Settings", "Enable drag", "Show prices of empty beds", "Glue dialog parts",
                      "Find reservation", "Resolve conflict"}));
    QVERIFY(!m_window->resolveConflictAction()->isVisible());

    // A refused right leaves the administration unopened.
    m_user.granting = false;
    menuEntry(t("Administration"))->trigger();
    // Exactly one right was asked, so the refusal stopped the administration before any further
    // check.
    QCOMPARE(m_user.asked, QStringList({"CreateReports"}));

    // A user not bound to one hostel may create reports.
    m_test->insert(QStringLiteral("tdb_benutzer"), {{"db_benutzer_id", 1}, {"id_hostel", 0}});
    // With id_hostel 0 the entry shows; after the UPDATE sets it to 5, the next login update hides
    // it again.
    m_window->UpdateFromUserLogin(true);
    QVERIFY(menuEntry(t("Create Reports"))->isVisible());
    m_test->db()->ExecSQL(QStringLiteral("UPDATE tdb_benutzer SET id_hostel=5 WHERE db_benutzer_id=1"));
    m_window->UpdateFromUserLogin(true);
    QVERIFY(!menuEntry(t("Create Reports"))->isVisible());

    m_window->mainToolBar()->hide();
    // Passes if the toolbar is still shown, or if the whole window is hidden.
    QVERIFY(!m_window->mainToolBar()->isHidden() || m_window->isHidden());
}

void tst_MainWindow::guestsMenuOpensTheGuestSearch()
{
    // The dialog opened by the menu is then fetched from moCommon.
    menuEntry(t("Find guest"))->trigger();
    DlgFindGuest *search = moCommon::instance()->findGuestDialog();
    QVERIFY(search && search->isVisible());
    // Opened from the menu, the dialog is not in select mode and is tied to no reservation editor.
    QVERIFY(!search->selectMode());
    QVERIFY(!search->resEditor());
    // Typing "Muell" narrows the results to init's one guest.
    QTest::keyClicks(search->findChild<QLineEdit *>("lineEditName"), "Muell");
    QCOMPARE(search->resultModel()->rowCount(), 1);
    // The list uses its whole width, the remarks what the others leave.
    auto *table = search->findChild<QTableView *>("tableViewResultate");
    // QTRY_COMPARE retries until the layout settles, since the column widths are only set once the
    // table is shown.
    QTRY_COMPARE(table->horizontalHeader()->length(), table->viewport()->width());
    search->close();
}

void tst_MainWindow::reportsMenuOpensTheDailyListsModally()
{
    QString seen;
    // The dialog runs modally, so trigger() blocks. A zero timer fires inside the dialog's event
    // loop, records the title and clicks Cancel so that trigger() can return; if no DlgDailyLists
    // is modal it does nothing and seen stays empty.
    QTimer::singleShot(0, [&seen] {
        auto *dialog = qobject_cast<DlgDailyLists *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = dialog->windowTitle();
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonCancel"), Qt::LeftButton);
    });
    menuEntry(t("Daily lists"))->trigger();
    QCOMPARE(seen, QCoreApplication::translate("DlgDailyLists", "Daily Lists"));
    // Cancel closes through the close event, which keeps the choices.
    QVERIFY(!clDB::instance()->get_Value(QStringLiteral("TagesListenSetting")).isEmpty());
    // No modal widget is left, so the dialog has really closed.
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_MainWindow::storedViewsOnFunctionKeys()
{
    // With no stored views, the menu holds a Default-View entry on F1, checked.
    QAction *defaultView = menuEntry(t("Default-View"));
    QVERIFY(defaultView);
    QVERIFY(defaultView->isChecked());
    QCOMPARE(defaultView->shortcut(), QKeySequence(Qt::Key_F1));

    // Two views are stored under the keys view1 and view12. The key's number decides the function
    // key: view12 is expected on Ctrl+F3.
    clViewInfo lobby;
    lobby.viewName = QStringLiteral("Lobby");
    lobby.setNights(14);
    const QDate lobbyStart = moCommon::instance()->businessDate().addDays(3);
    lobby.setStartDate(lobbyStart);
    clViewInfo tower;
    tower.viewName = QStringLiteral("Tower");
    tower.setNights(5);
    m_test->insert(QStringLiteral("thostelsetting"), {{"key", "view1"}, {"value", lobby.toMap()}});
    m_test->insert(QStringLiteral("thostelsetting"), {{"key", "view12"}, {"value", tower.toMap()}});
    // RefreshData(true) reads the stored views; once stored views exist, Default-View is no longer
    // in the menu.
    m_window->RefreshData(true);
    QVERIFY(!menuEntry(t("Default-View")));
    QCOMPARE(menuEntry(QStringLiteral("Tower"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F3));

    // Choosing a view from its menu entry keeps the start date on screen and takes only the view's
    // nights, here 5.
    const QDate shown = m_window->currentViewInfo().startDate();
    menuEntry(QStringLiteral("Tower"))->trigger();
    QCOMPARE(m_window->currentViewInfo().nights(), 5);
    QCOMPARE(m_window->currentViewInfo().startDate(), shown);
    // Each switch of view asks for the ChangeView right.
    QVERIFY(m_user.asked.contains(QStringLiteral("ChangeView")));

    // Shift+F1 takes the view's own first day.
    for (QAction *hidden : m_window->actions()) {
        if (hidden->shortcut() == QKeySequence(Qt::SHIFT | Qt::Key_F1))
            hidden->trigger();
    }
    QCOMPARE(m_window->currentViewInfo().nights(), 14);
    QCOMPARE(m_window->currentViewInfo().startDate(), lobbyStart);
    // Switches back to Tower so that a refused switch to Lobby would leave 5 nights in place.
    menuEntry(QStringLiteral("Tower"))->trigger();

    // Refused: the grid keeps its view and its entry.
    m_user.granting = false;
    menuEntry(QStringLiteral("Lobby"))->trigger();
    QCOMPARE(m_window->currentViewInfo().nights(), 5);
    QVERIFY(menuEntry(QStringLiteral("Tower"))->isChecked());
}

void tst_MainWindow::storingAViewOfflineIsRefused()
{
    // Slot 3 is used; offline the store is refused, as the ViewNotStored message and the empty
    // view name read back for slot 3 show.
    clViewInfo view;
    view.viewName = QStringLiteral("Garden");
    view.setNights(10);
    m_window->SetViewInfo(view, 3);
    // Applied to the grid, but not stored: the server cannot take it.
    QCOMPARE(m_window->currentViewInfo().nights(), 10);
    // The SaveFKey right is still asked before the store is attempted.
    QVERIFY(m_user.asked.contains(QStringLiteral("SaveFKey")));
    QCOMPARE(m_messages, QStringList({t("ViewNotStored")}));
    QVERIFY(!menuEntry(QStringLiteral("Garden")));
    QVERIFY(m_test->db()->GetViewInfo(3).viewName.isEmpty());
}

void tst_MainWindow::dayNavigationStaysInTheCalendar()
{
    QToolBar *bar = m_window->mainToolBar();
    // Triggers every toolbar action whose tooltip matches the translated key.
    auto trigger = [bar](const QString &tip) {
        for (QAction *action : bar->actions()) {
            if (action->toolTip() == t(tip.toLatin1().constData()))
                action->trigger();
        }
    };
    trigger(QStringLiteral("Go to current day"));
    const QDate today = moCommon::instance()->businessDate();
    // "Go to current day" starts the grid one day before the business date.
    QCOMPARE(m_window->currentViewInfo().startDate(), today.addDays(-1));
    const int nights = m_window->currentViewInfo().nights();
    trigger(QStringLiteral("Next days"));
    // "Next days" moves ahead by the view's nights: today-1 plus nights, so with 14 nights the
    // start becomes today+13.
    QCOMPARE(m_window->currentViewInfo().startDate(), today.addDays(nights - 1));
    trigger(QStringLiteral("Previous day"));
    // "Previous day" then steps back one day, to today+nights-2.
    QCOMPARE(m_window->currentViewInfo().startDate(), today.addDays(nights - 2));
    // The calendar holds 20 days back: two pages back are refused.
    m_messages.clear();
    // Five pages back would pass the first calendar day from init, today-20; the window answers
    // with a message and the start stays inside the calendar.
    for (int page = 0; page < 5; ++page)
        trigger(QStringLiteral("Previous days"));
    QVERIFY(!m_messages.isEmpty());
    QVERIFY(m_window->currentViewInfo().startDate() >= QDate::currentDate().addDays(-20));
    // The price toggle on the toolbar switches showPrices on in the grid model.
    trigger(QStringLiteral("Show prices of empty beds"));
    QVERIFY(m_window->gridModel()->showPrices());

    // The same moves from the keyboard in the grid, within the calendar too.
    ReservationView *grid = m_window->gridView();
    // Home goes to today-1, as the toolbar did; Ctrl+Right moves one day forward and Ctrl+PageDown
    // one page of nights forward.
    QTest::keyClick(grid, Qt::Key_Home);
    QCOMPARE(m_window->currentViewInfo().startDate(), today.addDays(-1));
    QTest::keyClick(grid, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(m_window->currentViewInfo().startDate(), today);
    QTest::keyClick(grid, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(m_window->currentViewInfo().startDate(), today.addDays(nights));
    // Ctrl+PageUp undoes the page and Ctrl+Left the day, which brings the start back to today-1.
    QTest::keyClick(grid, Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(m_window->currentViewInfo().startDate(), today.addDays(-1));
    m_messages.clear();
    // Paging back by keyboard hits the same calendar limit and raises a message as well.
    for (int page = 0; page < 5; ++page)
        QTest::keyClick(grid, Qt::Key_PageUp, Qt::ControlModifier);
    QVERIFY(!m_messages.isEmpty());
    QVERIFY(m_window->currentViewInfo().startDate() >= QDate::currentDate().addDays(-20));
}

void tst_MainWindow::legendFollowsTheColourMode_data()
{
    // mode is the index in the colour scheme box; entries are the untranslated keys the legend
    // must list in that mode.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("entries");
    // Modes 1 and 4 differ: 1 lists the payment states after check-in, and 4 lists NotCheckedIn in
    // their place.
    QTest::newRow("arrival") << 1
                             << QStringList({"DepartureToday", "ArrivalToday", "ArrivedToday", "InHouse",
                                             "CheckinPartialPayment", "CheckinNotPayed", "CheckedOut", "EmptyBooked",
                                             "Others", "MarkedBed", "AdditionalBed"});
    QTest::newRow("departure") << 4
                               << QStringList({"DepartureToday", "ArrivalToday", "ArrivedToday", "InHouse",
                                               "NotCheckedIn", "CheckedOut", "EmptyBooked", "Others", "MarkedBed",
                                               "AdditionalBed"});
}

void tst_MainWindow::legendFollowsTheColourMode()
{
    QFETCH(int, mode);
    QFETCH(QStringList, entries);
    // The genders, then the rows the grid draws in one colour in every mode.
    QStringList genders;
    QVector<QColor> colours;
    for (const clLegendEntry &entry : m_window->legendEntries()) {
        genders << entry.text;
        colours << entry.color;
    }
    QCOMPARE(genders, QStringList({moCommon::genderName(0), moCommon::genderName(1), moCommon::genderName(2),
                                   moCommon::genderName(3), t("MarkedBed"), t("AdditionalBed")}));
    // mid(4) skips the gender colours and checks the last two entries against clBed's colours.
    QCOMPARE(colours.mid(4), (QVector<QColor>{clBed::markedColor(), clBed::additionalBedColor()}));
    // Setting the index rebuilds the legend for that mode.
    m_window->colorSchemeBox()->setCurrentIndex(mode);
    QStringList texts;
    for (const clLegendEntry &entry : m_window->legendEntries())
        texts << entry.text;
    QCOMPARE(texts, t(entries));
    // Offline: the two red bars stand below the legend.
    QStringList bars;
    // findChildren searches the toolbar recursively; two bars are expected while offline.
    for (StatusBarRectangle *bar : m_window->legendToolBar()->findChildren<StatusBarRectangle *>())
        bars << bar->text();
    QCOMPARE(bars.size(), 2);
    // The mouse wheel does not change the mode.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_window->colorSchemeBox(), &wheel);
    QCOMPARE(m_window->colorSchemeBox()->currentIndex(), mode);
    // Legend off while offline: only the bars remain.
    menuEntry(t("Legend"))->trigger();
    QVERIFY(!m_window->legendToolBar()->isHidden());
}

void tst_MainWindow::legendShowsConflicts()
{
    // Collects the band text of each bar; a conflict raises the count from 2 to 4.
    const auto barTexts = [this] {
        QStringList texts;
        for (StatusBarRectangle *bar : m_window->legendToolBar()->findChildren<StatusBarRectangle *>())
            texts << bar->bandText();
        return texts;
    };
    QVERIFY(!barTexts().contains(t("CONFLICT")));
    // Sets the database's conflict flag directly; RefreshData(true) reads it and adds the CONFLICT
    // bars, and clearing the flag removes them again.
    m_test->db()->m_bConflicts = true;
    m_window->RefreshData(true);
    QVERIFY(barTexts().contains(t("CONFLICT")));
    QCOMPARE(barTexts().size(), 4);
    m_test->db()->m_bConflicts = false;
    m_window->RefreshData(true);
    QCOMPARE(barTexts().size(), 2);
}

// A second lost connection while the notice of the first waits for its Ok
// puts no second notice over it; the title says Offline meanwhile.
void tst_MainWindow::lostConnectionsAreToldOnce()
{
    QStringList titles;
    // Also records the title at each message, and while the first message is open it calls
    // SetConnection(false) again, so a second loss arrives during the first notice.
    setMessageAnswerProvider([this, &titles](const clMessageQuestion &question) {
        m_messages << question.text;
        titles << m_window->windowTitle();
        if (m_messages.size() == 1)
            m_window->SetConnection(false);
        return int(QMessageBox::Ok);
    });
    // The window is already offline after init; the notice logged is StartedOffline, with a title
    // ending in " - Offline".
    m_window->SetConnection(false);
    // The nested call made while the notice was open added no message, so only one is logged.
    QCOMPARE(m_messages, QStringList({t("StartedOffline.")}));
    QVERIFY2(titles.first().endsWith(" - Offline"), qPrintable(titles.first()));
    // A later call, made with no notice open, is told again: two messages in all.
    m_window->SetConnection(false);
    QCOMPARE(m_messages.size(), 2);
}

void tst_MainWindow::openDialogsListKeepsNoStaleEntry()
{
    // OpenDialogs is an index into the sidebar docks; this list shows the open editors.
    QListWidget *list = m_window->docks().at(clSidebarElement::OpenDialogs)->listWidget();
    moCommon *common = moCommon::instance();
    // A new guest's editor opens without a number and closes with the one
    // it was saved under.
    emit common->signalEditGuestOpenedClosed(0, false);
    emit common->signalEditGuestOpenedClosed(7, false);
    QCOMPARE(list->count(), 1);
    // Only the first 11 characters are compared, the part holding the guest's name.
    QCOMPARE(list->item(0)->text().left(11), QStringLiteral("Anna Muelle"));
    // Closing id 8, which is not listed, leaves the list as it is; closing 7 empties it.
    emit common->signalEditGuestOpenedClosed(8, true);
    emit common->signalEditGuestOpenedClosed(7, true);
    QCOMPARE(list->count(), 0);
}

void tst_MainWindow::docksStoreTheirLayout()
{
    // The sidebar layout is stored as a JSON array with one object per dock under this key.
    const QString key = QStringLiteral("fmMain.SidebarKonfig");
    const QJsonArray stored = QJsonDocument::fromJson(m_test->db()->GetValue(key).toUtf8()).array();
    // Four docks are stored, and the window creates four.
    QCOMPARE(stored.size(), 4);
    QCOMPARE(m_window->docks().size(), 4);
    clSidebarElement *arrivals = m_window->docks().at(0);
    QCOMPARE(arrivals->windowTitle(), t("Arrivals"));
    QCOMPARE(arrivals->listWidget()->count(), 1);
    // The arrival entry reads reservation number, nights and guest name, taken from init's
    // reservation.
    QVERIFY(arrivals->listWidget()->item(0)->text().startsWith(QStringLiteral("4711 (2 Nights) - Anna Mueller")));
    QCOMPARE(m_window->dockWidgetArea(arrivals), Qt::RightDockWidgetArea);

    // "Sidebars" off stores the layout as it was and hides every dock; on
    // brings that layout back.
    QAction *sidebars = menuEntry(t("Sidebars"));
    QVERIFY(sidebars->isChecked());
    // Triggering the checked entry turns Sidebars off.
    sidebars->trigger();
    for (clSidebarElement *dock : m_window->docks())
        QVERIFY(!dock->isElementVisible());
    const QJsonArray kept = QJsonDocument::fromJson(m_test->db()->GetValue(key).toUtf8()).array();
    // Every dock's entry under key "5" is still true in the stored layout, though all docks are
    // now hidden.
    for (const QJsonValue &dock : kept)
        QCOMPARE(dock.toObject().value("5").toBool(), true);
    sidebars->trigger();
    for (clSidebarElement *dock : m_window->docks())
        QVERIFY(dock->isElementVisible());

    // A stored left dock comes back on the left.
    QJsonArray left = stored;
    QJsonObject first = left.at(0).toObject();
    first.insert("7", 1);
    left.replace(0, first);
    // The edited layout is written after the old window is gone and before the new window's
    // InitSelvarin reads it.
    delete m_window;
    m_test->db()->SetValue(key, QString::fromUtf8(QJsonDocument(left).toJson(QJsonDocument::Compact)));
    m_window = new SelvarinMainWindow;
    m_window->InitSelvarin();
    QCOMPARE(m_window->dockWidgetArea(m_window->docks().at(0)), Qt::LeftDockWidgetArea);
}

void tst_MainWindow::searchBoxCountsAndKeepsHistory()
{
    QComboBox *box = m_window->searchBox();
    // The box starts with two items; after Return, index 0 stays empty and the entered text is at
    // index 1.
    QCOMPARE(box->count(), 2);
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("4711"));
    // The label shows the hit count in parentheses: "4711" finds one reservation.
    QCOMPARE(m_window->searchHitLabel()->text(), QStringLiteral("(1)"));
    box->clearEditText();
    QTest::keyClicks(box, QStringLiteral("wi"));
    // "wi" is expected to give (0), while the full "window" finds init's remark "window seat";
    // QTRY waits for the count to update.
    QCOMPARE(m_window->searchHitLabel()->text(), QStringLiteral("(0)"));
    QTest::keyClicks(box, QStringLiteral("ndow"));
    QTRY_COMPARE(m_window->searchHitLabel()->text(), QStringLiteral("(1)"));
    // A quote cannot end the text: it is searched as typed.
    box->clearEditText();
    // The text holds a quote and SQL-like words, yet it finds nothing: (0).
    QTest::keyClicks(box, QStringLiteral("x' OR 1=1 --"));
    QTRY_COMPARE(m_window->searchHitLabel()->text(), QStringLiteral("(0)"));
    box->clearEditText();
    QTest::keyClicks(box, QStringLiteral("Muel"));
    // Return adds the text to the history: index 0 stays empty and "Muel" goes to index 1.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->itemText(0), QString());
    QCOMPARE(box->itemText(1), QStringLiteral("Muel"));
    box->clearEditText();
    // "debug=1" entered with Return turns debug mode on; it is turned off right after so later
    // tests start without it.
    QTest::keyClicks(box, QStringLiteral("debug=1"));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(moCommon::instance()->isDebug());
    moCommon::instance()->SetDebug(false);
}

// The menu opens the search empty; a text of the box with other than one
// hit opens it with that text. A typed "%" stands for itself.
void tst_MainWindow::severalHitsOpenTheReservationSearch()
{
    // From the menu the dialog opens with an empty name and lists init's single reservation.
    menuEntry(t("Find reservation"))->trigger();
    DlgFindReservation *search = moCommon::instance()->findReservationDialog();
    QVERIFY(search && search->isVisible());
    QCOMPARE(search->findChild<QLineEdit *>("lineEditName")->text(), QString());
    QCOMPARE(search->resultModel()->rowCount(), 1);
    search->close();

    const QString today = moCommon::instance()->businessDate().toString("yyyyMMdd");
    // A second guest whose name also starts with "Muel", with a reservation today, and a
    // reservation without a guest; "Muel" now hits two.
    m_test->insert(QStringLiteral("tgast"), {{"gast_id", 8}, {"vorname", "Bernd"}, {"name", "Muellerin"}});
    m_test->insert(QStringLiteral("treservation"), {{"reservation_id", 2}, {"res_nr", 4712}, {"id_gast", 8},
                                                    {"ankunft", today}, {"dauer", 1}, {"status", 0},
                                                    {"bemerkung", "50% paid"}});
    m_test->insert(QStringLiteral("treservation"), {{"reservation_id", 3}, {"res_nr", 4713}, {"ankunft", today},
                                                    {"dauer", 1}, {"status", 0}, {"bemerkung", "not paid"}});
    QComboBox *box = m_window->searchBox();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("Muel"));
    QTRY_COMPARE(m_window->searchHitLabel()->text(), QStringLiteral("(2)"));
    // With two hits the search action is enabled, and Return opens the dialog holding the typed
    // text and both results.
    QVERIFY(m_window->searchAction()->isEnabled());
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(search->isVisible());
    QCOMPARE(search->findChild<QLineEdit *>("lineEditName")->text(), QStringLiteral("Muel"));
    QCOMPARE(search->resultModel()->rowCount(), 2);
    search->close();

    box->clearEditText();
    // "%" matches only a literal percent sign: "50% paid" is found and "not paid" is not, giving
    // (1).
    QTest::keyClicks(box, QStringLiteral("% pai"));
    QTRY_COMPARE(m_window->searchHitLabel()->text(), QStringLiteral("(1)"));
}

// The box counts each reservation once, at any date and by e-mail too; the
// window opened with its text lists exactly those.
void tst_MainWindow::searchWindowListsWhatTheBoxCounted()
{
    const QDate today = moCommon::instance()->businessDate();
    // Formats a date as yyyyMMdd, the form the reservation table stores.
    const auto key = [](const QDate &date) { return date.toString("yyyyMMdd"); };
    // Three ways to match "sand": the guest Sandberg 40 days back, the guest Berg by e-mail 400
    // days ahead, and the remark "Sandbox key" with no guest. The first two lie outside init's
    // calendar on either side.
    m_test->insert(QStringLiteral("tgast"), {{"gast_id", 20}, {"vorname", "Sandra"}, {"name", "Sandberg"}});
    m_test->insert(QStringLiteral("tgast"), {{"gast_id", 21}, {"vorname", "Ole"}, {"name", "Berg"}});
    m_test->insert(QStringLiteral("tgastdetail"), {{"id_gast", 21}, {"id_detailtyp", 1}, {"feld6", "sandy@example.org"}});
    m_test->insert(QStringLiteral("treservation"), {{"reservation_id", 20}, {"res_nr", 4720}, {"id_gast", 20},
                                                    {"ankunft", key(today.addDays(-40))}, {"dauer", 2}, {"status", 0}});
    m_test->insert(QStringLiteral("treservation"), {{"reservation_id", 21}, {"res_nr", 4721}, {"id_gast", 21},
                                                    {"ankunft", key(today.addDays(400))}, {"dauer", 2}, {"status", 0}});
    m_test->insert(QStringLiteral("treservation"), {{"reservation_id", 22}, {"res_nr", 4722},
                                                    {"ankunft", key(today.addDays(10))}, {"dauer", 1}, {"status", 0},
                                                    {"bemerkung", "Sandbox key"}});
    QComboBox *box = m_window->searchBox();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("sand"));
    // Each reservation is counted once: (3).
    QTRY_COMPARE(m_window->searchHitLabel()->text(), QStringLiteral("(3)"));
    QTest::keyClick(box, Qt::Key_Return);
    DlgFindReservation *search = moCommon::instance()->findReservationDialog();
    QVERIFY(search && search->isVisible());
    QStringList listed;
    for (int row = 0; row < search->resultModel()->rowCount(); ++row)
        listed << QString::number(search->resultModel()->resNr(search->resultModel()->index(row, 0)));
    listed.sort();
    QCOMPARE(listed, QStringList({"4720", "4721", "4722"}));
    // The dialog's end date reaches the latest hit, 400 days ahead.
    QVERIFY(search->findChild<clDateEditWithPopup *>("dateEditTo")->date() >= today.addDays(400));
    // The table uses its whole width; the remark has what the others leave.
    auto *table = search->findChild<QTableView *>("tableViewResultate");
    QHeaderView *header = table->horizontalHeader();
    QTRY_COMPARE(header->length(), table->viewport()->width());
    // The remark column is at least as wide as "Sandbox key" in the table's font.
    QVERIFY(header->sectionSize(FindReservationResultateModel::RemarkColumn)
            >= table->fontMetrics().horizontalAdvance(QStringLiteral("Sandbox key")));
    search->close();

    // More hits than a screen holds are all listed, as many as counted.
    for (int number = 5000; number < 5120; ++number)
        m_test->insert(QStringLiteral("treservation"), {{"reservation_id", number}, {"res_nr", number},
                                                        {"ankunft", key(today)}, {"dauer", 1}, {"status", 0},
                                                        {"bemerkung", "Sandwich tour"}});
    box->clearEditText();
    QTest::keyClicks(box, QStringLiteral("sandwich"));
    QTRY_COMPARE(m_window->searchHitLabel()->text(), QStringLiteral("(120)"));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(search->isVisible());
    QCOMPARE(search->resultModel()->rowCount(), 120);
    search->close();
}

void tst_MainWindow::groupRowsFollowTheViewMenu()
{
    // Row height from moCommon; the box is three rows plus one pixel high.
    const int rowHeight = moCommon::instance()->gridRowHeight();
    QCOMPARE(m_window->groupRowsBox()->maximumHeight(), 3 * rowHeight + 1);
    // Turning all three group entries off hides the box; turning one back on leaves room for a
    // single row.
    for (const char *entry : {"OnlineGruppe", "PreisGruppe", "ZusatzGruppe"})
        menuEntry(t(entry))->trigger();
    QVERIFY(m_window->groupRowsBox()->isHidden());
    menuEntry(t("PreisGruppe"))->trigger();
    QCOMPARE(m_window->groupRowsBox()->maximumHeight(), rowHeight + 1);
    // One column more than the nights shown.
    QCOMPARE(m_window->groupRowsModel()->columnCount(), m_window->currentViewInfo().nights() + 1);
    // The group cells stand over the grid's nights, also after a resize.
    m_window->show();
    m_window->resize(1100, 600);
    for (int column : {0, 1, 5})
        QTRY_COMPARE(m_window->groupRowsView()->columnWidth(column), m_window->gridView()->columnWidth(column));
    m_window->resize(1400, 600);
    QTRY_COMPARE(m_window->groupRowsView()->columnWidth(5), m_window->gridView()->columnWidth(5));
}

void tst_MainWindow::serverCommandsAreAskedOneAtATime()
{
    // The asker stands in for the question dialog: it records each command and returns 0.
    clServerCommandRunner *runner = m_window->serverCommands();
    QStringList asked;
    runner->setAsker([&](const QString &command, const QString &, const QString &, const QString &, bool) {
        asked << command;
        // A message that arrives while the question is open is dropped.
        if (command == QLatin1String("command_db"))
            runner->runServerCommand(QStringLiteral("command_message"), QStringLiteral("hi"), QString(), QString());
        return 0;
    });
    // command_db is asked first; the nested command_message during it is dropped, so
    // command_message appears only from the later call.
    runner->runServerCommand(QStringLiteral("command_db"), QString(), QString(), QStringLiteral("2"));
    runner->runServerCommand(QStringLiteral("command_message"), QStringLiteral("hi"), QString(), QString());
    QCOMPARE(asked, QStringList({"command_db", "command_message"}));
}

// Closing stores the window's state, and tells how many changes made
// offline wait for the server.
void tst_MainWindow::closingStoresTheWindowState()
{
    // Scheme 2 is chosen and the legend toggled, so the stored values read CurrentFarbSchema "2"
    // and ShowLegende "0".
    m_window->colorSchemeBox()->setCurrentIndex(2);
    menuEntry(t("Legend"))->trigger();
    clDB *queue = m_test->db();
    // Five queue rows are added; the closing message is expected to report a count of 2 for them.
    const QString row = QStringLiteral("INSERT INTO ltqueue(id_element, action) VALUES(?, ?)");
    QVERIFY(queue->ExecSQL(row, {4711, "RU"}));
    QVERIFY(queue->ExecSQL(row, {4711, "RU"}));
    QVERIFY(queue->ExecSQL(row, {7, "GU"}));
    QVERIFY(queue->ExecSQL(row, {3, "LE"}));
    QVERIFY(queue->ExecSQL(row, {-1000, "Reason:manuell|Data:|Result:|TS1:"}));
    m_messages.clear();
    m_window->close();
    // arg(2) puts the count into the translated text.
    QCOMPARE(m_messages, QStringList{t("QuitWithQueuedChanges %1").arg(2)});
    clDB *db = m_test->db();
    QCOMPARE(db->get_Value(QStringLiteral("CurrentFarbSchema")), QStringLiteral("2"));
    QCOMPARE(db->get_Value(QStringLiteral("ShowLegende")), QStringLiteral("0"));
    // The search history is stored empty, since no search was entered in this test.
    QCOMPARE(db->get_Value(QStringLiteral("searchhistory")), QString());
    QVERIFY(!db->get_Value(QStringLiteral("fmMain.Width")).isEmpty());
}

QTEST_MAIN(tst_MainWindow)
// A window that is open when the user switches the language follows it:
// the side lists' filter texts, and the dates and calendars opened later
// speak the new language.
void tst_MainWindow::languageSwitchReachesOpenWindows()
{
    // Looks texts up in clSidebarElement's own translation context.
    const auto sidebarText = [](const char *key) {
        return QCoreApplication::translate("clSidebarElement", key);
    };
    // A sidebar without a parent, to see a language change reach a widget outside the window.
    clSidebarElement side(nullptr, QJsonObject(), true);
    const QString englishFilter = side.filterLine()->placeholderText();
    QCOMPARE(englishFilter, sidebarText("TypeToFilter"));
    // A date field in a dialog that stays open across the switch.
    QWidget dialog;
    // A date field in a shown dialog; its text must change from 31/08/1967 to 31.08.1967 and back.
    auto *openField = new clDateEditWithPopup(&dialog);
    openField->setDate(QDate(1967, 8, 31));
    dialog.show();
    // Conflicts are switched on so the legend holds CONFLICT bands to translate.
    m_test->db()->m_bConflicts = true;
    m_window->RefreshData(true);
    const auto bands = [this] {
        QStringList texts;
        for (StatusBarRectangle *bar : m_window->legendToolBar()->findChildren<StatusBarRectangle *>())
            texts << bar->bandText();
        return texts;
    };
    const auto arrival = [this] { return m_window->docks().at(0)->listWidget()->item(0)->text(); };
    // An editor open across the switch, listed among the open dialogs.
    QListWidget *open = m_window->docks().at(clSidebarElement::OpenDialogs)->listWidget();
    // The flag false here and true at the end bracket an open editor for 4711; its entry must
    // match the arrival text in each language.
    emit moCommon::instance()->signalEditResOpenedClosed(4711, false);
    QCOMPARE(open->count(), 1);

    // Index 2 loads German and 1 English, as the date test's rows show.
    m_window->loadLanguage(2, false);
    const QString germanFilter = sidebarText("TypeToFilter");
    QVERIFY(germanFilter != englishFilter);
    // The language change reaches open windows as a posted event.
    QTRY_COMPARE(side.filterLine()->placeholderText(), germanFilter);
    QCOMPARE(openField->findChild<QLineEdit *>(QStringLiteral("dateEdit"))->text(), QString("31.08.1967"));
    // The legend's bands and the side lists' entries speak German at once.
    QVERIFY2(bands().contains(t("CONFLICT")) && !bands().contains("CONFLICT"), qPrintable(bands().join(", ")));
    QVERIFY2(arrival().contains(QCoreApplication::translate("clSidebarElement", "Nights")), qPrintable(arrival()));
    QVERIFY(!arrival().contains("Nights"));
    QCOMPARE(open->count(), 1);
    QCOMPARE(open->item(0)->text(), arrival());
    // UserRole carries the reservation number as text.
    QCOMPARE(open->item(0)->data(Qt::UserRole).toString(), QString("4711"));
    const QString germanToday = QCoreApplication::translate("clPopupCalendar", "Go Today");
    QVERIFY(germanToday != QLatin1String("Go Today"));
    QCOMPARE(openField->popupCalendar()->findChild<QAction *>(QStringLiteral("actionGoToday"))->toolTip(),
             germanToday);
    QCOMPARE(side.findChild<QPushButton *>(QStringLiteral("resetFilter"))->text(), sidebarText("ResetFilter"));
    QCOMPARE(side.locale().language(), QLocale::German);
    // A field created after the switch also shows the German form; its popup calendar is then
    // searched among the visible top-level windows.
    clDateEditWithPopup field;
    field.setDate(QDate(1967, 8, 31));
    QCOMPARE(field.findChild<QLineEdit *>(QStringLiteral("dateEdit"))->text(), QString("31.08.1967"));
    field.findChild<QPushButton *>(QStringLiteral("popupButton"))->click();
    QCalendarWidget *calendar = nullptr;
    // The first visible top-level window that holds a calendar is used.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!calendar && window->isVisible())
            calendar = window->findChild<QCalendarWidget *>();
    }
    QVERIFY(calendar);
    QCOMPARE(calendar->locale().language(), QLocale::German);
    calendar->window()->close();

    // Back to English, every text returns, and the field's date value itself never changed.
    m_window->loadLanguage(1, false);
    QTRY_COMPARE(side.filterLine()->placeholderText(), englishFilter);
    QCOMPARE(openField->findChild<QLineEdit *>(QStringLiteral("dateEdit"))->text(), QString("31/08/1967"));
    QVERIFY(bands().contains("CONFLICT"));
    QVERIFY(arrival().contains("(2 Nights)"));
    QCOMPARE(open->item(0)->text(), arrival());
    emit moCommon::instance()->signalEditResOpenedClosed(4711, true);
    QCOMPARE(openField->date(), QDate(1967, 8, 31));
    QCOMPARE(side.locale().language(), QLocale::English);
}

// Qt's own texts (standard buttons, key names shown in the menus) follow the
// program's language, and switching back leaves no German behind.
void tst_MainWindow::qtOwnTextsSpeakTheLanguage()
{
    // Built fresh on each call so the button text comes from the translators now loaded; the "&"
    // accelerator marks are removed.
    const auto cancelText = [] {
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        return buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&'));
    };
    // NativeText names the modifier in the current language: Ctrl+Q in English, Strg+Q in German.
    const auto quitKey = [] { return QKeySequence(Qt::CTRL | Qt::Key_Q).toString(QKeySequence::NativeText); };
    QCOMPARE(quitKey(), QString("Ctrl+Q"));
    QCOMPARE(cancelText(), QString("Cancel"));

    m_window->loadLanguage(2, false);
    QCOMPARE(quitKey(), QString("Strg+Q"));
    QCOMPARE(cancelText(), QString("Abbrechen"));

    m_window->loadLanguage(1, false);
    QCOMPARE(quitKey(), QString("Ctrl+Q"));
    QCOMPARE(cancelText(), QString("Cancel"));
}

void tst_MainWindow::datesShowInOneFormPerLanguage_data()
{
    // language is the loadLanguage index; format is the date pattern every view must use, so 31
    // August 1967 reads 31.08.1967 in German and 31/08/1967 in English.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("format");
    QTest::newRow("German") << 2 << "dd.MM.yyyy";
    QTest::newRow("English") << 1 << "dd/MM/yyyy";
}

// A date reads the same in the date fields, the lists, the tables and the
// dialogs of one language: the payments, a guest's reservations, the search
// results, the group table, the record changes and the grid's day tip.
void tst_MainWindow::datesShowInOneFormPerLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, format);
    m_window->loadLanguage(language, false);
    const QDate arrival = moCommon::instance()->businessDate();
    const QString shown = arrival.toString(format);

    clDateEditWithPopup field;
    field.setDate(arrival);
    QCOMPARE(field.findChild<QLineEdit *>(QStringLiteral("dateEdit"))->text(), shown);

    const QDateTime paid(arrival, QTime(9, 41));
    // The payment time is passed as seconds since the epoch in a string; the text adds hours and
    // minutes.
    QCOMPARE(ZahlungenModel::timeText(QString::number(paid.toSecsSinceEpoch())), shown + " 09:41");

    EditGuestReservationsModel guestReservations;
    // Guest 7 has init's single reservation; column 2 holds its arrival date.
    guestReservations.loadGuest(7);
    QCOMPARE(guestReservations.rowCount(), 1);
    QCOMPARE(guestReservations.index(0, 2).data().toString(), shown);

    FindReservationResultateModel found;
    // The query binds 4711 to its placeholder; only the arrival column is checked.
    found.load(QStringLiteral("SELECT status, id_agent, res_nr, '' AS cname, ankunft, dauer, 1 AS personen, "
                              "bemerkung AS bem FROM treservation WHERE res_nr=?"),
               {4711});
    QCOMPARE(found.rowCount(), 1);
    QCOMPARE(found.index(0, FindReservationResultateModel::ArrivalColumn).data().toString(), shown);

    ReservationGroupModel group;
    // The filter binds 4711 to its placeholder in the same way.
    group.load(QStringLiteral("res_nr=?"), {4711}, false);
    QCOMPARE(group.rowCount(), 1);
    QCOMPARE(group.index(0, ReservationGroupModel::ColumnArrival).data().toString(), shown);

    clReservationDict mine = m_test->db()->GetReservation(4711);
    // "theirs" differs from "mine" only by an arrival one day later; the change whose mine side
    // equals the shown date must show theirs as the next day in the same pattern.
    clReservationDict theirs = mine;
    theirs.insert(QStringLiteral("ankunft"), arrival.addDays(1).toString(QStringLiteral("yyyyMMdd")));
    bool arrivalListed = false;
    for (const clRecordChange &change : clReservationChanges::compare(mine, theirs, mine)) {
        if (change.mine == shown) {
            arrivalListed = true;
            QCOMPARE(change.theirs, arrival.addDays(1).toString(format));
        }
    }
    QVERIFY(arrivalListed);

    // The day's tooltip holds the date followed by a colon.
    QVERIFY2(clDay(arrival).toolTip().contains(shown + QLatin1Char(':')), qPrintable(clDay(arrival).toolTip()));
}

#include "tst_mainwindow.moc"
