/*
 * Keeps the guest remark that a station's save replaced when that station chose its own remark
 * over another station's, and serves those notes back. The constructor must run before the save:
 * it snapshots the stored remark, its stamp and the station it was met from. keepReplaced, called
 * after the save on the same object, re-reads the row and writes a JSON note only if the remark
 * really changed. notesAfter reads the notes in id order.
 */
#include "GuestChosenTexts.h"

#include "CheckedSql.h"
#include "FormBody.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace server {

namespace {

const char *const replacedTable = "CREATE TABLE IF NOT EXISTS sgastreplaced ("
                                  "replaced_id INTEGER PRIMARY KEY AUTOINCREMENT, gast_id INTEGER, note TEXT)";

} // namespace

GuestChosenTexts::GuestChosenTexts(CheckedSql &sql, const FormBody &form, qint64 gastId)
    : m_sql(sql)
    , m_gastId(gastId)
{
    // chosen_over is comma-separated, so "name,bemerkungen" qualifies but "bemerkungen2" does not.
    if (gastId <= 0
        || !form.value(QStringLiteral("chosen_over")).split(QLatin1Char(',')).contains(QStringLiteral("bemerkungen")))
        return;
    QSqlQuery row = sql.query(QStringLiteral("SELECT IFNULL(bemerkungen, ''), last_change FROM tgast WHERE gast_id=?"),
                              {gastId});
    if (!row.next())
        return;
    m_chosen = true;
    m_remark = row.value(0).toString();
    m_stamp = row.value(1).toString();
    m_station = form.value(QStringLiteral("chosen_over_station"));
}

// A remark this station stored itself (named as stored or by the name its
// user gave it, before "_" and the station's hash), or one nobody is known
// to have stored, was nobody else's.
void GuestChosenTexts::keepReplaced(const QString &station) const
{
    // With m_station "desk", the stations "desk" and "desk_ab12" both count as itself, and no note
    // is written.
    if (!m_chosen || m_station.isEmpty() || m_station == station || station.startsWith(m_station + QLatin1Char('_')))
        return;
    QSqlQuery row = m_sql.query(QStringLiteral("SELECT IFNULL(bemerkungen, ''), last_change FROM tgast"
                                               " WHERE gast_id=?"),
                                {m_gastId});
    // An unchanged remark means nothing was replaced.
    if (!row.next() || row.value(0).toString() == m_remark)
        return;
    const QJsonObject note{{QStringLiteral("gast_id"), m_gastId},
                           {QStringLiteral("field"), QStringLiteral("bemerkungen")},
                           {QStringLiteral("replaced"), m_remark},
                           {QStringLiteral("station"), m_station},
                           {QStringLiteral("stamp"), m_stamp},
                           {QStringLiteral("chosen"), row.value(0).toString()},
                           {QStringLiteral("chosen_by"), station},
                           {QStringLiteral("chosen_at"), row.value(1).toString()}};
    // The table may not exist yet, so it is created before each insert.
    m_sql.exec(QString::fromLatin1(replacedTable));
    m_sql.exec(QStringLiteral("INSERT INTO sgastreplaced (gast_id, note) VALUES (?, ?)"),
               {m_gastId, QString::fromUtf8(QJsonDocument(note).toJson(QJsonDocument::Compact))});
}

RecordReply GuestChosenTexts::notesAfter(CheckedSql &sql, qint64 after)
{
    // Creating it here lets a read before any note return ok with no entries.
    sql.exec(QString::fromLatin1(replacedTable));
    QSqlQuery rows = sql.query(QStringLiteral("SELECT replaced_id, note FROM sgastreplaced WHERE replaced_id>?"
                                              " ORDER BY replaced_id"),
                               {after});
    RecordReply reply = RecordReply::ok();
    // k restarts at 0 in every reply; the note's own id comes from replaced_id.
    for (int k = 0; rows.next(); ++k) {
        QJsonObject note = QJsonDocument::fromJson(rows.value(1).toString().toUtf8()).object();
        note.insert(QStringLiteral("id"), rows.value(0).toLongLong());
        reply.set(QStringLiteral("note%1").arg(k), QString::fromUtf8(QJsonDocument(note).toJson(QJsonDocument::Compact)));
    }
    return reply;
}

} // namespace server
