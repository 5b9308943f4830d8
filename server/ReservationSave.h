#pragma once

#include "FormBody.h"
#include "RecordReply.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>

namespace server {

class CheckedSql;

// Stores a reservation a station posted to "updatereservation.php" in the
// hostel file: head, persons with their bed nights, extras, new payments
// (and payments of another reservation combined into this one, moved) and
// the field values 11 (agreed prices by bed), 13 (discount code) and 16
// (rate). A reservation without a positive number is new and gets the next
// one. A person whose bed another reservation holds during the stay loses the
// bed (allowPart), goes into conflict on it (allowKonflikt) or makes the save
// refused. Sent person numbers name only persons the reservation had before
// the save; any other number (0, a station's temporary negative one, one the
// server does not know for this reservation) is a new person, and entries
// with the same number are one person on several beds. A station that sends
// "crosschange_hold" = 1 with the change stamp it read ("last_update") gets
// nothing stored when another station changed the reservation since: it is
// told so and asks its user before it sends the save again. A main guest or
// person's guest with a positive number the server does not have (another
// station deleted the guest) makes the save refused, unless the stored
// reservation named it already. The caller runs it inside a transaction.
class ReservationSave
{
public:
    struct Result
    {
        // Set when the save was refused; nothing must be kept then.
        QString refusal;
        // The guest number the refusal names when the server has no such guest.
        qint64 unknownGuest = 0;
        // The beds the refused save asked for that another reservation holds
        // during the stay (booked meanwhile at another station).
        QList<int> takenBeds;
        int resNr = 0;
        qint64 reservationId = 0;
        QString updateTime;
        bool crossChange = false;
        // Another station changed the reservation and the station asked to
        // be told before anything is stored: nothing was.
        bool held = false;
        // The change stamp the reservation has now.
        QString storedStamp;
        // Stored over another station's change without the hold: an "ok"
        // answer that carries the version it overwrote behind "server_", so
        // that the station can offer it back to its user.
        RecordReply overwritten;
        bool conflict = false;
        // Entry index -> the server's number of the person or payment.
        QMap<int, qint64> personOfEntry;
        QMap<int, qint64> paymentOfEntry;
        // The reservations whose payments moved into this one.
        QSet<qint64> paymentsLeft;
    };

    ReservationSave(CheckedSql &sql, const FormBody &form, int hostelId);

    Result run();

    // The change stamp ("last_update", a guest's "last_change") a record
    // changed now gets: the local time as "yyyy-MM-dd HH:mm:ss.zzz" followed
    // by its offset from UTC ("+01:00").
    static QString changeStamp();
    // Whether the record was changed after the stamp a station sent, the
    // stamps compared as instants (in the hour a clock turned back, a later
    // change has the smaller local time). Stamps of earlier versions have no
    // offset and are read as local times; an empty stamp sent asks nothing.
    static bool changedSince(const QString &sent, const QString &stored);

private:
    struct Person
    {
        QString firstIndex;
        qint64 personId = 0;
        QList<int> beds;
        int conflict = 0;
        // allowPart took a bed away that another reservation holds.
        bool bedTakenAway = false;
    };

    bool findOrCreate();
    bool readStay();
    void readPersons();
    bool everyGuestKnown();
    bool guestNamedBefore(qint64 guest);
    bool testBeds();
    bool everyPersonHasNights();
    bool stayInCalendar();
    void writeHead();
    qint64 groupHead() const;
    void writePersons();
    bool writeNights(const Person &person, const QMap<int, int> &oldBedOfDay);
    void writeExtras();
    void writePayments();
    void writeFieldValues();
    QVariant fieldIndexOf(qint64 personId, int bed);

    QString field(const QString &key) const { return m_form.value(key); }
    bool flag(const QString &key) const;
    bool bedTaken(int bed);

    CheckedSql &m_sql;
    const FormBody &m_form;
    int m_hostelId;
    Result m_result;
    QDate m_arrival;
    int m_nights = 0;
    bool m_new = false;
    QList<Person> m_persons;
    // Entry index -> person; later entries win for the same bed.
    QMap<int, int> m_personOfEntry;
    // (day, bed) of the nights this save wrote.
    QSet<QPair<int, int>> m_nightsWritten;
};

} // namespace server
