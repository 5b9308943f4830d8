#pragma once

#include <QString>

#include <functional>

class QWidget;

// Opens an entry of the conflict list as the desk does: the list window,
// the entry selected by its title, "Open" clicked. What the entry then asks
// is answered by the test's answer provider.
class clConflictListEntry
{
public:
    static void open(const QString &title);
    // The same with the program's own windows shown: every modal window the
    // entry opens (the choice, a message box) is handed to answer, which
    // clicks or types into it as the desk would.
    static void openAnswering(const QString &title, const std::function<void(QWidget *)> &answer);
};
