/*
 * Builds the menu bar, the main toolbar and the colour-scheme box, and routes what the user picks
 * in them. Every menu action carries a command number in its data, and one handler slot per menu
 * switches on it through QMenu::triggered. Actions and menus are created with empty texts;
 * retranslateUi fills them in and so must run after createActions and createToolBars. Date
 * navigation from the toolbar or from the grid's day steps goes through the same slots, which
 * check the target date with moCommon before shifting the grid.
 */
#include "SelvarinMainWindow.h"

#include "DlgDailyLists.h"
#include "OnlineGruppenInfosView.h"
#include "ReservationView.h"
#include "clDB.h"
#include "clRemoteDB.h"
#include "clUserIdentity.h"
#include "moCommon.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

namespace {

// The documentation server and the product's home page.
const QString documentationBase = QStringLiteral("https://doc.veyo-larch-duvuvud.com/");
// Used untranslated as the home-page menu text and, with a scheme prefix, as the page that menu
// entry opens.
const QString homePageHost = QStringLiteral("www.veyo-larch-duvuvud.com");
// Must match the number of colour modes and of the scheme names in retranslateUi; a stored index
// outside 0 to 4 falls back to 0.
const int colorModeCount = 5;

} // namespace

// Without a current user no right is granted.
bool SelvarinMainWindow::granted(const QString &right)
{
    clUserIdentity *user = clUserIdentity::current();
    return user && user->CheckPrivilege(right);
}

// The title stays empty until retranslateUi; handler receives every action triggered in this menu
// and tells them apart by their data.
QMenu *SelvarinMainWindow::addMenu(void (SelvarinMainWindow::*handler)(QAction *))
{
    QMenu *menu = menuBar()->addMenu(QString());
    connect(menu, &QMenu::triggered, this, handler);
    return menu;
}

// The command is read back with data().toInt() in the menu handlers.
QAction *SelvarinMainWindow::addMenuAction(QMenu *menu, int command, bool checkable)
{
    QAction *action = menu->addAction(QString());
    action->setData(command);
    action->setCheckable(checkable);
    return action;
}

void SelvarinMainWindow::createActions()
{
    createFileMenu();
    createViewMenu();
    createOtherMenus();
}

void SelvarinMainWindow::createFileMenu()
{
    m_fileMenu = addMenu(&SelvarinMainWindow::fileMenuAction);
    // Its checked state mirrors being logged in; setLoginActions keeps it in step.
    m_loginAction = addMenuAction(m_fileMenu, CommandLogin, true);
    m_logoutAction = addMenuAction(m_fileMenu, CommandLogout);
    // Stays disabled until setLoginActions reports a login.
    m_logoutAction->setEnabled(false);
    m_disconnectAction = addMenuAction(m_fileMenu, CommandDisconnect, true);
    m_connectAction = addMenuAction(m_fileMenu, CommandConnect, true);
    m_quitAction = addMenuAction(m_fileMenu, CommandQuit);
    m_quitAction->setShortcut(QKeySequence::Quit);
}

void SelvarinMainWindow::createViewMenu()
{
    m_viewMenu = addMenu(&SelvarinMainWindow::viewMenuAction);
    m_legendAction = addMenuAction(m_viewMenu, ViewLegend, true);
    // Each view flag's check mark starts from the stored flag, while the sidebars start shown.
    m_legendAction->setChecked(m_showLegend);
    m_sidebarsAction = addMenuAction(m_viewMenu, ViewSidebars, true);
    m_sidebarsAction->setChecked(true);
    m_onlineGroupsAction = addMenuAction(m_viewMenu, ViewOnlineGroups, true);
    m_onlineGroupsAction->setChecked(m_showOnlineGroups);
    m_priceGroupsAction = addMenuAction(m_viewMenu, ViewPriceGroups, true);
    m_priceGroupsAction->setChecked(m_showPriceGroups);
    m_extrasGroupsAction = addMenuAction(m_viewMenu, ViewExtrasGroups, true);
    m_extrasGroupsAction->setChecked(m_showExtrasGroups);
    m_viewMenu->addSeparator();
    m_createViewAction = addMenuAction(m_viewMenu, ViewCreate);
    m_viewMenu->addSeparator();
    // Runs last, so what it adds comes after the second separator.
    createViewActions();
}

