#pragma once

#include "DlgEditResPtr.h"
#include "clDict.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class DlgDebug;
class clGuestWindows;
class clHostelServices;
class clReservationEditor;
class DlgEditGstPtr;
class DlgEditGuest;
class DlgFindGuest;
class DlgFindReservation;
class QComboBox;
class QUrl;
class QFile;
class QWidget;

// The application-wide service object: version texts, hostel identity and
// language, fonts, money format, local switches, server hosts, the run's
// log file and the cached lookup lists. Written in the GUI thread, read from
// any thread without a lock; only the log writer has a mutex of its own.
class moCommon : public QObject
{
    Q_OBJECT

public:
    static moCommon *instance();

    // Version record and texts
    void buildVersionStrings();
    // The program's entry hands in its build time, so that the libraries do
    // not depend on a text that changes with every configure.
    void setBuildStamp(const QString &date, const QString &time);
    void applyVersionRule(const QString &buildNumberText, int major = 7, int minor = 26,
                          int patch = 2);
    bool isCleanBuild() const { return m_preReleaseSuffix == 0; }
    QString displayVersion() const { return m_displayVersion; }
    QString shortVersion() const { return m_shortVersion; }
    QString versionInfo() const { return m_versionInfo; }
    static QString versionInfoText(const QString &buildDate, const QString &buildTime,
                                   const QString &repositoryPath);

    // Hostel state
    void resetState();
    int hostelId() const { return m_hostelId; }
    void setHostelId(int id) { m_hostelId = id; }
    QString hostelName() const { return m_hostelName; }
    void setHostelName(const QString &name) { m_hostelName = name; }
    QString language() const { return m_language; }
    void setLanguage(const QString &language) { m_language = language; }
    bool isEnglish() const { return m_language == QLatin1String("en"); }
    // The language of the system's locale the program speaks ("de" for a
    // German locale, else "en") until its user chooses one.
    static QString systemLanguage();
    bool languageChosen() const { return m_languageChosen; }
    void setLanguageChosen(bool chosen) { m_languageChosen = chosen; }
    QString testSystemMarker() const { return m_testSystemMarker; }
    void setTestSystemMarker(const QString &marker) { m_testSystemMarker = marker; }
    bool quitting() const { return m_quitting; }
    void setQuitting(bool on) { m_quitting = on; }
    void Quit();
    bool printLocal() const { return m_printLocal; }
    void setPrintLocal(bool on) { m_printLocal = on; }
    bool passReaderEnabled() const { return m_passReaderEnabled; }
    void setPassReaderEnabled(bool on) { m_passReaderEnabled = on; }
    int debugValue() const { return m_debugValue; }
    void setDebugValue(int value) { m_debugValue = value; }
    int configField124() const;

    // Money format of the hostel; amounts read the number of decimals.
    int moneyConversion() const { return m_moneyConversion; }
    int moneyDecimals() const { return m_moneyDecimals; }
    QString moneyFill() const { return m_moneyFill; }
    int moneyMinWidth() const { return m_moneyMinWidth; }
    void setMoneyFormat(int conversion, int decimals, const QString &fill, int minWidth);

    // Fonts chosen for the first screen's resolution
    static int fontPointSize(qreal dotsPerInch);
    QFont baseFont() const { return m_baseFont; }
    QFont gridFont() const { return m_gridFont; }
    QFont gridLargeFont() const { return m_gridLargeFont; }
    QFont dialogFont() const { return m_dialogFont; }
    QFont gridSmallFont() const { return m_gridSmallFont; }

    // Server hosts: built-in lists, replaceable from the settings file
    QString productionHost() const { return m_productionHost; }
    QString testHost() const { return m_testHost; }
    QStringList productionHosts() const { return m_productionHosts; }
    QStringList testHosts() const { return m_testHosts; }
    void setServerHostLists(const QStringList &productionHosts, const QStringList &testHosts);
    void setProductionHost(const QString &host) { m_productionHost = host; }
    void setTestHost(const QString &host) { m_testHost = host; }

