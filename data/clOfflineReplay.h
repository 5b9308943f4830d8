#pragma once

#include "clDict.h"
#include "clOfflineConflict.h"
#include "clReplaySender.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class clDB;
class clLocalTransaction;
class clRemoteDB;

// One replay of the offline queue: folds the queued rows into one pending
// change per record and action, sends the guests first, then everything else
// in key order, then the reservations the server put in conflict a second
// time. Every send goes through one path (clReplaySender), which keeps it
// under its key before it goes; before a record's change goes, the sends
// about it whose answers were lost (an online save, a stopped replay) go
// again as they were and their answers are read as theirs. After each
// confirmed reply the local effect (the server's numbers written in, the
// temporary record removed, the conflict queued) and the deletion of the
// change's queue rows are one local transaction: a replay stopped at any
// moment resumes where it was, and a failed send ends the replay with the
// rest of the queue kept. A change of a reservation or guest the server
// knows goes as what this station changed against the version it started
// from (clOfflineBase), put onto what the server holds now; what meets
// another station's change is kept aside for the user (clOfflineConflict).
// Payments taken here reach the server with the first send, whatever
// becomes of the rest of the change. A send answered from the key store is
// this station's own: what it carried is the base of what follows. A change
// the server could not write ("not stored") is no refusal: it stays queued
// as it is, with the changes that name a guest made with it, for the next
// replay, while the rest of the queue goes; the user is told once, and the
// station stays offline until it is stored.
//
// The kinds of record are sent from files of their own: reservations
// (clOfflineReplayReservations.cpp), cancellations
// (clOfflineReplayCancellations.cpp), guests (clOfflineReplayGuests.cpp) and
// error reports and removals (clOfflineReplayReports.cpp).
class clOfflineReplay
{
    Q_DECLARE_TR_FUNCTIONS(clOfflineReplay)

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

    // What the merge loop does for a reservation, a guest or the payments
    // sent ahead of a change: the request of a record onto a stamp under a
    // key, how it is sent, the answers that end it before anything else
    // (empty: none), a refusal, a stored change, and a held one (empty: the
    // merged record goes onto the stamp set).
    struct Merging
    {
        std::function<clReplayRequest(const clDict &record, const QString &key, const QString &stamp)> request;
        std::function<clDict(clReplayRequest &request)> send;
        std::function<std::optional<bool>(const clReplayRequest &request, const clDict &reply,
                                          const QString &readKey)>
            early;
        std::function<bool(const clDict &reply, const QString &readKey)> refused;
        std::function<bool(const clDict &record, const clReplayRequest &request, const clDict &reply,
                           const QString &readKey)>
            stored;
        std::function<std::optional<bool>(const clDict &reply, clDict &record, QString &stamp)> held;
    };
    static constexpr int maxMerges = 5;

    // The queue and what every kind shares.
    bool fold();
    bool mergeOnto(const QString &firstKey, clDict record, QString stamp, const Merging &merging);
    void absorb(Change &change, const QString &key);
    bool isBookedAgain(int number);
    bool sendGuests();
    bool sendOthers();
    bool sendChange(Change &change);
    bool sendHeadFirst(int number);
    bool sendCombinedIntoFirst(int number);
    bool keptForLater(const Change &change);
    bool namesKeptGuest(const Change &change);
    void tellKeptForLater();
    bool readLostSaves(int number);
    bool readLostSends(int number, const QString &endpoint);
    bool takeLostSave(const clReplayRequest &lost, const clDict &reply, int number);
    void renameKey(const QString &from, const QString &to);
    clDict send(clReplayRequest &request);
    clDict unsentForRefusedGuest(const clReplayRequest &request);
    clOfflineConflict guestRefusal(int number);
    clOfflineConflict conflictOf(int kind, int number, const clDict &base, const clDict &mine,
                                 const clDict &reply, const QString &prefix);
    bool keepAside(Change &change, clOfflineConflict &conflict, bool dropChange);
    bool dropLocal(Change &change, const QString &readKey = QString());
    bool dropLocal(clLocalTransaction &tx, Change &change);
    void moveBase(clLocalTransaction &tx, const clReplayRequest &sent, int number, const clDict &reply);
    clReservationDict takeSentAsBase(clLocalTransaction &tx, const QString &key, int serverNumber,
                                     const clDict &reply);
    bool dropRows(clLocalTransaction &tx, QMap<qlonglong, QString> &rows, int count);
    bool done(Change &change);
    void renumberReservation(clLocalTransaction &tx, int temporary, int serverNumber);
    void takeHeadNumber(clLocalTransaction &tx, int temporary, const clDict &reply);
    void writeBackNumbers(clLocalTransaction &tx, int number, const clDict &reply);
    static void logLine(const QString &text);
    static QString stampOf(const clReservationDict &record);
    clReplayRequest reservationRequest(const clReservationDict &record, int number, const QString &key,
                                       const QString &stamp = QString());

