// The reservation's main guest and the guests of its persons: the editor opens
// the guest editor or the guest search and takes their results back.
#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"
#include "editorRecordKeys.h"

#include "DlgEditGstPtr.h"
#include "DlgEditGuest.h"
#include "DlgEditResPtr.h"
#include "DlgFindGuest.h"
#include "ReservationPersonenModel.h"
#include "clMsgBox.h"
#include "moCommon.h"

using editorRecordKeys::guestKey;

void DlgEditReservation::connectGuestResults()
{
    moCommon *common = moCommon::instance();
    connect(common, &moCommon::signalNewGuestFinished, this, &DlgEditReservation::newGuestSelected);
    connect(common, &moCommon::signalEditGuestFinished, this, &DlgEditReservation::editGuestFinished);
    connect(common, &moCommon::signalFindGuestFinished, this, &DlgEditReservation::findGuestFinished);
    connect(common, &moCommon::signalFindPersonGuestFinished, this,
            &DlgEditReservation::findPersonGuestFinished);
}

DlgEditReservationPtr DlgEditReservation::holder()
{
    return moCommon::instance()->findResHolder(this);
}

// Every open editor hears every result; only the one it was meant for takes it,
// and only while it is open.
bool DlgEditReservation::takesGuestResult(DlgEditReservationPtr resHolder)
{
    return resHolder && !resHolder->isClosed() && resHolder->holds(this);
}

QString DlgEditReservation::selectedPersonIndex() const
{
    return selectedPerson >= 0 ? personsModel->personIndex(selectedPerson) : QString();
}

DlgEditReservation::ChosenPerson DlgEditReservation::choosePerson(const QString &index) const
{
    if (index.isEmpty())
        return ChosenPerson();
    return {record.value(QStringLiteral("res_nr")), thEditResPersonenViewActions::PersonKey::of(record, index.toInt())};
}

QString DlgEditReservation::findChosenPerson(const ChosenPerson &person)
{
    const int index = record.value(QStringLiteral("res_nr")) == person.resNr ? person.key.indexIn(record) : -1;
    if (index >= 0)
        return QString::number(index);
    showMessage(tr("ChosenPersonGone"), QMessageBox::Information, QMessageBox::Ok);
    return QString();
}

// A new guest belongs to the person (empty: the main guest) it was made for;
// each guest editor opened here keeps its own.
void DlgEditReservation::editGuestFor(int guest, const QString &person)
{
    moCommon *common = moCommon::instance();
    const int opened = common->guestHolders().size();
    common->EditGuest(holder(), nullptr, guest, QString(), QString(), 0);
    const QList<DlgEditGstPtr *> holders = common->guestHolders();
    if (guest == 0 && holders.size() > opened && holders.last()->editor())
        newGuestTargets.append({holders.last()->editor(), choosePerson(person)});
}

// The person a new guest was made for, taken from the guest editor that made
// it; the main guest when none was.
DlgEditReservation::ChosenPerson DlgEditReservation::takeNewGuestTarget(int guestId)
{
    ChosenPerson person;
    for (auto it = newGuestTargets.begin(); it != newGuestTargets.end();) {
        if (!it->first) {
            it = newGuestTargets.erase(it);
        } else if (it->first->gastId() == guestId && it->first->gastId() != 0) {
            person = it->second;
            it = newGuestTargets.erase(it);
        } else {
            ++it;
        }
    }
    return person;
}

void DlgEditReservation::on_pushButtonGuestNew_clicked()
{
    editGuestFor(0, QString());
}

// A guest deleted elsewhere is told about first: an empty guest editor
// would say nothing.
void DlgEditReservation::on_pushButtonGuestEdit_clicked()
{
    if (!restoreDeletedGuests())
        return;
    editGuestFor(record.value(guestKey).toInt(), QString());
}

void DlgEditReservation::on_pushButtonGuestLookUp_clicked()
{
    moCommon::instance()->ShowFindGuest(true, 0, holder());
}

void DlgEditReservation::on_pushButtonGuestEmail_clicked()
{
    moCommon::instance()->MailReservation(record.value(QStringLiteral("res_nr")).toInt(),
                                          record.value(guestKey).toInt());
}

// A new guest made here belongs to the person selected now, whatever is
// selected when the guest editor is saved.
void DlgEditReservation::on_pushButtonPersonEdit_clicked()
{
    const QString index = selectedPersonIndex();
    if (index.isEmpty() || !restoreDeletedGuests())
        return;
    editGuestFor(record.value(guestKey + index).toInt(), index);
}

void DlgEditReservation::on_pushButtonPersonLookUp_clicked()
{
    const QString index = selectedPersonIndex();
    if (index.isEmpty())
        return;
    lookUpPerson = choosePerson(index);
    moCommon::instance()->ShowFindGuest(true, 1, holder());
}

// Persons that carried the old main guest (or none, when there was none)
// follow the new one; persons with a guest of their own keep theirs.
void DlgEditReservation::setMainGuest(int guest)
{
    const QVariant old = record.value(guestKey);
    for (int i = 0; record.contains(QStringLiteral("person_id") + QString::number(i)); ++i) {
        const QString key = guestKey + QString::number(i);
        if (record.value(key).toInt() == old.toInt())
            record.insert(key, guest);
    }
    record.insert(guestKey, guest);
}

void DlgEditReservation::guestsChanged()
{
    showMainGuest();
    refreshPersons();
    buildCardMenu();
    setModified();
    raise();
}

// A guest made from the guest search reaches this editor when the search
// closes, for the person it was opened for.
void DlgEditReservation::newGuestSelected(DlgEditReservationPtr resHolder, DlgFindGuest *findGuest,
                                          int guestId)
{
    if (!takesGuestResult(resHolder) || findGuest)
        return;
    resHolder->acquire(1);
    const ChosenPerson target = takeNewGuestTarget(guestId);
    const QString person = target.isMainGuest() ? QString() : findChosenPerson(target);
    if (target.isMainGuest())
        setMainGuest(guestId);
    else if (!person.isEmpty())
        record.insert(guestKey + person, guestId);
    if (target.isMainGuest() || !person.isEmpty())
        guestsChanged();
    else
        raise();
    resHolder->release();
}

void DlgEditReservation::editGuestFinished(DlgEditReservationPtr resHolder, DlgFindGuest *)
{
    if (!takesGuestResult(resHolder))
        return;
    resHolder->acquire(1);
    showMainGuest();
    refreshPersons();
    buildCardMenu();
    raise();
    resHolder->release();
}

void DlgEditReservation::findGuestFinished(DlgEditReservationPtr resHolder, int guestId)
{
    if (!takesGuestResult(resHolder))
        return;
    resHolder->acquire(1);
    if (guestId != 0) {
        setMainGuest(guestId);
        guestsChanged();
    } else {
        raise();
    }
    resHolder->release();
}

void DlgEditReservation::findPersonGuestFinished(DlgEditReservationPtr resHolder, int guestId)
{
    if (!takesGuestResult(resHolder))
        return;
    resHolder->acquire(1);
    const std::optional<ChosenPerson> target = lookUpPerson;
    lookUpPerson.reset();
    const QString person = guestId != 0 && target ? findChosenPerson(*target) : QString();
    if (!person.isEmpty()) {
        record.insert(guestKey + person, guestId);
        rememberGuests();
        refreshPersons();
        setModified();
    }
    raise();
    resHolder->release();
}
