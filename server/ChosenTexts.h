#pragma once

#include <QString>

namespace server {

class CheckedSql;
class FormBody;

// A station that keeps its own remark of a reservation over another
// station's (a choice in its conflict list or its editor) says so with the
// save ("chosen_over" = "bemerkung", "chosen_over_station" = the station
// whose remark it met). When the save replaces a remark another station
// stored, the replaced remark is kept as a field value of
// the reservation (type 21, one index per replacement), which every station
// receives with the reservation: the station whose remark it was tells its
// user, who may put it back. The value is a JSON object: "field", "replaced"
// and "station" and "stamp" of the replaced remark, "chosen", "chosen_by"
// and "chosen_at" of the one that replaced it.
class ChosenTexts
{
public:
    static constexpr int fieldType = 21;

    // Before the save: the remark the server holds and who stored it.
    ChosenTexts(CheckedSql &sql, const FormBody &form);
    // After the save, before the reservation's rows go to the change log.
    void keepReplaced(qint64 reservationId, const QString &station) const;

private:
    CheckedSql &m_sql;
    bool m_chosen = false;
    QString m_remark;
    QString m_stamp;
    QString m_station;
};

} // namespace server
