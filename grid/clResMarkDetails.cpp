#include "clResMarkDetails.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clKeyIndex.h"
#include "clLocalStatement.h"
#include "clResMarkBase.h"
#include "clResMarkCache.h"
#include "sqlText.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

// The rule values of the reservations of a load, keyed by reservation id,
// read with one statement per kind; they stand in for the statements of a
// single reservation until the next load or forgetLoad(). The room counts
// read so far, by reservation and by group.
struct clResMarkDetails::Rules
{
    // The reservations read, in ascending order.
    QVector<int> reservations;
    bool loaded = false;
    QHash<int, QVariant> amounts;
    QHash<int, QVariant> blocks;
    QHash<int, QString> extrasCodes;
    QHash<int, QVector<QVariant>> bookedExtras;
    QHash<int, QVariant> blockTitles;
    QHash<int, int> rooms;
    QHash<int, int> groupRooms;
    // A statement failed (the replica was locked longer than the
    // connection waits): some reservations' values are missing.
    bool failed = false;
};

namespace {
const int OpenAmountFieldType = 10;
const int BlockFieldType = 1;

QString fieldCondition(int type)
{
    return QStringLiteral("id_reservation=? AND id_resfeldtyp=") + QString::number(type)
           + QStringLiteral(" AND resfeldindex=0");
}

// Reservation id (first column) -> second column, for every row; failed
// is set where the statement failed.
QHash<int, QVariant> keyedValues(clDB *db, const QString &sql, const QVariantList &values,
                                 bool &failed)
{
    QHash<int, QVariant> result;
    clLocalStatement query(*db, sql, values);
    while (query.next())
        result.insert(query.number(0), query.value(1));
    failed |= query.failed();
    return result;
}

using LoadRules = clResMarkDetails::Rules;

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

// Shown reservations whose ids lie closer than this are read with one range
// of a table's index, the unshown ones between them stepped over, rather than
// with a search of the index each: a search costs about as much as stepping
// over a handful of rows, and the reservations of the shown nights were
// booked over the same weeks, so their ids lie close together.
const int rangeGap = 8;
// A range is bound as one number, its first id times rangeScale plus its
// length: a pair as a JSON array cost the statement a parse of its own for
// each bound, more than the search the range saves. A longer run of ids
// takes more than one range; the scale keeps the numbers short.
const int rangeBits = 10;
const qint64 rangeScale = qint64(1) << rangeBits;

// The sorted ids as ranges of the index, each as one number (rangeScale),
// all in a JSON array bound as one value for json_each. The distances in 64
// bits: a station's own negative ids and the largest ids lie further apart
// than an int holds.
QString jsonIdRanges(const QVector<int> &sortedIds)
{
    QVector<qint64> ranges;
    for (int i = 0; i < sortedIds.size();) {
        const qint64 first = sortedIds.at(i);
        int last = i;
        while (last + 1 < sortedIds.size()
               && qint64(sortedIds.at(last + 1)) - sortedIds.at(last) < rangeGap
               && sortedIds.at(last + 1) - first < rangeScale)
            ++last;
        ranges << first * rangeScale + (sortedIds.at(last) - first);
        i = last + 1;
    }
    return jsonNumberArray(ranges);
}

// The statement's end that reads the rows of the tables' reservations within
// each of the ranges bound as jsonIdRanges, range by range in id order.
QString inRanges(const QString &tables)
{
    return QStringLiteral(" FROM json_each(?) CROSS JOIN ") + tables
           + QStringLiteral(" WHERE id_reservation BETWEEN value >> %1"
                            " AND (value >> %1) + (value & %2)")
                 .arg(rangeBits)
                 .arg(rangeScale - 1);
}

// The ranges bring the unshown reservations between the shown ones too.
bool isShown(const QVector<int> &sortedIds, int id)
{
    return std::binary_search(sortedIds.cbegin(), sortedIds.cend(), id);
}

// The open amount and block fields of the shown reservations, read over the
// ranges of the index; the type is filtered on the index's own columns (unary
// +: not as a search of its own), so a row of another type costs no lookup
// in the table.
void readFieldValues(clDB *db, const QVector<int> &sortedIds, const QString &ranges,
                     LoadRules &rules)
{
    clLocalStatement query(
        *db, QStringLiteral("SELECT id_reservation, id_resfeldtyp, IFNULL(wert, '')")
                 + inRanges(QStringLiteral("tresfeldwert"))
                 + QStringLiteral(" AND +id_resfeldtyp IN (%1, %2) AND +resfeldindex=0")
                       .arg(OpenAmountFieldType)
                       .arg(BlockFieldType),
        {ranges});
    while (query.next()) {
        const int id = query.number(0);
        if (!isShown(sortedIds, id))
            continue;
        QHash<int, QVariant> &values
            = query.number(1) == OpenAmountFieldType ? rules.amounts : rules.blocks;
        values.insert(id, query.value(2));
    }
    rules.failed |= query.failed();
}

// A reservation's booked extras as their rows come: the codes run together,
// and each extra the hostel still offers with its quantity, for the open
// amount.
struct BookedExtras
{
    void add(const clLocalStatement &query, int codeColumn)
    {
        add(query.text(codeColumn), query.value(codeColumn + 1), query.value(codeColumn + 2));
    }
    void add(const QString &code, const QVariant &extraId, const QVariant &quantity)
    {
        codes += code;
        if (!extraId.isNull())
            extras << extraId << quantity;
    }

