/*
 * Stores each argument in the field of the same name; the editor's model changes the fields
 * afterwards.
 */
#include "clBedListRow.h"

clBedListRow::clBedListRow(int bedId, const QString &text, int gender, bool ticked, int roomId,
                           int position, const QString &bedLetter)
    : bedId(bedId)
    , text(text)
    , gender(gender)
    , ticked(ticked)
    , roomId(roomId)
    , position(position)
    , bedLetter(bedLetter)
{
}
