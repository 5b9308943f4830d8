#include "clResMarkDetails.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clResMarkBase.h"
#include "clResMarkCache.h"
#include "sqlText.h"

#include <QHash>
#include <QSet>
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
// reservation id, read with one statement; they stand in for the statements
// of a single reservation until the next load or forgetLoad(). The room
// counts read so far, by reservation and by group.
struct LoadRules
{
    bool loaded = false;
    QHash<int, QVariant> amounts;
    QHash<int, QVariant> blocks;
    QHash<int, QVariant> extras;
    QHash<int, QVariant> blockTitles;
    QHash<int, int> rooms;
    QHash<int, int> groupRooms;
};

LoadRules &loadRules()
{
    static LoadRules rules;
    return rules;
}

// The count the statement gives for the id (bound twice), read once per
// load.
int countOnce(QHash<int, int> &known, int id, const QString &sql)
{
    const auto it = known.constFind(id);
    if (it != known.cend())
        return *it;
    clDB *db = clDB::instance();
    const int count = db ? db->QueryValue(sql, {id, id}).toInt() : 0;
    known.insert(id, count);
    return count;
}

// The open amount and block fields of the listed reservations; the type is
// filtered after the lookup by reservation (unary +), so that each
// reservation costs one index search, not one per type.
void readFieldValues(clDB *db, const QString &ids, LoadRules &rules)
{
    QSqlQuery query = db->OpenQuery(
        QStringLiteral("SELECT id_reservation, id_resfeldtyp, IFNULL(wert, '')"
                       " FROM (SELECT value AS shown_id FROM json_each(?))"
                       " CROSS JOIN tresfeldwert ON id_reservation=shown_id"
                       " WHERE +id_resfeldtyp IN (%1, %2) AND +resfeldindex=0")
            .arg(OpenAmountFieldType)
            .arg(BlockFieldType),
        {ids}, true);
    while (query.next()) {
        QHash<int, QVariant> &values
            = query.value(1).toInt() == OpenAmountFieldType ? rules.amounts : rules.blocks;
        values.insert(query.value(0).toInt(), query.value(2));
    }
}

// The extras' codes of the listed reservations, each reservation's in the
// extras' order, joined without separator; reservations without extras give
// no row.
void readExtrasCodes(clDB *db, const QString &ids, LoadRules &rules)
{
    QSqlQuery query = db->OpenQuery(
        QStringLiteral("SELECT id_reservation, kuerzel"
                       " FROM (SELECT key AS shown_at, value AS shown_id FROM json_each(?))"
                       " CROSS JOIN tzusatz_x_reservation ON id_reservation=shown_id"
                       " LEFT JOIN tzusatzleistung ON id_zusatzleistung=zusatzleistung_id"
                       " ORDER BY shown_at, pos"),
        {ids}, true);
    int current = 0;
    QString codes;
    const auto flush = [&] {
        if (current != 0)
            rules.extras.insert(current, codes);
    };
    while (query.next()) {
        const int id = query.value(0).toInt();
        if (id != current) {
            flush();
            current = id;
            codes.clear();
        }
        codes += query.value(1).toString();
    }
    flush();
}

// What a bar that carries only the reservation id needs of its
// reservation's record for the rules.
std::vector<clResMarkDetails::Inputs> readRecords(clDB *db, const QString &ids,
                                                  const QDate &businessDate)
{
    enum { Id, Parent, Netto, Dauer, Abreise, ServiceCosts, PaidAmount };
    QSqlQuery query = db->OpenQuery(
        QStringLiteral("SELECT reservation_id, id_parent, netto, dauer, abreise")
            + clResMarkDetails::costColumns()
            + QStringLiteral(" FROM (SELECT value AS shown_id FROM json_each(?))"
                             " CROSS JOIN treservation ON reservation_id=shown_id"),
        {ids}, true);
    std::vector<clResMarkDetails::Inputs> records;
    while (query.next()) {
        clResMarkDetails::Inputs inputs;
        inputs.reservationId = query.value(Id).toInt();
        inputs.nettoText = query.value(Netto).toString();
        inputs.nettoValue = query.value(Netto).toDouble();
        inputs.nightsValue = query.value(Dauer).toDouble();
        inputs.nights = query.value(Dauer).toInt();
        inputs.departureText = query.value(Abreise).toString();
        inputs.parentId = query.value(Parent).toInt();
        inputs.serviceCosts = query.value(ServiceCosts).toString();
        inputs.paidAmount = query.value(PaidAmount).toString();
        inputs.businessDate = businessDate;
        records.push_back(inputs);
    }
    return records;
}

QString openAmountOf(const QString &fieldValue, bool hasField,
                     const clResMarkDetails::Inputs &inputs)
{
    if (hasField)
        return fieldValue;
    // Sums are exact, so adding no extras changes nothing; most
    // reservations have none, and the sum is the larger part of the work.
    const QString gross = inputs.serviceCosts == QLatin1String("0")
                              ? inputs.nettoText
                              : clDecimalString::add(inputs.nettoText, inputs.serviceCosts);
    return clDecimalString::subtract(gross, inputs.paidAmount);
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
    bool hasField = false;
    const QString field = readAmountField(inputs.reservationId, hasField);
    mark.m_openAmount = openAmountOf(field, hasField, inputs);
    mark.m_paymentOverdue = isOverdue(mark.m_openAmount, inputs);
    readBlockAndExtras(mark, inputs.reservationId);
}

QString clResMarkDetails::openAmount(const QString &amountField, bool hasAmountField,
                                     const Inputs &inputs)
{
    return openAmountOf(amountField, hasAmountField, inputs);
}

