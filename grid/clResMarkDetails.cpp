#include "clResMarkDetails.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clResMarkBase.h"
#include "clResMarkCache.h"
#include "sqlText.h"

#include <QHash>
#include <QSqlQuery>

namespace {
const int OpenAmountFieldType = 10;
const int BlockFieldType = 1;

QString fieldCondition(int type)
{
    return QStringLiteral("id_reservation=? AND id_resfeldtyp=") + QString::number(type)
           + QStringLiteral(" AND resfeldindex=0");
}

// The reservations of a load: those whose stay overlaps the shown nights.
const QString LoadReservations
    = QStringLiteral("SELECT reservation_id FROM treservation WHERE ankunft<? AND abreise>?");

QString batchFieldValues(int type)
{
    return QStringLiteral("SELECT id_reservation, wert FROM tresfeldwert WHERE id_resfeldtyp=")
           + QString::number(type)
           + QStringLiteral(" AND resfeldindex=0 AND id_reservation IN (") + LoadReservations
           + QLatin1Char(')');
}

// Reservation id (first column) -> second column, for every row.
QHash<int, QVariant> keyedValues(clDB *db, const QString &sql, const QVariantList &values)
{
    QHash<int, QVariant> result;
    QSqlQuery query = db->OpenQuery(sql, values);
    while (query.next())
        result.insert(query.value(0).toInt(), query.value(1));
    return result;
}

QString openAmountOf(const QString &fieldValue, bool hasField,
                     const clResMarkDetails::Inputs &inputs)
{
    if (hasField)
        return fieldValue;
    return clDecimalString::subtract(clDecimalString::add(inputs.nettoText, inputs.serviceCosts),
                                     inputs.paidAmount);
}
} // namespace

QString clResMarkDetails::costColumns()
{
    return QStringLiteral(
        "  , (SELECT IFNULL(SUM(anzahl * zp.preis), 0)"
        "     FROM tzusatz_x_reservation as zxr,"
        " (SELECT datum_id, id_zusatz_gr FROM tdatum WHERE datum=ankunft) as dat"
        "     LEFT JOIN tzusatz_preis as zp ON zxr.id_zusatzleistung=zp.id_zusatzleistung"
        " AND dat.id_zusatz_gr=zp.id_zusatz_gr"
        "     WHERE id_reservation=reservation_id) as service_costs"
        "  , (SELECT IFNULL(SUM(betrag), 0) FROM tzahlung"
        " WHERE id_reservation=reservation_id) as paid_amount");
}

bool clResMarkDetails::fromCache(clResMarkBase &mark, int reservationId)
{
    const clResMarkCache *cache = clResMarkCache::find(reservationId);
    if (!cache)
        return false;
    mark.m_openAmount = cache->openAmount;
    mark.m_paymentOverdue = cache->paymentOverdue;
    mark.m_blockTitle = cache->blockTitle;
    mark.m_roomCount = cache->roomCount;
    mark.m_groupRoomCount = cache->groupRoomCount;
    mark.m_extrasCodes = cache->extrasCodes;
    return true;
}

void clResMarkDetails::apply(clResMarkBase &mark, const Inputs &inputs)
{
    if (fromCache(mark, inputs.reservationId))
        return;
    compute(mark, inputs);
    store(inputs.reservationId, mark);
}

void clResMarkDetails::applyForReservation(clResMarkBase &mark, Inputs inputs)
{
    if (fromCache(mark, inputs.reservationId))
        return;
    clDB *db = clDB::instance();
    if (!db)
        return;
    const clDict record = db->QueryRecord(QStringLiteral("SELECT * ") + costColumns()
                                              + QStringLiteral(" FROM treservation "
                                                               " WHERE reservation_id=?"),
                                          {inputs.reservationId});
    const QVariant netto = record.value(QStringLiteral("netto"));
    inputs.nettoText = netto.toString();
    inputs.nettoValue = netto.toDouble();
    inputs.serviceCosts = record.value(QStringLiteral("service_costs")).toString();
    inputs.paidAmount = record.value(QStringLiteral("paid_amount")).toString();
    inputs.nights = record.value(QStringLiteral("dauer")).toInt();
    inputs.nightsValue = record.value(QStringLiteral("dauer")).toDouble();
    inputs.arrivalText = record.value(QStringLiteral("ankunft")).toString();
    inputs.departureText = record.value(QStringLiteral("abreise")).toString();
    compute(mark, inputs);
    store(inputs.reservationId, mark);
}

