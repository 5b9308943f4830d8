// A guest the reservation names whom another station deleted meanwhile. The
// editor keeps every named guest as it last read her, so that the user can
// store her again as a new guest with all that this station knew of her,
// and the reservation keeps her under the new number.
#include "DlgEditReservation.h"
#include "editorRecordKeys.h"

#include "clDB.h"
#include "clKeyIndex.h"
#include "clMsgBox.h"
#include "clOfflineBase.h"
#include "clOfflineConflict.h"
#include "clWaitGuard.h"

#include <QTimer>

using editorRecordKeys::guestKey;

namespace {

constexpr int idleRecheckMs = 200;

bool guestStored(int guest)
{
    return clDB::instance()->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tgast WHERE gast_id=?"), {guest}).toInt()
        > 0;
}

} // namespace

// The main guest first, then the persons' own guests, each once.
QList<int> DlgEditReservation::namedGuests() const
{
    QList<int> guests;
    if (record.value(guestKey).toInt() != 0)
        guests << record.value(guestKey).toInt();
    for (clKeyIndex i; record.contains(QStringLiteral("person_id") + i.text()); i++) {
        const int guest = record.value(guestKey + i.text()).toInt();
        if (guest != 0 && !guests.contains(guest))
            guests << guest;
    }
    return guests;
}

// A guest no longer stored keeps the version last read; one whose change
// stamp is as read is not read again (a stamp of 0 is an offline save's,
// which says nothing of a change).
void DlgEditReservation::rememberGuests()
{
    clDB *db = clDB::instance();
    QMap<int, clGuestDict> read;
    for (int guest : namedGuests()) {
        const QVariant stamp =
            db->QueryValue(QStringLiteral("SELECT IFNULL(last_change, '') FROM tgast WHERE gast_id=?"), {guest});
        const clGuestDict known = knownGuests.value(guest);
        const bool unchanged = !known.isEmpty() && stamp.toString() != QLatin1String("0") && !stamp.toString().isEmpty()
            && known.value(QStringLiteral("last_change")).toString() == stamp.toString();
        if (!stamp.isValid()) {
            if (!known.isEmpty())
                read.insert(guest, known);
        } else if (unchanged) {
            read.insert(guest, known);
        } else {
            read.insert(guest, clOfflineBase::guestWithCategories(*db, guest));
        }
    }
    knownGuests = read;
}

void DlgEditReservation::checkGuestsStored()
{
    if (guestCheckPending)
        return;
    guestCheckPending = true;
    QTimer::singleShot(0, this, &DlgEditReservation::checkGuestsWhenIdle);
}

// Asked only while nothing else waits for the user: not inside a wait, not
// over another question.
void DlgEditReservation::checkGuestsWhenIdle()
{
    if (!clWaitGuard::idle()) {
        QTimer::singleShot(idleRecheckMs, this, &DlgEditReservation::checkGuestsWhenIdle);
        return;
    }
    guestCheckPending = false;
    if (!readOnly)
        restoreDeletedGuests();
}

bool DlgEditReservation::restoreDeletedGuests()
{
    bool allStored = true;
    for (int guest : namedGuests()) {
        if (!guestStored(guest))
            allStored = restoreDeletedGuest(guest) != 0 && allStored;
    }
    rememberGuests();
    return allStored;
}

// Yes stores the guest as this editor last read her, details, passport,
// birth date, nationality and categories included, with what the user typed
// for her (typed, which then holds all of that too) or scanned into her, as
// a new guest, and the
// reservation names that guest from now on. No takes her out of the
// reservation. Without a version read or typed here she can only be taken
// out. The new guest's number, 0 when none was stored.
int DlgEditReservation::restoreDeletedGuest(int guest, const clGuestDict &typed)
{
    const QString scan = scannedFor(guest);
    clGuestDict kept = typed;
    if (kept.isEmpty() && !scan.isEmpty()) {
        kept = scannedGuest(scan);
        withKnownFields(kept);
    }
    if (kept.isEmpty())
        kept = knownGuests.value(guest);
    if (kept.isEmpty()) {
        const QStringList deleted = clOfflineConflict::deletionNamed(*clDB::instance(), guest);
        showMessage(deleted.isEmpty() ? tr("GuestGoneFromReservation %1 %2").arg(guest).arg(reservationNamed())
                                      : tr("GuestGoneFromReservation %1 %2 %3 %4")
                                            .arg(QString::number(guest), reservationNamed(), deleted.at(0), deleted.at(1)),
                    QMessageBox::Warning, QMessageBox::Ok);
        replaceGuest(guest, 0);
        return 0;
    }
    if (showMessage(deletedWhileBooked(guest, kept), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                    QString(), QMessageBox::Yes)
        != QMessageBox::Yes) {
        replaceGuest(guest, 0);
        return 0;
    }
    clGuestDict copy = kept;
    copy.insert(QStringLiteral("gast_id"), 0);
    copy.remove(QStringLiteral("last_change"));
    const int fresh = clDB::instance()->UpdateGast(copy);
    if (fresh == 0)
        return 0;
    // The scan is stored with her.
    scannedGuests.remove(scan);
    knownGuests.insert(fresh, kept);
    replaceGuest(guest, fresh);
    return fresh;
}

// Who deleted her and when, as the server names them; a server that cannot
// be asked, or that does not know, leaves the deletion unnamed.
QString DlgEditReservation::deletedWhileBooked(int guest, const clGuestDict &kept) const
{
    const QStringList deleted = clOfflineConflict::deletionNamed(*clDB::instance(), guest);
    if (deleted.isEmpty())
        return tr("GuestDeletedWhileBooked %1 %2 %3").arg(clDB::guestName(kept)).arg(guest).arg(reservationNamed());
    return tr("GuestDeletedWhileBooked %1 %2 %3 %4 %5")
        .arg(clDB::guestName(kept), QString::number(guest), reservationNamed(), deleted.at(0), deleted.at(1));
}

// The person whose scanned document waits to be stored into the guest.
QString DlgEditReservation::scannedFor(int guest) const
{
    for (auto it = scannedGuests.cbegin(); it != scannedGuests.cend(); ++it) {
        if (it->linkedGuest == guest && !scannedGuest(it.key()).isEmpty())
            return it.key();
    }
    return QString();
}

// What the editor last read of the guest and the input lacks (her
// categories, say) goes with it: the server keeps only what a save carries,
// and a guest deleted elsewhere is stored again whole.
void DlgEditReservation::withKnownFields(clGuestDict &guest) const
{
    const clGuestDict known = knownGuests.value(guest.value(QStringLiteral("gast_id")).toInt());
    for (auto it = known.cbegin(); it != known.cend(); ++it) {
        if (!guest.contains(it.key()))
            guest.insert(it.key(), it.value());
    }
}

// Read by this editor, and no longer stored here.
bool DlgEditReservation::isGoneGuest(int guest) const
{
    return guest > 0 && knownGuests.contains(guest) && !guestStored(guest);
}

void DlgEditReservation::replaceGuest(int old, int fresh)
{
    if (record.value(guestKey).toInt() == old)
        record.insert(guestKey, fresh);
    for (clKeyIndex i; record.contains(QStringLiteral("person_id") + i.text()); i++) {
        if (record.value(guestKey + i.text()).toInt() == old)
            record.insert(guestKey + i.text(), fresh);
    }
    knownGuests.remove(old);
    guestsChanged();
}

QString DlgEditReservation::reservationNamed() const
{
    return resNr > 0 ? tr("ReservationNumbered %1").arg(resNr) : tr("ReservationNew");
}
