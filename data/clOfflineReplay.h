#pragma once

#include "clDict.h"

#include <QList>
#include <QString>

class clDB;
class clRemoteDB;

// One replay of the offline queue: folds the queued rows into one pending
// entry per record and action, sends the guests first, then everything else
// in key order, then the reservations the server put in conflict a second
// time. A failed send ends the replay and keeps every queue row; what the
// server already took is renumbered locally at once, so that a later replay
// updates it instead of creating it a second time.
class clOfflineReplay
{
public:
    clOfflineReplay(clDB &db, clRemoteDB &remote);

    bool run();

private:
    void fold();
    bool sendGuests();
    bool sendGuest(int number);
    bool sendOthers();
    bool sendOther(const QString &code, int number);
    bool sendReservation(int number);
    bool sendCancellation(const QString &endpoint, int number);
    bool sendGroupCancellation(int number);
    bool sendRemoval(const QString &endpoint, const QString &field, int number);
    bool sendErrorReport(int errorId);
    bool sendConflicts();
    void finish();

    void renumberGuest(int temporary, int serverNumber);
    bool renumberReservation(int temporary, int serverNumber);
    clDict send(const QString &endpoint, const clDict &params);

    clDB &m_db;
    clRemoteDB &m_remote;
    int m_userId = 0;
    clDict m_pending;
    clDict m_guestNumbers;
    clDict m_conflicts;
    QList<qlonglong> m_readRows;
};