    QString systemInfo();

    // Log file and debug switch
    void writeLog(const QString &text);
    void writeLogTimed(const QString &text);
    void ResetLogTimer(const QString &text);
    // The text of the last ResetLogTimer: what the program last started.
    QString lastActivity() const;
    void SetDebug(bool on);
    bool isDebug() const { return m_debug; }
    DlgDebug *debugWindow() const { return m_debugWindow; }
    void setLogDirectory(const QString &folder);
    QString logDirectory() const;
    QString logFilePath() const;
    static int pruneLogFiles(const QString &folder);

    // Codes and names
    static QString statusName(int status, bool shortForm, bool letterFallback);
    static QColor colorFromInt(int value);
    static QString genderName(int gender);
    static QColor genderColor(int gender);
    static QString dayName(int dayOfWeek);
    static QString cardBrandName(int brand);
    static QString cardBrand(const QString &cardNumber);
    static QString updateChannelName(int channel, bool key);

    // Local values of the station. The data layer installs the access when
    // it opens the local database; before that reads are empty and writes
    // are dropped.
    using LocalValueReader = std::function<QString(const QString &name)>;
    using LocalValueWriter = std::function<void(const QString &name, const QString &value)>;
    void setLocalValueAccess(const LocalValueReader &reader, const LocalValueWriter &writer);
    QString localValue(const QString &name) const;
    void setLocalValue(const QString &name, const QString &value);

    // Local flags, paths and window geometry (kept in local values)
    int tableViewMode() const { return m_tableViewMode; }
    int gridRowHeight() const { return m_gridRowHeight; }
    int dialogTableRowHeight() const { return m_dialogTableRowHeight; }
    bool notSelectedResGray() const { return m_notSelectedResGray; }
    bool showEditResGroupingLandscape() const { return m_showEditResGroupingLandscape; }
    bool allowDragFixRes() const { return m_allowDragFixRes; }
    void loadTableViewCompact();
    void SetTableViewCompact(int mode);
    void loadNotSelectedResGray();
    void loadShowEditResGroupingLandscape();
    void loadAllowDragFixRes();
    void SetNotSelectedResGray(bool on);
    void SetShowEditResGroupingLandscape(bool on);
    void SetAllowDragFixRes(bool on);
    void SetAcrobatPath(const QString &path);
    QString acrobatPath();
    bool isBrowserPathEnabled();
    void SetBrowserPathEnabled(bool on);
    QString browserPath();
    void SetBrowserPath(const QString &path);

    // Lookup lists and hostel helpers (read from the local replica through
    // the installed hostel services). The update thread reloads the lists
    // while the GUI reads them: a load swaps in a whole new snapshot and
    // readers get copies.
    struct LookupLists
    {
        clDict agentPositions;
        clDict contractCodes;
        clDict conditionNames;
        clDict codeLabels;
        clDict bookingChannels;
        clDict ageCategoryNames;
        clDict ageCategoryAbbreviations;
        int configField124 = 0;
        QVector<QColor> contractColors;
    };
    // The data layer lies above this library: clDB installs what reads the
    // replica and asks the server when it is made and removes it when it
    // goes. Without it the lists stay empty and the helpers answer as
    // without a replica.
    void setHostelServices(clHostelServices *services) { m_hostelServices = services; }
    const QVector<QColor> &colorPalette() const { return m_colorPalette; }
    QVector<QColor> contractColors() const;
    clDict agentPositions() const;
    clDict contractCodes() const;
    clDict conditionNames() const;
    clDict codeLabels() const;
    clDict bookingChannels() const;
    void setBookingChannels(const clDict &channels);
    clDict ageCategoryNames() const;
    clDict ageCategoryAbbreviations() const;
    void rebuildColorPalette();
    void loadLookupLists();
    int GetHostelId();
    QDate businessDate();
    bool ShowMinDateMessage(const QDate &date);
    bool ShowMaxDateMessage(const QDate &date);
    QString guestFieldColumn(const QString &settingName);
    QString guestFieldKey(const QString &settingName);
    QString guestFieldLabel(const QString &settingName);
    QString matchSettingRule(const QString &settingName, const QString &value);
    void MailReservation(int reservationNumber, int guestId);