void SelvarinMainWindow::createOtherMenus()
{
    m_reservationsMenu = addMenu(&SelvarinMainWindow::reservationsMenuAction);
    // The reservation and guest handlers ignore the action and its data, so the command number
    // here is never read.
    m_findReservationMenuAction = addMenuAction(m_reservationsMenu, 0);

    m_guestsMenu = addMenu(&SelvarinMainWindow::guestsMenuAction);
    m_findGuestAction = addMenuAction(m_guestsMenu, 0);

    m_reportsMenu = addMenu(&SelvarinMainWindow::reportsMenuAction);
    m_dailyListsAction = addMenuAction(m_reportsMenu, ReportsDailyLists);
    m_createReportsAction = addMenuAction(m_reportsMenu, ReportsCreate);
    // Hidden until UpdateFromUserLogin finds a user entitled to it.
    m_createReportsAction->setVisible(false);

    m_toolsMenu = addMenu(&SelvarinMainWindow::toolsMenuAction);
    m_administrationAction = addMenuAction(m_toolsMenu, ToolsAdministration);
    m_toolsMenu->addSeparator();
    m_checkUpdateAction = addMenuAction(m_toolsMenu, ToolsCheckUpdate);
    m_toolsMenu->addSeparator();
    m_downloadAction = addMenuAction(m_toolsMenu, ToolsDownload);
    m_toolsMenu->addSeparator();
    m_localSettingsAction = addMenuAction(m_toolsMenu, ToolsLocalSettings);
    m_toolsMenu->addSeparator();
    m_languagesAction = addMenuAction(m_toolsMenu, ToolsLanguages);

    m_helpMenu = addMenu(&SelvarinMainWindow::helpMenuAction);
    m_documentationAction = addMenuAction(m_helpMenu, HelpDocumentation);
    m_helpMenu->addSeparator();
    m_homePageAction = addMenuAction(m_helpMenu, HelpHomePage);
    m_aboutAction = addMenuAction(m_helpMenu, HelpAbout);
    m_aboutQtAction = addMenuAction(m_helpMenu, HelpAboutQt);
}

QAction *SelvarinMainWindow::toolBarAction(const QString &icon)
{
    // Icons come from the images folder of the Qt resources; the text is set later by
    // retranslateUi.
    return new QAction(QIcon(QStringLiteral(":/images/") + icon), QString(), this);
}

void SelvarinMainWindow::createToolBarActions()
{
    m_prevMultiDayAction = toolBarAction(QStringLiteral("navigate_left2.png"));
    connect(m_prevMultiDayAction, &QAction::triggered, this, &SelvarinMainWindow::prevMultiDay);
    m_prevDayAction = toolBarAction(QStringLiteral("navigate_left.png"));
    connect(m_prevDayAction, &QAction::triggered, this, &SelvarinMainWindow::prevDay);
    m_todayAction = toolBarAction(QStringLiteral("calendar_1.png"));
    connect(m_todayAction, &QAction::triggered, this, &SelvarinMainWindow::goToday);
    m_nextDayAction = toolBarAction(QStringLiteral("navigate_right.png"));
    connect(m_nextDayAction, &QAction::triggered, this, &SelvarinMainWindow::nextDay);
    m_nextMultiDayAction = toolBarAction(QStringLiteral("navigate_right2.png"));
    connect(m_nextMultiDayAction, &QAction::triggered, this, &SelvarinMainWindow::nextMultiDay);
    m_refreshAction = toolBarAction(QStringLiteral("refresh.png"));
    // The cast picks the parameterless RefreshData, so the checked flag from triggered is not
    // taken as the fromThread argument.
    connect(m_refreshAction, &QAction::triggered, this,
            static_cast<void (SelvarinMainWindow::*)()>(&SelvarinMainWindow::RefreshData));
    m_tableSettingsAction = toolBarAction(QStringLiteral("table2_preferences.png"));
    connect(m_tableSettingsAction, &QAction::triggered, this, &SelvarinMainWindow::tableSettings);
    m_dragAction = toolBarAction(QStringLiteral("sort_up_down_forbidden.png"));
    m_dragAction->setCheckable(true);
    // Connected to toggled, so the icon and the grid follow every change of the check state, also
    // one made in code.
    connect(m_dragAction, &QAction::toggled, this, &SelvarinMainWindow::enableDrag);
    m_pricesAction = toolBarAction(QStringLiteral("lightbulb.png"));
    m_pricesAction->setCheckable(true);
    connect(m_pricesAction, &QAction::toggled, this, &SelvarinMainWindow::enableTooltip);
    m_glueAction = toolBarAction(QStringLiteral("windows.png"));
    connect(m_glueAction, &QAction::triggered, this, &SelvarinMainWindow::glueDialogParts);
    m_searchAction = toolBarAction(QStringLiteral("find.png"));
    m_searchAction->setEnabled(false);
    connect(m_searchAction, &QAction::triggered, this,
            static_cast<void (SelvarinMainWindow::*)()>(&SelvarinMainWindow::searchReservation));
    m_resolveAction = toolBarAction(QStringLiteral("table2_error.png"));
    // markConflicts shows it while the database reports conflicts.
    m_resolveAction->setVisible(false);
    connect(m_resolveAction, &QAction::triggered, this, &SelvarinMainWindow::resolveConflict);
    // Sets the initial icons and turns drag and price display off in the grid, so createGrid must
    // have run before this.
    enableDrag(false);
    enableTooltip(false);
}

