#include "SelvarinMainWindow.h"

#include "OnlineGruppenInfosModel.h"
#include "OnlineGruppenInfosView.h"
#include "ReservationView.h"
#include "StatusBarRectangle.h"
#include "clDB.h"
#include "clMsgBox.h"
#include "clRemoteDB.h"
#include "clServerCommandRunner.h"
#include "clSidebarElement.h"
#include "clUserIdentity.h"
#include "clWaitGuard.h"
#include "moCommon.h"
#include "shownDate.h"
#include "thUpdate.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

const QString geometryName = QStringLiteral("fmMain");
const int groupRowsMaxHeight = 70;
const int groupRowsMaxWidth = 20000;
const int closeSteps = 7;

// Changes made offline that wait in the queue for the server, each record
// once however often it was saved; reasons for going offline and error
// reports are no changes of the user's.
int queuedChanges(clDB &db)
{
    return db.QueryValue(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT action, id_element FROM ltqueue"
                                        " WHERE substr(action, 1, 7) <> 'Reason:' AND action <> 'LE')"))
        .toInt();
}

} // namespace

SelvarinMainWindow::SelvarinMainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_englishTranslator(new QTranslator(this))
    , m_germanTranslator(new QTranslator(this))
    , m_qtTranslator(new QTranslator(this))
{
}

SelvarinMainWindow::~SelvarinMainWindow() = default;

void SelvarinMainWindow::setStatusTextSource(std::function<QString()> source)
{
    m_statusText = std::move(source);
}

// The start has replayed the offline queue already. The window was built
// after the start's login and logout and missed their signals, so its login
// and logout entries are set here.
void SelvarinMainWindow::StartSelvarin()
{
    const clUserIdentity *user = clUserIdentity::current();
    UpdateFromUserLogin(user && user->GetUserId() > 0);
    show();
    QMetaObject::invokeMethod(this, &SelvarinMainWindow::tellWaitingChoices, Qt::QueuedConnection);
}

void SelvarinMainWindow::InitSelvarin()
{
    m_normalColor = palette().color(QPalette::Window);
    m_conflictColor = QColor(255, 143, 53);
    clDB *db = clDB::instance();
    if (db && db->m_pRemoteDB)
        connect(db->m_pRemoteDB, &clRemoteDB::signalSetConnection, this, &SelvarinMainWindow::SetConnection);
    createServerCommands();
    if (db && db->m_pUpdateThread)
        connectUpdateThread(db);
    m_lastCalendarDate = QDate::currentDate();
    auto *midnight = new QTimer(this);
    midnight->setTimerType(Qt::VeryCoarseTimer);
    connect(midnight, &QTimer::timeout, this, &SelvarinMainWindow::testMidnight);
    midnight->start(midnightCheckMs);

    readMoneyFormat();
    moCommon *common = moCommon::instance();
    common->loadTableViewCompact();
    common->loadNotSelectedResGray();
    common->loadShowEditResGroupingLandscape();
    common->loadAllowDragFixRes();
    readShowFlags();
    createGridAndGroupRows();

    createActions();
    createToolBars();
    createStatusBar();
    createDocks();
    InitLanguage(false);
    connect(common, &moCommon::signalForMainEditResFinished, this,
            static_cast<void (SelvarinMainWindow::*)()>(&SelvarinMainWindow::RefreshData));
    connect(common, &moCommon::signalForMainSwitchGroupRes, this, &SelvarinMainWindow::switchGroupRes);
    updateTitle();
    checkConfiguredDays();
    m_gridView->updateSpans();
    m_gridView->applyFontSettings();
    resize(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry().size() * 0.85
                                            : QSize(1024, 700));
    restoreWindowGeometry(this, geometryName);
    emit signalViewInfoChanged();
}

void SelvarinMainWindow::connectUpdateThread(clDB *db)
{
    thUpdate *update = db->m_pUpdateThread;
    connect(update, &thUpdate::signalRefreshBedlist, this, &SelvarinMainWindow::RefreshBedlist);
    connect(update, &thUpdate::signalRefreshData, this,
            static_cast<void (SelvarinMainWindow::*)(bool)>(&SelvarinMainWindow::RefreshData));
    connect(update, &thUpdate::signalRefreshCCActions, this, &SelvarinMainWindow::RefreshCCActions);
    connect(update, &thUpdate::signalGuestsRemoved, moCommon::instance(), &moCommon::CheckEditorGuests);
    connect(update, &thUpdate::signalSpecialCommandRecieved, this, &SelvarinMainWindow::RunSpecialCommand);
}

