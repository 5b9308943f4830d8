#pragma once

#include "RecordReply.h"

#include <QString>

namespace server {

class CheckedSql;
class FormBody;

// A station that keeps its own remark of a guest over another station's (a
// choice in its conflict list or its guest editor) says so with the save
// ("chosen_over" = "bemerkungen", "chosen_over_station" = the station whose
// remark it met). When the save replaces a remark another station stored,
// the server keeps the replaced remark in a table of its own
// ("sgastreplaced"; stations receive no guest rows that could carry it),
// and "gastreplaced.php" hands it out: the station whose remark it was
// tells its user, who may put it back. A note is a JSON object: "id" (its
// number, growing), "gast_id", "field", "replaced", "station" and "stamp"
// of the replaced remark, "chosen", "chosen_by" and "chosen_at" of the one
// that replaced it.
class GuestChosenTexts
{
public:
    // Before the save: the remark the server holds and who stored it, as
    // the choosing station met it.
    GuestChosenTexts(CheckedSql &sql, const FormBody &form, qint64 gastId);
    // After the save.
    void keepReplaced(const QString &station) const;
    // The notes numbered above after: "note" + k for k from 0.
    static RecordReply notesAfter(CheckedSql &sql, qint64 after);

private:
    CheckedSql &m_sql;
    qint64 m_gastId = 0;
    bool m_chosen = false;
    QString m_remark;
    QString m_stamp;
    QString m_station;
};

} // namespace server
