#pragma once

#include "clDict.h"

#include <QString>
#include <QStringList>

#include <functional>

class clDB;

// Combines two reservations into one: the one that arrives first stays and
// takes the other's persons (same dates) or stay (other dates), extra
// services and payments; the other is cancelled. The combined reservation is
// saved first, with the other's persons waiting in conflict on the beds the
// other still holds; only then are the other's payments booked out and the
// other cancelled, and last the persons settle on their beds. Any failure
// stops the sequence and names the step.
class clReservationCombine
{
public:
    enum Step {
        Combined,
        NoPaymentType,      // nothing saved
        NegativePrice,      // nothing saved
        CombinedNotSaved,   // nothing saved
        PaymentsNotMoved,   // the combined one is saved, the other unchanged
        OtherNotCancelled,  // the combined one is saved, the other's payments booked out
        PersonsInConflict   // combined; persons wait in conflict on their beds
    };

    // Asked for the payment type of the moved payments, preset with the
    // other's first payment type; false when the user cancels.
    using PaymentTypeChooser = std::function<bool(const QString &preset, QString &type)>;

    explicit clReservationCombine(clDB &db);

    static bool sameDates(const clReservationDict &a, const clReservationDict &b);
    static bool datesJoin(const clReservationDict &a, const clReservationDict &b);
    static bool sameBeds(const clReservationDict &a, const clReservationDict &b,
                         QStringList *messages = nullptr);
    static bool sameAgeCategories(const clReservationDict &a, const clReservationDict &b,
                                  QStringList *messages = nullptr);
    static bool sameGenders(const clReservationDict &a, const clReservationDict &b,
                            QStringList *messages = nullptr);

    Step combine(const clReservationDict &a, const clReservationDict &b,
                 const PaymentTypeChooser &choosePaymentType);

    // The numbers of the reservation that stays and of the cancelled one.
    int keptNumber() const { return m_keptNumber; }
    int otherNumber() const { return m_otherNumber; }

private:
    void takePersonsOrStay(clReservationDict &first, const clReservationDict &second);
    static void addExtras(clReservationDict &first, const clReservationDict &second);
    bool movePayments(clReservationDict &first, const clReservationDict &second,
                      const PaymentTypeChooser &choosePaymentType);
    bool bookOutPayments(clReservationDict &second);

    clDB &m_db;
    int m_keptNumber = 0;
    int m_otherNumber = 0;
};