    // Reservations.
    bool sendReservation(Change &change);
    bool sendOntoServerVersion(Change &change, const clReservationDict &base, const clReservationDict &mine);
    bool sendHeldWithoutBase(Change &change, const clReservationDict &record, const clDict &reply,
                             const QString &readKey, bool ontoOwn = true);
    bool sendMyPayments(int number, clReservationDict onto, const clReservationDict &base,
                        const clReservationDict &mine, bool listRefusal = true, bool withGroup = false,
                        bool moneyListed = false);
    bool sendPaymentsOntoBase(int number, bool listRefusal = true, bool moneyListed = false);
    bool sendMoneyWithTheGuest(int number, int stay, const clReservationDict &base, const clReservationDict &mine,
                               bool moneyListed = false);
    int guestCombinedInto(int number, const clReservationDict &base, const clReservationDict &onto);
    bool storedAhead(int number, const clReplayRequest &request, const clDict &reply, const QString &readKey);
    static bool joinedHere(const clReservationDict &base, const clReservationDict &mine);
    bool listPaymentsOnly(int number, const clReservationDict &base, const clReservationDict &mine,
                          const clDict &reply);
    static void takeSentAsGuestBase(clLocalTransaction &tx, int number, clGuestDict sent, const clGuestDict &base);
    static void takeCreatedAsGuestBase(clLocalTransaction &tx, int serverNumber, clGuestDict created);
    clGuestDict guestBase(int number, const clGuestDict &mine);
    clDict sendNamingKnownGuests(const Change &change, clReplayRequest &request, const clReservationDict &base,
                                 const clReservationDict &mine);
    static clReservationDict withoutGuest(clReservationDict record, const clReservationDict &base, int guest);
    bool listRefused(Change &change, const clReservationDict &mine, const clDict &reply,
                     const QStringList &readKeys = QStringList());
    clOfflineConflict refusalNotice(int number, const clReservationDict &mine, const clDict &reply);
    // The refusal of a change kept aside with what met it there, or of the
    // second send of one the server stored with a bed in conflict, told in
    // that entry.
    bool refusedInEntry(Change &change, const clDict &reply, const QString &readKey);
    bool storeReservationReply(Change &change, const clDict &reply, bool stale, const QString &readKey = QString());
    clReservationDict reservationToSend(int number);
    bool namesHeadNotStored(const clReservationDict &record);
    int headHere(const clReservationDict &member);
    bool sendConflicts();
    bool sendConflict(qlonglong row, int number, const QString &key);

