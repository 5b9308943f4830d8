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
    preload(QStringLiteral("ankunft<? AND abreise>?"),
            {dateKeyText(end).toInt(), dateKeyText(first).toInt()}, businessDate, withRecords);
}

void clResMarkDetails::preload(const QString &shown, const QVariantList &values,
                               const QDate &businessDate, bool withRecords)
{
    forgetLoad();
    clDB *db = clDB::instance();
    if (!db)
        return;
    // One pass over the reservations takes the shown ones and every member
    // of a group; each rule is then a few index lookups per reservation.
    // The joins of the room rules run in the written order (CROSS JOIN):
    // left to itself the planner walks every bed night of a day instead of
    // going from the reservation's persons to their nights.
    const QString recordColumns = withRecords ? QStringLiteral(", netto, dauer") + costColumns()
                                              : QString();
    QString sql
        = QStringLiteral(
              "WITH res AS MATERIALIZED (SELECT reservation_id, id_parent, ankunft, abreise,"
              " (")
          + shown + QStringLiteral(") AS shown") + recordColumns
          + QStringLiteral(" FROM treservation WHERE (")
          + shown
          + QStringLiteral(
              ") OR id_parent>0),"
              // The groups of the shown reservations with all their members,
              // and the nights on which one of them arrives.
              " members AS MATERIALIZED (SELECT id_parent, reservation_id, ankunft FROM res"
              " WHERE id_parent IN (SELECT id_parent FROM res WHERE shown AND id_parent>0)),"
              " arrivals AS MATERIALIZED (SELECT DISTINCT m.id_parent, d.datum_id FROM members m"
              " JOIN tdatum d ON d.datum=m.ankunft),"
              " groups AS (SELECT m.id_parent, COUNT(DISTINCT(b.id_zimmer)) AS rooms FROM members m"
              " CROSS JOIN tperson p CROSS JOIN tbelegung bel CROSS JOIN tbett b"
              " WHERE p.id_reservation=m.reservation_id AND bel.id_person=p.person_id"
              " AND b.bett_id=bel.id_bett"
              " AND (m.id_parent, bel.id_datum) IN (SELECT id_parent, datum_id FROM arrivals)"
              " GROUP BY m.id_parent)"
              " SELECT s.reservation_id, s.id_parent, g.rooms,"
              " (SELECT IFNULL(wert, '') FROM tresfeldwert WHERE id_reservation=s.reservation_id"
              " AND id_resfeldtyp=10 AND resfeldindex=0),"
              " (SELECT IFNULL(wert, '') FROM tresfeldwert WHERE id_reservation=s.reservation_id"
              " AND id_resfeldtyp=1 AND resfeldindex=0),"
              " (SELECT COUNT(DISTINCT(b.id_zimmer)) FROM tperson p CROSS JOIN tbelegung bel"
              " CROSS JOIN tbett b WHERE p.id_reservation=s.reservation_id"
              " AND bel.id_person=p.person_id AND bel.id_datum=d.datum_id"
              " AND b.bett_id=bel.id_bett),"
              // The codes run in the extras' order; an ORDER BY beside the
              // aggregate would not order what it concatenates.
              " (SELECT GROUP_CONCAT(kuerzel, '') FROM (SELECT kuerzel FROM tzusatz_x_reservation"
              " LEFT JOIN tzusatzleistung ON id_zusatzleistung=zusatzleistung_id"
              " WHERE id_reservation=s.reservation_id ORDER BY pos))");
    if (withRecords)
        sql += QStringLiteral(", s.netto, s.dauer, s.ankunft, s.abreise, s.service_costs,"
                              " s.paid_amount");
    sql += QStringLiteral(" FROM res s LEFT JOIN tdatum d ON d.datum=s.ankunft"
                          " LEFT JOIN groups g ON g.id_parent=s.id_parent WHERE s.shown");
    enum { Id, Parent, GroupRooms, Amount, Block, Rooms, Extras, Netto, Dauer, Ankunft, Abreise,
           ServiceCosts, PaidAmount };

    LoadRules rules;
    QSqlQuery query = db->OpenQuery(sql, values + values, true);
    std::vector<Inputs> records;
    while (query.next()) {
        const int id = query.value(Id).toInt();
        const QVariant amount = query.value(Amount);
        if (!amount.isNull())
            rules.amounts.insert(id, amount);
        const QVariant block = query.value(Block);
        if (!block.isNull())
            rules.blocks.insert(id, block);
        rules.rooms.insert(id, query.value(Rooms));
        const int parent = query.value(Parent).toInt();
        if (parent > 0)
            rules.groupRooms.insert(parent, query.value(GroupRooms));
        rules.extras.insert(id, query.value(Extras));
        if (!withRecords)
            continue;
        Inputs inputs;
        inputs.reservationId = id;
        inputs.nettoText = query.value(Netto).toString();
        inputs.nettoValue = query.value(Netto).toDouble();
        inputs.nightsValue = query.value(Dauer).toDouble();
        inputs.nights = query.value(Dauer).toInt();
        inputs.arrivalText = query.value(Ankunft).toString();
        inputs.departureText = query.value(Abreise).toString();
        inputs.parentId = parent;
        inputs.serviceCosts = query.value(ServiceCosts).toString();
        inputs.paidAmount = query.value(PaidAmount).toString();
        inputs.businessDate = businessDate;
        records.push_back(inputs);
    }
    rules.blockTitles = keyedValues(
        db, QStringLiteral("SELECT online_block_id, titel FROM tonline_block"), {});
    rules.loaded = true;
    loadRules() = rules;
    for (const Inputs &inputs : records) {
        if (clResMarkCache::find(inputs.reservationId))
            continue;
        clResMarkBase values(0, 0, nullptr);
        compute(values, inputs);
        store(inputs.reservationId, values);
    }
}
