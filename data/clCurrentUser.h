#pragma once

#include <QString>

// The user logged in at this station, as the saving calls of the data layer
// see it: every save, cancellation and deletion needs the right
// "SaveResGuest" and carries the user's number.
class clCurrentUser
{
public:
    // Asks the login for the right; without a login nobody holds it.
    static bool mayChange();

    // A worker saving what the GUI thread queued after it asked for the
    // right: while this lives, mayChange answers yes in the worker's thread
    // instead of asking again from there.
    class Granted
    {
    public:
        Granted();
        ~Granted();
        Granted(const Granted &) = delete;
        Granted &operator=(const Granted &) = delete;
    };

    static int id();
    static QString name();
};
