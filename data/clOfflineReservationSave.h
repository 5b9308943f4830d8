#pragma once

#include "clDict.h"
#include "clLocalTransaction.h"
#include "clPersonFieldIndex.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class clDB;

// Stores a reservation record in the local replica while the server cannot
// take it: head, persons with their bed nights, agreed prices, discount code,
// rate, extras and new payments, and an "RU" row for the offline queue. A
// reservation the replica does not hold gets the next temporary negative
// number. Everything is written in one transaction: a failing statement, or a
// bed taken by another reservation without permission to save anyway, leaves
// the replica and the queue as they were.
class clOfflineReservationSave
{
public:
    // key: the request key the change was sent with, if it was; base: the
    // version the change started from, when the caller knows it (otherwise
    // the replica's).
    clOfflineReservationSave(clDB &db, clReservationDict &record, const QString &key,
                             const clReservationDict &base = clReservationDict());

    // The reservation's number; 0 when nothing was saved.
    int save();

    // A reservation made here has a reservation_id from this one on, above
    // every number the server gives, so that no member naming a head made
    // here is taken for one naming a reservation the server numbered,
    // before or after the replay stored the head under the server's number.
    static constexpr int firstIdHere = 1000000000;

private:
    // One person of the record; the reader lists a person once per bed.
    struct Person
    {
        QString firstIndex;
        // Every entry of the person, firstIndex first.
        QStringList indexes;
        int oldPersonId = 0;
        QList<int> beds;
        int conflict = 0;
    };

    void findOrCreateReservation();
    bool testBeds();
    void writeHead();
    QMap<int, QMap<int, int>> oldNights();
    QSet<int> storedPersons();
    QList<Person> personsOfRecord() const;
    void writePersons();
    bool writeNights(const Person &person, int personRow, const QMap<int, int> &oldBedOfDay);
    void putIntoConflict(const Person &person, int personRow);
    void writeFieldValues();
    clPersonFieldIndex storedFieldIndex();
    void writeExtras();
    void writePayments();
    bool isPaymentHeld(const QString &k);

    QString entry(const QString &key) const;
    bool flagSet(const QString &key) const;

    clDB &m_db;
    clReservationDict &m_record;
    QString m_key;
    const clReservationDict m_base;
    clLocalTransaction m_tx;
    int m_resNr = 0;
    int m_reservationId = 0;
    QDate m_arrival;
    int m_nights = 0;
    QStringList m_newPaymentKeys;
    // (day, bed) of the nights written by this save.
    QSet<QPair<int, int>> m_nightsWritten;
    // Entry index -> the person row written for it.
    QHash<QString, int> m_personRowOfEntry;
};