    QString codes;
    QVector<QVariant> extras;
};

// A reservation's booked extras: the columns BookedExtras::add reads, and the tables.
const QString extrasColumns = QStringLiteral("kuerzel, zusatzleistung_id, anzahl");
const QString extrasTables = QStringLiteral(
    "tzusatz_x_reservation LEFT JOIN tzusatzleistung ON id_zusatzleistung=zusatzleistung_id");

// One booked extra of a shown reservation, with what orders it: the
// reservation, then the extra's position (an extra the hostel no longer
// offers has none and comes first, as NULL sorts first).
struct ListedExtra
{
    int reservationId;
    bool hasPosition;
    qint64 position;
    QString code;
    QVariant extraId;
    QVariant quantity;
};

// An extra the hostel offers, as a booked extra's row joined with the
// extras' table reads it.
struct OfferedExtra
{
    qint64 id;
    bool hasPosition;
    qint64 position;
    QString code;
    QVariant extraId;
};

// The hostel's few extras, by id: looked up here, a booked extra's row needs
// no search of the extras' table, which cost a grid's load as much as
// reading the booked rows themselves. failed is set where the statement
// failed.
std::vector<OfferedExtra> offeredExtras(clDB *db, bool &failed)
{
    enum { Id, Position, Code };
    clLocalStatement query(*db, QStringLiteral("SELECT zusatzleistung_id, pos, kuerzel"
                                               " FROM tzusatzleistung ORDER BY zusatzleistung_id"));
    std::vector<OfferedExtra> extras;
    while (query.next())
        extras.push_back({query.value(Id).toLongLong(), !query.isNull(Position),
                          query.value(Position).toLongLong(), query.text(Code),
                          query.value(Id)});
    failed |= query.failed();
    return extras;
}

// The offered extra of the id a booked row holds, as the join matches it;
// null for none. The column keeps a whole number as one, so anything else
// (NULL, a text, a decimal with a fraction) matches no extra.
const OfferedExtra *offeredExtra(const std::vector<OfferedExtra> &extras, const QVariant &id)
{
    if (id.userType() != QMetaType::LongLong)
        return nullptr;
    const qint64 wanted = id.toLongLong();
    const auto found = std::lower_bound(
        extras.cbegin(), extras.cend(), wanted,
        [](const OfferedExtra &extra, qint64 value) { return extra.id < value; });
    return found != extras.cend() && found->id == wanted ? &*found : nullptr;
}

// The extras' codes of the shown reservations, each reservation's in the
// extras' order, joined without separator, and their booked extras;
// reservations without extras give no row. The few rows are put in order
// here: the statement's sort cost a fifth of it.
void readExtras(clDB *db, const QVector<int> &sortedIds, const QString &ranges, LoadRules &rules)
{
    enum { ReservationId, ExtraId, Quantity };
    const std::vector<OfferedExtra> offered = offeredExtras(db, rules.failed);
    clLocalStatement query(*db,
                           QStringLiteral("SELECT id_reservation, id_zusatzleistung, anzahl")
                               + inRanges(QStringLiteral("tzusatz_x_reservation")),
                           {ranges});
    std::vector<ListedExtra> rows;
    while (query.next()) {
        const int id = query.number(ReservationId);
        if (!isShown(sortedIds, id))
            continue;
        // An extra the hostel no longer offers has no position, code or id.
        const OfferedExtra *extra = offeredExtra(offered, query.value(ExtraId));
        rows.push_back({id, extra && extra->hasPosition, extra ? extra->position : 0,
                        extra ? extra->code : QString(), extra ? extra->extraId : QVariant(),
                        query.value(Quantity)});
    }
    rules.failed |= query.failed();
    const auto inOrder = [](const ListedExtra &a, const ListedExtra &b) {
        if (a.reservationId != b.reservationId)
            return a.reservationId < b.reservationId;
        if (a.hasPosition != b.hasPosition)
            return !a.hasPosition;
        return a.position < b.position;
    };
    // The index gives them by reservation and extra, which is mostly the
    // extras' order too; a sort moved every row (a text and two values).
    if (!std::is_sorted(rows.cbegin(), rows.cend(), inOrder))
        std::stable_sort(rows.begin(), rows.end(), inOrder);
    int current = 0;
    BookedExtras booked;
    const auto flush = [&] {
        if (current == 0)
            return;
        rules.extrasCodes.insert(current, booked.codes);
        rules.bookedExtras.insert(current, booked.extras);
    };
    for (const ListedExtra &row : rows) {
        if (row.reservationId != current) {
            flush();
            current = row.reservationId;
            booked = BookedExtras();
        }
        booked.add(row.code, row.extraId, row.quantity);
    }
    flush();
}

// What a bar that carries only the reservation id needs of its
// reservation's record for the rules.
std::vector<clResMarkDetails::Inputs> readRecords(clDB *db, const QString &ids,
                                                  const QDate &businessDate)
{
    enum { Id, ResNr, Parent, Netto, Dauer, Ankunft, Abreise, Payments };
    clLocalStatement query(
        *db, QStringLiteral("SELECT reservation_id, res_nr, id_parent, netto, dauer, ankunft, abreise")
            + clResMarkDetails::costColumns()
            + QStringLiteral(" FROM (SELECT value AS shown_id FROM json_each(?))"
                             " CROSS JOIN treservation ON reservation_id=shown_id"),
        {ids});
    std::vector<clResMarkDetails::Inputs> records;
    while (query.next()) {
        clResMarkDetails::Inputs inputs;
        inputs.reservationId = query.number(Id);
        inputs.resNr = query.number(ResNr);
        inputs.netto = query.text(Netto);
        inputs.nights = query.number(Dauer);
        inputs.arrival = query.number(Ankunft);
        inputs.departure = query.number(Abreise);
        inputs.parentId = query.number(Parent);
        inputs.payments = query.text(Payments);
        inputs.businessDate = businessDate;
        records.push_back(inputs);
    }
    return records;
}

// The rules' values of the reservations (in ascending order, each once).
void readLoadRules(clDB *db, const QVector<int> &sortedIds, LoadRules &rules)
{
    const QString ranges = jsonIdRanges(sortedIds);
    rules = LoadRules();
    rules.reservations = sortedIds;
    readFieldValues(db, sortedIds, ranges, rules);
    readExtras(db, sortedIds, ranges, rules);
    rules.blockTitles = keyedValues(
        db, QStringLiteral("SELECT online_block_id, titel FROM tonline_block"), {}, rules.failed);
    rules.loaded = true;
}

} // namespace

