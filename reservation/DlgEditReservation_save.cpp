#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"
#include "editorRecordKeys.h"

#include "DlgRecordChanges.h"
#include "clCombinedStay.h"
#include "clCrossChange.h"
#include "clCurrentUser.h"
#include "clDateEditWithPopup.h"
#include "clDB.h"
#include "clKeyIndex.h"
#include "clMsgBox.h"
#include "clReservationChanges.h"
#include "clTriggerGuard.h"
#include "clUpdateWaiter.h"
#include "sqlText.h"

#include <QComboBox>
#include <QTextEdit>

namespace {

using editorRecordKeys::isSavedNumber;

constexpr int checkInState = 3;
constexpr int checkedOutState = 6;

// The keys of a person's entry that a bed change sets: the bed and its
// labels.
const QStringList &bedKeys()
{
    static const QStringList keys = {QStringLiteral("id_bett"),    QStringLiteral("konflikt"),
                                     QStringLiteral("id_zimmer"),  QStringLiteral("bett-N"),
                                     QStringLiteral("Preiskat-N"), QStringLiteral("Preiskat-Farbe"),
                                     QStringLiteral("bett")};
    return keys;
}

// The index in "in" of the person i of "of", empty for a person "in" does
// not hold or one not stored yet. A guest who changes beds is listed once
// per bed; its entry on the same bed is taken first.
QString matchingPerson(const clReservationDict &in, const clReservationDict &of, const QString &i)
{
    const int personId = of.value(QLatin1String("person_id") + i).toInt();
    if (personId == 0)
        return QString();
    QString found;
    for (clKeyIndex j; in.contains(QLatin1String("person_id") + j.text()); j++) {
        if (in.value(QLatin1String("person_id") + j.text()).toInt() != personId)
            continue;
        if (editorRecordKeys::bedOf(in, j.text()) == editorRecordKeys::bedOf(of, i))
            return j.text();
        if (found.isEmpty())
            found = j.text();
    }
    return found;
}

// A combo lists no item for a value the station's lists do not hold yet (an
// agent the office added after they were read, one the booking interface
// set): it shows none, and the user, who cannot choose none, has not
// changed it, so the value stays as stored.
void writeChosen(clReservationDict &record, const QString &key, const QComboBox *box)
{
    if (box->currentIndex() >= 0)
        record.insert(key, box->currentData());
}

int personCount(const clReservationDict &record)
{
    clKeyIndex i;
    while (record.contains(QLatin1String("person_id") + i.text()))
        i++;
    return i.number();
}

} // namespace

bool DlgEditReservation::saveReservation(bool syncAfterSave)
{
    finishPersonActions();
    // A date field whose text is no date still holds its last date; one
    // typed while another window had the focus moves the stay now, and so do
    // nights typed then.
    if (clDateEditWithPopup::refuseInvalidIn(this))
        return false;
    clDateEditWithPopup::takeTypedIn(this);
    ui->spinBoxDuration->interpretText();
    confirmSetPrices();
    if (!applyPersonPanel() || !headFieldsComplete()
        || !restoreDeletedGuests())
        return false;
    writeHeadFields();
    if (!guestAndStateTestsPass())
        return false;
    if (!applyDefaultExtras(false) && !askDefaultExtras())
        return false;

    // Whatever started the save, the editor is not closed or saved again
    // until it is over.
    const clTriggerGuard busy({ui->pushButtonOk, ui->pushButtonClose, ui->pushButtonStorno});
    bool rightRefused = false;
    int number = resNr;
    saveWithdrawn = false;
    if (modified) {
        rightRefused = !clCurrentUser::mayChange();
        if (!rightRefused && !typedPaymentsStillWanted())
            return false;
        number = rightRefused ? 0 : storeRecord(paidWhenTyped);
    }
    if (saveWithdrawn)
        return false;
    if (syncAfterSave)
        clUpdateWaiter::waitForPass();
    updateTotals();
    if (isSavedNumber(number)) {
        afterSuccessfulSave(number);
        return true;
    }
    if (!rightRefused)
        showMessage(tr("noReservationPossible"), QMessageBox::Warning, QMessageBox::Ok);
    return false;
}

bool DlgEditReservation::headFieldsComplete()
{
    clDB *db = clDB::instance();
    if (db->get_GlobalValue(QStringLiteral("ForceBuchungskanal")) == QLatin1String("1")
        && ui->comboBoxBookingChannel->currentIndex() < 0) {
        showMessage(tr("MessageNoBookingChannel"), QMessageBox::Warning, QMessageBox::Ok);
        return false;
    }
    if (db->get_GlobalValue(QStringLiteral("ForceAgent")) == QLatin1String("1")
        && ui->comboBoxAgent->currentIndex() < 0) {
        showMessage(tr("MessageNoAgent"), QMessageBox::Warning, QMessageBox::Ok);
        return false;
    }
    if (ui->dateEditDeparture->takenDate() <= ui->dateEditArrival->takenDate()) {
        showMessage(tr("MessageDepartureBeforeArrival"), QMessageBox::Warning, QMessageBox::Ok);
        return false;
    }
    return true;
}