void clResMarkDetails::applyExceptAmount(clResMarkBase &mark, int reservationId,
                                         QString &amountField, bool &hasAmountField)
{
    if (const clResMarkCache *cache = clResMarkCache::find(reservationId)) {
        mark.m_blockTitle = cache->blockTitle;
        mark.m_roomCount = cache->roomCount;
        mark.m_groupRoomCount = cache->groupRoomCount;
        mark.m_extrasCodes = cache->extrasCodes;
        amountField = cache->amountField;
        hasAmountField = cache->hasAmountField;
        return;
    }
    amountField = readAmountField(reservationId, hasAmountField);
    readBlockAndExtras(mark, reservationId);
    store(reservationId, mark, amountField, hasAmountField);
}

QString clResMarkDetails::readAmountField(int reservationId, bool &hasField)
{
    const LoadRules &rules = loadRules();
    if (rules.loaded) {
        const auto it = rules.amounts.constFind(reservationId);
        hasField = it != rules.amounts.cend();
        return hasField ? it->toString() : QString();
    }
    clDB *db = clDB::instance();
    hasField = false;
    if (!db)
        return QString();
    const QString amountField = fieldCondition(OpenAmountFieldType);
    hasField = db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tresfeldwert WHERE ")
                                  + amountField,
                              {reservationId})
                   .toInt()
               > 0;
    return hasField ? db->QueryValue(QStringLiteral("SELECT wert FROM tresfeldwert WHERE ")
                                         + amountField,
                                     {reservationId})
                          .toString()
                    : QString();
}

void clResMarkDetails::readBlockAndExtras(clResMarkBase &mark, int reservationId)
{
    const LoadRules &rules = loadRules();
    const int id = reservationId;
    if (rules.loaded) {
        if (rules.blocks.contains(id))
            mark.m_blockTitle
                = rules.blockTitles.value(clDB::OnlineBlockId(rules.blocks.value(id).toString()))
                      .toString()
                      .trimmed();
        mark.m_extrasCodes = rules.extras.value(id).toString();
        return;
    }
    clDB *db = clDB::instance();
    if (!db)
        return;
    const QString blockField = fieldCondition(BlockFieldType);
    if (db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tresfeldwert WHERE ") + blockField, {id})
            .toInt()
        > 0)
        mark.m_blockTitle = db->GetOnlineBlockTitle(
            db->QueryValue(QStringLiteral("SELECT wert FROM tresfeldwert WHERE ") + blockField, {id})
                .toString());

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

void clResMarkDetails::store(int reservationId, const clResMarkBase &mark,
                             const QString &amountField, bool hasAmountField)
{
    auto *cache = new clResMarkCache;
    cache->amountField = amountField;
    cache->hasAmountField = hasAmountField;
    cache->openAmount = mark.m_openAmount;
    cache->paymentOverdue = mark.m_paymentOverdue;
    cache->blockTitle = mark.m_blockTitle;
    cache->roomCount = mark.m_roomCount;
    cache->groupRoomCount = mark.m_groupRoomCount;
    cache->extrasCodes = mark.m_extrasCodes;
    clResMarkCache::insert(reservationId, cache);
}

int clResMarkDetails::roomCount(int reservationId)
{
    return countOnce(loadRules().rooms, reservationId,
                     QStringLiteral("SELECT COUNT(DISTINCT(id_zimmer)) FROM tbett WHERE bett_id IN"
                                    " (SELECT id_bett FROM tbelegung WHERE id_datum="
                                    "(SELECT datum_id FROM tdatum WHERE datum="
                                    "(SELECT ankunft FROM treservation WHERE reservation_id=?))"
                                    " AND id_person IN"
                                    " (SELECT person_id FROM tperson WHERE id_reservation=?))"));
}

int clResMarkDetails::groupRoomCount(int parentId)
{
    return countOnce(loadRules().groupRooms, parentId,
                     QStringLiteral("SELECT COUNT(DISTINCT(id_zimmer)) FROM tbett WHERE bett_id IN"
                                    " (SELECT id_bett FROM tbelegung WHERE id_datum IN"
                                    " (SELECT datum_id FROM treservation LEFT JOIN tdatum"
                                    " ON ankunft=datum WHERE id_parent=?)"
                                    " AND id_person IN (SELECT person_id FROM tperson"
                                    " WHERE id_reservation IN"
                                    " (SELECT reservation_id FROM treservation WHERE id_parent=?)))"));
}

void clResMarkDetails::forgetLoad()
{
    loadRules() = LoadRules();
}

void clResMarkDetails::preload(const QList<int> &reservationIds, const QDate &businessDate,
                               bool withRecords)
{
    forgetLoad();
    clDB *db = clDB::instance();
    if (!db)
        return;
    // The reservations come as one bound JSON array, each once; each
    // statement then looks a reservation up once, and only reservations that
    // have a value give a row.
    QSet<int> listed;
    QStringList idTexts;
    for (int id : reservationIds)
        if (!listed.contains(id)) {
            listed.insert(id);
            idTexts.append(QString::number(id));
        }
    const QString ids = QLatin1Char('[') + idTexts.join(QLatin1Char(',')) + QLatin1Char(']');

    LoadRules rules;
    readFieldValues(db, ids, rules);
    readExtrasCodes(db, ids, rules);
    rules.blockTitles = keyedValues(
        db, QStringLiteral("SELECT online_block_id, titel FROM tonline_block"), {});
    rules.loaded = true;
    loadRules() = rules;
    if (!withRecords)
        return;
    for (const Inputs &inputs : readRecords(db, ids, businessDate)) {
        if (clResMarkCache::find(inputs.reservationId))
            continue;
        clResMarkBase values(0, 0, nullptr);
        compute(values, inputs);
        store(inputs.reservationId, values);
    }
}
