#pragma once

#include "clCrossChange.h"
#include "clDict.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class clDB;

// Combines two reservations into one: the one that arrives first stays and
// takes the other's persons (same dates) or stay (other dates), extra
// services and payments; the other is cancelled. The other is first sent as
// it stands, with the hold, so that a change another station made to it is
// asked about before anything moves: the user combines over it (the other is
// then taken as the server holds it) or keeps it, and nothing is combined.
// The combined reservation is saved next, with the other's persons waiting
// in conflict on the beds the other still holds, and with the other's
// payments, which move with it as they were taken; only then is the other
// cancelled, and last the persons settle on their beds. Any failure stops
// the sequence and names the step.
class clReservationCombine
{
    Q_DECLARE_TR_FUNCTIONS(clReservationCombine)

public:
    enum Step {
        Combined,
        ChangedElsewhere,   // nothing saved: the user kept another station's version of changedNumber()
        NegativePrice,      // nothing saved
        CombinedNotSaved,   // nothing saved
        OtherNotCancelled,  // the combined one is saved with the other's payments
        PersonsInConflict,  // combined; persons wait in conflict on their beds
        MemberCancelled     // nothing saved: cancelledNumber() is cancelled
    };

    explicit clReservationCombine(clDB &db);

    static bool sameDates(const clReservationDict &a, const clReservationDict &b);
    static bool datesJoin(const clReservationDict &a, const clReservationDict &b);
    static bool sameBeds(const clReservationDict &a, const clReservationDict &b,
                         QStringList *messages = nullptr);
    static bool sameAgeCategories(const clReservationDict &a, const clReservationDict &b,
                                  QStringList *messages = nullptr);
    static bool sameGenders(const clReservationDict &a, const clReservationDict &b,
                            QStringList *messages = nullptr);

    // The number of a cancelled one of a and b, 0 when both are active: a
    // cancelled reservation keeps its money for its own refund or charge and
    // takes no part in a combination.
    static int cancelledOf(const clReservationDict &a, const clReservationDict &b);

    Step combine(const clReservationDict &a, const clReservationDict &b);

    // The numbers of the reservation that stays and of the cancelled one.
    int keptNumber() const { return m_keptNumber; }
    int otherNumber() const { return m_otherNumber; }
    // The reservation another station changed, when the user kept its version.
    int changedNumber() const { return m_changedNumber; }
    // The cancelled reservation that stopped the combination.
    int cancelledNumber() const { return m_cancelledNumber; }
    // What the other's payments moved to the kept one hold together; none
    // when nothing was saved.
    QString movedPaid() const { return m_movedPaid; }

private:
    bool takeOtherAsStored(clReservationDict &second);
    // The question's explanation when the server holds a newer version of
    // changed (as shown) than the combination read, to be combined with other.
    clCrossChange::Explanation changedSinceRead(int changed, const clReservationDict &shown, int other) const;
    void takePersonsOrStay(clReservationDict &first, const clReservationDict &second);
    static void addExtras(clReservationDict &first, const clReservationDict &second);
    static void movePayments(clReservationDict &first, const clReservationDict &second);
    void price(clReservationDict &record);

    clDB &m_db;
    int m_keptNumber = 0;
    int m_otherNumber = 0;
    int m_changedNumber = 0;
    int m_cancelledNumber = 0;
    QString m_movedPaid;
};
