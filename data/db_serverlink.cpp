#include "clDB.h"

// The server connection and the update thread come from the server link;
// until they exist a run has neither, and there is nothing to stop or point.
void clDB::stopServerLink()
{
}

void clDB::pointServerLink()
{
}
