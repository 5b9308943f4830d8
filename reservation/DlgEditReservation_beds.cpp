#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"
#include "editorRecordKeys.h"

#include "DlgEditBedList.h"
#include "DlgInput.h"
#include "EditBedListModel.h"
#include "ReservationPersonenModel.h"
#include "ReservationPersonenView.h"
#include "clDateEditWithPopup.h"
#include "clBedNights.h"
#include "clCrossChange.h"
#include "clCurrentUser.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clExtraQuantities.h"
#include "clInterfaceMark.h"
#include "clKeyIndex.h"
#include "clMovedCredit.h"
#include "clMsgBox.h"
#include "clQuantity.h"
#include "clWaitGuard.h"
#include "sqlText.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopedValueRollback>
#include <QSqlQuery>

namespace {

using editorRecordKeys::bedOf;
using editorRecordKeys::copyPayments;
using editorRecordKeys::isSavedNumber;
using editorRecordKeys::personIdKey;

const QString bedKey = QStringLiteral("id_bett");

int personCount(const clReservationDict &record, const QString &key)
{
    clKeyIndex i;
    while (record.contains(key + i.text()))
        i++;
    return i.number();
}

bool hasPersonOnBed(const clReservationDict &record, const QVariant &bed)
{
    for (clKeyIndex i; record.contains(personIdKey + i.text()); i++) {
        if (record.value(bedKey + i.text()).toInt() == bed.toInt())
            return true;
    }
    return false;
}

bool isTickedBed(const clDict &beds, const QVariant &bed)
{
    for (clKeyIndex k; beds.contains(QStringLiteral("bett_id") + k.text()); k++) {
        if (beds.value(QStringLiteral("bett_id") + k.text()).toInt() == bed.toInt())
            return true;
    }
    return false;
}

int priceCategoryOfBed(int bed)
{
    return clDB::instance()
        ->QueryValue(QStringLiteral("SELECT id_preiskat FROM tbett LEFT JOIN tzimmer ON "
                                    "id_zimmer=zimmer_id WHERE bett_id=?"),
                     {bed})
        .toInt();
}

clReservationDict extrasOf(const clReservationDict &record)
{
    clReservationDict extras;
    for (auto it = record.cbegin(); it != record.cend(); ++it) {
        if (editorRecordKeys::isExtraKey(it.key()))
            extras.insert(it.key(), it.value());
    }
    return extras;
}

// The list was read before the user chose; another station may have booked
// a bed since, on any night of the stay.
bool newBedsFreeForStay(const clReservationDict &record, const clDict &beds)
{
    for (clKeyIndex k; beds.contains(QStringLiteral("bett_id") + k.text()); k++) {
        const QVariant bed = beds.value(QStringLiteral("bett_id") + k.text());
        if (!hasPersonOnBed(record, bed) && !clBedNights::freeForStay(*clDB::instance(), record, bed.toInt()))
            return false;
    }
    return true;
}

// The server refused a bed that another station booked meanwhile, and the
// update pass has brought that booking: the person stays where it was, so
// that the user sees the stay as stored and chooses another bed.
bool bookedElsewhereMeanwhile(const clReservationDict &before, const clReservationDict &after)
{
    for (clKeyIndex i; after.contains(bedKey + i.text()); i++) {
        const QVariant bed = after.value(bedKey + i.text());
        if (bed.toInt() > 0 && !hasPersonOnBed(before, bed)
            && !clBedNights::takenElsewhere(*clDB::instance(), after, bed.toInt()).isEmpty())
            return true;
    }
    return false;
}

// Each extra the split shared out is shared again from the quantity the
// server holds (theirs): the source keeps its share in merged, the new part
// gets the other, and unsplit, stored when the part cannot be made, the
// whole. An extra another station added stays with the source.
void shareExtrasAsHeld(const clReservationDict &theirs, const QList<int> &weights, clReservationDict &merged,
                       clReservationDict &part, clReservationDict &unsplit)
{
    clExtraQuantities::shareOut(theirs, weights, {&merged, &part});
    clExtraQuantities::shareOut(theirs, {1}, {&unsplit});
}

} // namespace