bool clResMarkDetails::isOverdue(const QString &openAmount, const Inputs &inputs)
{
    const QDate departure = QDate::fromString(inputs.departureText, QStringLiteral("yyyyMMdd"));
    const qint64 nightsLeft = inputs.businessDate.daysTo(departure) - 1;
    if (inputs.nights <= nightsLeft)
        return false;
    const double open = openAmount.toDouble();
    if (nightsLeft <= 0)
        return open > 0;
    return open > inputs.nettoValue / inputs.nightsValue * nightsLeft;
}

void clResMarkDetails::compute(clResMarkBase &mark, const Inputs &inputs)
{
    clDB *db = clDB::instance();
    if (!db)
        return;
    const int id = inputs.reservationId;
    const QString amountField = fieldCondition(OpenAmountFieldType);
    const bool hasAmount
        = db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tresfeldwert WHERE ") + amountField,
                         {id})
              .toInt()
          > 0;
    const QString fieldValue
        = hasAmount ? db->QueryValue(QStringLiteral("SELECT wert FROM tresfeldwert WHERE ")
                                         + amountField,
                                     {id})
                          .toString()
                    : QString();
    mark.m_openAmount = openAmountOf(fieldValue, hasAmount, inputs);
    mark.m_paymentOverdue = isOverdue(mark.m_openAmount, inputs);

    const QString blockField = fieldCondition(BlockFieldType);
    if (db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tresfeldwert WHERE ") + blockField, {id})
            .toInt()
        > 0)
        mark.m_blockTitle = db->GetOnlineBlockTitle(
            db->QueryValue(QStringLiteral("SELECT wert FROM tresfeldwert WHERE ") + blockField, {id})
                .toString());

    const QVariant arrivalDay = db->QueryValue(
        QStringLiteral("SELECT datum_id FROM tdatum WHERE datum=?"), {inputs.arrivalText.toInt()});
    mark.m_roomCount
        = db->QueryValue(QStringLiteral("SELECT COUNT(DISTINCT(id_zimmer)) FROM tbett WHERE bett_id IN"
                                        " (SELECT id_bett FROM tbelegung WHERE id_datum=?"
                                        " AND id_person IN"
                                        " (SELECT person_id FROM tperson WHERE id_reservation=?))"),
                         {arrivalDay, id})
              .toInt();
    mark.m_groupRoomCount = mark.m_roomCount;
    if (inputs.parentId > 0)
        mark.m_groupRoomCount
            = db->QueryValue(
                    QStringLiteral(
                        "SELECT COUNT(DISTINCT(id_zimmer)) FROM tbett WHERE bett_id IN"
                        " (SELECT id_bett FROM tbelegung WHERE id_datum IN"
                        " (SELECT datum_id FROM treservation LEFT JOIN tdatum ON ankunft=datum"
                        " WHERE id_parent=?)"
                        " AND id_person IN (SELECT person_id FROM tperson WHERE id_reservation IN"
                        " (SELECT reservation_id FROM treservation WHERE id_parent=?)))"),
                    {inputs.parentId, inputs.parentId})
                  .toInt();

    // The codes run in the extras' order; an ORDER BY beside the aggregate
    // would not order what it concatenates.
    mark.m_extrasCodes
        = db->QueryValue(QStringLiteral("SELECT GROUP_CONCAT(kuerzel, '') FROM"
                                        " (SELECT kuerzel FROM tzusatz_x_reservation"
                                        " LEFT JOIN tzusatzleistung"
                                        " ON id_zusatzleistung=zusatzleistung_id"
                                        " WHERE id_reservation=? ORDER BY pos)"),
                         {id})
              .toString();
}

void clResMarkDetails::store(int reservationId, const clResMarkBase &mark)
{
    auto *cache = new clResMarkCache;
    cache->openAmount = mark.m_openAmount;
    cache->paymentOverdue = mark.m_paymentOverdue;
    cache->blockTitle = mark.m_blockTitle;
    cache->roomCount = mark.m_roomCount;
    cache->groupRoomCount = mark.m_groupRoomCount;
    cache->extrasCodes = mark.m_extrasCodes;
    clResMarkCache::insert(reservationId, cache);
}

