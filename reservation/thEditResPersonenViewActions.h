#pragma once

#include "clDict.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

class clDB;

// Saves the removal of persons from a reservation in the background, one
// after the other, so that the editor stays usable while the server answers.
// Each removal carries its own copy of the reservation as the editor last
// stored it, with the persons and stay the editor shows, and names its
// person by a key that survives the removal of others; the editor takes the
// outcomes over when the queue has run empty.
class thEditResPersonenViewActions : public QThread
{
    Q_OBJECT

public:
    // A person of a record: its stored number, or for a person not stored
    // yet, its bed.
    struct PersonKey
    {
        int personId = 0;
        int bedId = 0;

        static PersonKey of(const clReservationDict &record, int index);
        // The person's index in the record, -1 when it holds no such person.
        int indexIn(const clReservationDict &record) const;
    };

    struct Outcome
    {
        PersonKey person;
        // The reservation the removal was queued for.
        int resNr = 0;
        bool removed = false;
        // The server's answer when it stored nothing because another station
        // changed the reservation since the base: the editor asks the user,
        // which the worker cannot. Empty otherwise.
        clDict held;
    };

    // Removes the person at index and its share of the extras that follow
    // the persons; true when such an extra was off its default and now is
    // off its new one, for the user to answer.
    static bool removePerson(clReservationDict &record, int index);

    thEditResPersonenViewActions();
    ~thEditResPersonenViewActions() override;

    void setContext(clDB *db);

    // Queues the removal of the person at index of the editor's record, a
    // change of base (the reservation as the editor last read or stored it)
    // that goes with the hold. The caller has asked for the right to save:
    // the worker does not ask again.
    void enqueue(const clReservationDict &record, int index, const clReservationDict &base);

    // The outcomes not yet taken, in queue order, and the record as the last
    // successful removal stored it (empty when none did since the last take).
    QList<Outcome> takeOutcomes(clReservationDict &lastStored);

    // Ends the worker: removals still waiting are dropped, a running one is
    // finished first. The GUI thread keeps serving events meanwhile, since a
    // running save may need it for a message or the update pass.
    void stop();
    bool isStopped();
    // True while a removal waits, is being saved, or has an outcome the
    // editor has not taken yet.
    bool isBusy();

signals:
    void signalAllActionsDone();

protected:
    void run() override;

private:
    struct Request
    {
        bool stop = false;
        int sequence = 0;
        clReservationDict record;
        clReservationDict base;
        PersonKey person;
        // Removals queued before this one that the editor's record still
        // shows: done ones are applied to the copy first.
        QList<int> earlier;
    };

    Outcome saveAction(clDB *db, Request &request);

    QMutex m_lock;
    QWaitCondition m_wakeUp;
    QList<Request> m_queue;
    clDB *m_db = nullptr;
    int m_lastSequence = 0;
    QList<int> m_notTaken;
    QHash<int, Outcome> m_outcomes;
    QList<Outcome> m_newOutcomes;
    clReservationDict m_lastStored;
    bool m_hasStored = false;
    // The worker's last save: a copy queued before the editor took it over
    // would otherwise look like a crossing change and book its new payments
    // again.
    clReservationDict m_lastSaved;
    int m_savedResNr = 0;
    QString m_savedChangeTime;
    bool m_saving = false;
    bool m_stopped = false;
};