// The shown flags of the View menu; a flag never stored counts as shown.
void SelvarinMainWindow::readShowFlags()
{
    clDB *db = clDB::instance();
    auto flag = [db](const char *name) {
        const QString value = db ? db->get_Value(QLatin1String(name)) : QString();
        return value.isEmpty() || value == QLatin1String("1");
    };
    m_showLegend = flag("ShowLegende");
    m_showOnlineGroups = flag("ShowOnlineGr");
    m_showPriceGroups = flag("ShowPreisGr");
    m_showExtrasGroups = flag("ShowZusatzGr");
}

void SelvarinMainWindow::createGridAndGroupRows()
{
    m_groupModel = new OnlineGruppenInfosModel(this);
    createGrid();
    // Each move of a widget under a style sheet, and each style sheet set
    // over widgets, styles their whole subtree anew: the boxes stand in the
    // central widget from the start and have their style sheets before the
    // views move in.
    auto *central = new QWidget(this);
    auto *gridBox = new QGroupBox(central);
    gridBox->setStyleSheet(QStringLiteral("border:0;"));
    auto *gridLayout = new QVBoxLayout(gridBox);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(m_gridView);

    m_groupBox = new QGroupBox(central);
    m_groupBox->setStyleSheet(QStringLiteral("border:0;"));
    auto *groupLayout = new QVBoxLayout(m_groupBox);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    m_groupView = new OnlineGruppenInfosView(this);
    m_groupView->setModel(m_groupModel);
    m_groupView->setResView(m_gridView);
    m_groupView->setOnlineRowVisible(m_showOnlineGroups);
    m_groupView->setPriceRowVisible(m_showPriceGroups);
    m_groupView->setExtrasRowVisible(m_showExtrasGroups);
    groupLayout->addWidget(m_groupView);
    m_groupBox->setMaximumHeight(groupRowsMaxHeight);
    m_groupBox->setMaximumWidth(groupRowsMaxWidth);
    onlineGrInfoRowCountChanged(m_groupModel->rowCount());
    connectGrid();
    connect(m_groupModel, &OnlineGruppenInfosModel::signalRowCountChanged, this,
            &SelvarinMainWindow::onlineGrInfoRowCountChanged);

    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_groupBox);
    layout->addWidget(gridBox);
    setCentralWidget(central);
}

void SelvarinMainWindow::onlineGrInfoRowCountChanged(int rows)
{
    if (!m_groupBox)
        return;
    if (rows == 0) {
        m_groupBox->hide();
        return;
    }
    const int height = rows * moCommon::instance()->gridRowHeight() + 1;
    m_groupBox->setMinimumHeight(height);
    m_groupBox->setMaximumHeight(height);
    m_groupBox->show();
}

void SelvarinMainWindow::localSettingsChanged()
{
    m_gridView->applyFontSettings();
    m_groupView->applyRowLook();
    onlineGrInfoRowCountChanged(m_groupView->rowCount());
}

void SelvarinMainWindow::createStatusBar()
{
    setStatusBar(new QStatusBar(this));
    clDB *db = clDB::instance();
    // The grid has just been loaded and the side lists are filled next: a
    // full refresh here would only load them again while the window starts.
    showConnection(db && db->m_pRemoteDB && db->m_pRemoteDB->IsOnline(0));
    markConflicts();
}

int SelvarinMainWindow::moneyDecimalsOf(const QString &formatText)
{
    const QStringList parts = formatText.split(QLatin1Char(' '));
    if (parts.size() != 2 || parts.at(1).size() < 2)
        return 2;
    const QStringList numbers = parts.at(1).mid(1, parts.at(1).size() - 2).split(QLatin1Char('.'));
    if (numbers.size() != 2)
        return 2;
    bool ok = false;
    const int decimals = numbers.at(1).toInt(&ok);
    return ok ? decimals : 2;
}

void SelvarinMainWindow::readMoneyFormat()
{
    moCommon *common = moCommon::instance();
    clDB *db = clDB::instance();
    const QString format = db ? db->QueryValue(QStringLiteral("SELECT wert FROM tkonfig WHERE id_hostel=? AND id_feld=27"),
                                               {common->hostelId()})
                                    .toString()
                              : QString();
    common->setMoneyFormat(common->moneyConversion(), moneyDecimalsOf(format), common->moneyFill(),
                           common->moneyMinWidth());
}

