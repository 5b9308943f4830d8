#pragma once

#include <QString>
#include <QStringList>

// Decides at start whether the local database chooser is shown, with which
// preselection and countdown, or whether a database is taken without asking.
class clLocalDbChoice
{
public:
    bool showChooser = false;
    int countdown = 0;      // seconds; 0 = the chooser waits for the user
    QString current;        // the database taken, or preselected in the chooser

    struct Input
    {
        QStringList names;          // databases of the local folder, default first
        QString dbName;             // current name of the data layer
        QString iniLocalDB;         // LocalDB of the settings file
        bool remember = false;      // LocalDBRemember of the settings file
        bool fromCommandLine = false;
        bool selectDb = false;      // the user asked for "Select database..."
        int selectTimeout = 8;      // LocalDBSelectTimeout of the settings file
    };

    static clLocalDbChoice decide(const Input &in);
};
