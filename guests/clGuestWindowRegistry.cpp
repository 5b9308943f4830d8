/*
 * Opens and tracks the guest editors and the single guest search for the service object. Each
 * method walks the service object's list of guest holders and skips closed ones, so that list is
 * the shared state. EditGuestDlg first asks guestEditorMayOpen, which checks the privilege, an
 * editor already open, a deleted guest and the record lock. Only then does it register a new
 * holder and load the guest. A reservation editor's reference taken there is given back in
 * ForgetReservationEditor.
 */
#include "clGuestWindowRegistry.h"

#include "DlgEditGstPtr.h"
#include "DlgEditGuest.h"
#include "DlgFindGuest.h"
#include "clDB.h"
#include "clOfflineConflict.h"
#include "clFramedPlacement.h"
#include "clMsgBox.h"
#include "clRemoteDB.h"
#include "clUserIdentity.h"
#include "moCommon.h"

#include <algorithm>

// The guest library installs its windows when the program starts, so that
// every program linking it (the client and each test) has them; its link
// options keep this file in every such program.
extern "C" {
// The lambda runs during static initialization, and the function-local static registry lives until
// the program exits, so the pointer handed to setGuestWindows stays valid for the whole run.
bool selvarin_guest_windows_installed = [] {
    static clGuestWindowRegistry registry;
    moCommon::setGuestWindows(&registry);
    return true;
}();
}

DlgEditGstPtr *clGuestWindowRegistry::openGuestHolder(int guestId) const
{
    // Gives the first open holder whose editor shows guestId. guestEditorMayOpen calls this only
    // for nonzero ids, so unsaved new guests (id 0) are never matched there.
    for (DlgEditGstPtr *holder : moCommon::instance()->guestHolders()) {
        if (!holder->isClosed() && holder->editor() && holder->editor()->gastId() == guestId)
            return holder;
    }
    return nullptr;
}

void clGuestWindowRegistry::RaiseGuestEditor(int guestId)
{
    DlgEditGstPtr *holder = openGuestHolder(guestId);
    if (!holder)
        return;
    DlgEditGuest *editor = holder->editor();
    // The minimized bit is cleared before showNormal, so a minimized editor comes back up before
    // it is raised and activated.
    editor->setWindowState(editor->windowState() & ~Qt::WindowMinimized);
    editor->showNormal();
    editor->raise();
    editor->activateWindow();
}

void clGuestWindowRegistry::placeDetailsWindows()
{
    for (DlgEditGstPtr *holder : moCommon::instance()->guestHolders()) {
        if (!holder->isClosed() && holder->editor())
            holder->editor()->placeDetailsWindow();
    }
}

// An existing guest opens once, under its record lock; a new guest takes no
// lock before it has a number of its own.
bool clGuestWindowRegistry::guestEditorMayOpen(int guestId)
{
    moCommon *common = moCommon::instance();
    common->writeLog(QStringLiteral("EditDlgCanOpen (%1) start").arg(guestId));
    clUserIdentity *user = clUserIdentity::current();
    if (!user || !user->CheckPrivilege(QStringLiteral("ShowResGuest")))
        return false;
    // A guest that is already open is raised instead, and false stops the caller from building a
    // second editor for it.
    if (guestId != 0 && openGuestHolder(guestId)) {
        RaiseGuestEditor(guestId);
        return false;
    }
    // An empty editor would say nothing of a guest another station deleted.
    if (guestId != 0
        && clDB::instance()->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tgast WHERE gast_id=?"), {guestId}).toInt()
               == 0) {
        const QStringList deleted = clOfflineConflict::deletionNamed(*clDB::instance(), guestId);
        showMessage(deleted.isEmpty() ? DlgEditGuest::tr("GuestGoneNotOpened %1").arg(guestId)
                                      : DlgEditGuest::tr("GuestGoneNotOpened %1 %2 %3")
                                            .arg(QString::number(guestId), deleted.at(0), deleted.at(1)),
                    QMessageBox::Warning, QMessageBox::Ok);
        return false;
    }
    // Only positive ids take the record lock, and a refused lock refuses the opening. The closing
    // log line is written only when opening succeeds.
    if (guestId > 0 && !clDB::instance()->LockForEditing(QStringLiteral("tgast"), guestId))
        return false;
    common->writeLog(QStringLiteral("EditDlgCanOpen (%1) end").arg(guestId));
    return true;
}