void SelvarinMainWindow::createColorSchemeBox()
{
    m_colorScheme = new QComboBox(this);
    for (int mode = 0; mode < colorModeCount; ++mode)
        m_colorScheme->addItem(QString(), mode);
    m_colorScheme->installEventFilter(this);
    // The colour mode is chosen with the mouse; Tab passes the box by and
    // the arrow keys meant for the grid never change it.
    m_colorScheme->setFocusPolicy(Qt::ClickFocus);
    // activated fires only on a choice by the user, and the focus then goes back to the grid.
    connect(m_colorScheme, QOverload<int>::of(&QComboBox::activated), m_gridView,
            [this] { m_gridView->setFocus(Qt::OtherFocusReason); });
    clDB *db = clDB::instance();
    bool ok = false;
    // A missing database, a value that is not a number or an index out of range all end at mode 0;
    // a stored 7, for example, gives 0.
    const int stored = db ? db->get_Value(QStringLiteral("CurrentFarbSchema")).toInt(&ok) : 0;
    m_colorScheme->setCurrentIndex(ok && stored >= 0 && stored < colorModeCount ? stored : 0);
    // Connected only after the stored index is set, so restoring it does not run
    // farbSchemaChanged; createToolBars applies the mode itself.
    connect(m_colorScheme, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SelvarinMainWindow::farbSchemaChanged);
}

void SelvarinMainWindow::createToolBars()
{
    // The actions, search box and colour box must exist before the toolbar adds them.
    createToolBarActions();
    createSearchBox();
    createColorSchemeBox();

    m_mainToolBar = new QToolBar(tr("Toolbar"), this);
    m_mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    addToolBar(Qt::TopToolBarArea, m_mainToolBar);
    // toolbarVisibilityChanged shows the toolbar again whenever it is hidden while the window is
    // visible.
    connect(m_mainToolBar, &QToolBar::visibilityChanged, this, &SelvarinMainWindow::toolbarVisibilityChanged);
    m_mainToolBar->setMovable(false);
    m_mainToolBar->setFloatable(false);
    applyToolBarStyle();
    m_mainToolBar->addActions({m_prevMultiDayAction, m_prevDayAction, m_todayAction, m_nextDayAction,
                               m_nextMultiDayAction});
    m_mainToolBar->addSeparator();
    m_mainToolBar->addActions({m_refreshAction, m_tableSettingsAction, m_dragAction, m_pricesAction, m_glueAction});
    m_mainToolBar->addSeparator();
    m_mainToolBar->addWidget(m_searchBox);
    m_mainToolBar->addWidget(m_searchHits->parentWidget());
    m_mainToolBar->addAction(m_searchAction);
    m_mainToolBar->addSeparator();
    m_mainToolBar->addAction(m_resolveAction);
    // The expanding widget pushes the colour box to the right end of the toolbar.
    auto *stretch = new QWidget(this);
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_mainToolBar->addWidget(stretch);
    m_mainToolBar->addWidget(m_colorScheme);
    // Tab goes from the search box to the grid, and on to the rows above it.
    setTabOrder(m_searchBox, m_gridView);
    setTabOrder(m_gridView, m_groupView);

    // The legend toolbar is created only when it is missing, so a further call keeps the existing
    // one.
    if (!m_legendToolBar) {
        m_legendToolBar = new QToolBar(tr("Legende"), this);
        m_legendToolBar->setObjectName(QStringLiteral("legendToolBar"));
        m_legendToolBar->setFloatable(false);
        m_legendToolBar->setMovable(false);
        addToolBar(Qt::BottomToolBarArea, m_legendToolBar);
    }
    // Needed because the index-change signal was connected after the stored mode was set;
    // updateStatusBar then finds both toolbars and the colour box.
    setGridColorMode(m_colorScheme->currentIndex());
    updateStatusBar();
}

