/*
 * Clears both stored structure hashes by setting them to empty text.
 */
#include "clDB.h"

void clDB::ResetStructureHash()
{
    SetValue(QStringLiteral("HashStructureTable"), QString());
    SetValue(QStringLiteral("HashStructure"), QString());
}