void DlgEditReservation::bedlist_edit(int command)
{
    finishPersonActions();
    const QString arrival = record.value(QStringLiteral("ankunft")).toString();
    const QString departure = record.value(QStringLiteral("abreise")).toString();
    const bool adding = command == ReservationPersonenView::AddBed;
    DlgEditBedList dialog;
    dialog.setUp(arrival, departure, adding ? QString() : record.value(QStringLiteral("res_nr")).toString(),
                 command != ReservationPersonenView::DeleteBeds);
    dialog.exec();
    clDict beds;
    if (!dialog.chosenBeds(beds) || !newBedsFreeForStay(record, beds))
        return;
    // Persons move to other indexes below; their scanned guests go first.
    if (!adding)
        storeScannedGuests();
    const clReservationDict before = record;
    int firstFree = personCount(record, personIdKey);
    bool extrasToAnswer = false;
    if (!adding)
        firstFree = keepPersonsOnBeds(beds, extrasToAnswer);
    addPersonsOnBeds(beds, firstFree);
    const bool stored = beds.contains(QStringLiteral("bett_id0")) && rebookNow();
    if (!stored && bookedElsewhereMeanwhile(before, record))
        record = before;
    refreshPersons();
    noteBedChange(stored && !extrasToAnswer);
}

// A bed change stored at once leaves nothing to save, unless the
// reservation is a new one that closing would cancel as unused; one that is
// not stored waits for the next save like any other change.
void DlgEditReservation::noteBedChange(bool stored)
{
    if (stored && !newUnused)
        changedSinceOpen = true;
    else
        setModified();
}

QString DlgEditReservation::bedName(const clReservationDict &version, int index) const
{
    return version.value(QStringLiteral("bett-N") + intToText(index)).toString();
}

// The guest and the bed, as the person list names them.
QString DlgEditReservation::personName(const clReservationDict &version, int index) const
{
    const QString guest = version.value(QStringLiteral("gast") + intToText(index)).toString();
    const QString bed = bedName(version, index);
    return guest.isEmpty() ? bed : QStringLiteral("%1 (%2)").arg(guest, bed);
}

void DlgEditReservation::tellStored(const QString &note)
{
    storedNote = note;
    updatePersonTitle();
}

// Persons on beds the user left unticked go with their share of the extras
// that follow the persons, a person without a bed too; the number of persons
// left.
int DlgEditReservation::keepPersonsOnBeds(const clDict &beds, bool &extrasToAnswer)
{
    int p = 0;
    while (record.contains(personIdKey + intToText(p))) {
        if (isTickedBed(beds, record.value(bedKey + intToText(p))))
            ++p;
        else
            extrasToAnswer = thEditResPersonenViewActions::removePerson(record, p) || extrasToAnswer;
    }
    return p;
}

// A new person on every ticked bed the reservation does not hold yet, with
// the age group of the person before it as stored, priced for the stay as
// stored, which the bed change stores; a stay typed and not saved prices it
// when it is put onto the stored version. An age group chosen and not saved
// is the user's input for that person alone.
void DlgEditReservation::addPersonsOnBeds(const clDict &beds, int firstFree)
{
    const clReservationDict &stay = storedRecord.contains(QStringLiteral("dauer")) ? storedRecord : record;
    const QDate arrival = QDate::fromString(stay.value(QStringLiteral("ankunft")).toString(),
                                            QStringLiteral("yyyyMMdd"));
    const int nights = stay.value(QStringLiteral("dauer")).toInt();
    int p = firstFree;
    const QVariant ageGroup = p == 0 ? ui->comboBoxPersonAltersgruppe->itemData(0) : storedAgeGroup(intToText(p - 1));
    for (clKeyIndex k; beds.contains(QStringLiteral("bett_id") + k.text()); k++) {
        const QVariant bed = beds.value(QStringLiteral("bett_id") + k.text());
        if (hasPersonOnBed(record, bed))
            continue;
        const QString i = intToText(p);
        const QString before = intToText(p - 1);
        record.insert(personIdKey + i, 0);
        record.insert(bedKey + i, bed);
        for (const char *key : {"id_zimmer", "geschlecht"})
            record.insert(QLatin1String(key) + i, beds.value(QLatin1String(key) + k.text()));
        record.insert(QStringLiteral("id_alterskat") + i, ageGroup);
        // The guest on the new bed is not known yet.
        record.insert(QStringLiteral("id_gast") + i, 0);
        record.insert(QStringLiteral("konflikt") + i, 0);
        record.insert(QStringLiteral("preis") + i,
                      clDB::instance()->CalcPersonPrices(record, p, bed.toInt(), arrival, nights,
                                                         ageGroup.toInt(), 0, 0));
        // The labels stand until the save reads the stored ones back.
        const QList<QPair<QString, QVariant>> labels = {{QStringLiteral("bett-N"), QString()},
                                                        {QStringLiteral("Preiskat-N"), QString()},
                                                        {QStringLiteral("Preiskat-Farbe"), 0}};
        for (const auto &label : labels)
            record.insert(label.first + i, p == 0 ? label.second : record.value(label.first + before));
        ++p;
    }
}