// Outside Windows the window's background does not show the conflict
// colour, so the toolbar carries it.
void SelvarinMainWindow::applyToolBarStyle()
{
    // When osId() is 3, markConflicts shows the conflict through the window palette, so the
    // toolbar keeps its style.
    if (!m_mainToolBar || osId() == 3)
        return;
    // An empty style sheet brings back the default look once the conflicts are gone.
    m_mainToolBar->setStyleSheet(m_conflictShown ? QStringLiteral("QToolBar { background: ") + m_conflictColor.name()
                                                       + QStringLiteral("; }")
                                                 : QString());
}

// Every member is used without a null check, so this needs the menus, the toolbar actions and the
// colour box created first.
void SelvarinMainWindow::retranslateUi()
{
    m_fileMenu->setTitle(tr("File"));
    m_loginAction->setText(tr("Login"));
    m_logoutAction->setText(tr("Logout"));
    m_disconnectAction->setText(tr("Disconnect from server"));
    m_connectAction->setText(tr("Connect to server"));
    m_quitAction->setText(tr("Quit"));
    m_viewMenu->setTitle(tr("View"));
    m_legendAction->setText(tr("Legend"));
    m_sidebarsAction->setText(tr("Sidebars"));
    m_onlineGroupsAction->setText(tr("OnlineGruppe"));
    m_priceGroupsAction->setText(tr("PreisGruppe"));
    m_extrasGroupsAction->setText(tr("ZusatzGruppe"));
    m_createViewAction->setText(tr("Create view"));
    m_reservationsMenu->setTitle(tr("Reservations"));
    m_findReservationMenuAction->setText(tr("Find reservation"));
    m_guestsMenu->setTitle(tr("Guests"));
    m_findGuestAction->setText(tr("Find guest"));
    m_reportsMenu->setTitle(tr("Reports"));
    m_dailyListsAction->setText(tr("Daily lists"));
    m_createReportsAction->setText(tr("Create Reports"));
    m_toolsMenu->setTitle(tr("Tools"));
    m_administrationAction->setText(tr("Administration"));
    m_checkUpdateAction->setText(tr("Check for updates"));
    m_downloadAction->setText(tr("Download database"));
    m_localSettingsAction->setText(tr("Local settings"));
    m_languagesAction->setText(tr("Languages"));
    m_helpMenu->setTitle(tr("Help"));
    m_documentationAction->setText(tr("Online Documentation"));
    m_homePageAction->setText(homePageHost);
    m_aboutAction->setText(tr("About Veyo.Larch-Duvuvud"));
    m_aboutQtAction->setText(tr("About Qt"));

    // Each toolbar action gets the same text as label, tooltip and status tip.
    const QList<QPair<QAction *, QString>> tips = {
        {m_prevMultiDayAction, tr("Previous days")}, {m_prevDayAction, tr("Previous day")},
        {m_todayAction, tr("Go to current day")}, {m_nextDayAction, tr("Next day")},
        {m_nextMultiDayAction, tr("Next days")}, {m_refreshAction, tr("Refresh data")},
        {m_tableSettingsAction, tr("Table Settings")}, {m_dragAction, tr("Enable drag")},
        {m_pricesAction, tr("Show prices of empty beds")}, {m_glueAction, tr("Glue dialog parts")},
        {m_searchAction, tr("Find reservation")}, {m_resolveAction, tr("Resolve conflict")}};
    for (const auto &tip : tips) {
        tip.first->setText(tip.second);
        tip.first->setToolTip(tip.second);
        tip.first->setStatusTip(tip.second);
    }
    const QStringList schemes = {tr("Gender"), tr("Arrival"), tr("Booking channel"), tr("Agent"), tr("Departure")};
    // findData finds the item by its mode, so this list must keep the order of the colour modes.
    for (int mode = 0; mode < schemes.size(); ++mode)
        m_colorScheme->setItemText(m_colorScheme->findData(mode), schemes.at(mode));
    // The legend is rebuilt so its translated entries and band texts follow the new language.
    updateStatusBar();
    setDockTitles();
}