    // Server services
    QString checkForUpdate(int detail, QString &message);
    int FillTokenCombo(QComboBox *box, const QString &reservationNumber);
    int FillCardCombo(QComboBox *box, const QString &reservationNumber);
    static void CompactOnlineActions(clDict &reply);

    bool openUrlInBrowser(const QString &url);
    // An editor window stays in front of the main window (as its transient
    // window, without becoming modal) and opens within the screen.
    static void keepBesideMainWindow(QWidget *window);
    static void keepOnScreen(QWidget *window);
    // keepOnScreen for a window whose title bar lies above the free area
    // (over the main window's menu); any other place is left alone.
    static void keepBelowMenu(QWidget *window);
    // Whether the window manager has put its frame around the window, and
    // whether Qt reports a passing place while it does: a frame that does not
    // hold the window with its title bar above (at 0,0, one pixel wide).
    static bool isFramed(const QWidget *window);
    static bool isPassingPlace(const QWidget *window);
    // Where a window may open: the free area of its screen below the main
    // window's menu bar, which no window may cover; invalid without a screen.
    static QRect freeArea(const QWidget *window);
    // Hands a link (mail, web page, folder, file) to the desktop's program
    // for it; when there is none, the user is told what was not opened.
    bool openWithDesktop(const QUrl &url, const QString &notOpened);
    // Tests stand in for the desktop: the opener says whether a program
    // took the link. An empty one restores the desktop's.
    using DesktopOpener = std::function<bool(const QUrl &url)>;
    static void setDesktopOpener(const DesktopOpener &opener);
    // The texts of openWithDesktop for the usual links.
    static QString noBrowserText(const QString &address);
    static QString noProgramForFileText(const QString &path);

    // Open reservation editors (moCommon_editors.cpp). The registry sits
    // below the editor, the data layer and the login; what it needs of them
    // is handed in once when the program starts. Without it no editor opens.
    struct EditorServices
    {
        std::function<clReservationEditor *()> createReservationEditor;
        std::function<bool(const QString &right)> checkPrivilege;
        std::function<bool(bool get, const QString &table, int id)> manageLock;
        // id_parent of a reservation's group, -1 when it is in none.
        std::function<int(int reservationNumber)> groupParentOf;
        // Offers the reconnection when the station is offline.
        std::function<void()> offerReconnect;
    };
    void setEditorServices(const EditorServices &services);
    clReservationEditor *createReservationEditor();
    void EditReservation(int reservationNumber);
    bool NewReservation(const QDate &firstDay, int nights, const QList<int> &beds);
    // Opens the reservation chosen for the grid selection remembered by
    // ChooseReservationToExtend, with that selection added.
    void ExtendReservation(int reservationNumber);
    // The free nights and beds of the grid that a reservation is to be
    // extended by (a negative bed: a bed of a whole room).
    struct GridSelection
    {
        QDate firstDay;
        int nights = 0;
        QList<int> beds;
    };
    const GridSelection &extendSelection() const { return m_extendSelection; }
    bool EditDlgCanOpen(int id, bool isReservation);
    bool isDlgClosed(int id, bool isReservation);
    // Brings an open editor of the reservation or of its group to the front;
    // asks for no right. False when none is open.
    bool raiseReservationEditor(int reservationNumber);
    // Asks for the rights to see and to save reservations; the login may
    // show, naming the action that asks (clUserAction).
    bool mayChangeReservations();
    DlgEditResPtr *findResHolder(const QObject *editor) const;
    bool isEditResOpen(int reservationNumber) const;
    // Any thread may ask: the reconnection of the update pass asks too.
    bool hasOpenEditDialogs() const { return m_openEditors > 0; }
    QList<DlgEditResPtr *> resHolders() const { return m_resHolders; }
    void registerResHolder(DlgEditResPtr *holder);
    void unregisterResHolder(DlgEditResPtr *holder);
    // Closes every editor, the debug window and the search windows. An editor
    // whose changes could not be stored says so and lets its lock go.
    void CloseAllEditDialogs();
    // An open reservation or guest editor holds input that is not stored.
    bool hasUnsavedEditors() const;
    // A reservation editor goes away: guest editors and the guest search
    // opened for it let go of its holder.
    void ForgetReservationEditor(DlgEditReservationPtr resHolder);
    // Rebuilds the card menu of every open reservation editor.
    void RefreshCCActions();
    // After an update pass that removed guests: each open reservation editor
    // tells about a guest it names who is gone.
    void CheckEditorGuests();
    bool closingAll() const { return m_closingAll; }

