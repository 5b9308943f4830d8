#pragma once

#include "clSplitParts.h"

#include <QCoreApplication>
#include <QList>

class clDB;

// Splits one stored reservation into parts and saves them: first the
// reservation shortened to its own part, sent with the hold, so that a
// change another station made to it is asked about before anything new
// exists; then the new parts, on the beds it let go, and last their persons
// that had to wait in conflict settle on their beds. When the user keeps the
// other station's version nothing is split. A new part that cannot be saved
// puts the reservation back as it was and cancels the parts saved before it.
class clReservationSplitter
{
    Q_DECLARE_TR_FUNCTIONS(clReservationSplitter)

public:
    enum Outcome {
        Done,
        NotFound,
        DateOutsideStay,
        SingleNight,
        NoPersons,
        ChangedElsewhere, // the user kept another station's version; nothing split
        SourceNotSaved,   // the reservation is unchanged, nothing split
        PartNotSaved,     // the reservation put back, the parts saved before cancelled
        PartsInConflict   // split, but conflictNumbers() wait for their beds
    };

    explicit clReservationSplitter(clDB &db);

    Outcome split(int resNr, clSplitParts::Mode mode, const QDate &date);

    // The numbers of the new parts saved by the last split, and those of
    // them whose persons could not take their beds.
    QList<int> newNumbers() const { return m_newNumbers; }
    QList<int> conflictNumbers() const { return m_conflictNumbers; }
    // The credit the last split moved out of the reservation to its new
    // parts; none when it split nothing.
    QString movedCredit() const { return m_movedCredit; }

private:
    void price(clReservationDict &part);
    void priceAddedPersons(const clReservationDict &record, const clReservationDict &theirs,
                           clReservationDict &merged);
    void followPersonsChangedElsewhere(const clReservationDict &record, const clReservationDict &theirs,
                                       clSplitParts::Mode mode, clReservationDict &merged,
                                       QList<clReservationDict> &parts);
    static void addPerson(const clReservationDict &theirs, int entry, clReservationDict &part);
    static bool removePerson(clReservationDict &merged, const clReservationDict &theirs, int entry);
    int partOfRoom(const QList<clReservationDict> &parts, int room) const;
    int roomOfBed(const QVariant &bed) const;
    // The room person entry i of part sleeps in, or asks for in conflict.
    int roomOf(const clReservationDict &part, const QString &i) const;
    void followRoomMovedTo(const clReservationDict &theirs, int entry, clReservationDict &merged,
                           QList<clReservationDict> &parts);
    static int entryOnBed(const clReservationDict &part, const QVariant &bed);
    static void removeBed(clReservationDict &part, const clReservationDict &record, int entry);
    static QList<int> entriesOnBedOf(const clReservationDict &part, const clReservationDict &record, int entry);
    void moveBed(clReservationDict &part, const QList<int> &entries, const clReservationDict &theirs, int there);
    void undo(const clReservationDict &record, const clReservationDict &shortened, const clReservationDict &stored,
              const QString &moved);
    QString giveCreditBack(clReservationDict &part, int resNr);

    clDB &m_db;
    QList<clReservationDict> m_savedParts;
    QList<int> m_newNumbers;
    QList<int> m_conflictNumbers;
    QString m_movedCredit;
};
