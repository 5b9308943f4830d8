#pragma once

#include <QCoreApplication>
#include <QString>

// The payment texts the program writes itself. They are stored in one form
// that every station and the server's lists read alike, and shown in the
// user's language.
class clPaymentText
{
    Q_DECLARE_TR_FUNCTIONS(clPaymentText)

public:
    // The text of a payment booked out of a reservation combined into
    // another, which now holds the money.
    static QString movedTo(int reservationNumber);
    // A payment text as the user reads it: one the program wrote in the
    // user's language, any other as it was typed.
    static QString shown(const QString &stored);
};