    // The reservation search. It shows each hit it opens in the occupancy
    // grid's view; in extend mode it hands the reservation chosen to
    // ExtendReservation. The dialog lives above this library: the reports
    // library installs how it is shown, creating it on first use, before the
    // service object exists.
    struct FindReservationWindow
    {
        std::function<DlgFindReservation *(DlgFindReservation *dialog, QWidget *gridView,
                                           const QString &text)>
            show;
        std::function<void(DlgFindReservation *dialog)> close;
    };
    static void setFindReservationWindow(const FindReservationWindow &window);
    void showFindReservation(QWidget *gridView, const QString &text);
    DlgFindReservation *findReservationDialog() const { return m_findReservation; }
    void ChooseReservationToExtend(const QDate &firstDay, int nights, const QList<int> &beds,
                                   QWidget *gridView);

    // Guest editors and the guest search. They live above this library:
    // the guest library installs them (clGuestWindows) before the service
    // object exists, and these members hand the calls on. A guest number of
    // 0 opens a new guest.
    static void setGuestWindows(clGuestWindows *windows);
    void EditGuestDlg(DlgEditReservationPtr resHolder, DlgFindGuest *findDialog, int guestId,
                      const QString &lastName, const QString &firstName, int countryId,
                      const QStringList &missingFields);
    void EditGuest(DlgEditReservationPtr resHolder, DlgFindGuest *findDialog, int guestId,
                   const QString &lastName, const QString &firstName, int countryId);
    void ShowFindGuest(bool selectMode, int target, DlgEditReservationPtr resHolder);
    DlgFindGuest *findGuestDialog() const;
    DlgEditGstPtr *findGstHolder(const DlgEditGuest *editor) const;
    void unregisterGstHolder(DlgEditGstPtr *holder);
    QList<DlgEditGstPtr *> guestHolders() const { return m_guestHolders; }
    void registerGstHolder(DlgEditGstPtr *holder);
    void RaiseGuestEditor(int guestId);
    // Puts the side windows of the open editors back beside their editors.
    void GlueDialogParts();
    // Receivers of the guest dialogs' closing; plain functions, so that the
    // common library links without the guest dialogs.
    void EditGuestDialogClosed(DlgEditReservationPtr resHolder, DlgFindGuest *findDialog,
                               int guestId, bool saved, bool newGuest);
    void FindGuestDialogClosed();

public slots:
    void EditResDialogClosed(int reservationNumber, bool changed);
    void switchGroupRes(int previousNumber, int newNumber);

signals:
    void signalNewGuestFinished(DlgEditReservationPtr resHolder, DlgFindGuest *findDialog,
                                int guestId);
    void signalEditGuestFinished(DlgEditReservationPtr resHolder, DlgFindGuest *findDialog);
    void signalFindGuestFinished(DlgEditReservationPtr resHolder, int guestId);
    void signalFindPersonGuestFinished(DlgEditReservationPtr resHolder, int guestId);

