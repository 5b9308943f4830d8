/*
 * Reads a guest's record and a one-line summary of the guest from the local database, returning
 * empty results while it is closed. GetGast adds six field values for every detail type that
 * applies to the hostel, stored under two key forms, and decrypts those marked as encrypted.
 * GetGastShortInfo joins name, home country and passport country. In its long form it also appends
 * the results of the hostel's own guest field statements.
 */
#include "clDB.h"

#include "clLocalDB.h"
#include "moCommon.h"

#include <QSqlRecord>

namespace {

// Written for each field whose label is empty, so that every detail type still gives six entries.
const QString kUnusedFieldMarker = QStringLiteral("%%%---%%%");

QString languageSuffix()
{
    return languageColumnSuffix(moCommon::instance()->language());
}

// The detail field's label in the interface language: empty when the hostel
// does not use the field.
QString fieldLabel(const QSqlQuery &row, int field)
{
    // Reads the column bez<field>_ followed by the current language's suffix.
    return sqlValue(row, QLatin1String("bez") + QString::number(field) + QLatin1Char('_')
                             + languageSuffix())
        .toString();
}

} // namespace

clGuestDict clDB::GetGast(int gastId)
{
    if (!isLocalDBOpen())
        return clGuestDict();
    clGuestDict guest = QueryRecord(QStringLiteral("SELECT * FROM tgast WHERE gast_id=?"), {gastId});

    // Global detail types first by falling position, then the hostel's own by
    // rising position; the payment card type (2) always last.
    QSqlQuery row = OpenQuery(
        QStringLiteral("SELECT * FROM tdetailtyp LEFT JOIN tgastdetail"
                       " ON id_detailtyp=detailtyp_id and id_gast=?"
                       " WHERE id_hostel=0 or id_hostel=?")
            + detailTypeOrderClause(),
        {gastId, moCommon::instance()->hostelId()});
    // The count runs across all detail types: the third field of the second type row is stored as
    // feld8 as well as detail<type>-3.
    int running = 0;
    while (row.next()) {
        const QString type = sqlValue(row, QStringLiteral("detailtyp_id")).toString();
        for (int field = 1; field <= 6; ++field) {
            QString value = kUnusedFieldMarker;
            // The LEFT JOIN gives null, read as empty text, for used fields this guest has not
            // filled.
            if (!fieldLabel(row, field).isEmpty()) {
                value = sqlValue(row, QLatin1String("feld") + QString::number(field)).toString();
                if (sqlValue(row, QLatin1String("crypt") + QString::number(field)).toInt() != 0)
                    value = Decrypt(value);
            }
            guest.insert(QLatin1String("feld") + QString::number(running++), value);
            guest.insert(QLatin1String("detail") + type + QLatin1Char('-') + QString::number(field),
                         value);
        }
    }
    ReportSqlError(QLatin1String("GetGast: ") + QString::number(gastId));
    return guest;
}

QString clDB::GetGastShortInfo(int gastId, bool shortForm)
{
    if (!isLocalDBOpen())
        return QString();
    const QString language = languageSuffix();
    const clDict row = QueryRecord(
        QLatin1String("SELECT Name||', '|| Vorname || ', ' as nv, pass_nummer,"
                      " tlandW.name_") + language + QLatin1String(" as wohnland, tlandW.abk as wohnabk,"
                      " tlandP.name_") + language + QLatin1String(" as passland, tlandP.abk as passabk"
                      " FROM tgast LEFT JOIN tland as tlandW ON tgast.id_land = tlandW.land_id"
                      " LEFT JOIN tland as tlandP ON tgast.id_passland = tlandP.land_id"
                      " WHERE gast_id=?"),
        {gastId});
    ReportSqlError(QLatin1String("GetGastShortInfo: ") + QString::number(gastId));
    // A result without the passport column means no guest row was read, so the result is empty
    // text.
    if (!row.contains(QStringLiteral("pass_nummer")))
        return QString();

    // Example in short form, with home abbreviation AT, a passport number and passport
    // abbreviation DE: the name part, then AT # DE. Without a passport number the middle becomes "
    // - ".
    QString summary = row.value(QStringLiteral("nv")).toString()
        + row.value(shortForm ? QStringLiteral("wohnabk") : QStringLiteral("wohnland")).toString()
        + (row.value(QStringLiteral("pass_nummer")).toString().trimmed().isEmpty()
               ? QStringLiteral(" - ")
               : QStringLiteral(" # "))
        + row.value(shortForm ? QStringLiteral("passabk") : QStringLiteral("passland")).toString();
    if (shortForm)
        return summary;
    // The hostel's chosen guest fields; their statements hold "%1" where the
    // guest's number goes, and that number is an integer.
    for (const QString &statement : m_pLocalDB->guestFieldSQL()) {
        // arg puts the guest number into each statement. Empty results add nothing; others follow
        // a comma.
        const QString value = QueryValue(statement.arg(gastId)).toString();
        if (!value.isEmpty())
            summary += QLatin1String(", ") + value;
    }
    return summary;
}
