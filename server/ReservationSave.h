#pragma once

#include "FormBody.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

namespace server {

class CheckedSql;

// Stores a reservation a station posted to "updatereservation.php" in the
// hostel file: head, persons with their bed nights, extras, new payments and
// the field values 11 (agreed prices by bed), 13 (discount code) and 16
// (rate). A reservation without a positive number is new and gets the next
// one. A person whose bed another reservation holds during the stay loses the
// bed (allowPart), goes into conflict on it (allowKonflikt) or makes the save
// refused. The caller runs it inside a transaction.
class ReservationSave
{
public:
    struct Result
    {
        // Set when the save was refused; nothing must be kept then.
        QString refusal;
        int resNr = 0;
        qint64 reservationId = 0;
        QString updateTime;
        bool crossChange = false;
        bool conflict = false;
    };

    ReservationSave(CheckedSql &sql, const FormBody &form, int hostelId);

    Result run();

private:
    struct Person
    {
        QString firstIndex;
        qint64 personId = 0;
        QList<int> beds;
        int conflict = 0;
    };

    bool findOrCreate();
    bool readStay();
    void readPersons();
    bool testBeds();
    void writeHead();
    void writePersons();
    void writeNights(const Person &person, const QMap<int, int> &oldBedOfDay);
    void writeExtras();
    void writePayments();
    void writeFieldValues();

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
};

} // namespace server