// The age group of the person at index as stored; one not stored yet has
// the first of the list, as the first person of a reservation.
QVariant DlgEditReservation::storedAgeGroup(const QString &index) const
{
    const int stored = thEditResPersonenViewActions::PersonKey::of(record, index.toInt()).indexIn(storedRecord);
    return stored >= 0 ? storedRecord.value(QStringLiteral("id_alterskat") + intToText(stored))
                       : ui->comboBoxPersonAltersgruppe->itemData(0);
}

// The person's removal is saved in the background; the editor shows it
// when the worker reports back. The login prompt and the scanned guests'
// save wait for the server, and the worker may report meanwhile: the
// person is looked up again after them.
void DlgEditReservation::person_delete(int row)
{
    const QString index = personsModel->personIndex(row);
    if (index.isEmpty())
        return;
    const QVariant shown = record.value(QStringLiteral("res_nr"));
    const thEditResPersonenViewActions::PersonKey person =
        thEditResPersonenViewActions::PersonKey::of(record, index.toInt());
    if (!clCurrentUser::mayChange())
        return;
    storeScannedGuests();
    const int current = person.indexIn(record);
    if (current < 0 || record.value(QStringLiteral("res_nr")) != shown)
        return;
    personActions.enqueue(personChange(nullptr), current, storedRecord);
}

// A save of the whole record while removals are under way would bring the
// removed persons back: it waits until the worker is done and its outcomes
// are taken over.
void DlgEditReservation::finishPersonActions()
{
    const clWaitGuard guard(
        QCoreApplication::translate("thEditResPersonenViewActions", "Waiting for the persons to be saved"));
    QEventLoop loop;
    connect(&personActions, &thEditResPersonenViewActions::signalAllActionsDone, &loop, &QEventLoop::quit,
            Qt::QueuedConnection);
    while (personActions.isBusy()) {
        allActionsDone();
        if (personActions.isBusy())
            loop.exec();
    }
}