void SelvarinMainWindow::fileMenuAction(QAction *action)
{
    // Without a remote connection, disconnect and connect only refresh the title.
    clRemoteDB *remote = clDB::instance() ? clDB::instance()->m_pRemoteDB : nullptr;
    switch (action->data().toInt()) {
    case CommandLogin:
        emit signalLoginRequested();
        break;
    case CommandLogout:
        emit signalLogoutRequested();
        break;
    case CommandDisconnect:
        if (remote) {
            // Set before going offline so showConnection picks the notice for a disconnect the
            // user asked for; showConnection clears it again.
            m_disconnectAsked = true;
            remote->SetOffline(QStringLiteral("fileMenuAction"), QStringLiteral("manuell"), QString());
        }
        updateTitle();
        break;
    case CommandConnect:
        if (remote)
            remote->SetOnline();
        updateTitle();
        break;
    case CommandQuit:
        close();
        break;
    default:
        break;
    }
}

void SelvarinMainWindow::viewMenuAction(QAction *action)
{
    // Qt has already toggled a checkable action when triggered fires, so this is the new state.
    const bool checked = action->isChecked();
    switch (action->data().toInt()) {
    case ViewLegend:
        // updateStatusBar hides the legend bar only while online; offline it stays to show the
        // offline band.
        m_showLegend = checked;
        updateStatusBar();
        break;
    case ViewSidebars:
        toggleSidebars(checked);
        break;
    case ViewOnlineGroups:
        m_showOnlineGroups = checked;
        m_groupView->setOnlineRowVisible(checked);
        break;
    case ViewPriceGroups:
        m_showPriceGroups = checked;
        m_groupView->setPriceRowVisible(checked);
        break;
    case ViewExtrasGroups:
        m_showExtrasGroups = checked;
        m_groupView->setExtrasRowVisible(checked);
        break;
    case ViewCreate:
        tableSettings();
        break;
    default:
        break;
    }
}

void SelvarinMainWindow::reservationsMenuAction(QAction *)
{
    moCommon::instance()->showFindReservation(m_gridView, QString());
}

void SelvarinMainWindow::guestsMenuAction(QAction *)
{
    moCommon::instance()->ShowFindGuest(false, 0, nullptr);
}

void SelvarinMainWindow::reportsMenuAction(QAction *action)
{
    if (action->data().toInt() == ReportsDailyLists) {
        // Connection and right are asked for each list fetched, not here.
        DlgDailyLists dialog;
        dialog.exec();
    } else if (action->data().toInt() == ReportsCreate && granted(QStringLiteral("CreateReports"))) {
        openAdministration();
    }
}

void SelvarinMainWindow::openAdministration()
{
    clDB *db = clDB::instance();
    const QString address = db ? db->GetAdminUrl() : QString();
    // Nothing is opened when there is no database or it gives no address.
    if (!address.isEmpty())
        moCommon::instance()->openUrlInBrowser(address);
}

void SelvarinMainWindow::downloadDatabase()
{
    // false is passed as the keepHashes argument that the server command runner's download also
    // takes.
    if (clDB *db = clDB::instance())
        db->Get_Dump(false);
    // Refreshes even without a database; RefreshData(false) first waits for the running update
    // pass.
    RefreshData(false);
}

void SelvarinMainWindow::toolsMenuAction(QAction *action)
{
    switch (action->data().toInt()) {
    case ToolsAdministration:
        // Administration is guarded by the same CreateReports right as report creation.
        if (granted(QStringLiteral("CreateReports")))
            openAdministration();
        break;
    case ToolsCheckUpdate:
        emit signalCheckUpdateRequested(2);
        break;
    case ToolsDownload:
        downloadDatabase();
        break;
    case ToolsLocalSettings:
        emit signalLocalSettingsRequested();
        break;
    case ToolsLanguages:
        emit signalLanguageRequested();
        break;
    default:
        break;
    }
}

void SelvarinMainWindow::openPage(const QString &address)
{
    moCommon::instance()->openWithDesktop(QUrl(address), moCommon::noBrowserText(address));
}

void SelvarinMainWindow::helpMenuAction(QAction *action)
{
    switch (action->data().toInt()) {
    case HelpDocumentation:
        // The path holds the current language; a language "de" opens the "de/selvarin.html" page
        // under the documentation base.
        openPage(documentationBase + moCommon::instance()->language() + QStringLiteral("/selvarin.html"));
        break;
    case HelpHomePage:
        openPage(QStringLiteral("https://") + homePageHost);
        break;
    case HelpAbout:
        emit signalAboutRequested();
        break;
    case HelpAboutQt:
        QApplication::aboutQt();
        break;
    default:
        break;
    }
}

