// The service object's registry of guest editors and its guest search. The
// dialogs themselves come from the installed guest windows.
#include "moCommon.h"

#include "clGuestWindows.h"
#include "clReservationEditor.h"

clGuestWindows::~clGuestWindows() = default;

// Returns a reference to one process-wide pointer, which stays null until setGuestWindows. Every
// forwarder below checks it, so without guest windows the calls do nothing and the lookups return
// null. Nothing here deletes it.
clGuestWindows *&moCommon::guestWindows()
{
    static clGuestWindows *windows = nullptr;
    return windows;
}

void moCommon::setGuestWindows(clGuestWindows *windows)
{
    guestWindows() = windows;
}

void moCommon::EditGuestDlg(DlgEditReservationPtr resHolder, DlgFindGuest *findDialog, int guestId,
                            const QString &lastName, const QString &firstName, int countryId,
                            const QStringList &missingFields)
{
    if (guestWindows())
        guestWindows()->EditGuestDlg(resHolder, findDialog, guestId, lastName, firstName,
                                     countryId, missingFields);
}

void moCommon::EditGuest(DlgEditReservationPtr resHolder, DlgFindGuest *findDialog, int guestId,
                         const QString &lastName, const QString &firstName, int countryId)
{
    // The same as EditGuestDlg with no missing fields.
    EditGuestDlg(resHolder, findDialog, guestId, lastName, firstName, countryId, QStringList());
}

void moCommon::ShowFindGuest(bool selectMode, int target, DlgEditReservationPtr resHolder)
{
    if (guestWindows())
        guestWindows()->ShowFindGuest(selectMode, target, resHolder);
}

DlgFindGuest *moCommon::findGuestDialog() const
{
    return guestWindows() ? guestWindows()->findGuestDialog() : nullptr;
}

DlgEditGstPtr *moCommon::findGstHolder(const DlgEditGuest *editor) const
{
    return guestWindows() ? guestWindows()->findGstHolder(editor) : nullptr;
}

void moCommon::registerGstHolder(DlgEditGstPtr *holder)
{
    // Guest holders count toward m_openEditors together with reservation holders.
    m_guestHolders.append(holder);
    countOpenEditors();
}

void moCommon::unregisterGstHolder(DlgEditGstPtr *holder)
{
    m_guestHolders.removeAll(holder);
    countOpenEditors();
}

void moCommon::RaiseGuestEditor(int guestId)
{
    if (guestWindows())
        guestWindows()->RaiseGuestEditor(guestId);
}

// The reservation editors' group dialogs come with the group dialog.
void moCommon::GlueDialogParts()
{
    if (guestWindows())
        guestWindows()->placeDetailsWindows();
    // Closed holders and holders without an editor are skipped.
    for (DlgEditResPtr *holder : qAsConst(m_resHolders)) {
        if (!holder->isClosed() && holder->editor())
            holder->editor()->placeSideDialogs();
    }
}

void moCommon::EditGuestDialogClosed(DlgEditReservationPtr resHolder, DlgFindGuest *findDialog,
                                     int guestId, bool saved, bool newGuest)
{
    // While all windows close, only the closed signal goes out, and the reservation holder is not
    // released.
    if (m_closingAll) {
        emit signalEditGuestOpenedClosed(guestId, true);
        return;
    }
    // A saved new guest reports its id with signalNewGuestFinished, and a saved existing guest
    // sends signalEditGuestFinished. An unsaved close sends neither.
    if (saved) {
        if (newGuest)
            emit signalNewGuestFinished(resHolder, findDialog, guestId);
        else
            emit signalEditGuestFinished(resHolder, findDialog);
    }
    emit signalEditGuestOpenedClosed(guestId, true);
    // The reservation holder is released only after the signals, so their receivers still find it
    // held.
    if (resHolder)
        resHolder->release();
}

void moCommon::ForgetReservationEditor(DlgEditReservationPtr resHolder)
{
    // Ignored while all windows close, and when there is no holder or no guest windows.
    if (m_closingAll || !resHolder || !guestWindows())
        return;
    guestWindows()->ForgetReservationEditor(resHolder);
}

void moCommon::FindGuestDialogClosed()
{
    // Ignored while all windows close.
    if (m_closingAll || !guestWindows())
        return;
    guestWindows()->FindGuestDialogClosed();
}
