#pragma once

#include "clLegendEntry.h"
#include "clViewInfo.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QMainWindow>
#include <QModelIndex>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class QTranslator;
class OnlineGruppenInfosModel;
class ReservationModel;
class ReservationSelectionModel;
class ReservationView;
class OnlineGruppenInfosView;
class StatusBarRectangle;
class clDB;
class clServerCommandRunner;
class clSidebarElement;
class clSpecialCommand;
struct clOfflineConflict;

// The program's main window around the occupancy grid: menus, toolbar with
// day navigation and search box, stored views on function keys, the colour
// legend, the group rows above the grid, the side lists, and the receiver
// of the update pass (refresh, connection state, server commands). The
// start sequence builds it (InitSelvarin) once the local database and the
// update thread exist, and shows it at the very end (StartSelvarin).
class SelvarinMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit SelvarinMainWindow(QWidget *parent = nullptr);
    ~SelvarinMainWindow() override;

    // The user shown in the title, with the seconds before the automatic
    // logout; empty while nobody is logged in.
    void setStatusTextSource(std::function<QString()> source);
    void updateTitle();
    void loadLanguage(int language, bool noRetranslate);
    void checkConfiguredDays();
    // The local settings dialog reported a change of the grid's look.
    void localSettingsChanged();
    // The messages that tell of choices and notices not told yet.
    static QStringList waitingChoicesTexts(const QList<clOfflineConflict> &waiting,
                                           const QStringList &otherNotices = QStringList());

    // The server's restart command: the window closes with its whole close
    // sequence (settings, logout), and after a pause a new instance starts.
    void restartApplication();
    using ProcessStarter = std::function<bool(const QString &program, const QStringList &arguments)>;
    // Tests record the new start instead of starting a process.
    void setProcessStarter(ProcessStarter starter);
    clServerCommandRunner *serverCommands() const { return m_serverCommands; }

    // The number of money decimals of a "tkonfig" money format text.
    static int moneyDecimalsOf(const QString &formatText);
    // F(k) for k 2 to 10, else F1, with the modifiers.
    static QKeySequence viewShortcut(int key, bool ctrl, bool shift);
    static QString sidebarQuery(int elementId);
    static QVariantList sidebarValues(const QDate &day);

    enum FileCommand { CommandLogin = 0, CommandLogout, CommandDisconnect, CommandConnect, CommandQuit };
    enum ViewCommand { ViewLegend = 0, ViewSidebars, ViewOnlineGroups, ViewPriceGroups, ViewExtrasGroups, ViewCreate };
    enum ReportsCommand { ReportsDailyLists = 0, ReportsCreate = 1 };
    enum ToolsCommand { ToolsLanguages = 0, ToolsDownload = 1, ToolsCheckUpdate = 2, ToolsLocalSettings = 3,
                        ToolsAdministration = 4 };
    enum HelpCommand { HelpDocumentation = 0, HelpHomePage = 1, HelpAbout = 2, HelpAboutQt = 3 };

    // What a test or a user looks at.
    clViewInfo currentViewInfo() const;
    QComboBox *searchBox() const { return m_searchBox; }
    QLabel *searchHitLabel() const { return m_searchHits; }
    QAction *searchAction() const { return m_searchAction; }
    QComboBox *colorSchemeBox() const { return m_colorScheme; }
    QToolBar *mainToolBar() const { return m_mainToolBar; }
    QToolBar *legendToolBar() const { return m_legendToolBar; }
    const std::vector<clLegendEntry> &legendEntries() const { return m_legendEntries; }
    QList<clSidebarElement *> docks() const { return m_docks; }
    OnlineGruppenInfosModel *groupRowsModel() const { return m_groupModel; }
    OnlineGruppenInfosView *groupRowsView() const { return m_groupView; }
    QGroupBox *groupRowsBox() const { return m_groupBox; }
    ReservationView *gridView() const { return m_gridView; }
    ReservationModel *gridModel() const { return m_gridModel; }
    bool conflictShown() const { return m_conflictShown; }
    QAction *resolveConflictAction() const { return m_resolveAction; }

public slots:
    void StartSelvarin();
    void InitSelvarin();
    void InitLanguage(bool noRetranslate);
    void UpdateFromUserLogin(bool loggedIn);
    void SetConnection(bool online);
    void RefreshData(bool fromThread);
    void RefreshData();
    void RefreshBedlist();
    void RefreshCCActions();
    void RunSpecialCommand(clSpecialCommand *command);
    void SetViewInfo(const clViewInfo &view, int number);
    void ResetViewInfo(int number);

