#pragma once

#include <QCoreApplication>
#include <QString>

// Payment texts the program wrote itself are stored in one untranslated
// form and shown in the user's language.
class clPaymentText
{
    Q_DECLARE_TR_FUNCTIONS(clPaymentText)

public:
    // A payment text as the user reads it: one the program wrote in the
    // user's language, any other as it was typed.
    static QString shown(const QString &stored);

    // The payment type of a credit moved between reservations of a group:
    // none, as no money was taken.
    static const QString movedCreditType;
    // A payment type's name as the user reads it: the stored name, or for
    // a moved credit, which has no payment type to be named after, its own.
    static QString typeName(const QString &type, const QString &storedName);
};