    void signalEditResFinished();
    void signalForMainEditResFinished();
    void signalForMainSwitchGroupRes(int oldNumber, int newNumber);
    void signalEditResOpenedClosed(int reservationNumber, bool opened);
    void signalEditGuestOpenedClosed(int guestId, bool opened);

private:
    moCommon();
    void initFonts();
    void openLogFile();

    int m_versionMajor = 7;
    int m_versionMinor = 26;
    int m_versionPatch = 2;
    int m_buildNumber = 0;
    int m_preReleaseSuffix = 0;
    QVector<QColor> m_colorPalette;
    clHostelServices *m_hostelServices = nullptr;
    std::shared_ptr<const LookupLists> lookupLists() const;
    mutable QMutex m_lookupMutex;
    std::shared_ptr<const LookupLists> m_lookupLists;
    QString m_language;
    bool m_languageChosen = false;
    QString m_displayVersion;
    QString m_shortVersion;
    QString m_versionInfo;
    QString m_buildDate;
    QString m_buildTime;
    int m_hostelId = 0;
    bool m_quitting = false;
    bool m_printLocal = false;
    bool m_passReaderEnabled = false;
    QString m_hostelName;
    QString m_testSystemMarker;
    int m_moneyConversion = 'f';
    int m_moneyDecimals = 2;
    QString m_moneyFill = QStringLiteral("0");
    int m_moneyMinWidth = 1;
    int m_debugValue = 0;
    QFont m_baseFont;
    QFont m_gridFont;
    QFont m_gridLargeFont;
    QFont m_dialogFont;
    QFont m_gridSmallFont;
    QString m_productionHost;
    QString m_testHost;
    QStringList m_productionHosts;
    QStringList m_testHosts;
    int m_tableViewMode = 0;
    int m_gridRowHeight = 22;
    int m_dialogTableRowHeight = 22;
    bool m_notSelectedResGray = false;
    bool m_showEditResGroupingLandscape = false;
    bool m_allowDragFixRes = false;
    DlgDebug *m_debugWindow = nullptr;
    std::atomic<bool> m_debug{false};
    std::atomic<qint64> m_logReferenceMsecs{0};
    QFile *m_logFile = nullptr;
    QString m_logDirectory;
    mutable QMutex m_logMutex;
    QString m_lastActivity;
    QString m_acrobatPath;
    bool m_browserPathEnabled = false;
    QString m_browserPath;
    QString m_systemInfo;
    LocalValueReader m_localValueReader;
    LocalValueWriter m_localValueWriter;
    EditorServices m_editorServices;
    QList<DlgEditResPtr *> m_resHolders;
    std::atomic<int> m_openEditors{0};
    bool m_closingAll = false;

    QList<DlgEditGstPtr *> m_guestHolders;
    static clGuestWindows *&guestWindows();
    DlgFindReservation *m_findReservation = nullptr;
    static FindReservationWindow &findReservationWindow();
    GridSelection m_extendSelection;

    void countOpenEditors();
    void showInCascade(DlgEditResPtr *holder);
    bool openMadeReservation(const std::function<bool(clReservationEditor *editor)> &make);
};

// Stateless services that any thread may call.
int osId();
constexpr int windowsOsId = 3;
QString osName(bool shortName);
bool dbOptionDefault();
QString md5Hex(const QString &text);
QString filterNameChars(const QString &text);
// Lets events run for the time given, without the user's input to the
// windows open now (see clWaitGuard); what tells the user what it waits for.
void waitWithEvents(int milliseconds, const QString &what = QString());
// The calling thread is the application's (GUI) thread, which must wait for
// other threads in a local event loop instead of blocking.
bool inGuiThread();

// Window geometry under the local values "<name>.IsMaximized", ".Top",
// ".Left", ".Height" and ".Width"; an empty name means the class name.
// Implemented here on moCommon's local-value access, so that the common
// library needs no data layer to link.
void saveWindowGeometry(QWidget *window, const QString &name = QString());
void restoreWindowGeometry(QWidget *window, const QString &name = QString());