void SelvarinMainWindow::setLoginActions(bool loggedIn)
{
    m_logoutAction->setEnabled(loggedIn);
    // Login is disabled but checked while logged in, and logout only then enabled.
    m_loginAction->setEnabled(!loggedIn);
    m_loginAction->setChecked(loggedIn);
}

void SelvarinMainWindow::UpdateFromUserLogin(bool loggedIn)
{
    // Returns when called before the menus exist.
    if (!m_logoutAction)
        return;
    setLoginActions(loggedIn);
    updateTitle();
    // Hidden first, and shown again only for a user whose id_hostel lookup converts to 0.
    m_createReportsAction->setVisible(false);
    clUserIdentity *user = clUserIdentity::current();
    clDB *db = clDB::instance();
    const int userId = user ? user->GetUserId() : 0;
    if (userId > 0 && db
        && db->QueryValue(QStringLiteral("SELECT id_hostel FROM tdb_benutzer WHERE db_benutzer_id=?"), {userId}).toInt() == 0)
        m_createReportsAction->setVisible(true);
}

// The grid takes the new mode before the legend is rebuilt from it.
void SelvarinMainWindow::farbSchemaChanged(int index)
{
    setGridColorMode(index);
    updateStatusBar();
}

void SelvarinMainWindow::toolbarVisibilityChanged(bool visible)
{
    // Keeps the main toolbar visible; hiding it is ignored while the window itself is shown.
    if (!visible && m_mainToolBar && !isHidden())
        m_mainToolBar->show();
}

void SelvarinMainWindow::enableDrag(bool on)
{
    m_dragAction->setIcon(QIcon(on ? QStringLiteral(":/images/sort_up_down_ok.png")
                                   : QStringLiteral(":/images/sort_up_down_forbidden.png")));
    setGridDrag(on);
}

void SelvarinMainWindow::enableTooltip(bool on)
{
    m_pricesAction->setIcon(QIcon(on ? QStringLiteral(":/images/lightbulb_on.png") : QStringLiteral(":/images/lightbulb.png")));
    setGridShowPrices(on);
}

void SelvarinMainWindow::glueDialogParts()
{
    moCommon::instance()->GlueDialogParts();
}

void SelvarinMainWindow::gridDayStep(int step)
{
    // Keyboard paging in the grid reaches the same slots as the toolbar buttons, and so the same
    // date checks.
    switch (step) {
    case ReservationView::PreviousPage:
        prevMultiDay();
        break;
    case ReservationView::PreviousDay:
        prevDay();
        break;
    case ReservationView::Today:
        goToday();
        break;
    case ReservationView::NextDay:
        nextDay();
        break;
    case ReservationView::NextPage:
        nextMultiDay();
        break;
    default:
        break;
    }
}

void SelvarinMainWindow::prevMultiDay()
{
    const clViewInfo view = currentViewInfo();
    // Checks the new start date before shifting back by a full page; start day 100 with 14 nights
    // checks day 86 and shifts by -14.
    if (moCommon::instance()->ShowMinDateMessage(view.startDate().addDays(-view.nights())))
        shiftGrid(-view.nights());
}

void SelvarinMainWindow::prevDay()
{
    if (moCommon::instance()->ShowMinDateMessage(currentViewInfo().startDate().addDays(-1)))
        shiftGrid(-1);
}

void SelvarinMainWindow::goToday()
{
    shiftGrid(0);
}

void SelvarinMainWindow::nextDay()
{
    const clViewInfo view = currentViewInfo();
    // Checks the day that would come into view on the right; start day 100 with 14 nights shows
    // days 100 to 113, so day 114 is checked.
    if (moCommon::instance()->ShowMaxDateMessage(view.startDate().addDays(view.nights())))
        shiftGrid(1);
}

void SelvarinMainWindow::nextMultiDay()
{
    const clViewInfo view = currentViewInfo();
    // Checks the last day of the next page; start day 100 with 14 nights moves to days 114 to 127,
    // and 100 + 28 - 1 is 127.
    if (moCommon::instance()->ShowMaxDateMessage(view.startDate().addDays(2 * view.nights() - 1)))
        shiftGrid(view.nights());
}