// Only what the removals changed is taken over: the persons gone, the stay
// and the numbers of persons as stored. Whatever the user changed meanwhile
// stays. Outcomes of removals from a record the editor no longer shows are
// dropped; the editor waits for them before it shows another, so none is
// expected. Removals held for another station's change are put to the user
// once the worker has nothing left to do.
void DlgEditReservation::allActionsDone()
{
    if (personActions.isStopped())
        return;
    const QMap<QString, thEditResPersonenViewActions::PersonKey> scans = scanOwners();
    clReservationDict stored;
    // What the removals sent: the version last stored without the persons.
    clReservationDict sent = storedRecord;
    bool removed = false;
    bool failed = false;
    bool extrasToAnswer = false;
    QStringList removedBeds;
    const int shown = record.value(QStringLiteral("res_nr")).toInt();
    for (const thEditResPersonenViewActions::Outcome &outcome : personActions.takeOutcomes(stored)) {
        if (outcome.resNr != shown)
            continue;
        if (!outcome.held.isEmpty()) {
            heldRemovals.append(outcome.person);
            heldRemovalAnswer = outcome.held;
            continue;
        }
        if (!outcome.removed) {
            failed = true;
            continue;
        }
        removed = true;
        const int shownIndex = outcome.person.indexIn(record);
        if (shownIndex >= 0)
            removedBeds << bedName(record, shownIndex);
        for (clReservationDict *version : {&sent, &record}) {
            const int index = outcome.person.indexIn(*version);
            if (index >= 0)
                extrasToAnswer = thEditResPersonenViewActions::removePerson(*version, index) || extrasToAnswer;
        }
    }
    if (stored.contains(QStringLiteral("res_nr")) && stored.value(QStringLiteral("res_nr")).toInt() == shown)
        rideOnStored(sent, stored);
    keepScansWithTheirOwners(scans);
    refreshPersons();
    if (removed)
        noteBedChange(!extrasToAnswer);
    if (!removedBeds.isEmpty())
        tellStored(tr("Removed and stored: %1").arg(removedBeds.join(QStringLiteral(", "))));
    if (failed)
        showMessage(tr("MessagePersonNotRemoved"), QMessageBox::Warning, QMessageBox::Ok);
    if (!heldRemovals.isEmpty() && !resolvingRemovals && !personActions.isBusy())
        resolveHeldRemovals();
}

// The held removals go as one change of the version the editor last stored,
// asked about as the editor's own save is. Stored over the other version,
// the persons go; the editor shows the reservation as stored, or, with input
// of the user's not yet saved, keeps that input and its base, so that its
// save asks about the other station's change in turn. Taken, the other
// version is shown.
void DlgEditReservation::resolveHeldRemovals()
{
    const QScopedValueRollback<bool> resolving(resolvingRemovals, true);
    const QList<thEditResPersonenViewActions::PersonKey> persons = heldRemovals;
    const clDict held = heldRemovalAnswer;
    heldRemovals.clear();
    heldRemovalAnswer.clear();
    clReservationDict change = personChange(nullptr);
    for (const thEditResPersonenViewActions::PersonKey &person : persons) {
        const int index = person.indexIn(change);
        if (index >= 0)
            thEditResPersonenViewActions::removePerson(change, index);
    }
    const QVariant shown = record.value(QStringLiteral("res_nr"));
    bool tookTheirs = false;
    const int number = clCrossChange::resolveReservation(*clDB::instance(), change, storedRecord, held, this,
                                                         &tookTheirs, removalAsHeld(storedRecord, change));
    // The question waited: the editor is read again.
    if (record.value(QStringLiteral("res_nr")) != shown)
        return;
    if (tookTheirs) {
        reloadStored();
        return;
    }
    if (!isSavedNumber(number))
        return;
    const QMap<QString, thEditResPersonenViewActions::PersonKey> scans = scanOwners();
    bool extrasToAnswer = false;
    for (const thEditResPersonenViewActions::PersonKey &person : persons) {
        const int index = person.indexIn(record);
        if (index >= 0)
            extrasToAnswer = thEditResPersonenViewActions::removePerson(record, index) || extrasToAnswer;
    }
    keepScansWithTheirOwners(scans);
    noteBedChange(!extrasToAnswer);
    // A date typed and not yet taken is input too: reading the stored
    // version again would put the shown date back over it.
    if (!modified && !clDateEditWithPopup::firstUntakenIn(this)) {
        reloadStored();
        return;
    }
    refreshPersons();
}

// Kept over another station's change, a removal (mine, made of base)
// lowers the extras that follow the persons from the quantities the server
// holds.
clCrossChange::MergeFix DlgEditReservation::removalAsHeld(const clReservationDict &base, const clReservationDict &mine)
{
    return [base, mine](const clReservationDict &theirs, clReservationDict &merged) {
        clExtraQuantities::lowerAsTheirs(base, theirs, mine, merged);
    };
}

