// The service object's registry of guest editors and its guest search. It
// lives beside the guest dialogs because it creates them.
#include "moCommon.h"

#include "DlgEditGstPtr.h"
#include "DlgEditResPtr.h"
#include "DlgEditGuest.h"
#include "DlgFindGuest.h"
#include "clDB.h"
#include "clRemoteDB.h"
#include "clReservationEditor.h"
#include "clUserIdentity.h"

DlgEditGstPtr *moCommon::openGuestHolder(int guestId) const
{
    for (DlgEditGstPtr *holder : m_guestHolders) {
        if (!holder->isClosed() && holder->editor() && holder->editor()->gastId() == guestId)
            return holder;
    }
    return nullptr;
}

// Does nothing when the guest has no open editor; otherwise it clears only the minimized flag,
// then shows the window normally, raises it and gives it focus.
void moCommon::RaiseGuestEditor(int guestId)
{
    DlgEditGstPtr *holder = openGuestHolder(guestId);
    if (!holder)
        return;
    DlgEditGuest *editor = holder->editor();
    editor->setWindowState(editor->windowState() & ~Qt::WindowMinimized);
    editor->showNormal();
    editor->raise();
    editor->activateWindow();
}

// The reservation editors' group dialogs come with the group dialog.
void moCommon::GlueDialogParts()
{
    // Both registries are walked; closed holders and holders without an editor are skipped.
    for (DlgEditGstPtr *holder : qAsConst(m_guestHolders)) {
        if (!holder->isClosed() && holder->editor())
            holder->editor()->placeDetailsWindow();
    }
    for (DlgEditResPtr *holder : qAsConst(m_resHolders)) {
        if (!holder->isClosed() && holder->editor())
            holder->editor()->placeSideDialogs();
    }
}

// An existing guest opens once, under its record lock; a new guest takes no
// lock before it has a number of its own.
bool moCommon::guestEditorMayOpen(int guestId)
{
    // The closer is set before any check, so it is in place even when no editor opens.
    installGuestDialogCloser();
    writeLog(QStringLiteral("EditDlgCanOpen (%1) start").arg(guestId));
    clUserIdentity *user = clUserIdentity::current();
    // Without a current user or the ShowResGuest privilege, nothing opens.
    if (!user || !user->CheckPrivilege(QStringLiteral("ShowResGuest")))
        return false;
    // Guest 0 is a new guest and may be open many times at once. An existing guest already open is
    // raised instead, and false tells the caller to open no second editor.
    if (guestId != 0 && openGuestHolder(guestId)) {
        RaiseGuestEditor(guestId);
        return false;
    }
    // Only positive ids take the tgast record lock, so a negative id is checked for a duplicate
    // but opens like 0, without a lock. A lock that fails returns false without the end log line.
    if (guestId > 0 && !clDB::instance()->ManageLock(true, QStringLiteral("tgast"), guestId))
        return false;
    writeLog(QStringLiteral("EditDlgCanOpen (%1) end").arg(guestId));
    return true;
}

void moCommon::EditGuestDlg(DlgEditReservationPtr resHolder, DlgFindGuest *findDialog, int guestId,
                            const QString &lastName, const QString &firstName, int countryId,
                            const QStringList &missingFields)
{
    // Returns early when the check fails, which may already have raised the guest's open editor.
    if (!guestEditorMayOpen(guestId))
        return;
    clDB *db = clDB::instance();
    // Without a remote database or with it offline, the user is warned but the editor still opens.
    if (!db->m_pRemoteDB || !db->m_pRemoteDB->IsOnline(0))
        db->WarnOfflineStored();

    // The holder is registered first, which recounts the open editors, and acquire(1) then yields
    // its editor.
    auto *holder = new DlgEditGstPtr;
    registerGstHolder(holder);
    DlgEditGuest *editor = holder->acquire(1);
    // The reservation editor stays valid while this guest editor may answer it.
    if (resHolder)
        resHolder->acquire(1);
    editor->setResEditor(resHolder);
    editor->setFindGuest(findDialog);
    // EditGuestDialogClosed receives this editor's close report.
    connect(editor, &DlgEditGuest::signalEditGuestDialogClosed, this,
            &moCommon::EditGuestDialogClosed);
    if (!missingFields.isEmpty())
        editor->setMissingFields(missingFields);
    editor->loadGuest(guestId, lastName, firstName, countryId);
    editor->show();
    // false reports an opening; EditGuestDialogClosed sends the same signal with true.
    emit signalEditGuestOpenedClosed(guestId, false);
}

void moCommon::EditGuest(DlgEditReservationPtr resHolder, DlgFindGuest *findDialog, int guestId,
                         const QString &lastName, const QString &firstName, int countryId)
{
    EditGuestDlg(resHolder, findDialog, guestId, lastName, firstName, countryId, QStringList());
}