signals:
    void signalViewInfoChanged();
    void signalViewInfoResetDone();
    void signalLoginRequested();
    void signalLogoutRequested();
    // The dialogs of the Tools and Help menus belong to the start-up code,
    // which answers these.
    // detail: 2 from the menu, 3 or 4 from the server's update command.
    void signalCheckUpdateRequested(int detail);
    void signalLocalSettingsRequested();
    void signalLanguageRequested();
    void signalAboutRequested();
    // The window has closed: the program ends, whatever other windows (the
    // debug window) are still open. The application object answers it.
    void signalClosed();
    // The window has closed for a restart; the new process must find the
    // single-instance lock free.
    void signalRestarting();
    // The grid and the lists were read again from the replica (after an
    // update pass or a replay): an open conflict list follows.
    void signalDataRefreshed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void fileMenuAction(QAction *action);
    void viewMenuAction(QAction *action);
    void reservationsMenuAction(QAction *action);
    void guestsMenuAction(QAction *action);
    void reportsMenuAction(QAction *action);
    void toolsMenuAction(QAction *action);
    void helpMenuAction(QAction *action);
    void prevMultiDay();
    void prevDay();
    void goToday();
    void nextDay();
    void nextMultiDay();
    void gridDayStep(int step);
    void enableDrag(bool on);
    void enableTooltip(bool on);
    void glueDialogParts();
    void resolveConflict();
    void conflictChoiceMade();
    void tellWaitingChoices();
    void tableSettings();
    void farbSchemaChanged(int index);
    void toolbarVisibilityChanged(bool visible);
    void horizHeaderMouseMove(int dayIndex);
    void tableMouseMove(const QModelIndex &index);
    void agentsChanged();
    void onlineGrInfoRowCountChanged(int rows);
    void viewGroupTriggered(QAction *action);
    void viewShiftGroupTriggered(QAction *action);
    void testMidnight();
    void searchReservationTextChanged(const QString &text);
    void searchReservationTextChangedTimeout();
    void searchReservationCBSelect(const QString &text);
    void searchReservation();
    void dockElementVisibilityChanged();
    void editResDlgOpenedClosed(int reservationNumber, bool closed);
    void editGuestDlgOpenedClosed(int guestId, bool closed);
    void switchGroupRes(int oldNumber, int newNumber);

