#pragma once

#include "clGuestWindows.h"

// The guest editors and the guest search of the service object's registry:
// opens each guest once, under its record lock, and keeps the one guest
// search of the run. Installed in the service object when the program
// starts.
class clGuestWindowRegistry : public clGuestWindows
{
public:
    void EditGuestDlg(DlgEditReservationPtr resHolder, DlgFindGuest *findDialog, int guestId,
                      const QString &lastName, const QString &firstName, int countryId,
                      const QStringList &missingFields) override;
    void ShowFindGuest(bool selectMode, int target, DlgEditReservationPtr resHolder) override;
    DlgFindGuest *findGuestDialog() const override { return m_findGuest; }
    DlgEditGstPtr *findGstHolder(const DlgEditGuest *editor) const override;
    void RaiseGuestEditor(int guestId) override;
    void placeDetailsWindows() override;
    void ForgetReservationEditor(DlgEditReservationPtr resHolder) override;
    void FindGuestDialogClosed() override;
    void closeAll() override;
    bool hasUnsavedInput() const override;

private:
    DlgEditGstPtr *openGuestHolder(int guestId) const;
    bool guestEditorMayOpen(int guestId);

    DlgFindGuest *m_findGuest = nullptr;
};