// Matches by the editor pointer; unlike openGuestHolder it does not skip closed holders, and it
// returns nullptr when none holds the editor.
DlgEditGstPtr *moCommon::findGstHolder(const DlgEditGuest *editor) const
{
    for (DlgEditGstPtr *holder : m_guestHolders) {
        if (holder->holds(editor))
            return holder;
    }
    return nullptr;
}

void moCommon::registerGstHolder(DlgEditGstPtr *holder)
{
    m_guestHolders.append(holder);
    countOpenEditors();
}

// removeAll drops every entry of the holder, duplicates included, then recounts.
void moCommon::unregisterGstHolder(DlgEditGstPtr *holder)
{
    m_guestHolders.removeAll(holder);
    countOpenEditors();
}

// Closing all editors ends the guest editors without their reports, then
// the guest search.
void moCommon::installGuestDialogCloser()
{
    setGuestDialogCloser([this] {
        for (DlgEditGstPtr *holder : guestHolders()) {
            if (holder->isClosed())
                continue;
            // Each open editor is acquired, closed and destroyed at once; closed holders are
            // passed over.
            holder->acquire(1)->close();
            holder->destroyNow();
        }
        if (m_findGuest)
            m_findGuest->close();
    });
}

void moCommon::EditGuestDialogClosed(DlgEditReservationPtr resHolder, DlgFindGuest *findDialog,
                                     int guestId, bool saved, bool newGuest)
{
    // While everything is closing, only the opened/closed signal goes out: no finished signal, and
    // the reservation holder is not released here.
    if (m_closingAll) {
        emit signalEditGuestOpenedClosed(guestId, true);
        return;
    }
    // Only a saved editor reports a result: a new guest's report carries its id, an edited guest's
    // does not.
    if (saved) {
        if (newGuest)
            emit signalNewGuestFinished(resHolder, findDialog, guestId);
        else
            emit signalEditGuestFinished(resHolder, findDialog);
    }
    emit signalEditGuestOpenedClosed(guestId, true);
    // Gives back the reference EditGuestDlg took on the reservation holder.
    if (resHolder)
        resHolder->release();
}

// The guest editors' reference on the holder is given back here when the
// reservation editor goes first; a guest saved later reaches no editor.
void moCommon::ForgetReservationEditor(DlgEditReservationPtr resHolder)
{
    // Nothing is done while all editors close or without a reservation holder.
    if (m_closingAll || !resHolder)
        return;
    for (DlgEditGstPtr *holder : guestHolders()) {
        if (holder->isClosed() || !holder->editor())
            continue;
        // The editor is held while it is compared; the release below balances this acquire,
        // whether the editor matched or not.
        DlgEditGuest *editor = holder->acquire(1);
        if (editor->resEditor() == resHolder) {
            // The link is cleared before the reference is given back, so the editor no longer
            // points at a holder it does not hold.
            editor->setResEditor(nullptr);
            resHolder->release();
        }
        holder->release();
    }
    // The guest search tied to the same reservation forgets it too.
    if (m_findGuest && m_findGuest->resEditor() == resHolder)
        m_findGuest->forgetEditor();
}

void moCommon::ShowFindGuest(bool selectMode, int target, DlgEditReservationPtr resHolder)
{
    installGuestDialogCloser();
    // One search dialog is created on first use and reused; its close signal is connected only at
    // creation.
    if (!m_findGuest) {
        m_findGuest = new DlgFindGuest;
        connect(m_findGuest, &DlgFindGuest::signalFindGuestDialogClosed, this,
                &moCommon::FindGuestDialogClosed);
    }
    // A search already visible is only brought to the front: the new mode, target and reservation
    // are not applied.
    if (m_findGuest->isVisible()) {
        m_findGuest->raise();
        m_findGuest->activateWindow();
        return;
    }
    m_findGuest->initDialog(selectMode, target, resHolder);
    m_findGuest->show();
}

void moCommon::FindGuestDialogClosed()
{
    if (m_closingAll || !m_findGuest)
        return;
    // Editors that point at the closing search are unlinked from it.
    for (DlgEditGstPtr *holder : qAsConst(m_guestHolders)) {
        if (!holder->isClosed() && holder->editor() && holder->editor()->findGuest() == m_findGuest)
            holder->editor()->setFindGuest(nullptr);
    }
    // Target 1 sends the person-guest result; any other target sends the plain guest result, both
    // with the search's reservation and selected guest.
    if (m_findGuest->target() == 1)
        emit signalFindPersonGuestFinished(m_findGuest->resEditor(), m_findGuest->selectedGuest());
    else
        emit signalFindGuestFinished(m_findGuest->resEditor(), m_findGuest->selectedGuest());
}
