#pragma once

#include <QString>

// One field in which two versions of a record differ, in words, for a user
// who chooses between them: where it is (the record itself, a person, an
// extra service, a payment), what it is, and what it held before, what the
// other version holds and what this version holds.
struct clRecordChange
{
    QString where;
    QString field;
    QString before;
    QString theirs;
    QString mine;
    // Money the other station booked: keeping this version books its own
    // beside it, so it is the other station's change even where both
    // versions store it alike.
    bool paidThere = false;

    bool changedThere() const { return before != theirs; }
};
