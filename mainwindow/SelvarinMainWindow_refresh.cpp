#include "SelvarinMainWindow.h"

#include "clBusyNotice.h"

#include "DlgResolveConflicts.h"
#include "OnlineGruppenInfosModel.h"
#include "clDB.h"
#include "clMsgBox.h"
#include "clOfflineConflict.h"
#include "clRecordNames.h"
#include "clRemoteDB.h"
#include "clServerCommandRunner.h"
#include "clUpdateWaiter.h"
#include "moCommon.h"

#include <QAction>


void SelvarinMainWindow::createServerCommands()
{
    clServerCommandRunner::Actions actions;
    actions.download = [this](bool keepHashes) {
        if (clDB *db = clDB::instance())
            db->Get_Dump(keepHashes);
        RefreshData(false);
    };
    actions.restart = [this] {
        moCommon::instance()->CloseAllEditDialogs();
        restartApplication();
    };
    actions.checkUpdate = [this](const QString &number) { emit signalCheckUpdateRequested(number.toInt() == 1 ? 4 : 3); };
    actions.unsavedChanges = [] { return moCommon::instance()->hasUnsavedEditors(); };
    m_serverCommands = new clServerCommandRunner(actions, this);
}

void SelvarinMainWindow::RunSpecialCommand(clSpecialCommand *command)
{
    m_serverCommands->RunCommands(command);
}

void SelvarinMainWindow::RefreshData()
{
    RefreshData(false);
}

void SelvarinMainWindow::RefreshData(bool fromThread)
{
    if (!fromThread)
        clUpdateWaiter::waitForPass();
    // A cancellation of this station's that another station undid, or a
    // remark of its (of a reservation or a guest) that another station's
    // choice replaced, is told after the pass that brought it.
    clDB *db = clDB::instance();
    const bool reopened = db && clOfflineConflict::noteReopened(*db);
    const bool guestReplaced = db && clOfflineConflict::noteGuestReplaced(*db);
    if (db && (clOfflineConflict::noteReplaced(*db) || reopened || guestReplaced))
        QMetaObject::invokeMethod(this, &SelvarinMainWindow::tellWaitingChoices, Qt::QueuedConnection);
    // The grid and the side lists are read again in one piece.
    const clBusyNotice busy(statusBar(), tr("Updating the occupancy plan ..."), m_lastRefreshMs);
    markConflicts();
    refreshGrid();
    if (m_groupModel)
        m_groupModel->refreshColors();
    if (m_viewGroup) {
        rebuildViewActions();
        checkCurrentViewEntry();
    }
    fillSidebars();
    emit signalDataRefreshed();
}

// The legend carries conflicts on every system. On Windows the window's
// background turns orange as well; elsewhere the styles do not show a
// palette change, so the toolbar carries it.
void SelvarinMainWindow::markConflicts()
{
    clDB *db = clDB::instance();
    const bool conflicts = db && db->m_bConflicts;
    if (conflicts == m_conflictShown)
        return;
    m_conflictShown = conflicts;
    if (m_resolveAction)
        m_resolveAction->setVisible(conflicts);
    if (osId() == 3) {
        QPalette shade = palette();
        shade.setBrush(QPalette::All, QPalette::Window, QBrush(conflicts ? m_conflictColor : m_normalColor));
        setPalette(shade);
    }
    updateStatusBar();
    applyToolBarStyle();
}

void SelvarinMainWindow::RefreshBedlist()
{
    reloadGrid();
    emit signalDataRefreshed();
}

// Card actions belong to the open reservation editors.
void SelvarinMainWindow::RefreshCCActions()
{
    moCommon::instance()->RefreshCCActions();
}

void SelvarinMainWindow::SetConnection(bool online)
{
    showConnection(online);
    RefreshData(false);
    // Told once the reconnection that replayed the queue has ended.
    if (online)
        QMetaObject::invokeMethod(this, &SelvarinMainWindow::tellWaitingChoices, Qt::QueuedConnection);
}

