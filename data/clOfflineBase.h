#pragma once

#include "clDict.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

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
    // The same with the record given (what a send stored, with its stamp).
    static void keepRecord(clLocalTransaction &tx, int resNr, const clReservationDict &record);
    // Empty when the reservation was not changed offline (or is new).
    static clReservationDict of(clDB &db, int resNr);
    // When this station last changed it offline: an instant with its zone
    // (earlier versions kept the local time, "yyyy-MM-dd hh:mm:ss").
    static QString changedAt(clDB &db, int resNr);
    // Now, stamped as this station stamps its changes.
    static QString now();
    static void drop(clLocalTransaction &tx, int resNr);

    // The same for a guest, with its categories ("gastkat" + k). Enciphered
    // detail fields stay enciphered in the kept record and come back
    // deciphered.
    static void keepGuest(clDB &db, clLocalTransaction &tx, int gastId);
    static void keepGuestRecord(clLocalTransaction &tx, int gastId, const clGuestDict &record);
    static clGuestDict ofGuest(clDB &db, int gastId);
    static QString guestChangedAt(clDB &db, int gastId);
    static void dropGuest(clLocalTransaction &tx, int gastId);
    // The guest as the replica holds it, with its categories.
    static clGuestDict guestWithCategories(clDB &db, int gastId);
    // Detail fields deciphered (texts without a cipher pass unchanged).
    static clGuestDict deciphered(clDB &db, clGuestDict guest);
    // The guest as this station saved it offline, kept under the request key
    // of its deletion: should the server keep the guest, that change still
    // goes. Its rows as the replica stores them, in the form of a server's
    // held answer (columns, "detail" + type + "-" + field, "gastkat" + k).
    static void keepSavedBeforeDeletion(clDB &db, clLocalTransaction &tx, const QString &key, int gastId);
    // Empty when none was kept under the key.
    static clGuestDict savedBeforeDeletion(clDB &db, const QString &key);
    static QString savedKey(const QString &key);
    // The reservation as this station saved it offline, kept under the key
    // of its last queued save when an offline cancellation replaces its
    // remark and persons: the replay sends that save before the
    // cancellation, as an online save then a cancellation would have gone.
    // Nothing is kept without a queued save.
    static void keepSavedBeforeCancellation(clDB &db, clLocalTransaction &tx, int resNr);
    // Empty when none was kept (or a queue of an earlier version).
    static clReservationDict savedBeforeCancellation(clDB &db, int resNr);
    // The remark of a reservation cancelled here, split at the line of the
    // local cancellation: the note before it and the remark kept behind it
    // (a group member's own; a single reservation's note replaced its
    // remark). Empty without that line.
    static QStringList splitAtLocalCancellation(const QString &remark);

    // What a send of the reservation carried under its request key, kept
    // before the send: when its answer was lost and comes back from the
    // server's key store, that is the version the server holds from this
    // station, and the base of what the station changed since.
    static void keepSent(clDB &db, const QString &key, const clReservationDict &record);
    static clReservationDict sent(clDB &db, const QString &key);
    // The base of resNr is the record given from now on.
    static void replace(clLocalTransaction &tx, int resNr, const clReservationDict &record);

    // The record with the entries key + index (persons' or payments'
    // numbers) that hold a number sent (second) renamed to the server's (first).
    static clDict renumbered(clDict record, const QString &key, const QList<QPair<int, int>> &numbers);

    static QByteArray pack(const clDict &record);
    static clDict unpack(const QByteArray &bytes);
};
