#pragma once

#include <QString>
#include <QVariantList>

// The key that makes one change reach the server once. A change gets it when
// it is first sent or queued; every later send of the same change (the
// network worker's repeat after a closed connection, a save that went
// offline and is replayed, a replay run again after it was stopped) carries
// the same key, and the booking server answers a key it has seen with the
// result it stored for it instead of applying the change again. A server
// that does not know the field ignores it.
class clRequestKey
{
public:
    // The form field of the key.
    static QString field();
    // A new key: a UUID text without braces.
    static QString create();

    // The statement and its values that queue a change with its key.
    static QString queueStatement();
    static QVariantList queueValues(int element, const QString &action, const QString &key);
};