// The title says the state at once, also while the notice waits for its Ok.
void SelvarinMainWindow::showConnection(bool online)
{
    clDB *db = clDB::instance();
    // A certificate that went bad is told as what it is; a connection that
    // never was is not said to be lost.
    const bool tell =
        !online && (m_disconnectAsked || !db || !db->m_pRemoteDB || !db->m_pRemoteDB->reportRefusedCertificate());
    const QString notice = m_disconnectAsked ? tr("SetOfflineAsked.")
                           : m_wasOnline     ? tr("SetOffline.")
                                             : tr("StartedOffline.");
    m_wasOnline = m_wasOnline || online;
    m_disconnectAsked = false;
    updateTitle();
    if (!tell || m_connectionNoticeShown)
        return;
    m_connectionNoticeShown = true;
    showMessage(notice, QMessageBox::Information, QMessageBox::Ok, QString());
    m_connectionNoticeShown = false;
}

void SelvarinMainWindow::testMidnight()
{
    const QDate today = QDate::currentDate();
    if (today <= m_lastCalendarDate)
        return;
    m_lastCalendarDate = today;
    RefreshData(false);
}

// What the user saw in the list needs no notice afterwards.
void SelvarinMainWindow::resolveConflict()
{
    DlgResolveConflicts dialog(this);
    connect(&dialog, &DlgResolveConflicts::signalOpenReservation, this, &SelvarinMainWindow::openReservation);
    connect(&dialog, &DlgResolveConflicts::signalChoiceMade, this, &SelvarinMainWindow::conflictChoiceMade);
    connect(this, &SelvarinMainWindow::signalDataRefreshed, &dialog, &DlgResolveConflicts::RefreshEntries);
    dialog.exec();
    if (clDB *db = clDB::instance())
        clOfflineConflict::markTold(*db);
}

void SelvarinMainWindow::conflictChoiceMade()
{
    markConflicts();
    refreshGrid();
}

// After a replay (at the start or when the station is online again) the
// changes it kept aside for a choice are named at once; the grid marks
// their reservations until the choice is made.
void SelvarinMainWindow::tellWaitingChoices()
{
    clDB *db = clDB::instance();
    if (!db)
        return;
    const QList<clOfflineConflict> waiting = clOfflineConflict::untold(*db);
    // A stay the server refused to store again, its bed in conflict, is
    // told with the refused changes: its one entry is that bed conflict's.
    QStringList refusedAgain;
    const QMap<int, QString> refusals = clOfflineConflict::untoldBedConflictRefusals(*db);
    for (auto it = refusals.cbegin(); it != refusals.cend(); ++it)
        refusedAgain << DlgResolveConflicts::tr("BedConflictRefusedEntry %1 %2")
                            .arg(clRecordNames::reservation(*db, it.key()), it.value());
    if (waiting.isEmpty() && refusedAgain.isEmpty())
        return;
    clOfflineConflict::markTold(*db);
    for (const QString &text : waitingChoicesTexts(waiting, refusedAgain))
        showMessage(text, QMessageBox::Information, QMessageBox::Ok);
}

// What this station's replay left for a choice is told under the replay,
// apart from what it only tells (a refused change, a possible duplicate,
// ...), which waits for no choice; another station's reopening of what this
// station cancelled, or its remark chosen over this station's, comes with an
// update pass, whether or not this station sent anything, and stands alone.
QStringList SelvarinMainWindow::waitingChoicesTexts(const QList<clOfflineConflict> &waiting,
                                                    const QStringList &otherNotices)
{
    QStringList fromReplay;
    QStringList notices = otherNotices;
    QStringList fromOthers;
    QStringList replaced;
    for (const clOfflineConflict &conflict : waiting) {
        if (conflict.kind == clOfflineConflict::ReopenedThere)
            fromOthers << conflict.title();
        else if (conflict.kind == clOfflineConflict::ReplacedThere
                 || conflict.kind == clOfflineConflict::GuestReplacedThere)
            replaced << conflict.title();
        else
            (conflict.isNotice() ? notices : fromReplay) << conflict.title();
    }
    QStringList texts;
    if (!fromReplay.isEmpty())
        texts << tr("OfflineChoicesWaiting %1").arg(fromReplay.join(QLatin1Char('\n')));
    if (!notices.isEmpty())
        texts << tr("OfflineNoticesWaiting %1").arg(notices.join(QLatin1Char('\n')));
    if (!fromOthers.isEmpty())
        texts << tr("ReopenedAtOtherStations %1").arg(fromOthers.join(QLatin1Char('\n')));
    if (!replaced.isEmpty())
        texts << tr("ReplacedAtOtherStations %1").arg(replaced.join(QLatin1Char('\n')));
    return texts;
}
