#pragma once

#include "DlgEditResPtr.h"
#include "clDict.h"

#include <QDialog>
#include <QStringList>

class DlgEditGuestDetails;
class DlgFindGuest;
class EditGuestKategorienModel;
class EditGuestReservationsModel;

namespace Ui {
class DlgEditGuest;
}

// The modeless editor of one guest of the guest register: names, countries,
// birth date, passport number, remarks, categories and the guest's
// reservations, with the hostel's own fields in the detail window below it.
// The service object opens it through its holder and hears of its end
// through signalEditGuestDialogClosed.
class DlgEditGuest : public QDialog
{
    Q_OBJECT

public:
    explicit DlgEditGuest(QWidget *parent = nullptr);
    ~DlgEditGuest() override;

    void setMissingFields(const QStringList &keys) { m_slMissingFields = keys; }
    int loadGuest(int guestId, const QString &lastName, const QString &firstName, int countryId);
    void placeDetailsWindow();

    void setResEditor(DlgEditReservationPtr holder) { m_pResEditor = holder; }
    DlgEditReservationPtr resEditor() const { return m_pResEditor; }
    void setFindGuest(DlgFindGuest *dialog) { m_pFindGuest = dialog; }
    DlgFindGuest *findGuest() const { return m_pFindGuest; }
    int gastId() const { return m_nGastId; }
    bool isNewGuest() const { return m_bNewGuest; }
    DlgEditGuestDetails *details() const { return m_pDetails; }

    // Puts a scanned document into the inputs; nothing is saved.
    void fillFromPassData(const clPassDataDict &data);

    // The record the editor would save now.
    clGuestDict collectRecord() const;
    bool checkRequiredFields(const clGuestDict &record);
    // Something was typed or scanned since the guest was loaded.
    bool hasUnsavedChanges() const;
    // Everything closes (restart, end of the program) and the user kept the
    // typed input: says it is lost, and lets the next close go through.
    void abandonUnsaved();

signals:
    void signalEditGuestDialogClosed(DlgEditReservationPtr resEditor, DlgFindGuest *findGuest,
                                     int guestId, bool saved, bool newGuest);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonDelete_clicked();
    void on_pushButtonPassReader_clicked();
    void on_checkBoxGeburtstag_toggled(bool checked);
    void on_lineEditVorname_textChanged(const QString &text);
    void on_lineEditName_textChanged(const QString &text);
    void comboBoxLandFocusOut();
    void comboBoxNationalitaetFocusOut();
    void detailsTabLeft(bool forward);
    void on_tableViewReservationen_doubleClicked(const QModelIndex &index);

private:
    void initEditor();
    void clearForm();
    void retranslateIfNeeded();
    void fillCountries(const clGuestDict &record);
    void showGuest(const clGuestDict &record);
    void updateOkButton();
    // Stores the inputs; true when the guest was stored.
    bool storeInputs();
    // Asked on closing with typed input: true when the editor may close.
    bool confirmClose();
    EditGuestKategorienModel *categories() const;

    Ui::DlgEditGuest *ui;
    int m_nGastId = 0;
    bool m_bSaved = false;
    bool m_bNewGuest = false;
    bool m_bClosed = false;
    // The close needs no question: after a save, a delete or an answer.
    bool m_bCloseConfirmed = false;
    DlgEditReservationPtr m_pResEditor = nullptr;
    DlgFindGuest *m_pFindGuest = nullptr;
    QString m_sLanguage;
    // The guest as loaded, with its categories: what the user's change is
    // measured against when another station changed the guest meanwhile.
    clGuestDict m_shown;
    // The inputs as loaded: typed input is what differs from them.
    clGuestDict m_loadedInputs;
    QStringList m_slMissingFields;
    bool m_bForceName = false;
    bool m_bForceFirstname = false;
    bool m_bForceEmail = false;
    DlgEditGuestDetails *m_pDetails = nullptr;
    EditGuestReservationsModel *m_pReservationsModel = nullptr;
    bool m_bPlacing = false;
};
