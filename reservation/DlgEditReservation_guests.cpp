// The reservation's main guest and the guests of its persons: the editor opens
// the guest editor or the guest search and takes their results back.
#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"

#include "DlgEditResPtr.h"
#include "DlgFindGuest.h"
#include "ReservationPersonenModel.h"
#include "moCommon.h"

namespace {

const QString guestKey = QStringLiteral("id_gast");

} // namespace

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

void DlgEditReservation::on_pushButtonGuestNew_clicked()
{
    newGuestPerson.clear();
    moCommon::instance()->EditGuest(holder(), nullptr, 0, QString(), QString(), 0);
}

void DlgEditReservation::on_pushButtonGuestEdit_clicked()
{
    const int guest = record.value(guestKey).toInt();
    if (guest == 0)
        newGuestPerson.clear();
    moCommon::instance()->EditGuest(holder(), nullptr, guest, QString(), QString(), 0);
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
    if (index.isEmpty())
        return;
    const int guest = record.value(guestKey + index).toInt();
    if (guest == 0)
        newGuestPerson = index;
    moCommon::instance()->EditGuest(holder(), nullptr, guest, QString(), QString(), 0);
}

void DlgEditReservation::on_pushButtonPersonLookUp_clicked()
{
    lookUpPerson = selectedPersonIndex();
    if (!lookUpPerson.isEmpty())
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

void DlgEditReservation::newGuestSelected(DlgEditReservationPtr resHolder, DlgFindGuest *, int guestId)
{
    if (!takesGuestResult(resHolder))
        return;
    resHolder->acquire(1);
    const QString person = newGuestPerson;
    newGuestPerson.clear();
    if (!person.isEmpty() && record.contains(QStringLiteral("person_id") + person))
        record.insert(guestKey + person, guestId);
    else
        setMainGuest(guestId);
    guestsChanged();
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
    const QString person = lookUpPerson;
    lookUpPerson.clear();
    if (guestId != 0 && !person.isEmpty() && record.contains(QStringLiteral("person_id") + person)) {
        record.insert(guestKey + person, guestId);
        refreshPersons();
        setModified();
    }
    raise();
    resHolder->release();
}
