#pragma once

#include "clDict.h"

#include <QList>

class clDB;
class clGroupLocks;

// Which reservations form a group, changed one saved reservation at a time:
// adding a reservation (alone or with its whole group), separating one,
// moving a whole group, handing a group over when its head leaves and
// dissolving a group that has one active member left. A group is the set of
// reservations with the same id_parent, the reservation_id of its head;
// cancelled members (state 5) are not active. There is no transaction around
// several saves: a chain of saves stops at its first failure.
class clGroupMembership
{
public:
    // The group dialog's view of its group: the group number (0: none), the
    // reservation it stands for and that one's reservation_id.
    struct State
    {
        int groupId = 0;
        int resNr = 0;
        int reservationId = 0;
    };

    enum AddResult { Added, NotFound, LockRefused, Cancelled, NotSaved };

    clGroupMembership(clDB &db, clGroupLocks &locks);

    // Adds reservation `number` to the group of the state, asking whether a
    // reservation of a group brings its whole group along. A group of none
    // gets the state's reservation as head. The state's group number follows
    // what was stored.
    AddResult add(int number, State &state);

    // Takes reservation `resNr` out of the state's group and releases its
    // lock when it was taken here; a group of one left is dissolved and a
    // group that lost its head handed over. The state then stands for the
    // first remaining member (the separated reservation when none is left),
    // whose number is returned.
    int separate(int resNr, State &state);

    bool moveGroup(int oldGroup, int newGroup);
    bool setParentAndSave(clReservationDict record, int newGroup);
    bool handOverGroup(int group);
    void dissolveIfAlone(int resNr);

    // The stored group number of a reservation, 0 when it has none.
    int groupOf(int resNr);
    // The active members' numbers, by arrival.
    QList<int> activeMembers(int group);

private:
    bool saveWithParent(const clReservationDict &shown, int parent);

    clDB &m_db;
    clGroupLocks &m_locks;
};
