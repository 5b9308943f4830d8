/*
 * Answers the screens' read questions from the local SQLite replica, namely free beds, arrivals,
 * conflicts, day totals, bed lists and lookup lists, and runs a few local cleanups. Dates are
 * compared as integer keys made by dateKeyText. The day range read by ReadDateRange is kept under
 * a mutex, because the record-source callbacks read it through firstDay and lastDay. Most methods
 * are single statements run through QueryValue, QueryRecord or OpenQuery.
 */
#include "clDB.h"

#include "clBed.h"
#include "clDay.h"
#include "clLocalStatement.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QComboBox>
#include <QMutexLocker>
#include <QSqlError>
#include <QVector>

namespace {

QDate dateFromKey(const QVariant &value)
{
    return dateFromKeyText(value.toString());
}

} // namespace

// The range is half-open: a stay from the 1st to the 3rd checks the nights of the 1st and the 2nd.
// Any occupancy row in it makes the bed taken.
bool clDB::IsBedFree(int bedId, const QDate &first, const QDate &end)
{
    const QVariant count = QueryValue(
        QStringLiteral("SELECT Count(*) FROM tbelegung LEFT JOIN tdatum ON id_datum=datum_id"
                       " WHERE id_bett=? and datum >= ? and datum < ?"),
        {bedId, dateKeyText(first).toInt(), dateKeyText(end).toInt()});
    return count.toInt() == 0;
}

bool clDB::CountConflicts()
{
    // Sums persons marked in conflict and queued conflict rows; the result is also cached in
    // m_bConflicts.
    const QVariant count
        = QueryValue(QStringLiteral("SELECT (SELECT count(*) FROM tperson WHERE konflikt>0)"
                                    " + (SELECT count(*) FROM ltconflict)"));
    m_bConflicts = count.toInt() > 0;
    return m_bConflicts;
}

QDate clDB::GetArrival(int reservationNumber)
{
    // Numbers below 1 return an invalid date without querying.
    if (reservationNumber < 1)
        return QDate();
    return dateFromKey(QueryValue(QStringLiteral("SELECT ankunft FROM treservation WHERE res_nr=?"),
                                  {reservationNumber}));
}

bool clDB::HoldsReservation(int reservationNumber)
{
    return QueryValue(QStringLiteral("SELECT count(*) FROM treservation WHERE res_nr=?"), {reservationNumber}).toInt()
        > 0;
}

void clDB::ReadDateRange()
{
    // Both queries run before the lock is taken, and only the assignment is locked, so a reader
    // never sees a new first day paired with an old last day.
    const QDate first = dateFromKey(QueryValue(QStringLiteral("SELECT MIN(datum) FROM tdatum")));
    const QDate last = dateFromKey(QueryValue(QStringLiteral("SELECT MAX(datum) FROM tdatum")));
    QMutexLocker lock(&m_dateRangeMutex);
    m_FirstDay = first;
    m_LastDay = last;
}

QDate clDB::firstDay() const
{
    QMutexLocker lock(&m_dateRangeMutex);
    return m_FirstDay;
}

QDate clDB::lastDay() const
{
    QMutexLocker lock(&m_dateRangeMutex);
    return m_LastDay;
}

void clDB::LoadBookingChannels()
{
    // Without the table, the channels set earlier stay as they were.
    if (!TableExists(QStringLiteral("tbuchungskanal")))
        return;
    // Rows of hostel 0 are shared and are read along with the current hostel's own rows.
    clDict channels;
    QueryKeyValueMap(QStringLiteral("SELECT buchungskanal_id, bezeichnung_")
                         + languageColumnSuffix(m_pCommon->language())
                         + QStringLiteral(" FROM tbuchungskanal WHERE id_hostel=0 OR id_hostel=?"
                                          " ORDER BY buchungskanal_id"),
                     channels, {m_pCommon->hostelId()});
    m_pCommon->setBookingChannels(channels);
}