void DlgEditReservation::writeHeadFields()
{
    writeChosen(record, QStringLiteral("id_agent"), ui->comboBoxAgent);
    if (ui->comboBoxQexRate->isVisible())
        writeChosen(record, QStringLiteral("rate_id"), ui->comboBoxQexRate);
    record.insert(QStringLiteral("ankunft"), dateKeyText(ui->dateEditArrival->takenDate()));
    record.insert(QStringLiteral("ankunftszeit"), arrivalTimeText());
    record.insert(QStringLiteral("abreise"), dateKeyText(ui->dateEditDeparture->takenDate()));
    record.insert(QStringLiteral("dauer"), ui->spinBoxDuration->value());
    record.insert(QStringLiteral("status"), ui->comboBoxState->currentData());
    writeChosen(record, QStringLiteral("id_buchungskanal"), ui->comboBoxBookingChannel);
    record.insert(QStringLiteral("netto"), clDB::NetAsStored(record, storedRecord));
    // The server stores the mark as a number: 0, 1, or 2 for very important.
    record.insert(QStringLiteral("wichtig"),
                  ui->checkBoxImportant_2->isChecked() ? 2 : ui->checkBoxImportant->isChecked() ? 1 : 0);
    record.insert(QStringLiteral("bemerkung"), remarkEdit->toPlainText());
    if (ui->checkBoxReminder->isChecked())
        record.insert(QStringLiteral("erinnerung"), dateKeyText(ui->dateEditReminder->takenDate()));
    else
        record.insert(QStringLiteral("erinnerung"), 0);
}

// The questions about money ask about the total and payments the editor
// shows now, not the mark it read with the reservation.
bool DlgEditReservation::guestAndStateTestsPass()
{
    clDB *db = clDB::instance();
    clDB::MarkPaid(record);
    if (!db->TestAlwaysMsg(record))
        return false;
    const int state = ui->comboBoxState->currentData().toInt();
    if (state == checkInState)
        return db->TestCheckInMsg(record);
    if (state == checkedOutState)
        clDB::TestPaidMsg(record, true);
    return true;
}

// The whole record as the editor holds it, after the default extras and
// with every payment, typed when the reservation held paidSeen.
int DlgEditReservation::storeRecord(const QString &paidSeen)
{
    storeScannedGuests();
    clReservationDict saved = record;
    const int number = storeVersion(saved, {}, paidSeen);
    // A payment booked now keeps its number, so that no later save of this
    // editor books it a second time. A save the server refused booked
    // nothing: its payments stay unbooked, as closing names them.
    if (!isSavedNumber(number))
        return number;
    for (clKeyIndex k; saved.contains(QStringLiteral("p_art") + k.text()); k++) {
        const QString key = QStringLiteral("zahlung_id") + k.text();
        if (saved.contains(key))
            record.insert(key, saved.value(key));
    }
    return number;
}

// Stores the version (the editor's record or a part of its changes on the
// reservation as last stored) and leaves in it what was sent. The data
// layer sets the paid mark. Another station's change since this editor read
// the reservation is not overwritten unasked: the user's version is merged
// onto it against what the editor read, as every other path does. Whatever
// the user chooses, new payments are booked, unless the other station
// booked payments since the user saw the dues (paidSeen, see
// clCrossChange::storeAsked); the number is then returned also when the
// user took the other version or went back (saveWithdrawn).
int DlgEditReservation::storeVersion(clReservationDict &version, const clCrossChange::MergeFix &fix,
                                     const QString &paidSeen)
{
    saveWithdrawn = false;
    clReservationDict saved = version;
    DlgRecordChanges::Choice choice = DlgRecordChanges::Overwrite;
    const int number = clCrossChange::storeAsked(*clDB::instance(), saved, storedRecord,
                                                 {tr("ReservationChangedElsewhere"),
                                                  tr("ReservationChangedElsewhereStoredHere")},
                                                 choice, this,
                                                 fix ? fix : removalAsHeld(storedRecord, version), paidSeen);
    version = saved;
    emit signalGroupDataChanged();
    if (choice == DlgRecordChanges::TakeTheirs)
        reloadStored();
    if (choice != DlgRecordChanges::Overwrite) {
        saveWithdrawn = true;
        return number;
    }
    record.insert(QStringLiteral("last_update"), saved.value(QStringLiteral("last_update")));
    if (isSavedNumber(number))
        storedRecord = saved;
    return number;
}