QString clResMarkDetails::costColumns()
{
    return QStringLiteral("  , (SELECT GROUP_CONCAT(betrag, '|') FROM tzahlung"
                          " WHERE id_reservation=reservation_id) as payments");
}

const clResMarkCache *clResMarkDetails::fromCache(clResMarkBase &mark, int reservationId)
{
    const clResMarkCache *cache = clResMarkCache::find(reservationId);
    if (!cache)
        return nullptr;
    mark.m_blockTitle = cache->blockTitle;
    mark.m_roomCount = cache->roomCount;
    mark.m_groupRoomCount = cache->groupRoomCount;
    mark.m_extrasCodes = cache->extrasCodes;
    return cache;
}

void clResMarkDetails::applyForReservation(clResMarkBase &mark, Inputs &inputs,
                                           AmountDetails &amount)
{
    if (const clResMarkCache *cache = fromCache(mark, inputs.reservationId)) {
        inputs = cache->inputs;
        amount = cache->amount;
        return;
    }
    clDB *db = clDB::instance();
    if (!db)
        return;
    const clDict record = db->QueryRecord(QStringLiteral("SELECT * ") + costColumns()
                                              + QStringLiteral(" FROM treservation "
                                                               " WHERE reservation_id=?"),
                                          {inputs.reservationId});
    inputs.resNr = record.value(QStringLiteral("res_nr")).toInt();
    inputs.netto = record.value(QStringLiteral("netto")).toString();
    inputs.payments = record.value(QStringLiteral("payments")).toString();
    inputs.nights = record.value(QStringLiteral("dauer")).toInt();
    inputs.arrival = record.value(QStringLiteral("ankunft")).toInt();
    inputs.departure = record.value(QStringLiteral("abreise")).toInt();
    readAmountField(inputs.reservationId, amount);
    readBlockAndExtras(mark, inputs.reservationId, amount);
    store(inputs.reservationId, mark, amount, inputs);
}