void clGuestWindowRegistry::EditGuestDlg(DlgEditReservationPtr resHolder, DlgFindGuest *findDialog,
                                         int guestId, const QString &lastName,
                                         const QString &firstName, int countryId,
                                         const QStringList &missingFields)
{
    if (!guestEditorMayOpen(guestId))
        return;
    clDB *db = clDB::instance();
    // Without a remote connection the editor still opens, after the offline warning.
    if (!db->m_pRemoteDB || !db->m_pRemoteDB->IsOnline(0))
        db->WarnOfflineStored();

    moCommon *common = moCommon::instance();
    // The holder is registered before the guest loads, so the registry's walks over the holders
    // include it from then on.
    auto *holder = new DlgEditGstPtr;
    common->registerGstHolder(holder);
    DlgEditGuest *editor = holder->acquire(1);
    // The reservation editor stays valid while this guest editor may answer it.
    if (resHolder)
        resHolder->acquire(1);
    editor->setResEditor(resHolder);
    editor->setFindGuest(findDialog);
    QObject::connect(editor, &DlgEditGuest::signalEditGuestDialogClosed, common,
                     &moCommon::EditGuestDialogClosed);
    if (!missingFields.isEmpty())
        editor->setMissingFields(missingFields);
    editor->loadGuest(guestId, lastName, firstName, countryId);
    clFramedPlacement::showPlaced(editor);
    emit common->signalEditGuestOpenedClosed(guestId, false);
}

DlgEditGstPtr *clGuestWindowRegistry::findGstHolder(const DlgEditGuest *editor) const
{
    for (DlgEditGstPtr *holder : moCommon::instance()->guestHolders()) {
        if (holder->holds(editor))
            return holder;
    }
    return nullptr;
}

void clGuestWindowRegistry::closeAll()
{
    for (DlgEditGstPtr *holder : moCommon::instance()->guestHolders()) {
        if (holder->isClosed())
            continue;
        DlgEditGuest *editor = holder->acquire(1);
        // When close is refused, the unsaved input is abandoned and close is tried once more. The
        // holder is destroyed in either case.
        if (!editor->close()) {
            editor->abandonUnsaved();
            editor->close();
        }
        holder->destroyNow();
    }
    if (m_findGuest)
        m_findGuest->close();
}

bool clGuestWindowRegistry::hasUnsavedInput() const
{
    const QList<DlgEditGstPtr *> holders = moCommon::instance()->guestHolders();
    // True as soon as one open editor reports unsaved changes; false for an empty holder list.
    return std::any_of(holders.cbegin(), holders.cend(), [](const DlgEditGstPtr *holder) {
        return !holder->isClosed() && holder->editor() && holder->editor()->hasUnsavedChanges();
    });
}

void clGuestWindowRegistry::ShowFindGuest(bool selectMode, int target,
                                          DlgEditReservationPtr resHolder)
{
    // The dialog is created once and then reused. A visible one is only raised, so initDialog
    // never resets a search in progress.
    if (!m_findGuest) {
        m_findGuest = new DlgFindGuest;
        QObject::connect(m_findGuest, &DlgFindGuest::signalFindGuestDialogClosed,
                         moCommon::instance(), &moCommon::FindGuestDialogClosed);
    }
    if (m_findGuest->isVisible()) {
        m_findGuest->raise();
        m_findGuest->activateWindow();
        return;
    }
    m_findGuest->initDialog(selectMode, target, resHolder);
    clFramedPlacement::showPlaced(m_findGuest);
}

// The guest editors' reference on the holder is given back here when the
// reservation editor goes first; a guest saved later reaches no editor.
void clGuestWindowRegistry::ForgetReservationEditor(DlgEditReservationPtr resHolder)
{
    for (DlgEditGstPtr *holder : moCommon::instance()->guestHolders()) {
        if (holder->isClosed() || !holder->editor())
            continue;
        // The acquire here is matched by the release at the end of the loop for every holder that
        // passes the skip. resHolder's release balances the acquire in EditGuestDlg.
        DlgEditGuest *editor = holder->acquire(1);
        if (editor->resEditor() == resHolder) {
            editor->setResEditor(nullptr);
            resHolder->release();
        }
        holder->release();
    }
    if (m_findGuest && m_findGuest->resEditor() == resHolder)
        m_findGuest->forgetEditor();
}

void clGuestWindowRegistry::FindGuestDialogClosed()
{
    if (!m_findGuest)
        return;
    // Editors are detached from the closing dialog before its result goes out. Target 1 emits the
    // person signal, and any other target emits the guest signal.
    for (DlgEditGstPtr *holder : moCommon::instance()->guestHolders()) {
        if (!holder->isClosed() && holder->editor() && holder->editor()->findGuest() == m_findGuest)
            holder->editor()->setFindGuest(nullptr);
    }
    moCommon *common = moCommon::instance();
    if (m_findGuest->target() == 1)
        emit common->signalFindPersonGuestFinished(m_findGuest->resEditor(),
                                                   m_findGuest->selectedGuest());
    else
        emit common->signalFindGuestFinished(m_findGuest->resEditor(),
                                             m_findGuest->selectedGuest());
}
