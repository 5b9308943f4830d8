/*
 * Stores one guest in the local replica inside a single transaction and queues it for the server
 * under type "GU". save() picks a number, has clOfflineBase keep the version the change started
 * from, updates the guest row and then each detail type's row, queues the change and commits. All
 * writes go through m_tx, so a failed commit leaves none of them.
 */
#include "clOfflineGuestSave.h"

#include "clDB.h"
#include "clOfflineBase.h"
#include "clRequestKey.h"
#include "moCommon.h"
#include "sqlQueryReaders.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// A detail value equal to this marker is skipped, so the stored field stays.
const QString kUnusedField = QStringLiteral("%%%---%%%");

// The guest columns a station writes; only these names go into the SQL text.
const QStringList kGuestColumns = {QStringLiteral("vorname"),      QStringLiteral("name"),
                                   QStringLiteral("id_land"),      QStringLiteral("geburtsdatum"),
                                   QStringLiteral("pass_nummer"),  QStringLiteral("id_passland"),
                                   QStringLiteral("bemerkungen")};

// Maps field 1 to 6 onto the columns feld1 to feld6, e.g. 3 gives "feld3".
QString fieldColumn(int field)
{
    return QLatin1String("feld") + QString::number(field);
}

} // namespace

// m_record is held by reference, so the caller's record must outlive save(). The transaction opens
// here.
clOfflineGuestSave::clOfflineGuestSave(clDB &db, const clGuestDict &record, const QString &key,
                                       const clGuestDict &base)
    : m_db(db)
    , m_record(record)
    , m_key(key)
    , m_base(base)
    , m_tx(db)
{
    // A missing or zero gast_id makes save() number a new guest.
    m_gastId = record.value(QStringLiteral("gast_id")).toInt();
}

int clOfflineGuestSave::save()
{
    // New numbers count down from -2: an empty table gives -2, a smallest number of 5 still gives
    // -2, and a smallest of -4 gives -5. So -1 and 0 are never used.
    if (m_gastId == 0)
        m_gastId = m_tx.value(QStringLiteral("SELECT MIN(-2, COALESCE((SELECT MIN(gast_id) - 1"
                                             " FROM tgast), -2))"))
                       .toInt();
    // The caller's base is used only for a server guest (positive number) when it names this same
    // guest, and it is enciphered first. Any other case leaves the base to keepGuest.
    if (m_gastId > 0 && m_base.value(QStringLiteral("gast_id")).toInt() == m_gastId)
        clOfflineBase::keepGuestRecord(m_tx, m_gastId, m_db.withEncipheredFields(m_base));
    else
        clOfflineBase::keepGuest(m_db, m_tx, m_gastId);
    writeGuestRow();
    writeDetails();
    m_tx.exec(clRequestKey::queueStatement(),
              clRequestKey::queueValues(m_gastId, QStringLiteral("GU"), m_key));
    // On a failed commit save() returns 0, even though m_gastId already holds a number.
    return m_tx.commit() ? m_gastId : 0;
}

void clOfflineGuestSave::writeGuestRow()
{
    // An empty row is inserted first so that the UPDATE always finds one, while an existing row
    // keeps the columns the record lacks.
    const bool exists =
        m_tx.value(QStringLiteral("SELECT COUNT(*) FROM tgast WHERE gast_id=?"), {m_gastId}).toInt() > 0;
    if (!exists)
        m_tx.exec(QStringLiteral("INSERT INTO tgast (gast_id) VALUES (?)"), {m_gastId});
    // Every save sets this hostel's id and resets last_change to 0. Only listed columns that the
    // record carries are added, with their values bound as text.
    QString assignments = QStringLiteral("id_hostel=?, last_change=0");
    QVariantList values = {moCommon::instance()->hostelId()};
    for (const QString &column : kGuestColumns) {
        if (!m_record.contains(column))
            continue;
        assignments += QLatin1String(", ") + column + QLatin1String("=?");
        values.append(m_record.value(column).toString());
    }
    // The number goes last, to match the WHERE placeholder.
    values.append(m_gastId);
    m_tx.exec(QLatin1String("UPDATE tgast SET ") + assignments + QLatin1String(" WHERE gast_id=?"),
              values);
}

void clOfflineGuestSave::writeDetails()
{
    QSqlQuery types = m_db.OpenQuery(QStringLiteral("SELECT * FROM tdetailtyp"
                                                    " WHERE id_hostel=0 or id_hostel=?"
                                                    " ORDER BY id_hostel, pos"),
                                     {moCommon::instance()->hostelId()});
    while (types.next())
        writeDetailType(types);
}

QStringList clOfflineGuestSave::storedFields(const QString &type)
{
    QSqlQuery row = m_db.OpenQuery(QStringLiteral("SELECT feld1, feld2, feld3, feld4, feld5, feld6"
                                                  " FROM tgastdetail"
                                                  " WHERE id_gast=? AND id_detailtyp=?"),
                                   {m_gastId, type.toInt()});
    QStringList fields;
    // Without a stored row all six fields start empty.
    const bool found = row.next();
    for (int field = 0; field < 6; ++field)
        fields.append(found ? row.value(field).toString() : QString());
    return fields;
}

void clOfflineGuestSave::writeDetailType(const QSqlQuery &type)
{
    const QString typeId = sqlValue(type, QStringLiteral("detailtyp_id")).toString();
    QStringList fields = storedFields(typeId);
    for (int field = 1; field <= 6; ++field) {
        const QString key = QLatin1String("detail") + typeId + QLatin1Char('-') + QString::number(field);
        const QString value = m_record.value(key).toString();
        if (!m_record.contains(key) || value == kUnusedField)
            continue;
        // The type's crypt<n> flag decides whether that field is enciphered. Values kept from the
        // stored row are already as stored.
        const bool enciphered =
            sqlValue(type, QLatin1String("crypt") + QString::number(field)).toInt() != 0;
        fields[field - 1] = enciphered ? m_db.Encrypt(value) : value;
    }

    const QVariantList key = {m_gastId, typeId.toInt()};
    const bool allEmpty = std::all_of(fields.cbegin(), fields.cend(),
                                      [](const QString &field) { return field.isEmpty(); });
    // A type left with six empty fields loses its row instead of keeping an empty one.
    if (allEmpty) {
        m_tx.exec(QStringLiteral("DELETE FROM tgastdetail WHERE id_gast=? AND id_detailtyp=?"), key);
        return;
    }
    // This makes sure the row exists, so the UPDATE below writes all six fields.
    m_tx.exec(QStringLiteral("INSERT OR IGNORE INTO tgastdetail (id_gast, id_detailtyp)"
                             " VALUES (?, ?)"),
              key);
    QVariantList values;
    QStringList assignments;
    for (int field = 1; field <= 6; ++field) {
        assignments.append(fieldColumn(field) + QLatin1String("=?"));
        values.append(fields.at(field - 1));
    }
    // This appends both key values, the guest number and then the type id, for the WHERE clause.
    values.append(key);
    m_tx.exec(QLatin1String("UPDATE tgastdetail SET ") + assignments.join(QLatin1String(", "))
                  + QLatin1String(" WHERE id_gast=? AND id_detailtyp=?"),
              values);
}