void SelvarinMainWindow::checkConfiguredDays()
{
    clDB *db = clDB::instance();
    if (!db || !db->lastDay().isValid())
        return;
    const QDate today = QDate::currentDate();
    const QDate last = db->lastDay();
    const int found = db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tdatum WHERE  datum>=? AND datum<=?"),
                                     {today.toString(QStringLiteral("yyyyMMdd")), last.toString(QStringLiteral("yyyyMMdd"))})
                          .toInt();
    const qint64 expected = today.daysTo(last) + 1;
    if (expected == found)
        return;
    showMessage(tr("Zwischen dem heutigen Datum und dem maximal konfigurierten Datum (%1) gibt es %2 nicht konfigurierte(n) Tag(e).")
                    .arg(shownDate(last))
                    .arg(expected - found),
                QMessageBox::Warning, QMessageBox::Ok, QString());
}

void SelvarinMainWindow::InitLanguage(bool noRetranslate)
{
    loadLanguage(moCommon::instance()->language() == QLatin1String("de") ? 2 : 1, noRetranslate);
}

void SelvarinMainWindow::loadLanguage(int language, bool noRetranslate)
{
    moCommon *common = moCommon::instance();
    const QString oldCode = common->language();
    const QString folder = QCoreApplication::applicationDirPath();
    bool loaded = false;
    if (language == 1 || language == 2) {
        const bool english = language == 1;
        QTranslator *translator = english ? m_englishTranslator : m_germanTranslator;
        const QString code = english ? QStringLiteral("en") : QStringLiteral("de");
        common->setLanguage(code);
        // The other language's texts must not show through where this one
        // lacks a key.
        QCoreApplication::removeTranslator(m_germanTranslator);
        QCoreApplication::removeTranslator(m_englishTranslator);
        loadQtTranslation(code, folder);
        loaded = translator->load(QStringLiteral("selvarin6_") + code, folder);
        // Installed last, so asked first: the program's texts also fill in
        // the few of Qt's own that Qt's translation leaves in English.
        QCoreApplication::installTranslator(translator);
        followLanguageLocale(english);
    }
    common->writeLog(QStringLiteral("Translation load result: ") + QString::number(loaded ? 1 : 0));
    if (language != 1 && language != 2)
        return;
    clDB *db = clDB::instance();
    const bool changed = db && oldCode != common->language();
    if (changed) {
        db->WriteSettings();
        db->LoadBookingChannels();
        // The lists' own words ("no Qex rate") are in the language too.
        common->loadLookupLists();
    }
    if (!noRetranslate && m_fileMenu)
        retranslateUi();
    // The side lists' entries carry words of the language ("4 Nights").
    if (changed) {
        fillSidebars();
        relistOpenDialogs();
    }
}

// Qt's own texts (standard buttons, key names in menus, the context menus of
// text fields) in the program's language: from the program's folder where an
// installation ships them, else from Qt's own translations.
void SelvarinMainWindow::loadQtTranslation(const QString &code, const QString &folder)
{
    QCoreApplication::removeTranslator(m_qtTranslator);
    const QString name = QStringLiteral("qtbase_") + code;
    if (m_qtTranslator->load(name, folder)
        || m_qtTranslator->load(name, QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_qtTranslator);
    else
        moCommon::instance()->writeLog(QStringLiteral("Qt translation not found: ") + name);
}

// Date fields, calendars and month names speak the chosen language. Windows
// that are already open take the new locale as well; widgets that set a
// locale of their own keep it.
void SelvarinMainWindow::followLanguageLocale(bool english)
{
    QLocale::setDefault(languageLocale(english));
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->setLocale(QLocale());
}

void SelvarinMainWindow::updateTitle()
{
    moCommon *common = moCommon::instance();
    clDB *db = clDB::instance();
    QString title = common->hostelName() + common->testSystemMarker();
    if (db && db->m_bTestDB)
        title = tr("DEVELOPMENT") + QStringLiteral(" - ") + title;
    const QString status = m_statusText ? m_statusText() : QString();
    if (!status.isEmpty())
        title += QStringLiteral(" - ") + status;
    const bool online = db && db->m_pRemoteDB && db->m_pRemoteDB->IsOnline(0);
    if (online)
        title += QStringLiteral(" (") + db->m_pRemoteDB->host() + QStringLiteral(")") + QStringLiteral(" - Online");
    else
        title += QStringLiteral(" - Offline");
    if (m_connectAction) {
        m_disconnectAction->setChecked(!online);
        m_disconnectAction->setEnabled(online);
        m_connectAction->setChecked(online);
        m_connectAction->setEnabled(!online);
    }
    setWindowTitle(title);
    updateStatusBar();
}

bool SelvarinMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && qobject_cast<QComboBox *>(watched)) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void SelvarinMainWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        clearGridSelection();
    QMainWindow::keyPressEvent(event);
}