void clResMarkDetails::preload(const QDate &first, const QDate &end, const QDate &businessDate)
{
    clDB *db = clDB::instance();
    if (!db)
        return;
    const QVariantList range = {dateKeyText(end).toInt(), dateKeyText(first).toInt()};

    const QHash<int, QVariant> amounts
        = keyedValues(db, batchFieldValues(OpenAmountFieldType), range);
    const QHash<int, QVariant> blocks = keyedValues(db, batchFieldValues(BlockFieldType), range);
    const QHash<int, QVariant> rooms = keyedValues(
        db,
        QStringLiteral("SELECT r.reservation_id, COUNT(DISTINCT(b.id_zimmer)) FROM treservation r"
                       " JOIN tdatum d ON d.datum=r.ankunft"
                       " JOIN tperson p ON p.id_reservation=r.reservation_id"
                       " JOIN tbelegung bel ON bel.id_person=p.person_id"
                       " AND bel.id_datum=d.datum_id"
                       " JOIN tbett b ON b.bett_id=bel.id_bett"
                       " WHERE r.ankunft<? AND r.abreise>? GROUP BY r.reservation_id"),
        range);
    const QHash<int, QVariant> groupRooms = keyedValues(
        db,
        QStringLiteral("SELECT r.id_parent, COUNT(DISTINCT(b.id_zimmer)) FROM treservation r"
                       " JOIN tperson p ON p.id_reservation=r.reservation_id"
                       " JOIN tbelegung bel ON bel.id_person=p.person_id"
                       " JOIN tbett b ON b.bett_id=bel.id_bett"
                       " WHERE r.id_parent IN (SELECT id_parent FROM treservation"
                       " WHERE ankunft<? AND abreise>? AND id_parent>0)"
                       " AND bel.id_datum IN (SELECT datum_id FROM treservation g"
                       " JOIN tdatum ON g.ankunft=datum WHERE g.id_parent=r.id_parent)"
                       " GROUP BY r.id_parent"),
        range);
    const QHash<int, QVariant> extras = keyedValues(
        db,
        QStringLiteral("SELECT id_reservation, GROUP_CONCAT(kuerzel, '') FROM"
                       " (SELECT id_reservation, kuerzel FROM tzusatz_x_reservation"
                       " LEFT JOIN tzusatzleistung ON id_zusatzleistung=zusatzleistung_id"
                       " WHERE id_reservation IN (")
            + LoadReservations
            + QStringLiteral(") ORDER BY id_reservation, pos) GROUP BY id_reservation"),
        range);
    const QHash<int, QVariant> blockTitles = keyedValues(
        db, QStringLiteral("SELECT online_block_id, titel FROM tonline_block"), {});

    QSqlQuery query = db->OpenQuery(
        QStringLiteral("SELECT reservation_id, netto, dauer, ankunft, abreise, id_parent")
            + costColumns() + QStringLiteral(" FROM treservation WHERE ankunft<? AND abreise>?"),
        range);
    query.setForwardOnly(true);
    while (query.next()) {
        Inputs inputs;
        inputs.reservationId = query.value(0).toInt();
        inputs.nettoText = query.value(1).toString();
        inputs.nettoValue = query.value(1).toDouble();
        inputs.nightsValue = query.value(2).toDouble();
        inputs.nights = query.value(2).toInt();
        inputs.arrivalText = query.value(3).toString();
        inputs.departureText = query.value(4).toString();
        inputs.parentId = query.value(5).toInt();
        inputs.serviceCosts = query.value(6).toString();
        inputs.paidAmount = query.value(7).toString();
        inputs.businessDate = businessDate;

        auto *cache = new clResMarkCache;
        const int id = inputs.reservationId;
        cache->openAmount
            = openAmountOf(amounts.value(id).toString(), amounts.contains(id), inputs);
        cache->paymentOverdue = isOverdue(cache->openAmount, inputs);
        if (blocks.contains(id))
            cache->blockTitle = blockTitles.value(clDB::OnlineBlockId(blocks.value(id).toString()))
                                    .toString()
                                    .trimmed();
        cache->roomCount = rooms.value(id).toInt();
        cache->groupRoomCount
            = inputs.parentId > 0 ? groupRooms.value(inputs.parentId).toInt() : cache->roomCount;
        cache->extrasCodes = extras.value(id).toString();
        clResMarkCache::insert(id, cache);
    }
}