// The record holds nothing but the saved reservation and the charge's
// payment. The questions of the user's own save (default extras, required
// guest data, the state's tests) wait for that save: the card is charged
// whatever they would answer, and its payment must be booked now: on this
// stay, or where the guest went when another station combined it away.
bool DlgEditReservation::storeChargedPayment(const QStringList &charge)
{
    const clTriggerGuard busy({ui->pushButtonOk, ui->pushButtonClose, ui->pushButtonStorno});
    clDB &db = *clDB::instance();
    clUpdateWaiter::waitForPass();
    const int stay = clCombinedStay::guestStay(db, db.GetReservation(resNr));
    if (stay != 0)
        return storeChargeWithTheGuest(stay, charge);
    writeHeadFields();
    const int number = storeRecord(QString());
    clUpdateWaiter::waitForPass();
    if (!isSavedNumber(number))
        return false;
    // Taken over the other version or not, the charge is booked.
    afterSuccessfulSave(number);
    return true;
}

// The replica now holds what was saved, with the numbers of new persons and
// payments: reloading keeps them from being sent again with the next save.
void DlgEditReservation::afterSuccessfulSave(int number)
{
    modified = false;
    paidWhenTyped.clear();
    // Saving another member of the group does not use the new reservation.
    if (resNr == createdResNr)
        newUnused = false;
    resNr = number;
    // Saved once, its prices are the user's: the reload must not reprice it
    // from the tables as a fresh reservation.
    openedNew = false;
    reloadStored();
    ui->pushButtonToggleGrouping->setEnabled(true);
}

// Shows the reservation as stored; what the editor changed since it opened is
// still reported when it closes.
void DlgEditReservation::reloadStored()
{
    const bool changed = changedSinceOpen;
    setWindowTitle(windowTitle().remove(QStringLiteral(" *")));
    loadReservation(true);
    changedSinceOpen = changed;
}

bool DlgEditReservation::rebookNow()
{
    return rebook(nullptr);
}

bool DlgEditReservation::rebook(const clReservationDict *shares, const clCrossChange::MergeFix &fix)
{
    if (stayGuard)
        return false;
    stayGuard = true;
    storeScannedGuests();
    const clReservationDict sent = personChange(shares);
    clReservationDict change = sent;
    const int number = storeVersion(change, fix);
    const bool saved = isSavedNumber(number) && !saveWithdrawn;
    if (saved)
        resNr = number;
    else if (!saveWithdrawn)
        showMessage(tr("noReservationPossible"), QMessageBox::Warning, QMessageBox::Ok);
    // A failed rebooking reads the reservation back under the number it has,
    // so the editor keeps everything the user changed besides the bed change.
    const clReservationDict stored = clDB::instance()->GetReservation(resNr);
    if (stored.contains(QStringLiteral("res_nr")))
        rideOnStored(saved ? sent : storedRecord, stored);
    stayGuard = false;
    return saved;
}

// What a bed change stores: the reservation as this editor last read or
// stored it, with the beds the editor shows. The stay goes as stored: a stay
// typed and not saved waits for the user's own save with every price it
// brought, as does a person already stored, which goes as stored on the bed
// the editor gives it, and the payments and every other change. A person
// the change adds goes as the editor made it, priced for the stored stay. A
// split also carries the group, the extras as it shared them out and the
// payments with the credit it moved.
clReservationDict DlgEditReservation::personChange(const clReservationDict *shares) const
{
    clReservationDict change = withoutRemovedPersons();
    while (change.contains(QStringLiteral("person_id0")))
        clDB::RemovePerson(change, 0);
    for (clKeyIndex i; record.contains(QStringLiteral("person_id") + i.text()); i++)
        copyPersonAsStored(change, i.text(), i.text());
    for (const char *key : {"res_nr", "last_update"})
        change.insert(QLatin1String(key), record.value(QLatin1String(key)));
    if (shares) {
        editorRecordKeys::removeExtras(change);
        if (editorRecordKeys::hasPayments(*shares))
            clSplitParts::removePayments(change);
        for (auto it = shares->cbegin(); it != shares->cend(); ++it)
            change.insert(it.key(), it.value());
    }
    return change;
}

// The reservation as stored without the stored persons the editor no longer
// shows, and without their share of the extras that follow the persons.
clReservationDict DlgEditReservation::withoutRemovedPersons() const
{
    clReservationDict kept = storedRecord;
    for (int i = personCount(storedRecord) - 1; i >= 0; --i) {
        if (matchingPerson(record, storedRecord, intToText(i)).isEmpty())
            thEditResPersonenViewActions::removePerson(kept, i);
    }
    return kept;
}

// The editor's person i as entry "to" of the change: its bed as the editor
// shows it, the rest as stored; a person not stored yet as the editor made it.
void DlgEditReservation::copyPersonAsStored(clReservationDict &change, const QString &to, const QString &i) const
{
    const QString stored = matchingPerson(storedRecord, record, i);
    for (const QString &key : clDB::personKeys()) {
        const bool fromStored = !stored.isEmpty() && !bedKeys().contains(key);
        const clReservationDict &source = fromStored ? storedRecord : record;
        const QString sourceKey = key + (fromStored ? stored : i);
        if (source.contains(sourceKey))
            change.insert(key + to, source.value(sourceKey));
        else
            change.remove(key + to);
    }
}