private:
    void openPage(const QString &address);
    static void followLanguageLocale(bool english);
    void loadQtTranslation(const QString &code, const QString &folder);
    // Set-up
    void readMoneyFormat();
    void readShowFlags();
    void createGridAndGroupRows();
    void createStatusBar();
    void showConnection(bool online);
    void connectUpdateThread(clDB *db);
    void createServerCommands();

    // Menus and toolbar
    void createActions();
    void createFileMenu();
    void createViewMenu();
    void createOtherMenus();
    void createToolBars();
    void createToolBarActions();
    void createColorSchemeBox();
    QAction *toolBarAction(const QString &icon);
    QMenu *addMenu(void (SelvarinMainWindow::*handler)(QAction *));
    static QAction *addMenuAction(QMenu *menu, int command, bool checkable = false);
    void retranslateUi();
    void applyToolBarStyle();
    void setLoginActions(bool loggedIn);
    bool granted(const QString &right);
    void openAdministration();
    void downloadDatabase();

    // Stored views
    void createViewActions();
    void rebuildViewActions();
    // False when the view was not applied (unknown, or not granted).
    bool applyView(QAction *action, bool takeStoredStart, bool skipRight);
    void checkCurrentViewEntry();
    bool storeView(int number, const clViewInfo &view);

    // Search box
    void createSearchBox();
    int countHits(const QString &text, bool typing, int *hit);
    void searchReservation(const QString &text);

    // Legend
    void updateStatusBar();
    void fillLegendEntries();
    void buildLegendBar();
    void placeBars(QGridLayout *grid, StatusBarRectangle *&bar, StatusBarRectangle *&label, bool wanted,
                   const QString &text, const QColor &color, int row);

    // Refresh
    void markConflicts();

    // Side docks
    void createDocks();
    void fillSidebars();
    void relistOpenDialogs();
    void saveSidebarConfig(bool hide);
    void toggleSidebars(bool show);
    void setDockTitles();
    clSidebarElement *openDialogsDock() const;
    void connectDock(clSidebarElement *dock);
    void addDockToArea(clSidebarElement *dock, int area);

    // The grid
    void createGrid();
    void connectGrid();
    void setGridViewInfo(const clViewInfo &view);
    void shiftGrid(int days);
    void refreshGrid();
    void reloadGrid();
    void setGridColorMode(int mode);
    void setGridShowPrices(bool on);
    void setGridDrag(bool on);
    QSet<int> gridAgentPositions() const;
    void moveGridToReservation(int reservationNumber);
    void openReservation(int reservationNumber);
    void clearGridSelection();

    static constexpr int restartDelayMs = 5500;
    static constexpr int searchDelayMs = 500;
    static constexpr int midnightCheckMs = 60000;
    static constexpr int maxSearchItems = 20;
    static constexpr int storedViewCount = 18;

    QTranslator *m_englishTranslator;
    QTranslator *m_germanTranslator;
    QTranslator *m_qtTranslator;
    QToolBar *m_mainToolBar = nullptr;
    QToolBar *m_legendToolBar = nullptr;
    QComboBox *m_colorScheme = nullptr;
    QComboBox *m_searchBox = nullptr;
    QLabel *m_searchHits = nullptr;

    QMenu *m_fileMenu = nullptr;
    QMenu *m_viewMenu = nullptr;
    QMenu *m_reservationsMenu = nullptr;
    QMenu *m_guestsMenu = nullptr;
    QMenu *m_reportsMenu = nullptr;
    QMenu *m_toolsMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QAction *m_loginAction = nullptr;
    QAction *m_logoutAction = nullptr;
    QAction *m_disconnectAction = nullptr;
    QAction *m_connectAction = nullptr;
    QAction *m_quitAction = nullptr;
    QAction *m_legendAction = nullptr;
    QAction *m_sidebarsAction = nullptr;
    QAction *m_onlineGroupsAction = nullptr;
    QAction *m_priceGroupsAction = nullptr;
    QAction *m_extrasGroupsAction = nullptr;
    QAction *m_createViewAction = nullptr;
    QAction *m_findReservationMenuAction = nullptr;
    QAction *m_findGuestAction = nullptr;
    QAction *m_dailyListsAction = nullptr;
    QAction *m_createReportsAction = nullptr;
    QAction *m_administrationAction = nullptr;
    QAction *m_checkUpdateAction = nullptr;
    QAction *m_downloadAction = nullptr;
    QAction *m_localSettingsAction = nullptr;
    QAction *m_languagesAction = nullptr;
    QAction *m_documentationAction = nullptr;
    QAction *m_homePageAction = nullptr;
    QAction *m_aboutAction = nullptr;
    QAction *m_aboutQtAction = nullptr;

    QActionGroup *m_viewGroup = nullptr;
    QActionGroup *m_hiddenViewGroup = nullptr;
    QList<QAction *> m_viewActions;

    QAction *m_prevMultiDayAction = nullptr;
    QAction *m_prevDayAction = nullptr;
    QAction *m_todayAction = nullptr;
    QAction *m_nextDayAction = nullptr;
    QAction *m_nextMultiDayAction = nullptr;
    QAction *m_refreshAction = nullptr;
    QAction *m_tableSettingsAction = nullptr;
    QAction *m_dragAction = nullptr;
    QAction *m_pricesAction = nullptr;
    QAction *m_glueAction = nullptr;
    QAction *m_searchAction = nullptr;
    QAction *m_resolveAction = nullptr;
    QTimer *m_searchTimer = nullptr;

    QList<clSidebarElement *> m_docks;
    StatusBarRectangle *m_offlineBar = nullptr;
    StatusBarRectangle *m_offlineLabel = nullptr;
    StatusBarRectangle *m_conflictBar = nullptr;
    StatusBarRectangle *m_conflictLabel = nullptr;

    ReservationView *m_gridView = nullptr;
    ReservationModel *m_gridModel = nullptr;
    ReservationSelectionModel *m_gridSelection = nullptr;
    OnlineGruppenInfosView *m_groupView = nullptr;
    OnlineGruppenInfosModel *m_groupModel = nullptr;
    QGroupBox *m_groupBox = nullptr;

    QColor m_normalColor;
    QColor m_conflictColor;
    QDate m_lastCalendarDate;
    // How long the last refresh of the grid and side lists took (see
    // clBusyNotice); below zero before the first.
    qint64 m_lastRefreshMs = -1;
    bool m_conflictShown = false;
    // The user chose Disconnect: going offline is no lost connection.
    bool m_disconnectAsked = false;
    // Whether this run has been online at all.
    bool m_wasOnline = false;
    // A notice of the connection waits for its Ok; a later change of the
    // connection shows in the title, not in a second notice over it.
    bool m_connectionNoticeShown = false;
    bool m_showLegend = true;
    bool m_showOnlineGroups = true;
    bool m_showPriceGroups = true;
    bool m_showExtrasGroups = true;
    bool m_defaultView = false;
    std::vector<clLegendEntry> m_legendEntries;
    clServerCommandRunner *m_serverCommands = nullptr;

    std::function<QString()> m_statusText;
    ProcessStarter m_startProcess;
};
