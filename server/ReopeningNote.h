#pragma once

#include <QString>

namespace server {

class CheckedSql;
class FormBody;

// A save that opens a cancelled reservation again leaves who opened it and
// when as a field value of the reservation (type 22, one index per opening),
// which every station receives with the reservation: the station whose
// cancellation it undid names both to its user. The value is a JSON object:
// "station" and "at", the change stamp the save gave the reservation.
class ReopeningNote
{
public:
    static constexpr int fieldType = 22;

    // Before the save: whether the reservation is cancelled now.
    ReopeningNote(CheckedSql &sql, const FormBody &form);
    // After the save, before the reservation's rows go to the change log.
    void keep(qint64 reservationId, const QString &station) const;

private:
    CheckedSql &m_sql;
    bool m_cancelled = false;
};

} // namespace server
