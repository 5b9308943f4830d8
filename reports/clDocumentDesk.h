#pragma once

#include <QString>

// Where finished documents go: opened with the desktop's program, printed
// without a dialog, or put on the clipboard. The program uses the system's
// desk; tests install a recording one.
class clDocumentDesk
{
public:
    virtual ~clDocumentDesk() = default;

    virtual void openFile(const QString &path) = 0;
    virtual void printFile(const QString &path) = 0;
    virtual void copyText(const QString &text) = 0;

    // The installed desk, else the system's.
    static clDocumentDesk &current();
    // Not owned; null goes back to the system's desk.
    static void install(clDocumentDesk *desk);
};
