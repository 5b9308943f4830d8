#pragma once

#include "DlgEditResPtr.h"

#include <QString>
#include <QStringList>

class DlgEditGstPtr;
class DlgEditGuest;
class DlgFindGuest;

// The guest editors and the guest search, as the service object's registry
// reaches them. They live above the common library: the guest library
// implements this and installs it when the program starts
// (moCommon::setGuestWindows); the registry's members of the same names hand
// the calls on.
class clGuestWindows
{
public:
    virtual ~clGuestWindows();

    virtual void EditGuestDlg(DlgEditReservationPtr resHolder, DlgFindGuest *findDialog,
                              int guestId, const QString &lastName, const QString &firstName,
                              int countryId, const QStringList &missingFields) = 0;
    virtual void ShowFindGuest(bool selectMode, int target, DlgEditReservationPtr resHolder) = 0;
    virtual DlgFindGuest *findGuestDialog() const = 0;
    virtual DlgEditGstPtr *findGstHolder(const DlgEditGuest *editor) const = 0;
    virtual void RaiseGuestEditor(int guestId) = 0;
    // Puts the detail window of every open guest editor beside it.
    virtual void placeDetailsWindows() = 0;
    // A reservation editor goes away (not while everything closes): the
    // guest editors and the guest search opened for it let go of its holder.
    virtual void ForgetReservationEditor(DlgEditReservationPtr resHolder) = 0;
    // The guest search closed (not while everything closes).
    virtual void FindGuestDialogClosed() = 0;
    // Ends the guest editors without their reports, then the guest search.
    virtual void closeAll() = 0;
    // An open guest editor holds typed input that is not stored.
    virtual bool hasUnsavedInput() const = 0;
};
