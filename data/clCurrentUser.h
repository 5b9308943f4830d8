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
    static int id();
    static QString name();
};