bool clResMarkDetails::isOverdue(const QString &openAmount, const Inputs &inputs)
{
    const QDate departure = dateFromKeyText(QString::number(inputs.departure));
    const qint64 nightsLeft = inputs.businessDate.daysTo(departure) - 1;
    if (inputs.nights <= nightsLeft)
        return false;
    if (nightsLeft <= 0)
        return sign(openAmount) > 0;
    // open > net / nights x nights left, without the division's rounding.
    const QString open = clDecimalString::isAmount(openAmount) ? openAmount : QStringLiteral("0");
    return sign(clDecimalString::subtract(
               clDecimalString::multiply(open, QString::number(inputs.nights)),
               clDecimalString::multiply(inputs.netto, QString::number(nightsLeft))))
           > 0;
}

int clResMarkDetails::sign(const QString &amount)
{
    if (!clDecimalString::isAmount(amount) || clDecimalString::isZero(amount))
        return 0;
    return amount.trimmed().startsWith(QLatin1Char('-')) ? -1 : 1;
}

QString clResMarkDetails::openAmount(const Inputs &inputs, const AmountDetails &amount)
{
    if (amount.hasField)
        return amount.field;
    clDB *db = clDB::instance();
    // Without a stored net the editor takes it from the persons' prices.
    if (!clDecimalString::isAmount(inputs.netto))
        return clDB::OpenAmount(db ? db->GetReservation(inputs.resNr) : clReservationDict());
    // The reservation's record as far as the open amount reads it.
    clReservationDict record;
    record.insert(QStringLiteral("netto"), inputs.netto);
    clKeyIndex k;
    for (const QString &payment : inputs.payments.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        record.insert(QLatin1String("p_betrag") + (k++).text(), payment);
    clKeyIndex j;
    for (int i = 0; i + 1 < amount.extras.size(); i += 2, j++) {
        record.insert(QLatin1String("zusatzleistung_id") + j.text(), amount.extras.at(i));
        record.insert(QLatin1String("z_anzahl") + j.text(), amount.extras.at(i + 1));
    }
    if (!amount.extras.isEmpty() && db)
        db->ReadExtraNightPrices(record, inputs.arrival, inputs.departure);
    return clDB::OpenAmount(record);
}

void clResMarkDetails::settle(const clResMarkBase &mark, const Inputs &inputs,
                              const AmountDetails &amount)
{
    clResMarkCache *cache = clResMarkCache::find(inputs.reservationId);
    if (cache && cache->amountSettled) {
        mark.m_openAmount = cache->openAmount;
        mark.m_paymentOverdue = cache->paymentOverdue;
        return;
    }
    mark.m_openAmount = openAmount(inputs, amount);
    mark.m_paymentOverdue = isOverdue(mark.m_openAmount, inputs);
    if (cache) {
        cache->openAmount = mark.m_openAmount;
        cache->paymentOverdue = mark.m_paymentOverdue;
        cache->amountSettled = true;
    }
}

void clResMarkDetails::applyExceptAmount(clResMarkBase &mark, int reservationId,
                                         AmountDetails &amount)
{
    if (const clResMarkCache *cache = fromCache(mark, reservationId)) {
        amount = cache->amount;
        return;
    }
    readAmountField(reservationId, amount);
    readBlockAndExtras(mark, reservationId, amount);
    // Its bars carry the inputs.
    store(reservationId, mark, amount, Inputs());
}

void clResMarkDetails::readAmountField(int reservationId, AmountDetails &amount)
{
    const LoadRules &rules = loadRules();
    if (rules.loaded) {
        const auto it = rules.amounts.constFind(reservationId);
        amount.hasField = it != rules.amounts.cend();
        amount.field = amount.hasField ? it->toString() : QString();
        return;
    }
    clDB *db = clDB::instance();
    amount.hasField = false;
    if (!db)
        return;
    const QString amountField = fieldCondition(OpenAmountFieldType);
    amount.hasField = db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tresfeldwert WHERE ")
                                         + amountField,
                                     {reservationId})
                          .toInt()
                      > 0;
    amount.field = amount.hasField
                       ? db->QueryValue(QStringLiteral("SELECT wert FROM tresfeldwert WHERE ")
                                            + amountField,
                                        {reservationId})
                             .toString()
                       : QString();
}

