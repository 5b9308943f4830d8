#pragma once

#include <QList>
#include <QSet>

// The edit locks the group dialog took on reservations added to its group.
// Exactly these are given back, each when the dialog no longer shows its
// reservation and the rest when the dialog goes; a lock the station holds
// for an open reservation editor is the editor's and is never taken or
// given back here.
class clGroupLocks
{
public:
    clGroupLocks() = default;
    ~clGroupLocks();
    clGroupLocks(const clGroupLocks &) = delete;
    clGroupLocks &operator=(const clGroupLocks &) = delete;

    // True when the station may change the reservation (lock taken here,
    // held already, or held by an open editor of it).
    bool acquire(int resNr);
    // Gives back the lock when it was taken here; any other does nothing.
    void release(int resNr);
    // Gives back every lock taken here for a reservation not in the list.
    void keepOnly(const QList<int> &shown);
    void releaseAll();

    bool holds(int resNr) const { return m_held.contains(resNr); }
    QList<int> held() const { return m_held.values(); }

private:
    QSet<int> m_held;
};
