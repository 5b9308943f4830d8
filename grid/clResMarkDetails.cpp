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

// Reservation id (first column) -> second column, for every row.
QHash<int, QVariant> keyedValues(clDB *db, const QString &sql, const QVariantList &values)
{
    QHash<int, QVariant> result;
    QSqlQuery query = db->OpenQuery(sql, values, true);
    while (query.next())
        result.insert(query.value(0).toInt(), query.value(1));
    return result;
}

// The rule values of the reservations of the last load, keyed by
// reservation id (the group's rooms by group), read with one statement per
// rule; they stand in for the statements of a single reservation until the
// next load or forgetLoad().
struct LoadRules
{
    bool loaded = false;
    QHash<int, QVariant> amounts;
    QHash<int, QVariant> blocks;
    QHash<int, QVariant> rooms;
    QHash<int, QVariant> groupRooms;
    QHash<int, QVariant> extras;
    QHash<int, QVariant> blockTitles;
};

LoadRules &loadRules()
{
    static LoadRules rules;
    return rules;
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
    const QDate departure = dateFromKeyText(inputs.departureText);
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
    const LoadRules &rules = loadRules();
    if (rules.loaded) {
        const int id = inputs.reservationId;
        mark.m_openAmount = openAmountOf(rules.amounts.value(id).toString(),
                                         rules.amounts.contains(id), inputs);
        mark.m_paymentOverdue = isOverdue(mark.m_openAmount, inputs);
        if (rules.blocks.contains(id))
            mark.m_blockTitle
                = rules.blockTitles.value(clDB::OnlineBlockId(rules.blocks.value(id).toString()))
                      .toString()
                      .trimmed();
        mark.m_roomCount = rules.rooms.value(id).toInt();
        mark.m_groupRoomCount = inputs.parentId > 0
                                    ? rules.groupRooms.value(inputs.parentId).toInt()
                                    : mark.m_roomCount;
        mark.m_extrasCodes = rules.extras.value(id).toString();
        return;
    }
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

void clResMarkDetails::forgetLoad()
{
    loadRules() = LoadRules();
}

void clResMarkDetails::preload(const QDate &first, const QDate &end, const QDate &businessDate,
                               bool withRecords)
{
    forgetLoad();
    clDB *db = clDB::instance();
    if (!db)
        return;
    const QVariantList range = {dateKeyText(end).toInt(), dateKeyText(first).toInt()};
    const QString loadReservations
        = QStringLiteral("SELECT reservation_id FROM treservation WHERE ankunft<? AND abreise>?");
    LoadRules rules;
    QSqlQuery fields = db->OpenQuery(
        QStringLiteral("SELECT id_reservation, id_resfeldtyp, wert FROM tresfeldwert"
                       " WHERE id_resfeldtyp IN (1, 10) AND resfeldindex=0"
                       " AND id_reservation IN (")
            + loadReservations + QLatin1Char(')'),
        range, true);
    while (fields.next())
        (fields.value(1).toInt() == OpenAmountFieldType ? rules.amounts : rules.blocks)
            .insert(fields.value(0).toInt(), fields.value(2));
    // The joins run in the written order (CROSS JOIN): left to itself the
    // planner walks every bed night of the replica instead of going from
    // the view's reservations to their persons' nights.
    rules.rooms = keyedValues(
        db,
        QStringLiteral("SELECT r.reservation_id, COUNT(DISTINCT(b.id_zimmer)) FROM treservation r"
                       " CROSS JOIN tdatum d CROSS JOIN tperson p CROSS JOIN tbelegung bel"
                       " CROSS JOIN tbett b"
                       " WHERE r.ankunft<? AND r.abreise>? AND d.datum=r.ankunft"
                       " AND p.id_reservation=r.reservation_id AND bel.id_person=p.person_id"
                       " AND bel.id_datum=d.datum_id AND b.bett_id=bel.id_bett"
                       " GROUP BY r.reservation_id"),
        range);
    // Once per group, not once per member; the members of all groups come
    // from one pass over the reservations instead of two passes per group.
    rules.groupRooms = keyedValues(
        db,
        QStringLiteral("WITH members AS MATERIALIZED (SELECT id_parent, reservation_id, ankunft"
                       " FROM treservation WHERE id_parent IN (SELECT id_parent FROM treservation"
                       " WHERE ankunft<? AND abreise>? AND id_parent>0))"
                       " SELECT m.id_parent, COUNT(DISTINCT(b.id_zimmer)) FROM members m"
                       " CROSS JOIN tperson p CROSS JOIN tbelegung bel CROSS JOIN tbett b"
                       " WHERE p.id_reservation=m.reservation_id AND bel.id_person=p.person_id"
                       " AND b.bett_id=bel.id_bett AND bel.id_datum IN (SELECT d.datum_id"
                       " FROM members a JOIN tdatum d ON d.datum=a.ankunft"
                       " WHERE a.id_parent=m.id_parent)"
                       " GROUP BY m.id_parent"),
        range);
    rules.extras = keyedValues(
        db,
        QStringLiteral("SELECT id_reservation, GROUP_CONCAT(kuerzel, '') FROM"
                       " (SELECT id_reservation, kuerzel FROM tzusatz_x_reservation"
                       " LEFT JOIN tzusatzleistung ON id_zusatzleistung=zusatzleistung_id"
                       " WHERE id_reservation IN (")
            + loadReservations
            + QStringLiteral(") ORDER BY id_reservation, pos) GROUP BY id_reservation"),
        range);
    rules.blockTitles = keyedValues(
        db, QStringLiteral("SELECT online_block_id, titel FROM tonline_block"), {});
    rules.loaded = true;
    loadRules() = rules;
    if (!withRecords)
        return;

    QSqlQuery query = db->OpenQuery(
        QStringLiteral("SELECT reservation_id, netto, dauer, ankunft, abreise, id_parent")
            + costColumns() + QStringLiteral(" FROM treservation WHERE ankunft<? AND abreise>?"),
        range, true);
    while (query.next()) {
        clResMarkBase values(0, 0, nullptr);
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
        compute(values, inputs);
        store(inputs.reservationId, values);
    }
}
