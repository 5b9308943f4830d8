#pragma once

#include <QDate>
#include <QList>

class QDialog;

// What the editor registry of the service object needs of an open reservation
// editor. The editor itself lives above the common library; it implements
// this and hands the registry a way to make one (moCommon::setEditorServices).
class clReservationEditor
{
public:
    virtual ~clReservationEditor();

    virtual QDialog *dialog() = 0;
    virtual void openExisting(int reservationNumber) = 0;
    // False when no reservation was made from the selection; the registry
    // then destroys the editor without showing it.
    virtual bool openNew(const QDate &arrival, int nights, const QList<int> &beds) = 0;
    virtual bool openExtend(const QDate &arrival, int nights, const QList<int> &beds,
                            int extendNumber) = 0;
    virtual int reservationNumber() const = 0;
    virtual int groupParentId() const = 0;
    // Lets the user save or drop pending changes; false when the user cancels.
    virtual bool askSaveChanges() = 0;
    // The user changed something the editor has not saved.
    virtual bool hasUnsavedChanges() const = 0;
    // Puts the editor's side dialogs back beside it.
    virtual void placeSideDialogs() = 0;
    // Rebuilds the card menu from the replica's stored cards and tokens.
    virtual void updateCCActionMenu() = 0;
    // An update pass removed guests; one the reservation names is told about
    // as soon as nothing else waits for the user.
    virtual void checkGuestsStored() = 0;
    // The program closes and the editor's changes could not be stored: the
    // user is told so, and the editor's next close lets everything go.
    virtual void abandonUnsaved() = 0;
};