// The beds free over the whole stay, by their label.
int DlgEditReservation::chooseFreeBed()
{
    QSqlQuery query = clDB::instance()->OpenQuery(
        // A bed without remark is labelled all the same.
        QStringLiteral("SELECT bett_id, bezeichnung || ' ' || buchstabe || ' ' || ifnull(bemerkung, '') AS text"
                       " FROM tbett LEFT JOIN (")
            + EditBedListModel::occupancyStatement()
            + QStringLiteral(") AS belegung ON id_bett=bett_id LEFT JOIN tzimmer ON id_zimmer=zimmer_id"
                             " WHERE id_bett IS NULL ORDER BY text"),
        {record.value(QStringLiteral("ankunft")).toInt(), record.value(QStringLiteral("abreise")).toInt()});
    // The choice list is ordered by its keys: the position keeps the order.
    clDict labels;
    QList<int> freeBeds;
    while (query.next()) {
        labels.insert(QStringLiteral("%1").arg(freeBeds.size(), 6, 10, QLatin1Char('0')),
                      query.value(1).toString());
        freeBeds.append(query.value(0).toInt());
    }
    QString chosen;
    if (DlgInput::ask(DlgInput::MapList, chosen, tr("SelectMoveBedTargetTitle"),
                      tr("SelectMoveBedTargetText"), QStringLiteral("0"), QString(), labels)
        != DlgInput::Confirmed)
        return 0;
    bool isNumber = false;
    const int position = chosen.toInt(&isNumber);
    return isNumber && position >= 0 && position < freeBeds.size() ? freeBeds.at(position) : 0;
}

void DlgEditReservation::move_reservation(int bedId)
{
    if (stayGuard)
        return;
    finishPersonActions();
    const int target = chooseFreeBed();
    int person = -1;
    for (clKeyIndex i; record.contains(bedKey + i.text()); i++) {
        if (record.value(bedKey + i.text()).toInt() == bedId) {
            person = i.number();
            break;
        }
    }
    if (target <= 0 || person < 0)
        return;
    const int source = bedId != 0 ? bedId : record.value(QLatin1String("konflikt") + intToText(person)).toInt();
    if (clDB::instance()->get_GlobalValue(QStringLiteral("noWarnPreiskatChange")) != QLatin1String("1")
        && priceCategoryOfBed(source) != priceCategoryOfBed(target)
        && !confirmChange(tr("MoveWarnPreisKat")))
        return;
    if (hasPersonOnBed(record, target) || !clBedNights::freeForStay(*clDB::instance(), record, target))
        return;
    const clReservationDict before = record;
    const QString i = intToText(person);
    record.insert(bedKey + i, target);
    // On its new bed the person is no longer in conflict.
    record.insert(QStringLiteral("konflikt") + i, 0);
    const bool stored = rebookNow();
    if (!stored && bookedElsewhereMeanwhile(before, record))
        record = before;
    refreshPersons();
    noteBedChange(stored);
    showPersonOnBed(target);
}

