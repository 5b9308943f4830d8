#pragma once

#include "clDict.h"
#include "clOfflineConflict.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>

class clDB;
class clLocalTransaction;
class clRemoteDB;

// One replay of the offline queue: folds the queued rows into one pending
// change per record and action, sends the guests first, then everything else
// in key order, then the reservations the server put in conflict a second
// time. Every change goes with the request key of its oldest queue row, so
// that a send whose reply was lost is answered from the server's key store
// when it is sent again. After each confirmed reply the local effect (the
// server's numbers written in, the temporary record removed, the conflict
// queued) and the deletion of the change's queue rows are one local
// transaction: a replay stopped at any moment resumes where it was, and a
// failed send ends the replay with the rest of the queue kept. A change of a
// reservation or guest the server knows goes as what this station changed
// against the version it started from (clOfflineBase), put onto what the
// server holds now; what meets another station's change is kept aside for
// the user (clOfflineConflict). The second send of a reservation in bed
// conflict goes through the same merge. Payments taken here reach the
// server with the first send, whatever becomes of the rest of the change. A
// send answered from the key store is this station's own: what it carried
// is the base of the saves queued after it.
class clOfflineReplay
{
public:
    clOfflineReplay(clDB &db, clRemoteDB &remote);

    bool run();

private:
    // A pending change: its queue rows (queue_id -> request key), oldest
    // first, also the rows of saves a later cancellation or deletion folded
    // into it.
    struct Change
    {
        QString code;
        int number = 0;
        QMap<qlonglong, QString> rows;
    };

    bool fold();
    void absorb(Change &change, const QString &key);
    bool isBookedAgain(int number);
    bool sendGuests();
    bool sendOthers();
    bool sendChange(Change &change);
    bool sendGuest(Change &change);
    bool sendGuestOntoServerVersion(Change &change, const clGuestDict &base, const clGuestDict &mine);
    static void dropGuestRows(clLocalTransaction &tx, int number);
    bool listDeletedThere(Change &change, const clGuestDict &base, const clGuestDict &mine, const clDict &reply);
    bool listGuestMissing(Change &change, const clReservationDict &mine, const clDict &reply);
    clOfflineConflict guestMissingNotice(int number, const clReservationDict &mine, const clDict &reply);
    clDict sendNamingKnownGuests(const Change &change, clReservationDict &record, const clReservationDict &base,
                                 const clReservationDict &mine, const QString &key);
    static clReservationDict withoutGuest(clReservationDict record, const clReservationDict &base, int guest);
    QPair<qlonglong, QString> queueTwinDetails(clLocalTransaction &tx, int serverNumber);
    bool sendReservation(Change &change);
    bool sendOntoServerVersion(Change &change, const clReservationDict &base,
                               const clReservationDict &mine);
    bool sendMyPayments(Change &change, clReservationDict onto, const clReservationDict &base,
                        const clReservationDict &mine, QString *stamp = nullptr);
    bool keepAside(Change &change, clOfflineConflict &conflict, bool dropChange);
    bool dropLocal(Change &change, const QString &readKey = QString());
    bool dropLocal(clLocalTransaction &tx, Change &change);
    clOfflineConflict conflictOf(int kind, int number, const clDict &base, const clDict &mine,
                                 const clDict &reply, const QString &prefix);
    bool storeReservationReply(Change &change, const clDict &reply, const QString &readKey = QString());
    clReservationDict takeSentAsBase(clLocalTransaction &tx, const QString &key, int serverNumber,
                                     const clDict &reply);
    bool readLostSaves(Change &change, clReservationDict &base, QString &stamp);
    bool sendCancellation(Change &change);
    QString cancellationComment(const Change &change);
    clDict sendCancellationOf(const Change &change, const QString &endpoint, int number, const QString &stamp);
    bool sendGroupCancellation(Change &change);
    bool sendOwnCancellations(QList<int> &members);
    bool sendMemberPayments(int member, const clReservationDict &base, QString *stamp);
    QList<int> knownMembers(int number);
    bool ownCancellationListed(int member);
    bool sendRemoval(Change &change, const QString &endpoint, const QString &field);
    bool sendGuestDeletion(Change &change);
    QMap<qlonglong, QString> savesBeforeDeletion(clLocalTransaction &tx, const Change &change, clGuestDict &saved);
    static void restoreGuest(clLocalTransaction &tx, const clGuestDict &server);
    void keepNamedGuest(clLocalTransaction &tx, int number, const clDict &reply);
    bool sendErrorReport(Change &change);
    bool sendConflicts();
    bool sendConflict(qlonglong row, int number, const QString &key);

    clReservationDict reservationToSend(int number);
    bool dropRows(clLocalTransaction &tx, QMap<qlonglong, QString> &rows, int count);
    bool done(Change &change);
    void renumberGuest(clLocalTransaction &tx, int temporary, int serverNumber);
    void renumberReservation(clLocalTransaction &tx, int temporary, int serverNumber);
    void writeBackNumbers(clLocalTransaction &tx, int number, const clDict &reply);
    static QList<QPair<int, int>> renumberedEntries(const clDict &reply, const QString &key);
    QString followUpKey(int number);
    bool followUpRead(const QString &key);
    void dropFollowUp(clLocalTransaction &tx, const QString &key);
    bool readLostFollowUps(int number);
    clDict send(const QString &endpoint, clDict params, const QString &key);

    clDB &m_db;
    clRemoteDB &m_remote;
    int m_userId = 0;
    QMap<QString, Change> m_pending;
    QSet<QString> m_keysSent;
};
