#pragma once

#include <QString>

// One row of the reservation editor's bed-choice list. The editor's bed-list
// model owns the rows and reads and writes the fields directly.
class clBedListRow
{
public:
    clBedListRow(int bedId, const QString &text, int gender, bool ticked, int roomId, int position,
                 const QString &bedLetter);

    int bedId;
    // Room name, bed letter and bed remark, separated by blanks.
    QString text;
    // Gender code of the bed's occupation in the chosen period, else the
    // room's own code, else -1.
    int gender;
    bool ticked;
    int roomId;
    int position;
    QString bedLetter;
};