void clDB::DeleteReservationLocal(int reservationNumber)
{
    const QVariant reservationId
        = QueryValue(QStringLiteral("SELECT reservation_id FROM treservation WHERE res_nr=?"),
                     {reservationNumber});
    // An unknown number deletes nothing. Every dependent table is then cleared by the internal id
    // read here, which stays usable after its reservation row is gone.
    if (!reservationId.isValid())
        return;
    ExecSQL(QStringLiteral("DELETE FROM treservation WHERE reservation_id=?"), {reservationId});
    ExecSQL(QStringLiteral("DELETE FROM tperson WHERE id_reservation=?"), {reservationId});
    ExecSQL(QStringLiteral("DELETE FROM tzusatz_x_reservation WHERE id_reservation=?"),
            {reservationId});
    ExecSQL(QStringLiteral("DELETE FROM tzahlung WHERE id_reservation=?"), {reservationId});
    // Field values would otherwise outlive the reservation and attach to the
    // next one that receives the same local id.
    ExecSQL(QStringLiteral("DELETE FROM tresfeldwert WHERE id_reservation=?"), {reservationId});
}

void clDB::CleanOccupancy()
{
    // Collected first, so the deletions never run under the open SELECT.
    QVector<QVariantList> nights;
    // Occupied nights whose person no longer exists (null after the left join) or is in conflict.
    QSqlQuery query = OpenQuery(QStringLiteral(
        "SELECT id_datum, id_bett FROM tbelegung LEFT JOIN tperson ON id_person=person_id"
        " WHERE person_id IS NULL OR konflikt > 0"));
    while (query.next())
        nights.append({query.value(0), query.value(1)});
    for (const QVariantList &night : qAsConst(nights))
        ExecSQL(QStringLiteral("DELETE FROM tbelegung WHERE id_datum=? AND id_bett=?"), night);
}

void clDB::FillComboBox(QComboBox *box, const QString &sql, int keep, bool toolTips,
                        const QVariantList &values)
{
    // Items up to keep survive, and the query's rows follow them. With keep 2 and five items, the
    // last three are removed first.
    if (keep <= 0)
        box->clear();
    while (box->count() > qMax(0, keep))
        box->removeItem(box->count() - 1);

    QSqlQuery query = OpenQuery(sql, values);
    if (!query.isActive()) {
        m_pCommon->writeLog(QStringLiteral("clDB::FillComboBox(%1): Query not active: %2 sql: %3")
                                .arg(box->objectName(), query.lastError().text(), sql));
        return;
    }
    int added = 0;
    while (query.next()) {
        // Column 0 is the item's data and column 1 its text; a blank text shows dots and the id,
        // so the entry stays selectable.
        QString text = query.value(1).toString().trimmed();
        if (text.isEmpty())
            text = QStringLiteral("......... (id=") + query.value(0).toString() + QLatin1Char(')');
        box->addItem(text, query.value(0));
        // Tool tips also require osId() to be 3.
        if (toolTips && osId() == 3)
            box->setItemData(box->count() - 1, text, Qt::ToolTipRole);
        ++added;
    }
    // The count is always logged; a query that yields no rows is logged once more.
    if (added == 0)
        m_pCommon->writeLog(QStringLiteral("clDB::FillComboBox(%1): Query returned no rows!")
                                .arg(box->objectName()));
    m_pCommon->writeLog(
        QStringLiteral("clDB::FillComboBox(%1): %2 items added").arg(box->objectName()).arg(added));
}

void clDB::GetBedList(QList<std::shared_ptr<clBed>> &rows, QList<std::shared_ptr<clBed>> &all,
                      const QDate &first, const QDate &end, const QString &filter, bool byRooms,
                      bool oneRowPerRoom, bool withMattresses)
{
    rows.clear();
    all.clear();
    // Every bed with its room and price category in one statement; a bed
    // counts when its room group has a day in the range. The room groups of
    // the range are read once, not once for every bed.
    QString sql = clBed::selectText()
                  + QStringLiteral(" WHERE tzimmer.id_zimmer_gr IN (SELECT id_zimmer_gr FROM tdatum"
                                   " WHERE datum>=? AND datum<?)");
    // An empty filter list adds no condition; byRooms decides whether the ids are rooms or price
    // categories.
    const QString ids = idListText(filter);
    if (!ids.isEmpty()) {
        sql += byRooms ? QStringLiteral("    AND id_zimmer in (")
                       : QStringLiteral("    AND id_preiskat in (");
        sql += ids + QLatin1Char(')');
    }
    sql += QStringLiteral(" ORDER BY tzimmer.pos, buchstabe, bett_id");

    // Through SQLite's own interface, as the grid's other statements: Qt's
    // driver converts every column of every bed, read or not.
    clLocalStatement query(*this, sql, {dateKeyText(first).toInt(), dateKeyText(end).toInt()});
    while (query.next()) {
        auto bed = std::make_shared<clBed>(clBed::fromRow(query));
        // all receives every bed, mattresses included, while rows holds only the beds to display.
        all.append(bed);
        if (bed->isMattress() && !withMattresses)
            continue;
        // Keeps the first displayed bed of each run of the same room, so it relies on the ORDER BY
        // placing a room's beds together. Mattresses are skipped before this test, so a room's
        // first regular bed represents it.
        if (oneRowPerRoom && !rows.isEmpty() && rows.last()->roomId() == bed->roomId())
            continue;
        rows.append(bed);
    }
}

