#pragma once

#include <QVector>
#include <QtGlobal>

class clDB;
class clLocalDB;

// The replica's list of the reservations whose bars may have changed: each
// write to a table the grid's bars or their details read adds the
// reservations it touches (ltgridchange), with an id that grows with every
// write, whichever connection writes. A write to a table every bar reads
// (beds, rooms, guests, agents, extras, prices, settings) adds an entry
// without a reservation: every bar may have changed.
//
// Writes are committed one after the other, so ids are committed in order:
// a reader that reads the list before its bars reads every change committed
// before, and reads a change committed between the list and the bars again
// the next time.
class clChangedReservations
{
public:
    // What changed since an id read before.
    struct Since
    {
        // False when the list cannot tell: no id seen yet, the id is no
        // longer in the list (trimmed, or a new list), a change touched
        // every bar, or the replica keeps no complete list (a trigger is
        // missing) or the calling thread's connection has a transaction open
        // (its own changes, whose ids a rollback would give out again).
        bool complete = false;
        // The reservations of the changes after the id, each once, sorted.
        QVector<int> reservations;
        // The newest id, to read from the next time; -1 where there is none
        // to read from.
        qint64 last = -1;
    };

    // Makes the list and its triggers where missing. Run where the replica's
    // own indexes are made: after a download (the tables came anew, without
    // triggers) and when an existing replica is opened. Adds an entry
    // without a reservation: what was read before may be older than the
    // tables.
    static void create(clLocalDB &localDB);
    // The changes after `seen` (-1: none seen yet), on the calling
    // thread's connection.
    static Since since(clDB &db, qint64 seen);

private:
    static bool isKept(clDB &db);
    static qint64 newest(clDB &db);
};
