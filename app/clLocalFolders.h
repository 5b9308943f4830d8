#pragma once

#include <QString>

// The per-user and machine-wide folders of one installation. Each program
// folder gets its own key, so two installations side by side never share a
// local database.
class clLocalFolders
{
public:
    static QString folderKey(const QString &programFolder);

    // The folder of the INI settings store of organisation "Selvarin" in the
    // given scope, followed by the key.
    static QString userFolder(const QString &key);
    static QString machineFolder(const QString &key);

    // Creates the user folder (with its parents) and returns its absolute
    // path; returns the machine folder only when it exists.
    static QString createLocalFolder(const QString &key);
    static QString existingMachineFolder(const QString &key);
};