clDict clDB::CountryNames()
{
    clDict names;
    QueryKeyValueMap(QStringLiteral("SELECT land_id, name_") + languageColumnSuffix(moCommon::instance()->language())
                         + QStringLiteral(" FROM tland"),
                     names);
    return names;
}

QString clDB::PaymentTypesSQL(bool allTypes)
{
    const QString chosen
        = allTypes ? QString() : idListText(get_Value(QStringLiteral("paymenttypes")));
    QString sql;
    // With allTypes set, or an empty chosen list, WHERE 1 keeps the statement valid for the AND
    // that follows. Names starting with "(" are always left out.
    if (!chosen.isEmpty())
        sql = QStringLiteral("SELECT zahlungsart_id, bezeichnung FROM tzahlungsart ")
              + QStringLiteral("WHERE zahlungsart_id IN (") + chosen + QStringLiteral(") ");
    else
        sql = QStringLiteral("SELECT zahlungsart_id, bezeichnung FROM tzahlungsart WHERE 1 ");
    return sql + QStringLiteral("  AND bezeichnung NOT LIKE '(%' ORDER BY pos");
}

QString clDB::ListToText(const QStringList &items)
{
    // "a" and "b" give "[a,b]", and an empty list gives "[]". The items are not quoted or escaped.
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

int clDB::OnlineBlockId(const QString &fieldValue)
{
    // Non-numeric text gives 0, which GetOnlineBlockTitle treats as no block.
    return fieldValue.trimmed().toInt();
}

QString clDB::GetOnlineBlockTitle(const QString &fieldValue)
{
    const int blockId = OnlineBlockId(fieldValue);
    if (blockId == 0)
        return QString();
    return QueryValue(QStringLiteral("SELECT titel FROM tonline_block WHERE online_block_id=?"),
                      {blockId})
        .toString()
        .trimmed();
}

void clDB::GetDayInfo(clDay &day)
{
    // Every field of day is written on each call, except the free-bed counts when the record lacks
    // frei.
    const int dateKey = dateKeyText(day.date).toInt();
    const clDict staying
        = QueryRecord(QStringLiteral("SELECT count(*) as ln, bemerkung as info FROM tbelegung"
                                     " JOIN tperson ON id_person=person_id"
                                     " JOIN tdatum ON id_datum=datum_id and datum=?"
                                     " WHERE geschlecht < 3 GROUP BY datum"),
                      {dateKey});
    // A night nobody stays gives no row; it still has to read 0 after a
    // refresh, not the count from before.
    day.persons = staying.value(QStringLiteral("ln")).toInt();
    day.note = QueryValue(QStringLiteral("SELECT bemerkung FROM tdatum WHERE datum=?"), {dateKey})
                   .toString();
    day.priceGroup
        = QueryValue(QStringLiteral("SELECT id_preis_gr FROM tdatum WHERE datum=?"), {dateKey})
              .toInt();
    // Beds with no occupancy on that date are found by the left join on tbelegung leaving id_bett
    // null. matratze=0 counts as a regular bed and matratze=1 as an extra bed.
    const clDict free = QueryRecord(
        QStringLiteral("SELECT sum(matratze=0) as frei, sum(matratze=1) as addfrei FROM tbett"
                       " LEFT JOIN tzimmer ON id_zimmer=zimmer_id"
                       " LEFT JOIN tzimmer_gr ON id_zimmer_gr=zimmer_gr_id"
                       " LEFT JOIN tbelegung ON bett_id=id_bett"
                       " and id_datum=(SELECT datum_id FROM tdatum WHERE datum=?)"
                       " WHERE id_bett is null"),
        {dateKey});
    if (free.contains(QStringLiteral("frei"))) {
        day.freeBeds = free.value(QStringLiteral("frei")).toInt();
        day.freeExtraBeds = free.value(QStringLiteral("addfrei")).toInt();
    }
}