    // Cancellations.
    bool sendCancellation(Change &change);
    bool holdMoneyMovedAway(int number, const clReservationDict &base, const clDict &reply);
    QMap<int, QList<clDict>> paymentsMovedAway(int number);
    bool sendBeforeCancellation(int number);
    clReservationDict savedBeforeCancellation(int number);
    clReservationDict withRemarkAsCancelled(int number, clReservationDict record);
    clReservationDict cancelledWithRemarkSaved(int number);
    QList<clOfflineConflict> remarkNotStored(int number, const clReservationDict &base, const clDict &reply);
    bool sendSavedBeforeCancellation(int number, const clReservationDict &base, const clReservationDict &mine);
    Merging reservationMerging(int number);
    QStringList keysOf(int number, const QString &endpoint, const QString &own);
    QList<clOfflineConflict> refusalNotices(const QList<int> &members, const clDict &reply);
    QString cancellationComment(const Change &change);
    bool nameCombinedStay(int temporary, int serverNumber);
    QList<int> cancelledOver(int temporary);
    bool nameOwedNotes();
    bool nameCombinedStayOnServer(int number, int temporary, int serverNumber);
    bool sendGroupCancellation(Change &change);
    int takeLostCreate(clLocalTransaction &tx, int temporary, const clReplayRequest &sent, const clDict &reply);
    bool sendOwnCancellations(QList<int> &members);
    bool sendMemberPayments(int member);
    QList<clOfflineConflict> groupConflicts(const Change &change, const QList<int> &members, const clDict &reply);
    static QList<int> namedMembers(const clDict &params);
    QList<int> knownMembers(int number);
    bool ownCancellationListed(int member);

    // Guests.
    bool sendGuest(Change &change);
    bool sendGuestOntoServerVersion(Change &change, const clGuestDict &base, const clGuestDict &mine);
    QPair<qlonglong, QString> queueTwinDetails(clLocalTransaction &tx, int serverNumber);
    bool listDeletedThere(Change &change, const clGuestDict &base, const clGuestDict &mine, const clDict &reply);
    bool listGuestRefused(Change &change, const clGuestDict &base, const clGuestDict &mine, const clDict &reply,
                          const QString &readKey = QString(), bool inEntry = false);
    bool sendGuestDeletion(Change &change);
    bool readLostGuestCreate(Change &change);
    QMap<qlonglong, QString> savesBeforeDeletion(clLocalTransaction &tx, const Change &change, clGuestDict &saved);
    static void restoreGuest(clLocalTransaction &tx, const clGuestDict &server);
    void keepNamedGuest(clLocalTransaction &tx, int number, const clDict &reply);
    static void dropGuestRows(clLocalTransaction &tx, int number);
    void renumberGuest(clLocalTransaction &tx, int temporary, int serverNumber);

    // Error reports and removals.
    bool sendErrorReport(Change &change);
    bool sendRemoval(Change &change);

    static inline const QString guestSave = QStringLiteral("GU");
    static inline const QString reservationSave = QStringLiteral("RU");
    static inline const QString conflictResend = QStringLiteral("RK");
    static inline const QString serverPrefix = QStringLiteral("server_");

    clDB &m_db;
    clRemoteDB &m_remote;
    clReplaySender m_sender;
    int m_userId = 0;
    QMap<QString, Change> m_pending;
    // The reservations whose cancellation this replay stored.
    QSet<int> m_cancelled;
    // The answers that held a save made before a group's cancellation over
    // another station's cancellation of that member, by its number.
    QMap<int, clDict> m_savedMetCancellation;
    // The heads made here this replay stored, by the replica's reservation_id
    // their members name: the server's reservation number of each.
    QMap<int, int> m_storedHeads;
    // The payments made here that lost answers this replay read named by
    // the server's numbers (server's, sent), as the replica names them now.
    QList<QPair<int, int>> m_paymentsNamed;
    // The reservations another station combined away whose payments made
    // here this replay sent on with the guest: true when only the money
    // this station moved between stays went, the money typed here waiting
    // in the list.
    QMap<int, bool> m_sentWithTheGuest;
    // A send of the change being replayed met a server that could not write.
    bool m_notStored = false;
    // The changes kept queued for the next replay, as the user reads them,
    // and the guests made here among them.
    QStringList m_keptForLater;
    QSet<int> m_keptGuests;
};