// The person on the bed goes into a new reservation of the same group. The
// new part is made only once the shortened one is stored; when it cannot be
// made, the reservation is stored as it was before the split.
void DlgEditReservation::split_reservation(int bedId)
{
    if (stayGuard)
        return;
    finishPersonActions();
    int person = -1;
    for (clKeyIndex i; record.contains(bedKey + i.text()); i++) {
        if (record.value(bedKey + i.text()).toInt() == bedId)
            person = i.number();
    }
    if (person < 0) {
        showMessage(tr("SplitBettNoBedSelected"), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    if (personCount(record, bedKey) <= 1) {
        showMessage(tr("SplitBettNotEnoughBeds"), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    storeScannedGuests();
    const clReservationDict before = record;
    // The extras as stored and the group the reservation had, for storing
    // it back when the new part cannot be made.
    clReservationDict unsplit = extrasOf(storedRecord);
    unsplit.insert(QStringLiteral("id_parent"), storedRecord.value(QStringLiteral("id_parent")));
    const QList<int> weights = {personCount(record, bedKey) - 1, 1};
    clReservationDict kept;
    clReservationDict part = splitOffPerson(person, weights, kept);
    QString moved = moveCreditToPart(kept, part);
    // Kept over another station's change, the split shares out the
    // quantities the server holds, so that both parts hold them together,
    // and the credit the server's version holds beyond the part kept.
    const auto shareAsHeld = [&](const clReservationDict &theirs, clReservationDict &merged) {
        shareExtrasAsHeld(theirs, weights, merged, part, unsplit);
        moved = clMovedCredit::shareOutSplitAsHeld(theirs, merged, {&part});
    };
    if (!rebook(&kept, shareAsHeld)) {
        record = before;
        refreshPersons();
        return;
    }
    refreshPersons();
    const int created = clDB::instance()->UpdateReservation(part, 0);
    if (created != 0 && created != -1) {
        noteBedChange(true);
        QString told = tr("Split off into %1: %2").arg(intToText(created), bedName(before, person));
        if (!clDecimalString::isZero(moved)) {
            told += QLatin1Char(' ') + tr("(credit of %1 moved there)").arg(clDecimalString::roundDefault(moved));
            noteCreditMovedOut(moved);
        }
        tellStored(told);
        emit signalGroupDataChanged();
        return;
    }
    showMessage(tr("noReservationPossible"), QMessageBox::Warning, QMessageBox::Ok);
    const QVariant changeTime = record.value(QStringLiteral("last_update"));
    record = before;
    record.insert(QStringLiteral("last_update"), changeTime);
    // Stored, the reservation gave the part its credit: without the part
    // it takes the credit back beside the payments it now holds.
    copyPayments(storedRecord, unsplit);
    clMovedCredit::moveBack(unsplit, resNr, moved);
    rebook(&unsplit);
    refreshPersons();
}

// The money taken stays with this reservation; what it then holds beyond
// the share it keeps moves to the new part as a credit, as far as the
// part's due, so that neither part shows money to take that the group has
// paid. The shares carry the payments as the split stores them.
QString DlgEditReservation::moveCreditToPart(clReservationDict &kept, clReservationDict &part) const
{
    clReservationDict shortened = personChange(&kept);
    const QString moved = clMovedCredit::shareOutSplit(shortened, {&part});
    if (!clDecimalString::isZero(moved))
        copyPayments(shortened, kept);
    return moved;
}

// Moves the person at index out of the record into a new reservation of
// the record's group, with its share of the extras and without payments;
// kept gets the extras the reservation keeps and its group. The new part is
// the reservation as stored, with its stay as stored, and the person
// as the bed change stores it; the extras are shared out as stored. What
// the user changed and did not save stays unsaved: the editor shares out
// its own quantities for the user's next save.
clReservationDict DlgEditReservation::splitOffPerson(int index, const QList<int> &weights, clReservationDict &kept)
{
    if (record.value(QStringLiteral("id_parent")).toInt() == 0)
        record.insert(QStringLiteral("id_parent"), record.value(QStringLiteral("reservation_id")));
    clReservationDict part = storedRecord;
    part.insert(QStringLiteral("id_parent"), record.value(QStringLiteral("id_parent")));
    for (clKeyIndex j; record.contains(QStringLiteral("z_anzahl") + j.text()); j++) {
        const QString key = QStringLiteral("z_anzahl") + j.text();
        record.insert(key, clQuantity::split(clQuantity::of(record.value(key)), weights).at(0));
    }
    kept = extrasOf(storedRecord);
    clExtraQuantities::shareOut(storedRecord, weights, {&kept, &part});
    kept.insert(QStringLiteral("id_parent"), record.value(QStringLiteral("id_parent")));
    while (part.contains(personIdKey + QStringLiteral("0")))
        clDB::RemovePerson(part, 0);
    copyPersonAsStored(part, QStringLiteral("0"), intToText(index));
    clInterfaceMark::leave(part, QStringLiteral("0"), storedRecord.value(QStringLiteral("reservation_id")));
    part.insert(personIdKey + QStringLiteral("0"), 0);
    clDB::RemovePerson(record, index);
    part.insert(QStringLiteral("res_nr"), 0);
    part.insert(QStringLiteral("last_update"), QString());
    part.remove(QStringLiteral("reservation_id"));
    clSplitParts::removePayments(part);
    return part;
}
