#pragma once

#include <QDate>
#include <QString>

// One reservation of a guest, as the guest editor lists it.
struct EditGuestReservationRow
{
    QString status;  // one-character state marker
    int resNr = 0;
    QDate arrival;   // invalid when the stored text is unreadable
    int nights = 0;
};
