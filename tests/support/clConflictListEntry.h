#pragma once

#include <QString>

// Opens an entry of the conflict list as the desk does: the list window,
// the entry selected by its title, "Open" clicked. What the entry then asks
// is answered by the test's answer provider.
class clConflictListEntry
{
public:
    static void open(const QString &title);
};
