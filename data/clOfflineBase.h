#pragma once

#include "clDict.h"

#include <QByteArray>
#include <QString>

class clDB;
class clLocalTransaction;

// The version a reservation or guest the server knows had before this
// station first changed it offline: the record as the replica held it then,
// with its change stamp. The replay sends what this station changed against
// it onto what the server holds now, so that nothing another station stored
// meanwhile is overwritten unasked. Kept until the change is replayed.
class clOfflineBase
{
public:
    // Before the first offline change of the reservation: its record as the
    // replica holds it now. Later changes keep the first base, and only the
    // time of this station's last change moves.
    static void keep(clDB &db, clLocalTransaction &tx, int resNr);
    // Empty when the reservation was not changed offline (or is new).
    static clReservationDict of(clDB &db, int resNr);
    // When this station last changed it offline, "yyyy-MM-dd hh:mm:ss".
    static QString changedAt(clDB &db, int resNr);
    static void drop(clLocalTransaction &tx, int resNr);

    // The same for a guest, with its categories ("gastkat" + k). Enciphered
    // detail fields stay enciphered in the kept record and come back
    // deciphered.
    static void keepGuest(clDB &db, clLocalTransaction &tx, int gastId);
    static clGuestDict ofGuest(clDB &db, int gastId);
    static QString guestChangedAt(clDB &db, int gastId);
    static void dropGuest(clLocalTransaction &tx, int gastId);
    // The guest as the replica holds it, with its categories.
    static clGuestDict guestWithCategories(clDB &db, int gastId);
    // Detail fields deciphered (texts without a cipher pass unchanged).
    static clGuestDict deciphered(clDB &db, clGuestDict guest);

    static QByteArray pack(const clDict &record);
    static clDict unpack(const QByteArray &bytes);
};
