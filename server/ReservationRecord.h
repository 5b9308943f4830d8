#pragma once

#include <QJsonObject>
#include <QString>

namespace server {

class CheckedSql;
class RecordReply;

// A reservation as the hostel file holds it now, in the keys a station's
// reservation record uses (head columns, persons once per bed, booked
// extras, payments, agreed prices, rate and discount), and which station
// changed it last. A station that asked to be told before it overwrites
// another station's change gets this with the answer, so that it can put its
// own change onto what the server holds.
class ReservationRecord
{
public:
    // Adds the reservation's entries to the reply, each key behind prefix,
    // and "station" behind prefix: the station that changed it last.
    static void addTo(RecordReply &reply, CheckedSql &sql, qint64 reservationId,
                      const QString &prefix);
    // The station that changed the reservation last; empty when none is known.
    static QString lastStation(CheckedSql &sql, qint64 reservationId);
    // Remembers the station that changed the reservation now.
    static void noteChange(CheckedSql &sql, qint64 reservationId, const QString &station);
    // Keeps note as the next field value of fieldType (one index per note),
    // which every station receives with the reservation.
    static void addNote(CheckedSql &sql, qint64 reservationId, int fieldType, const QJsonObject &note);
};

} // namespace server