void clResMarkDetails::readBlockAndExtras(clResMarkBase &mark, int reservationId,
                                          AmountDetails &amount)
{
    const LoadRules &rules = loadRules();
    const int id = reservationId;
    if (rules.loaded) {
        if (rules.blocks.contains(id))
            mark.m_blockTitle
                = rules.blockTitles.value(clDB::OnlineBlockId(rules.blocks.value(id).toString()))
                      .toString()
                      .trimmed();
        mark.m_extrasCodes = rules.extrasCodes.value(id);
        amount.extras = rules.bookedExtras.value(id);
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

    clLocalStatement extras(*db,
                            QStringLiteral("SELECT ") + extrasColumns + QStringLiteral(" FROM ")
                                + extrasTables
                                + QStringLiteral(" WHERE id_reservation=? ORDER BY pos"),
                            {id});
    BookedExtras booked;
    while (extras.next())
        booked.add(extras, 0);
    mark.m_extrasCodes = booked.codes;
    amount.extras = booked.extras;
}

void clResMarkDetails::store(int reservationId, const clResMarkBase &mark,
                             const AmountDetails &amount, const Inputs &inputs)
{
    clResMarkCache *cache = clResMarkCache::insert(reservationId);
    if (!cache)
        return;
    cache->amount = amount;
    cache->inputs = inputs;
    cache->blockTitle = mark.m_blockTitle;
    cache->roomCount = mark.m_roomCount;
    cache->groupRoomCount = mark.m_groupRoomCount;
    cache->extrasCodes = mark.m_extrasCodes;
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

std::shared_ptr<clResMarkDetails::Rules> clResMarkDetails::readRules(int firstKey, int lastKey)
{
    clDB *db = clDB::instance();
    if (!db)
        return std::make_shared<Rules>();
    // As the bars' statement finds a bed view's reservations: the stays
    // that overlap the nights, in ascending order.
    QVector<int> reservations;
    clLocalStatement ids(*db,
                         QStringLiteral("SELECT reservation_id FROM treservation"
                                        " WHERE ankunft<? AND abreise>? ORDER BY reservation_id"),
                         {lastKey, firstKey});
    while (ids.next())
        reservations.append(ids.number(0));
    return readRules(reservations);
}

std::shared_ptr<clResMarkDetails::Rules> clResMarkDetails::readRules(
    const QVector<int> &reservationIds)
{
    auto rules = std::make_shared<Rules>();
    if (clDB *db = clDB::instance())
        readLoadRules(db, reservationIds, *rules);
    return rules;
}

bool clResMarkDetails::preload(QVector<int> reservationIds, const QDate &businessDate,
                               bool withRecords, std::shared_ptr<Rules> rules)
{
    forgetLoad();
    clDB *db = clDB::instance();
    if (!db)
        return true;
    // The reservations in ascending order, each once: the ranges of ids
    // that the statements read (jsonIdRanges), and the list that keeps the
    // shown reservations' rows of them; sorted in place rather than sifted
    // through a hash set, which allocated a node for each of thousands of
    // reservations. Sorted where the caller hands them over: a copy of
    // thousands of ids cost a load 0.25 M instructions.
    QVector<int> unique = std::move(reservationIds);
    // The bars come by person, and persons are numbered as they are booked:
    // their reservations mostly come in order already, and a sort of
    // thousands of ids in order cost a load 0.3 M instructions.
    if (!std::is_sorted(unique.cbegin(), unique.cend()))
        std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    // Rules read beside the bars serve where they were all read and hold
    // every bar's reservation: a stay booked at another station between
    // their reading and the bars' is read here.
    if (rules && !rules->failed
        && std::includes(rules->reservations.cbegin(), rules->reservations.cend(),
                         unique.cbegin(), unique.cend()))
        loadRules() = std::move(*rules);
    else
        readLoadRules(db, unique, loadRules());
    const bool whole = !loadRules().failed;
    if (!withRecords)
        return whole;
    for (const Inputs &inputs : readRecords(db, jsonIdArray(unique), businessDate)) {
        if (clResMarkCache::find(inputs.reservationId))
            continue;
        clResMarkBase values(0, 0, nullptr);
        AmountDetails amount;
        readAmountField(inputs.reservationId, amount);
        readBlockAndExtras(values, inputs.reservationId, amount);
        store(inputs.reservationId, values, amount, inputs);
    }
    return whole;
}
