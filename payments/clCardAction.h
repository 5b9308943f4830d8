#pragma once

#include "clDict.h"

#include <QString>

// The way the card dialogs reach the booking server. A charge, a copy or a
// removal goes out once: neither the network worker nor the re-login after
// an expired session sends it again, so a lost reply can never turn into a
// second charge. The dialogs tell the user when the outcome is unknown.
class clCardAction
{
public:
    // Whether the station is online; shows nothing.
    static bool isOnline();
    static clDict send(const QString &endpoint, const clDict &fields);
    // No reply came back: the server may or may not have done it.
    static bool replyLost(const clDict &reply);
    static bool replyOk(const clDict &reply);
};
