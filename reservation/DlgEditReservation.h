#pragma once

#include "DlgEditResPtr.h"
#include "clCrossChange.h"
#include "clDict.h"
#include "clPrint.h"
#include "clReservationEditor.h"
#include "thEditResPersonenViewActions.h"

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QRect>

#include <optional>

class DlgEditGuest;
class DlgFindGuest;
class DlgGroupingReservationBase;
class QAction;
class QMenu;
class QTableWidgetItem;
class QTextEdit;
class ReservationPersonenModel;
class ReservationPersonenView;
class ZusatzleistungenModel;

namespace Ui {
class DlgEditReservation;
}

// The modeless editor of one reservation. It is made by its holder
// (DlgEditResPtr), which the registry of moCommon keeps; it works on a copy
// of the reservation record and hands it to the data layer when saved.
class DlgEditReservation : public QDialog, public clReservationEditor
{
    Q_OBJECT

public:
    static constexpr int flashMilliseconds = 900;
    static constexpr int formHeight = 682;

    DlgEditReservation();
    ~DlgEditReservation() override;

    // Hands the registry of moCommon the editor and the data layer and login
    // services it needs; the program does it once at its start.
    static void installEditorServices();

    // clReservationEditor
    QDialog *dialog() override { return this; }
    void openExisting(int reservationNumber) override;
    bool openNew(const QDate &arrival, int nights, const QList<int> &beds) override;
    bool openExtend(const QDate &arrival, int nights, const QList<int> &beds,
                    int extendNumber) override;
    int reservationNumber() const override { return resNr; }
    int groupParentId() const override { return groupParent; }
    bool askSaveChanges() override;
    bool hasUnsavedChanges() const override { return hasTypedInput() && isValidReservation(); }
    void placeSideDialogs() override { placeGroupDialog(); }
    void abandonUnsaved() override;

    void setModified();
    bool isValidReservation() const;
    void cancelUnusedNew();
    bool saveReservation(bool syncAfterSave);
    // Saves the bed change of the editor's persons at once, on the stay as
    // stored, and puts the user's unsaved edits onto the stored version;
    // false when it was not saved.
    bool rebookNow();

    const clReservationDict &reservationRecord() const { return record; }
    bool isModified() const { return modified; }
    // A change of the reservation, guest data typed into the person panel
    // and not applied yet, or a date field's text that is no date.
    bool hasTypedInput() const;
    bool isReadOnly() const { return readOnly; }
    QString openAmount() const { return openAmountText; }
    int selectedPersonRow() const { return selectedPerson; }
    ReservationPersonenView *personsTable() const { return personsView; }
    QTextEdit *remarkField() const { return remarkEdit; }
    DlgGroupingReservationBase *groupingDialog() const;

    // The group dialog beside the editor (DlgEditReservation_group.cpp).
    void placeGroupDialog();
    void emitGroupResData();

    // The record's entries as the admin page lists them, values as text:
    // entries without an index, and per person and per extra service the
    // field names without index (and without "z_") to their values.
    using FieldRows = QMap<int, QMap<QString, QString>>;
    struct RecordFields
    {
        QMap<QString, QString> general;
        FieldRows persons;
        FieldRows services;
    };
    static RecordFields splitRecordFields(const clReservationDict &record);
    static QStringList columnNames(const FieldRows &rows);
    // Only a user of the service itself, who belongs to no hostel and may see
    // card data, gets the admin view.
    static bool mayUseAdminView();

    // Builds a new reservation from the grid selection and saves it: its
    // number, or 0 when nothing was saved.
    int createFromSelection(const QDate &arrival, int nights, const QList<int> &beds);