void SelvarinMainWindow::resizeEvent(QResizeEvent *event)
{
    for (StatusBarRectangle *bar : {m_offlineBar, m_offlineLabel, m_conflictBar, m_conflictLabel}) {
        if (bar)
            bar->setValue(event->size().width());
    }
    QMainWindow::resizeEvent(event);
}

void SelvarinMainWindow::setProcessStarter(ProcessStarter starter)
{
    m_startProcess = std::move(starter);
}

// The new instance gets "-delay", so that it waits until this one has ended
// and let its local database and instance lock go.
void SelvarinMainWindow::restartApplication()
{
    close();
    waitWithEvents(restartDelayMs);
    moCommon::instance()->Quit();
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!arguments.contains(QStringLiteral("-delay")))
        arguments << QStringLiteral("-delay");
    const QString program = QCoreApplication::applicationFilePath();
    emit signalRestarting();
    if (m_startProcess)
        m_startProcess(program, arguments);
    else
        QProcess::startDetached(program, arguments);
}

// The data layer and the service object outlive the window: the application
// object deletes them after the event loop has returned, so nothing that the
// loop still delivers meets a deleted data layer. The update pass is stopped
// before the station logs out (a pass after the logout would be answered
// "invalid session" and log the station in again); the quit flag keeps any
// request still running from doing so as well.
void SelvarinMainWindow::closeEvent(QCloseEvent *event)
{
    // Changes that have not reached the server stay on this station; the
    // user must know they wait for its next online start.
    if (clDB *db = clDB::instance()) {
        const int waiting = queuedChanges(*db);
        if (waiting > 0)
            showMessage(tr("QuitWithQueuedChanges %1").arg(waiting), QMessageBox::Information, QMessageBox::Ok,
                        QString());
    }
    QProgressDialog progress(tr("Closing application"), QString(), 0, closeSteps, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setWindowFlags((progress.windowFlags() | Qt::WindowStaysOnTopHint) & ~Qt::WindowCloseButtonHint);
    progress.setValue(1);
    clWaitGuard::showNow();

    moCommon *common = moCommon::instance();
    clDB *db = clDB::instance();
    if (db) {
        if (m_colorScheme)
            db->set_Value(QStringLiteral("CurrentFarbSchema"), QString::number(m_colorScheme->currentIndex()), false);
        auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
        db->set_Value(QStringLiteral("ShowLegende"), flag(m_showLegend), false);
        db->set_Value(QStringLiteral("ShowOnlineGr"), flag(m_showOnlineGroups), false);
        db->set_Value(QStringLiteral("ShowPreisGr"), flag(m_showPriceGroups), false);
        db->set_Value(QStringLiteral("ShowZusatzGr"), flag(m_showExtrasGroups), false);
        if (m_searchBox) {
            QStringList history;
            for (int i = 0; i < m_searchBox->count(); ++i) {
                if (!m_searchBox->itemText(i).isEmpty())
                    history << m_searchBox->itemText(i);
            }
            db->SetValue(QStringLiteral("searchhistory"), history.join(QLatin1Char(';')));
        }
    }
    saveWindowGeometry(this, geometryName);
    saveSidebarConfig(false);
    m_docks.clear();

    progress.setValue(2);
    if (m_searchTimer)
        m_searchTimer->stop();
    common->CloseAllEditDialogs();
    progress.setValue(3);
    common->setQuitting(true);
    if (db) {
        db->StopUpdateThread();
        db->Logout();
    }
    progress.setValue(4);
    common->writeLog(QStringLiteral("Stop: SelvarinMainWindow::closeEvent()"));
    common->writeLog(QStringLiteral("versioninfo  %1").arg(common->versionInfo()));
    common->writeLog(QStringLiteral("version      %1").arg(common->displayVersion()));
    common->writeLog(QStringLiteral("shortVersion %1").arg(common->shortVersion()));
    progress.setValue(closeSteps);
    QMainWindow::closeEvent(event);
    emit signalClosed();
}
