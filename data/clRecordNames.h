#pragma once

#include "clDict.h"

#include <QCoreApplication>
#include <QString>

class clDB;

// How a choice or notice about two stations names its records for the user:
// a reservation by its number and its guest's name, a guest by name and
// number. The name comes from the record given, else from the replica;
// without one the number stands alone. A record made offline and not yet
// stored by the server is named without its temporary number.
class clRecordNames
{
    Q_DECLARE_TR_FUNCTIONS(clRecordNames)

public:
    static QString reservation(clDB &db, int resNr, const clDict &record = clDict());
    static QString guest(clDB &db, int gastId, const clDict &record = clDict());

private:
    static QString unstored(const QString &name);
    static QString reservationGuestName(clDB &db, const clDict &record);
    static QString storedGuestName(clDB &db, int gastId);
    // The name a reservation read from the replica gives the guest of one
    // of its persons; it stays there when the guest is gone.
    static QString personGuestName(const clDict &record, int gastId);
};