    // Results of the guest editor and the guest search, on moCommon's signals.
    void newGuestSelected(DlgEditReservationPtr resHolder, DlgFindGuest *findGuest, int guestId);
    void editGuestFinished(DlgEditReservationPtr resHolder, DlgFindGuest *findGuest);
    void findGuestFinished(DlgEditReservationPtr resHolder, int guestId);
    void findPersonGuestFinished(DlgEditReservationPtr resHolder, int guestId);

public slots:
    void updateCCActionMenu() override;
    void checkGuestsStored() override;

signals:
    void signalEditResDialogClosed(int reservationNumber, bool changed);
    void signalGroupDataChanged();
    void signalSwitchGroupRes(int previousNumber, int newNumber);
    void signalSwitchResResponse(bool ok);
    void signalBeforeGroupPaidResponse(bool ok);
    void signalForGroupResDataChanged(const QDate &arrival, int nights, const QString &total,
                                      const QString &open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonStorno_clicked();
    void on_pushButtonClose_clicked();
    void on_dateEditArrival_dateChanged(const QDate &arrival);
    void on_spinBoxDuration_valueChanged(int nights);
    void on_dateEditDeparture_dateChanged(const QDate &departure);
    void on_checkBoxReminder_toggled(bool on);
    void on_dateEditReminder_dateChanged(const QDate &date);
    void on_comboBoxState_currentIndexChanged(int index);
    void on_pushButtonPersonSet_clicked();
    void on_comboBoxPersonGeschlecht_currentIndexChanged(int index);
    void on_comboBoxPersonAltersgruppe_currentIndexChanged(int index);
    void on_checkBoxPersonGeburtstag_toggled(bool on);
    void tableViewPersonenClicked(const QModelIndex &index);
    void tableViewPersonenRightMouseClick(int row);
    void on_pushButtonPreiseZahlungen_clicked();
    void on_pushButtonPreiseZahlungen2_clicked();
    void on_pushButtonPreiseBezahlt_clicked();
    void personlist_changed();
    void zusatzleistungenLoaded();
    void zusatzleistungen_changed(int row, const QString &quantity);
    void gender_changed(int gender);
    void price_changed(bool allPersons, int row, const QString &price, bool includeEmptyBeds);
    void price_recalculate();
    void personselection_change(int row);
    void personalterskat_change(int ageGroupId);
    void bezahltGruppe();
    void on_pushButtonToggleGrouping_toggled(bool checked);
    void updateData(int reservationNumber, bool beforeGroupPaid);
    // Before a card is charged over the group, a payment typed here and not
    // saved is saved or dropped at the question of a switch.
    void settleTypedPayments();
    void creditMovedOut(int number, const QString &moved);
    void stornoGruppe();
    void groupingDlgClosed();
    void on_comboBoxAgent_currentIndexChanged(int index);
    void on_comboBoxQexRate_currentIndexChanged(int index);
    void on_comboBoxQexDiscount_currentIndexChanged(int index);
    void on_comboBoxBookingChannel_currentIndexChanged(int index);
    void on_checkBoxImportant_toggled(bool on);
    void textEditRemarkTextChanged();
    void remarksSplitterMoved(int position, int index);
    void on_timeEditArrival_timeChanged(const QTime &time);
    void on_timeEditArrival_editingFinished();
    void on_lineEditPersonPrice_editingFinished();
    void on_tableWidgetPricePerNight_customContextMenuRequested(const QPoint &position);
    void editDailyPriceShortcut();
    void on_tableWidgetPricePerNight_cellDoubleClicked(int row, int column);
    void on_lineEditPersonName_textChanged(const QString &text);
    void on_lineEditPersonVorname_textChanged(const QString &text);
    void on_checkBoxImportant_2_toggled(bool on);
    void on_pushButtonGuestNew_clicked();
    void on_pushButtonGuestEdit_clicked();
    void on_pushButtonGuestLookUp_clicked();
    void on_pushButtonGuestEmail_clicked();
    void on_pushButtonPersonEdit_clicked();
    void on_pushButtonPersonLookUp_clicked();
    void on_pushButtonPassReader_clicked();
    void on_toolButtonPrint_clicked();
    void on_toolButtonPdf_clicked();
    void on_toolButtonEdit_clicked();
    void on_toolButtonCopy_clicked();
    void on_pushButtonAdminView_toggled(bool checked);
    void on_tabWidget_currentChanged(int index);
    void bedlist_edit(int command);
    void person_delete(int row);
    void move_reservation(int bedId);
    void split_reservation(int bedId);
    void allActionsDone();
    void ccButtonAction(QAction *action);

private:
    bool takeOpenQuantity();
    int askToSave();
    QString unsavedPaymentsNote() const;

    // Loading and showing (DlgEditReservation_load.cpp)
    void initDialog();
    void fillHeadCombos();
    void chooseFreeGuestFields();
    void setUpPersonsArea();
    void loadReservation(bool reload);
    void showHeadFields(bool keepTyped);
    void showReservationDate();
    void showReservationNumber(const QString &text);
    void showMarkLabels();
    void retranslate();
    void showMainGuest();
    void showGuestLine();
    void fillTemplateList();
    void setEditingLocked(bool locked);
    void flashReservationNumber(int milliseconds);

    // Saving (DlgEditReservation_save.cpp)
    bool headFieldsComplete();
    void writeHeadFields();
    bool guestAndStateTestsPass();
    int storeRecord(const QString &paidSeen);
    int storeVersion(clReservationDict &version, const clCrossChange::MergeFix &fix = {},
                     const QString &paidSeen = QString());
    clReservationDict personChange(const clReservationDict *shares) const;
    QString moveCreditToPart(clReservationDict &kept, clReservationDict &part) const;
    clReservationDict withoutRemovedPersons() const;
    void copyPersonAsStored(clReservationDict &change, const QString &to, const QString &i) const;
    bool rebook(const clReservationDict *shares, const clCrossChange::MergeFix &fix = {});
    void afterSuccessfulSave(int number);
    void reloadStored();

    // Unsaved edits on a new stored version (DlgEditReservation_pending.cpp)
    void rideOnStored(const clReservationDict &sent, const clReservationDict &stored);
    clReservationDict withShownStay(const clReservationDict &version) const;
    void repriceForMergedStay(clReservationDict &merged, const clReservationDict &stored,
                              const clReservationDict &mine) const;

    // Stay, repricing and state (DlgEditReservation_stay.cpp, _state.cpp)
    bool repriceChangedStay(int newNights);
    bool repriceMovedStay(const QDate &arrival);
    void rememberStayBeforeChange();
    void stayFieldFocusChanged(QWidget *old, QWidget *now);
    void confirmSetPrices();
    QString shownIndexOf(const clReservationDict &earlier, const QString &i) const;
    static clReservationDict fromTables(const clReservationDict &version);
    bool setSinceStayChange(const clReservationDict &before, const QString &i, const clReservationDict &newTables,
                            const QString &now) const;
    bool keepsSetPrice(const QString &i, const clReservationDict &before, const QString &now, bool moved);
    void readStayExtraPrices();
    bool confirmInterfacePaidChange();
    void showStay(const clReservationDict &stored, bool keepTyped);
    void showArrivalTime(const QString &stored);
    // The arrival time as stored, "HH:mm:ss"; empty when none was given.
    QString arrivalTimeText() const;
    void setNoShow();

    // Group dialog (DlgEditReservation_group.cpp)
    DlgGroupingReservationBase *createGroupingDialog(bool landscape);
    void deleteGroupingDialogs();

    // Payments (DlgEditReservation_payments.cpp)
    void openPayments();
    // After an update pass: what the reservation leaves to pay once the
    // payments another station booked since this editor read it are taken
    // off the open amount the editor shows.
    QString openAmountAsStored();
    QString openAmountInReplica() const;
    bool owesInReplica() const;
    // Something is left to pay, not a stay paid over.
    static bool owes(const QString &open);
    // The open amount to book with "Paid", asked again when it moved away
    // from the shown one; empty when nothing is to be booked. paidSeen is
    // then what the reservation held paid for the amount confirmed.
    QString confirmPaidAmount(const QString &shown, QString &paidSeen);
    // What the reservation holds paid as this editor shows it, counting
    // the payments another station booked that the replica holds, for the
    // open amount open (openAmountInReplica).
    QString paidSeenFor(const QString &open) const;
    // The sum seen, noted with the version it was seen on, unless payments
    // typed before (typedBefore) still wait for a save.
    void noteTypedOver(const QString &paidSeen, bool typedBefore);
    // A split here moved the credit out of this reservation (told to the
    // user): payments typed before it are held against what it left.
    void noteCreditMovedOut(const QString &moved);
    // The record holds payments typed here that are not booked yet.
    bool holdsTypedPayments() const;
    // False when the version read since a payment was typed holds payments
    // booked meanwhile and the user does not book it on top of them.
    bool typedPaymentsStillWanted();

    // Card and token actions (DlgEditReservation_cards.cpp)
    void buildCardMenu();
    bool hasCardField(int fieldType) const;
    void chargeCard();
    bool storeChargedPayment(const QStringList &charge);
    bool storeChargeWithTheGuest(int stay, const QStringList &charge);
    void dropUnbookedPayment(const QStringList &payment);
    void openCardPage(const QString &page);
    void showCardInfo();
    bool chooseToken(const QVariant &reservationId, QString &tokenIndex);

    // Person panel (DlgEditReservation_persons.cpp)
    void selectPerson(int row);
    void updatePersonTitle();
    void showPersonDetail();
    void clearPersonDetail();
    int showPricePerNight(const QString &index);
    void placeForExtraHeight(int extraHeight);
    void refreshPersons();
    void enablePersonGuestFields(bool enabled);
    void showSelectedPerson(int row, bool gone);
    void markSelectedRow();
    // The row that shows the person at index; -1 when none does.
    int rowOfIndex(const QString &index) const;
    void followSelectedPerson();
    void showPersonOnBed(int bedId);
    int searchPersonGastId();
    // The guest data typed into the person panel go to its person's guest:
    // with the Set button, before another person is shown, and with the
    // reservation's save. False when a date in the panel is no date.
    bool applyPersonPanel();
    bool panelDatesAccepted(const QString &index);
    QVector<QPair<QString, QLineEdit *>> panelFreeFields() const;
    void personPanelTyped();
    void personPriceTyped();
    void showChangeMark();
    void showPanelGuest(const QString &index);
    void showPersonAttributes(const QString &index);

    // Guests of the reservation (DlgEditReservation_guests.cpp)
    void connectGuestResults();
    DlgEditReservationPtr holder();
    bool takesGuestResult(DlgEditReservationPtr resHolder);
    QString selectedPersonIndex() const;
    // A person the user chose before a wait (a dialog, the reader, the
    // server), named by reservation, person number and bed: background
    // removals renumber the record's persons meanwhile. No reservation: the
    // main guest.
    struct ChosenPerson
    {
        QVariant resNr;
        thEditResPersonenViewActions::PersonKey key;
        bool isMainGuest() const { return !resNr.isValid(); }
    };
    ChosenPerson choosePerson(const QString &index) const;
    // The chosen person's index in the record now; empty, after telling the
    // user, when the editor no longer shows that person.
    QString findChosenPerson(const ChosenPerson &person);
    // True when the person chosen before is the one at index now.
    bool isShownPerson(const ChosenPerson &person, const QString &index) const;
    void setMainGuest(int guest);
    void editGuestFor(int guest, const QString &person);
    ChosenPerson takeNewGuestTarget(int guestId);

    // A scanned document for the selected person (DlgEditReservation_scan.cpp)
    void applyScan(const QString &index, const clPassDataDict &scan, const clGuestDict &guest, bool sameGuest,
                   int foundGuestId);
    clGuestDict personGuest(const QString &index) const;
    clGuestDict scannedGuest(const QString &index) const;
    QMap<QString, QString> scannedGuestTexts() const;
    void storeScannedGuests();
    int storePersonGuest(clGuestDict &guest, const clGuestDict &base, bool *tookTheirs = nullptr);
    void editScannedGuest(const QString &index, int guestId, const clPassDataDict *scan,
                          const QStringList &missing);
    void guestsChanged();

    // The stored version the user sees, with the change stamp of the last
    // save: what a cancellation from here is measured against.
    clReservationDict shownVersion() const;

    // Guests deleted at another station (DlgEditReservation_goneguests.cpp)
    QList<int> namedGuests() const;
    void rememberGuests();
    void checkGuestsWhenIdle();
    // True when every guest the record names is stored; a guest deleted
    // elsewhere is offered to be stored again as a new guest, linked here.
    bool restoreDeletedGuests();
    int restoreDeletedGuest(int guest, const clGuestDict &typed = clGuestDict());
    QString deletedWhileBooked(int guest, const clGuestDict &kept) const;
    void withKnownFields(clGuestDict &guest) const;
    bool isGoneGuest(int guest) const;
    QString scannedFor(int guest) const;
    QMap<QString, thEditResPersonenViewActions::PersonKey> scanOwners() const;
    void keepScansWithTheirOwners(const QMap<QString, thEditResPersonenViewActions::PersonKey> &owners,
                                  bool relink = false);
    void replaceGuest(int old, int fresh);
    QString reservationNamed() const;

    // Admin view and its raw tables (DlgEditReservation_fields.cpp)
    void setUpAdminSwitch();
    void fitHeightToTabs();
    QString adminIdSuffix(const QVariant &id) const;
    void fillFieldsTab();

    // Booking confirmations (DlgEditReservation_print.cpp)
    void setUpOutputTools();
    void outputConfirmation(int kind);
    // Bed changes (DlgEditReservation_beds.cpp)
    int keepPersonsOnBeds(const clDict &beds, bool &extrasToAnswer);
    void addPersonsOnBeds(const clDict &beds, int firstFree);
    QVariant storedAgeGroup(const QString &index) const;
    void resolveHeldRemovals();
    static clCrossChange::MergeFix removalAsHeld(const clReservationDict &base, const clReservationDict &mine);
    int chooseFreeBed();
    clReservationDict splitOffPerson(int index, const QList<int> &weights, clReservationDict &kept);
    void noteBedChange(bool stored);
    // Says in the person panel what a change stored at once has stored;
    // the note stays until the next one or another reservation.
    void tellStored(const QString &note);
    QString personName(const clReservationDict &version, int index) const;
    QString bedName(const clReservationDict &version, int index) const;
    void finishPersonActions();

    // Prices and extras (DlgEditReservation_prices.cpp)
    void updateTotals();
    void updatePaidButton();
    void computePersonPrice(bool genderChanged);
    void priceFromTables(const QString &i);
    void personAttributeChanged();
    void editPricePerNight(int row, QTableWidgetItem *item);
    QDate arrivalDay() const;
    bool isNightOfTheStay(int column) const;
    // The row of the person with the number (empty while unsaved) and bed in
    // the reservation; -1 when the editor shows no such person.
    int personRowOf(const QVariant &reservationId, const QString &personId, int bed) const;
    void setNightPrice(const QString &index, int bedId, int night, const QString &price);
    QString currentNightPrice(const QString &index, int bedId, int night);
    bool applyDefaultExtras(bool fillNegatives);
    // Asks for the extras off their default that the user has not answered
    // for; false when the user goes back to editing.
    bool askDefaultExtras();
    QString keptExtraName(const QString &j) const;
    bool extraQuantityKept(const QString &j, const QString &proposed) const;
    bool extraAsStored(const QString &j, const QString &proposed) const;
    void fillDefaultExtras();
    int personBed(const QString &index) const;

    Ui::DlgEditReservation *ui;
    int resNr = 0;
    // The reservation whose record lock the editor holds; switching to
    // another member of the group moves no lock.
    int lockedResNr = 0;
    // The reservation the editor made from the grid selection; while it is
    // new and unused, closing the editor cancels it.
    int createdResNr = 0;
    int groupParent = 0;
    QPointer<DlgGroupingReservationBase> groupDialog;
    QPointer<DlgGroupingReservationBase> groupDialogQuer;
    bool awaitingShow = false;
    bool placingGroupDialog = false;
    clReservationDict record;
    // The reservation as this editor last read or stored it: what another
    // station's change is told apart from.
    clReservationDict storedRecord;
    // The record as it was before a stay change whose set prices the user
    // has not been asked about yet: asked when the changed field is left,
    // or at the latest by the save, so that keys typed to finish the date
    // never answer the question.
    std::optional<clReservationDict> stayBeforeChange;
    // The guests the record names as this editor last read them: a guest
    // deleted at another station can be stored again with all her data.
    QMap<int, clGuestDict> knownGuests;
    bool guestCheckPending = false;
    // Set when the user chose not to store over another station's change.
    bool saveWithdrawn = false;
    // What the reservation held paid as the user saw it when last typing
    // or confirming a payment not booked yet, and the stamp of the version
    // the editor then held: a payment another station books on top of it
    // may be the same money.
    QString paidWhenTyped;
    QString stampWhenTyped;
    ZusatzleistungenModel *extrasModel = nullptr;
    ReservationPersonenModel *personsModel = nullptr;
    QTextEdit *remarkEdit = nullptr;
    // What the last bed change stored at once did to the persons, which the
    // person panel says while no person is chosen.
    QString storedNote;
    ReservationPersonenView *personsView = nullptr;
    QMenu *cardMenu = nullptr;
    QString extraGuestField1;
    QString extraGuestField2;
    bool closeConfirmed = false;
    bool stayOpenAfterSave = false;
    bool openedNew = false;
    bool readOnly = false;
    bool modified = false;
    bool changedSinceOpen = false;
    bool refreshGuard = false;
    bool priceGuard = false;
    bool stayGuard = false;
    bool arrivalTimeGiven = false;
    bool newUnused = false;
    bool genderFromTable = false;
    bool mayChangePaymentTime = false;
    bool setUpDone = false;
    bool adminView = false;
    int selectedPerson = -1;
    // Who the selected row shows: the row follows that person through
    // refreshes, since background removals renumber the rows.
    ChosenPerson selectedKey;
    // The selected person left the reservation: the panel says so.
    bool selectedPersonGone = false;
    // The stored guest the person panel shows, as read: what its save is
    // measured against.
    clGuestDict panelGuest;
    int extendResNr = 0;
    QRect extrasTableRect;
    QRect splitterRect;
    QString openAmountText = QStringLiteral("0.00");
    QWidget *adminTabPage = nullptr;
    clPrint printer;
    // Record indexes of the persons a guest editor or the guest search was
    // opened for; empty for the main guest.
    QList<QPair<QPointer<DlgEditGuest>, ChosenPerson>> newGuestTargets;
    // The person the guest search was opened for; none while it is closed.
    std::optional<ChosenPerson> lookUpPerson;
    // The person whose guest data the user typed into the panel and has not
    // applied yet; none when the panel shows what is stored.
    std::optional<ChosenPerson> panelTypedFor;
    // The person whose price the user is typing into the panel; none when
    // the price field shows what the record holds.
    std::optional<ChosenPerson> priceTypedFor;
    // Guests taken from scanned documents, by person index, stored with the
    // reservation; one whose person has been given another guest since is
    // void.
    struct ScannedGuest
    {
        clGuestDict guest;
        int linkedGuest = 0;
        // The stored guest the scan went into, as read; empty for a new one.
        clGuestDict base;
    };
    QMap<QString, ScannedGuest> scannedGuests;
    thEditResPersonenViewActions personActions;
    // Removals the server held for another station's change, and its last
    // answer, until the user is asked.
    QList<thEditResPersonenViewActions::PersonKey> heldRemovals;
    clDict heldRemovalAnswer;
    bool resolvingRemovals = false;
};
