/*
 * Tests the grid's reservation bars: one test database with a replica is filled with the grid
 * fixture, and each test loads the mark list for a bed or room view and checks each bar's row,
 * arrival, nights and label, or the bar's details (open amount, overdue flag, block title, room
 * counts and extras). Several tests check that details read for many reservations at once equal
 * those read one reservation at a time. To do so they clear the static clResMarkCache and call
 * clResMarkDetails::forgetLoad between the two reads. Other tests check the cache directly and
 * check marks built by fromQuery from literal SELECT rows: their labels, descriptions, prices,
 * spans and room-day merging. initTestCase must run first, since every test uses the members it
 * sets. Tests that add rows or change the cache undo this with scope guards, so later tests see
 * the fixture as it was.
 */
#include "clBed.h"
#include "clDB.h"
#include "clDay.h"
#include "clGridFixture.h"
#include "clLocalStatement.h"
#include "clMarkRow.h"
#include "clResMarkCache.h"
#include "clResMarkDetails.h"
#include "clResMarkList.h"
#include "clResMarkRoom.h"
#include "clTestDB.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QSqlQuery>
#include <QtTest>

#include <limits>

namespace {
// Label HTML that bars_data expects in the label of 31002 and that labels_data expects for
// priority 5.
const QString FireImage
    = QStringLiteral("<img src=\":/images/fire.png\" width=\"12\" height=\"12\">");
// Label HTML that bars_data expects at the start of the label of 31004.
const QString ReminderImage
    = QStringLiteral("<img src=\":/images/alarmclock.png\" width=\"12\" height=\"12\">");

// One bar as loadedBars reads it from the list, kept so that bars() can compare it as text.
struct Bar
{
    // Index into m_rows, mapped from the bar's bed id by next().
    int row;
    QDate arrival;
    int nights;
    // The label with details shown, from labelHtml(true).
    QString label;
};

// The six detail values of a bar, as one comparable text.
QString detailsOf(const clResMarkBase &mark)
{
    // The order is fixed and the details_data strings follow it. For example,
    // "55.50|overdue||1|1|" is 55.50 open, overdue, no block title, one room, one group room and
    // no extras codes.
    return QStringList{mark.openAmount(),
                       mark.paymentOverdue() ? QStringLiteral("overdue") : QStringLiteral("-"),
                       mark.blockTitle(),
                       QString::number(mark.roomCount()),
                       QString::number(mark.groupRoomCount()),
                       mark.extrasCodes()}
        .join(QLatin1Char('|'));
}
} // namespace

// The test object; its private members hold the database, the loaded list and its rows, which each
// test reloads through load().
class tst_Marks : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test. It opens and fills the database that every later test reads.
    void initTestCase();
    // Runs once after all tests.
    void cleanupTestCase();
    void bars_data();
    void bars();
    void details_data();
    void details();
    void batchDetailsEqualPerReservation_data();
    void batchDetailsEqualPerReservation();
    void batchReadsEachShownReservationsOwnValues_data();
    void batchReadsEachShownReservationsOwnValues();
    void rulesReadBeforeTheBarsServeOnlyWhereTheyHoldEveryBar();
    void offlineMadeReservationsShowTheirOwnDetails_data();
    void offlineMadeReservationsShowTheirOwnDetails();
    void overdueRuleIsExact_data();
    void overdueRuleIsExact();
    void cacheIsClearedByEveryLoad();
    void cacheKeepsFirstValues();
    void cacheFindsEachReservationWhateverTheOrder();
    void cacheHoldsOnlyTheLastLoadsValues();
    void roomBarsMergeOnlyInOneRow();
    void roomKeysStayUniqueOverLongViews();
    void labels_data();
    void labels();
    void description();
    void barsSharePricesWhateverTheNetsAndPayments();
    void span_data();
    void span();

private:
    // Loads the list for the fixture's view; rows as the grid shows them.
    void load(bool roomView, bool withMattresses);
    // Returns every bar of the last load with its grid row.
    QList<Bar> loadedBars();

    // Owned here: created in initTestCase and deleted in cleanupTestCase.
    clTestDB *m_test = nullptr;
    // The list under test; load() clears and refills it, and the offline test also steps and
    // reloads it.
    clResMarkList m_list;
    // The grid rows in order, filled by GetBedList; loadedBars maps each row's bed id to its index
    // here.
    clResMarkList::Rows m_rows;
    // The second list GetBedList fills; only m_rows is handed to the list.
    clResMarkList::Rows m_allBeds;
    // The view's first day; load() and the refresh in the offline test pass it to m_list.load.
    std::unique_ptr<clDay> m_firstDay;
};

void tst_Marks::initTestCase()
{
    // The test database is opened with a replica.
    m_test = new clTestDB(clTestDB::WithReplica);
    QVERIFY(m_test->isOpen());
    // Every data-driven expectation below depends on these fixture rows, so a failed fill stops
    // the whole run.
    QVERIFY(clGridFixture::fillAll(*m_test));
    m_firstDay = std::make_unique<clDay>(clGridFixture::viewStart());
}

void tst_Marks::cleanupTestCase()
{
    // The list is cleared before the database it was loaded from is deleted.
    m_list.clear();
    delete m_test;
}

// Loads the ViewNights nights from viewStart. GetBedList gets first+nights-1 as its last date, the
// last night shown.
void tst_Marks::load(bool roomView, bool withMattresses)
{
    const QDate first = clGridFixture::viewStart();
    const int nights = clGridFixture::ViewNights;
    // Cleared first, so no mark of the previous view is left in the list.
    m_list.clear();
    // The same view and mattress flags go to both calls, so the rows and the marks describe the
    // same grid.
    m_test->db()->GetBedList(m_rows, m_allBeds, first, first.addDays(nights - 1), QString(),
                             false, roomView, withMattresses);
    m_list.load(*m_firstDay, nights, m_rows, QString(), false, roomView, withMattresses);
}

QList<Bar> tst_Marks::loadedBars()
{
    // Maps each bed id to its row index, which is how next() places each bar on a row.
    QHash<int, int> rowOfBed;
    for (int i = 0; i < m_rows.size(); ++i)
        rowOfBed.insert(m_rows.at(i)->bedId(), i);
    QList<Bar> result;
    clMarkKey key = 0;
    int row = -1;
    QDate arrival;
    // Rewind is needed before each walk, since next() continues from where the last walk stopped.
    m_list.rewind();
    // next() fills key, row and arrival for one bar and returns false after the last one.
    while (m_list.next(rowOfBed, key, row, arrival)) {
        const clResMarkBase *mark = m_list.find(key);
        result.append({row, arrival, mark->nights(), mark->labelHtml(true)});
    }
    return result;
}

void tst_Marks::bars_data()
{
    QTest::addColumn<bool>("roomView");
    QTest::addColumn<bool>("withMattresses");
    QTest::addColumn<QStringList>("expected");

    // Each expected bar is "row date nights label", with day as an offset from viewStart. For
    // example, bar(0, -2, 4, ann) is row 0, arriving two days before the view, staying four
    // nights.
    const QDate v = clGridFixture::viewStart();
    auto bar = [v](int row, int day, int nights, const QString &label) {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(row)
            .arg(dateKeyText(v.addDays(day)))
            .arg(nights)
            .arg(label);
    };
    // The label text ends with the reservation number; the name's angle brackets come out escaped.
    const QString ann = QStringLiteral("! &lt;b&gt;Ann Lee 31001");
    const QString bea = QStringLiteral("Spring Promo") + FireImage + QStringLiteral("*$ Berg Bea 31002");
    const QString dee = ReminderImage + QStringLiteral(" TWBF Dunn Dee 31004");
    QTest::newRow("bed view") << false << false
                              << QStringList{bar(0, -2, 4, ann), bar(1, 1, 2, bea),
                                             bar(2, 1, 2, "Cruz Cy 31003"), bar(3, 2, 6, dee),
                                             bar(2, 3, 1, "x Eck Eva 31005")};
    // With additional beds an extra row appears at index 2, so the later rows move down by one,
    // and 31006 shows on the new row. Its empty name leaves two spaces before the number.
    QTest::newRow("bed view with additional beds")
        << false << true
        << QStringList{bar(0, -2, 4, ann),
                       bar(1, 1, 2, bea),
                       bar(3, 1, 2, "Cruz Cy 31003"),
                       bar(4, 2, 6, dee),
                       bar(3, 3, 1, "x Eck Eva 31005"),
                       bar(2, 2, 2, "  31006")};
    // Room 7: 31001 | 31001+31002 | 31002+31006 | 31006; room 8: 31003 |
    // 31003+31004 | 31004+31005 | 31004 for two nights.
    QTest::newRow("room view") << true << false
                               << QStringList{bar(0, 0, 1, ann), bar(0, 1, 1, "##"),
                                              bar(0, 2, 1, "##"), bar(0, 3, 1, "  31006"),
                                              bar(1, 1, 1, "Cruz Cy 31003"), bar(1, 2, 1, "##"),
                                              bar(1, 3, 1, "##"), bar(1, 4, 2, dee)};
}

// Compares each loaded bar, as text, with the expected bars of the row's view.
void tst_Marks::bars()
{
    QFETCH(bool, roomView);
    QFETCH(bool, withMattresses);
    QFETCH(QStringList, expected);
    load(roomView, withMattresses);
    QStringList got;
    for (const Bar &bar : loadedBars()) {
        // Several reservations: the numbers' order is the database's.
        const QString label = bar.label.startsWith(QLatin1String("## ")) ? QStringLiteral("##")
                                                                          : bar.label;
        got.append(QStringLiteral("%1 %2 %3 %4")
                       .arg(bar.row)
                       .arg(dateKeyText(bar.arrival))
                       .arg(bar.nights)
                       .arg(label));
    }
    // Both lists are sorted, so the order in which next() hands out the bars is not compared.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(got, expected);
}

void tst_Marks::details_data()
{
    // The fixture's person ids; in the bed view find() takes the person id as the key.
    QTest::addColumn<int>("personId");
    QTest::addColumn<QString>("details");
    // open amount | overdue | block title | rooms | group rooms | extras
    QTest::newRow("field value is the open amount") << 7101 << "55.50|overdue||1|1|";
    QTest::newRow("group and block, nothing open") << 7102 << "0.00|-|Spring Promo|1|2|";
    QTest::newRow("group member") << 7103 << "0.00|-||1|2|";
    QTest::newRow("netto plus extras minus payments, not yet begun")
        << 7104 << "78.00|-||1|1|TWBF";
}

void tst_Marks::details()
{
    QFETCH(int, personId);
    QFETCH(QString, details);
    // The bed view without mattresses.
    load(false, false);
    const clResMarkBase *mark = m_list.find(personId);
    QVERIFY(mark);
    QCOMPARE(detailsOf(*mark), details);
}

void tst_Marks::batchDetailsEqualPerReservation_data()
{
    QTest::addColumn<bool>("roomView");
    QTest::newRow("bed view") << false;
    QTest::newRow("room view") << true;
}

void tst_Marks::batchDetailsEqualPerReservation()
{
    QFETCH(bool, roomView);
    // With mattresses, so the extra bed's bar is part of the comparison too.
    load(roomView, true);
    QList<clResMarkBase *> marks;
    QStringList batch;
    clMarkKey key = 0;
    int row = -1;
    QDate arrival;
    m_list.rewind();
    // An empty row map; here only the keys matter, not the rows.
    QHash<int, int> none;
    while (m_list.next(none, key, row, arrival)) {
        clResMarkBase *mark = m_list.find(key);
        // Only a bar of one reservation has a reservationId whose cache entry the load must
        // already have made.
        if (mark->reservationCount() == 1)
            QVERIFY2(clResMarkCache::find(mark->reservationId()),
                     "the load works every reservation's details out beforehand");
        marks.append(mark);
        batch.append(detailsOf(*mark));
    }
    // At least five bars, so the comparison below covers real marks.
    QVERIFY(marks.size() >= 5);

    // The same bars with the reservations' own statements.
    clResMarkDetails::forgetLoad();
    clResMarkCache::clearAll();
    QStringList single;
    for (clResMarkBase *mark : qAsConst(marks)) {
        mark->loadDetails();
        single.append(detailsOf(*mark));
    }
    // Equal in the same bar order as the batch pass, so each bar gets the same details both ways.
    QCOMPARE(single, batch);
}

// The field values and extras of a reservation as the details read them:
// the open-amount field, the block title, the extras' codes and the booked
// extras.
static QString fieldsAndExtrasOf(int reservationId)
{
    // A bare mark with no row, used only as the target of applyExceptAmount. The result is
    // "field|block title|extras codes|extras", with "none" where no field was read.
    clResMarkBase values(0, 0, nullptr);
    clResMarkDetails::AmountDetails amount;
    clResMarkDetails::applyExceptAmount(values, reservationId, amount);
    QStringList extras;
    // The extras' values as strings, in the order the details give them.
    for (const QVariant &value : qAsConst(amount.extras))
        extras << value.toString();
    return QStringList{amount.hasField ? amount.field : QStringLiteral("none"),
                       values.blockTitle(), values.extrasCodes(),
                       extras.join(QLatin1Char(','))}
        .join(QLatin1Char('|'));
}

// The reservations given field values and extras below: a run of a
// station's own (negative) ids, a run of the server's, a run about the first
// id of a reservation made offline and a run up to the largest id.
static bool hasValues(int reservationId)
{
    // Four runs: -20..-1, 8000..8040, 999999990..1000000030 and 2147483600..INT_MAX. The last run
    // needs no upper bound, since no int lies above the largest one.
    return (reservationId >= -20 && reservationId <= -1)
           || (reservationId >= 8000 && reservationId <= 8040)
           || (reservationId >= 999999990 && reservationId <= 1000000030)
           || reservationId >= 2147483600;
}

void tst_Marks::batchReadsEachShownReservationsOwnValues_data()
{
    QTest::addColumn<QList<int>>("shown");
    QList<int> all;
    QList<int> everyOther;
    // all holds the 41 ids 8000..8040; everyOther holds the odd ones, 8001..8039.
    for (int id = 8000; id <= 8040; ++id) {
        all << id;
        if (id % 2 == 1)
            everyOther << id;
    }
    QTest::newRow("all of them") << all;
    QTest::newRow("every other, their neighbours with values") << everyOther;
    QTest::newRow("far apart") << QList<int>{8000, 8015, 8030};
    // Gaps of 7, 8 and 8 between the shown ids.
    QTest::newRow("seven and eight apart") << QList<int>{8003, 8010, 8018, 8026};
    QTest::newRow("one") << QList<int>{8012};
    // 9000 and 7000 lie outside every run and must read "none|||". 8020 appears twice and must
    // read the same both times.
    QTest::newRow("unsorted, twice, beyond the values")
        << QList<int>{9000, 8020, 7000, 8004, 8020, 8039};
    QTest::newRow("negative ids") << QList<int>{-20, -12, -5, -4, -1, 8000};
    QList<int> longRun;
    // 6990..9100 is 2111 ids, reaching past both ends of the 8000..8040 run.
    for (int id = 6990; id <= 9100; ++id)
        longRun << id;
    QTest::newRow("a run of ids longer than one range") << longRun;
    // Runs of 1023, 1024 and 2047 ids, each ending among the values.
    for (int length : {1023, 1024, 2047}) {
        QList<int> run;
        for (int id = 8040 - length + 1; id <= 8040; ++id)
            run << id;
        QTest::newRow(qPrintable(QStringLiteral("a run of %1 ids").arg(length))) << run;
    }
    // Ids on both sides of 1000000000, unsorted, together with one server id.
    QTest::newRow("made offline")
        << QList<int>{1000000000, 1000000003, 999999999, 1000000020, 1000000012, 8000};
    QTest::newRow("up to the largest id") << QList<int>{2147483640, 2147483646, 2147483647};
    QTest::newRow("a negative id next to the largest")
        << QList<int>{-3, 2147483646, 2147483647};
}

// The load reads the values of many reservations at once; each shown
// reservation gets its own values, as its own statements read them, whether
// its neighbours are shown or not and however far apart the shown ones lie.
void tst_Marks::batchReadsEachShownReservationsOwnValues()
{
    QFETCH(QList<int>, shown);
    clDB *db = m_test->db();
    QVector<int> withValues;
    // id is qint64 so that ++ past INT_MAX ends the loop instead of overflowing. The two jumps
    // skip the billions of ids that lie between the runs. The loop collects 20 + 41 + 41 + 48 =
    // 150 ids.
    for (qint64 id = -30; id <= std::numeric_limits<int>::max(); ++id) {
        if (id == 8050)
            id = 999999980;
        else if (id == 1000000040)
            id = 2147483590;
        if (hasValues(int(id)))
            withValues << int(id);
    }
    for (int id : qAsConst(withValues)) {
        // Every third id gets the open-amount field that the details read as "id.25". For example,
        // 8001 reads "8001.25" and -3 reads "-3.25".
        if (id % 3 == 0)
            db->ExecSQL(QStringLiteral("INSERT INTO tresfeldwert (id_reservation, id_resfeldtyp,"
                                       " resfeldindex, wert) VALUES (?, 10, 0, ?)"),
                        {id, QStringLiteral("%1.25").arg(id)});
        // A block, and an open amount and a field of other indexes or types
        // that the details do not read.
        if (id % 4 == 0)
            db->ExecSQL(QStringLiteral("INSERT INTO tresfeldwert (id_reservation, id_resfeldtyp,"
                                       " resfeldindex, wert) VALUES (?, 1, 0, '3'), (?, 10, 1, '9.99'),"
                                       " (?, 5, 0, 'other')"),
                        {id, id, id});
        // Breakfast, a towel and an extra the hostel no longer offers.
        if (id % 5 == 0)
            db->ExecSQL(QStringLiteral("INSERT INTO tzusatz_x_reservation (id_reservation,"
                                       " id_zusatzleistung, anzahl) VALUES (?, 1, ?), (?, 2, 1),"
                                       " (?, 77, 4)"),
                        {id, id % 7, id, id});
    }
    // The guard deletes the rows in the runs and resets the details load and the cache on every
    // exit, including when a QCOMPARE fails and returns early.
    const auto cleanUp = qScopeGuard([db] {
        const QString inRuns = QStringLiteral(" WHERE id_reservation BETWEEN -20 AND -1"
                                              " OR id_reservation BETWEEN 8000 AND 8040"
                                              " OR id_reservation BETWEEN 999999990 AND 1000000030"
                                              " OR id_reservation >= 2147483600");
        db->ExecSQL(QStringLiteral("DELETE FROM tresfeldwert") + inRuns, {});
        db->ExecSQL(QStringLiteral("DELETE FROM tzusatz_x_reservation") + inRuns, {});
        clResMarkDetails::forgetLoad();
        clResMarkCache::clearAll();
    });
    QStringList expected;
    for (int id : qAsConst(shown)) {
        // Builds, for each shown id, the same four-part text that fieldsAndExtrasOf returns, from
        // the same rules of 3, 4 and 5.
        const bool extras = hasValues(id) && id % 5 == 0;
        expected << QStringList{hasValues(id) && id % 3 == 0 ? QStringLiteral("%1.25").arg(id)
                                                              : QStringLiteral("none"),
                                hasValues(id) && id % 4 == 0 ? QStringLiteral("Spring Promo")
                                                              : QString(),
                                extras ? QStringLiteral("TWBF") : QString(),
                                extras ? QStringLiteral("2,1,1,%1").arg(id % 7) : QString()}
                        .join(QLatin1Char('|'));
    }
    // Cleared first, so every value read afterwards comes from this preload.
    clResMarkCache::clearAll();
    clResMarkDetails::preload(shown.toVector(), clGridFixture::viewStart(), false);
    QStringList batch;
    for (int id : qAsConst(shown))
        batch << fieldsAndExtrasOf(id);
    QCOMPARE(batch, expected);
    // The statements of a single reservation read the same.
    clResMarkDetails::forgetLoad();
    clResMarkCache::clearAll();
    QStringList single;
    for (int id : qAsConst(shown))
        single << fieldsAndExtrasOf(id);
    QCOMPARE(single, expected);
}

// A bed view reads the rules of its nights' stays beside the bars, before
// it knows them: they serve where they hold every bar's reservation, and a
// stay another station booked in between shows its own details.
void tst_Marks::rulesReadBeforeTheBarsServeOnlyWhereTheyHoldEveryBar()
{
    clDB *db = m_test->db();
    const QDate first = clGridFixture::viewStart();
    // Date keys of the first night and of the day after the last night; a stay overlaps the view
    // when it arrives before lastKey and departs after firstKey.
    const int firstKey = dateKeyText(first).toInt();
    const int lastKey = dateKeyText(first.addDays(clGridFixture::ViewNights)).toInt();
    // These rules are read before 8100 exists, so they cannot know it.
    const auto before = clResMarkDetails::readRules(firstKey, lastKey);
    // The savepoint lets the guard roll back the inserted reservation and its field together.
    QVERIFY(db->ExecSQL(QStringLiteral("SAVEPOINT booked")));
    const auto cleanUp = qScopeGuard([db] {
        db->ExecSQL(QStringLiteral("ROLLBACK TO booked"));
        db->ExecSQL(QStringLiteral("RELEASE booked"));
        clResMarkDetails::forgetLoad();
        clResMarkCache::clearAll();
    });
    QVERIFY(db->ExecSQL(QStringLiteral("INSERT INTO treservation (reservation_id, res_nr, ankunft,"
                                       " abreise, dauer) VALUES (8100, 8100, ?, ?, 2)"),
                        {firstKey, dateKeyText(first.addDays(2)).toInt()}));
    QVERIFY(db->ExecSQL(QStringLiteral("INSERT INTO tresfeldwert (id_reservation, id_resfeldtyp,"
                                       " resfeldindex, wert) VALUES (8100, 10, 0, '12.34')")));
    QVector<int> stays;
    // Every stay that overlaps the view, in id order, as the bed view would read them.
    QSqlQuery query = db->OpenQuery(QStringLiteral("SELECT reservation_id FROM treservation"
                                                   " WHERE ankunft<? AND abreise>?"
                                                   " ORDER BY reservation_id"),
                                    {lastKey, firstKey});
    while (query.next())
        stays << query.value(0).toInt();
    // 8100 must be among other stays, or the check of mixed rules would be empty.
    QVERIFY(stays.contains(8100) && stays.size() > 1);

    const auto detailsOfAll = [&stays] {
        QStringList details;
        for (int id : qAsConst(stays))
            details << fieldsAndExtrasOf(id);
        return details;
    };
    clResMarkCache::clearAll();
    // A preload without rules is the reference each later pass must match.
    clResMarkDetails::preload(stays, first, false);
    const QStringList own = detailsOfAll();
    // 8100 has only its field, so its block, codes and extras stay empty.
    QCOMPARE(own.at(stays.indexOf(8100)), QStringLiteral("12.34|||"));
    // Both the rules read before the booking and rules read after it must give the reference
    // details.
    for (const auto &rules : {before, clResMarkDetails::readRules(firstKey, lastKey)}) {
        clResMarkCache::clearAll();
        clResMarkDetails::preload(stays, first, false, rules);
        QCOMPARE(detailsOfAll(), own);
    }
}

void tst_Marks::offlineMadeReservationsShowTheirOwnDetails_data()
{
    QTest::addColumn<bool>("roomView");
    QTest::newRow("bed view") << false;
    QTest::newRow("room view") << true;
}

// Reservations made offline take ids from 1000000000 up, and ids near the
// largest an id can be, beside the server's: each bar of the loaded grid
// shows its own reservation's open amount, block and extras, also after a
// refresh once one of them was deleted, and never the values of a
// reservation that is not shown, however close its id.
void tst_Marks::offlineMadeReservationsShowTheirOwnDetails()
{
    QFETCH(bool, roomView);
    clDB *db = m_test->db();
    const QDate v = clGridFixture::viewStart();
    // A reservation to add. A bedId of 0 means no person or night is booked for it, so it is never
    // shown. Its values lie next to the ids of the shown ones.
    struct Made
    {
        int id;
        int bedId;
        int night;
        int nights;
        QString open;
        bool block;
        QList<int> extras;
    };
    // Beds and nights the fixture's bookings leave free; an empty bed: not
    // shown, its values next to the shown ones' ids.
    const QList<Made> made{{1000000000, 101, 4, 1, QStringLiteral("12.50"), true, {1, 2}},
                           {1000000001, 0, 0, 0, QStringLiteral("98.00"), true, {1}},
                           {1000000002, 201, 0, 1, QStringLiteral("3.00"), false, {}},
                           {1000000003, 0, 0, 0, QStringLiteral("97.00"), false, {2}},
                           {1000000004, 202, 1, 1, QStringLiteral("4.00"), false, {1}},
                           {2147483645, 0, 0, 0, QStringLiteral("99.00"), true, {1, 2}},
                           {2147483646, 102, 5, 1, QStringLiteral("7.25"), false, {2}},
                           {2147483647, 0, 0, 0, QStringLiteral("96.00"), true, {2}},
                           // Comes into the view with a step of a night.
                           {1000000005, 101, 6, 1, QStringLiteral("5.00"), true, {2}}};
    // The guard removes every row at or above 1000000000 in the five tables, whatever each test
    // row failed or added.
    const auto cleanUp = qScopeGuard([db] {
        const QString made = QStringLiteral(" IN (SELECT person_id FROM tperson"
                                            " WHERE id_reservation >= 1000000000)");
        db->ExecSQL(QStringLiteral("DELETE FROM tbelegung WHERE id_person") + made, {});
        for (const QString &table : {QStringLiteral("tperson"), QStringLiteral("tresfeldwert"),
                                     QStringLiteral("tzusatz_x_reservation")})
            db->ExecSQL(QStringLiteral("DELETE FROM ") + table
                            + QStringLiteral(" WHERE id_reservation >= 1000000000"),
                        {});
        db->ExecSQL(QStringLiteral("DELETE FROM treservation WHERE reservation_id >= 1000000000"),
                    {});
        clResMarkDetails::forgetLoad();
        clResMarkCache::clearAll();
    });
    QHash<int, QString> expected;
    // Reservation numbers run -2, -3, … so that none of them meets a fixture number.
    int number = -2;
    for (const Made &m : made) {
        const QDate arrival = v.addDays(m.night);
        QVERIFY(clGridFixture::addReservation(*m_test, m.id, number--, arrival, m.nights));
        db->ExecSQL(QStringLiteral("INSERT INTO tresfeldwert (id_reservation, id_resfeldtyp,"
                                   " resfeldindex, wert) VALUES (?, 10, 0, ?)"),
                    {m.id, m.open});
        if (m.block)
            db->ExecSQL(QStringLiteral("INSERT INTO tresfeldwert (id_reservation, id_resfeldtyp,"
                                       " resfeldindex, wert) VALUES (?, 1, 0, '3')"),
                        {m.id});
        for (int extra : m.extras)
            db->ExecSQL(QStringLiteral("INSERT INTO tzusatz_x_reservation (id_reservation,"
                                       " id_zusatzleistung, anzahl) VALUES (?, ?, 1)"),
                        {m.id, extra});
        // Reservations without a bed get values but no expectation. Any bar showing their values
        // would not match the shown reservation's own expectation.
        if (m.bedId == 0)
            continue;
        // For example, 1000000002 books person 1000000002, which the refresh below deletes, and
        // 2147483646 books person 1000000646.
        const int personId = 1000000000 + m.id % 1000;
        QVERIFY(clGridFixture::addPerson(*m_test, personId, m.id, 1));
        QVERIFY(clGridFixture::addNights(*m_test, personId, m.bedId, arrival, m.nights));
        // The extras in the hostel's order: TW (position 1), then BF.
        QString codes;
        if (m.extras.contains(2))
            codes += QStringLiteral("TW");
        if (m.extras.contains(1))
            codes += QStringLiteral("BF");
        expected.insert(m.id, QStringList{m.open, m.block ? QStringLiteral("Spring Promo")
                                                          : QString(),
                                          codes}
                                  .join(QLatin1Char('|')));
    }
    // One fixture reservation is checked beside the added ones.
    expected.insert(5101, QStringLiteral("55.50||"));

    // Each reservation's details as its bars show them; "differ" where its
    // bars do not agree.
    const auto shownDetails = [this, &expected]() {
        QHash<int, QString> shown;
        clMarkKey key = 0;
        int row = -1;
        QDate arrival;
        QHash<int, int> none;
        m_list.rewind();
        while (m_list.next(none, key, row, arrival)) {
            const clResMarkBase *mark = m_list.find(key);
            // Only bars of one reservation with an expectation are compared.
            if (mark->reservationCount() != 1 || !expected.contains(mark->reservationId()))
                continue;
            const QString details = QStringList{mark->openAmount(), mark->blockTitle(),
                                                mark->extrasCodes()}
                                        .join(QLatin1Char('|'));
            // A second bar of the same reservation with other details turns the entry into
            // "differ", which never equals an expectation.
            const auto it = shown.constFind(mark->reservationId());
            shown.insert(mark->reservationId(), it == shown.cend() || *it == details
                                                    ? details
                                                    : QStringLiteral("differ"));
        }
        return shown;
    };
    // A room's bar of several reservations shows none of them alone.
    load(roomView, false);
    QHash<int, QString> shown = shownDetails();
    // At least three reservations must be shown, so the loop below checks real bars.
    QVERIFY(shown.size() >= 3);
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        QCOMPARE(it.value(), expected.value(it.key()));

    // A step of a night brings 1000000005 in.
    QVERIFY(m_list.step(v, v.addDays(1), clGridFixture::ViewNights, m_rows, QString(), false,
                        roomView, false));
    shown = shownDetails();
    QVERIFY(shown.contains(1000000005));
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        QCOMPARE(it.value(), expected.value(it.key()));

    // A refresh after the reservation at 1000000002 was deleted.
    db->ExecSQL(QStringLiteral("DELETE FROM tbelegung WHERE id_person=1000000002"), {});
    db->ExecSQL(QStringLiteral("DELETE FROM tperson WHERE id_reservation=1000000002"), {});
    db->ExecSQL(QStringLiteral("DELETE FROM treservation WHERE reservation_id=1000000002"), {});
    // The reload starts again from the view's first day, after the rows of 1000000002 were
    // deleted.
    m_list.load(*m_firstDay, clGridFixture::ViewNights, m_rows, QString(), false, roomView, false);
    shown = shownDetails();
    // The deleted reservation must be gone, and the others must keep their own details.
    QVERIFY(!shown.contains(1000000002));
    QVERIFY(shown.size() >= 2);
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        QCOMPARE(it.value(), expected.value(it.key()));
}

void tst_Marks::overdueRuleIsExact_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("net");
    QTest::addColumn<int>("nights");
    QTest::addColumn<int>("nightsLeft");
    QTest::addColumn<bool>("overdue");
    // 300.00 over 3 nights is 100.00 a night, so two nights left are worth 200.00: exactly 200.00
    // open is not overdue, and a cent more is.
    QTest::newRow("worth of the nights to come") << "200.00" << "300.00" << 3 << 2 << false;
    QTest::newRow("a cent more") << "200.01" << "300.00" << 3 << 2 << true;
    // 0.30 / 3 is below 0.10 in floating point.
    QTest::newRow("a third of 0.30") << "0.10" << "0.30" << 3 << 1 << false;
    // A third of 100.00 is 33.333…, so 33.34 is above it and 33.33 is not.
    QTest::newRow("a third of 100.00, rounded up") << "33.34" << "100.00" << 3 << 1 << true;
    QTest::newRow("a third of 100.00, rounded down") << "33.33" << "100.00" << 3 << 1 << false;
    // With no night left, any open amount is overdue.
    QTest::newRow("last night, anything open") << "0.01" << "100.00" << 3 << 0 << true;
    QTest::newRow("last night, nothing open") << "0.00" << "100.00" << 3 << 0 << false;
    // With every night still to come, the whole net is worth the nights left, so 100.00 open is
    // not overdue.
    QTest::newRow("not begun") << "100.00" << "100.00" << 3 << 3 << false;
    // An open amount that is not a number counts as 0, so even the last night is not overdue.
    QTest::newRow("no amount reads as 0") << "n/a" << "100.00" << 3 << 0 << false;
}

void tst_Marks::overdueRuleIsExact()
{
    QFETCH(QString, open);
    QFETCH(QString, net);
    QFETCH(int, nights);
    QFETCH(int, nightsLeft);
    QFETCH(bool, overdue);
    clResMarkDetails::Inputs inputs;
    inputs.netto = net;
    inputs.nights = nights;
    inputs.businessDate = clGridFixture::viewStart();
    // The departure is nightsLeft+1 days after the business date; with nightsLeft 0 it is the next
    // day.
    inputs.departure = dateKeyText(inputs.businessDate.addDays(nightsLeft + 1)).toInt();
    QCOMPARE(clResMarkDetails::isOverdue(open, inputs), overdue);
}

void tst_Marks::cacheIsClearedByEveryLoad()
{
    // The bed view load fills the cache; reservation 5104's extras are expected as TWBF.
    load(false, false);
    clResMarkCache *first = clResMarkCache::find(5104);
    QVERIFY(first);
    QCOMPARE(first->extrasCodes, QStringLiteral("TWBF"));
    // What the last load kept must not stand in for what the next one reads.
    first->extrasCodes = QStringLiteral("stale");
    load(false, false);
    QVERIFY(clResMarkCache::find(5104));
    QCOMPARE(clResMarkCache::find(5104)->extrasCodes, QStringLiteral("TWBF"));
    // clearAll must leave nothing to find.
    clResMarkCache::clearAll();
    QVERIFY(!clResMarkCache::find(5104));
}

void tst_Marks::cacheKeepsFirstValues()
{
    clResMarkCache::clearAll();
    clResMarkCache *stored = clResMarkCache::insert(1);
    QVERIFY(stored);
    stored->extrasCodes = QStringLiteral("first");
    // A second insert of the same id returns null and leaves the first entry and its values in
    // place.
    QVERIFY(!clResMarkCache::insert(1));
    QCOMPARE(clResMarkCache::find(1), stored);
    QCOMPARE(stored->extrasCodes, QStringLiteral("first"));
    clResMarkCache::clearAll();
}

// A load stores its reservations mostly, not always, in id order; each one
// found keeps its place while more are stored.
void tst_Marks::cacheFindsEachReservationWhateverTheOrder()
{
    clResMarkCache::clearAll();
    QVector<int> ids;
    // Every third id counts down from 5000 and the rest count up from 1001. For example, i = 0..3
    // gives 5000, 1001, 1002, 4997, a mix of orders.
    for (int i = 0; i < 400; ++i)
        ids << (i % 3 == 0 ? 5000 - i : 1000 + i);
    QHash<int, const clResMarkCache *> placeOf;
    for (int id : qAsConst(ids)) {
        clResMarkCache::insert(id)->extrasCodes = QString::number(id);
        // The entry's address is recorded right after its insert; every later find must return the
        // same address, so entries do not move while more are stored.
        placeOf.insert(id, clResMarkCache::find(id));
    }
    for (int id : qAsConst(ids)) {
        const clResMarkCache *found = clResMarkCache::find(id);
        QVERIFY2(found, qPrintable(QString::number(id)));
        QCOMPARE(found, placeOf.value(id));
        QCOMPARE(found->extrasCodes, QString::number(id));
    }
    // Ids that were never inserted, next to stored ones, must not be found.
    QVERIFY(!clResMarkCache::find(999));
    QVERIFY(!clResMarkCache::find(5001));
    clResMarkCache::clearAll();
}

// The store keeps its memory from one load to the next: after a load of
// over a thousand reservations the next load finds only its own values,
// each where it was stored while hundreds more came, and nothing of what an
// entry held before.
void tst_Marks::cacheHoldsOnlyTheLastLoadsValues()
{
    clResMarkCache::clearAll();
    // A first load of 1300 entries with three of their fields set.
    for (int id = 1; id <= 1300; ++id) {
        clResMarkCache *cache = clResMarkCache::insert(id);
        cache->extrasCodes = QStringLiteral("first load");
        cache->amountSettled = true;
        cache->inputs.netto = QString::number(id);
    }
    QCOMPARE(clResMarkCache::find(1300)->inputs.netto, QStringLiteral("1300"));
    // After the clear, the even ids from 1298 down to 2 (649 entries) are stored in descending
    // order, with only the title set.
    clResMarkCache::clearAll();
    QHash<int, const clResMarkCache *> placeOf;
    for (int id = 1298; id >= 2; id -= 2) {
        // Only the title is filled: the place must hold nothing else.
        clResMarkCache::insert(id)->blockTitle = QString::number(id);
        placeOf.insert(id, clResMarkCache::find(id));
    }
    for (int id = 1; id <= 1300; ++id) {
        const clResMarkCache *found = clResMarkCache::find(id);
        // Odd ids and 1299 and 1300 belonged only to the first load and must not be found.
        if (id % 2 == 1 || id > 1298) {
            QVERIFY2(!found, qPrintable(QString::number(id)));
            continue;
        }
        QVERIFY2(found, qPrintable(QString::number(id)));
        QCOMPARE(found, placeOf.value(id));
        QCOMPARE(found->blockTitle, QString::number(id));
        // Fields set only by the first load must read empty or false, so a reused place must be
        // reset.
        QCOMPARE(found->extrasCodes, QString());
        QCOMPARE(found->inputs.netto, QString());
        QVERIFY(!found->amountSettled);
    }
    clResMarkCache::clearAll();
}

// A room-day read from literal values, as the room statement gives it.
static clResMarkRoom *roomDay(int bedId, const QDate &day, const QString &numbers,
                              const clBed *row)
{
    // Literal values under the column names of the room statement, for a room-day of one night
    // with the given numbers.
    clLocalStatement query(
        *clDB::instance(), QStringLiteral("SELECT ? as bett_id, ? as startDatum, ? as resnrlist, 1 as dauer,"
                       " 0 as reservation_id, '1' as statuslist, 'A' as name, 'B' as vorname"),
        {bedId, dateKeyText(day).toInt(), numbers});
    query.next();
    // The mark keeps the row pointer it is given, so each test passes the room it belongs to.
    return clResMarkRoom::fromQuery(clMarkRow(query), row, QDate::currentDate());
}

void tst_Marks::roomBarsMergeOnlyInOneRow()
{
    const clBed room7(101);
    const clBed room8(201);
    const QDate day = clGridFixture::viewStart();
    std::unique_ptr<clResMarkRoom> first(roomDay(101, day, QStringLiteral("12,34"), &room7));
    std::unique_ptr<clResMarkRoom> sameRoom(
        roomDay(101, day.addDays(1), QStringLiteral("12,34"), &room7));
    std::unique_ptr<clResMarkRoom> otherRoom(
        roomDay(201, day.addDays(2), QStringLiteral("12,34"), &room8));
    std::unique_ptr<clResMarkRoom> otherOrder(
        roomDay(101, day.addDays(2), QStringLiteral("34,12"), &room7));

    // The next day of the same room with the same numbers merges, giving two nights.
    QVERIFY(first->mergeNext(sameRoom.get()));
    QCOMPARE(first->nights(), 2);
    // Same numbers, but room 8, so the merge is refused.
    QVERIFY2(!first->mergeNext(otherRoom.get()), "the next room is another row");
    // The adjacent day of the same room, with the numbers in another order, is also refused, and
    // the night count stays at 2.
    QVERIFY(!first->mergeNext(otherOrder.get()));
    QCOMPARE(first->nights(), 2);
    // The label of several reservations lists the numbers separated by ", "; without details the
    // label is a single space.
    QCOMPARE(first->labelHtml(true), QStringLiteral("## 12, 34"));
    QCOMPARE(first->labelHtml(false), QStringLiteral(" "));
    QCOMPARE(first->description(), QStringLiteral("ResNo 12,34"));
    // resNr takes an index into the numbers, so index 1 is 34.
    QCOMPARE(first->resNr(1), 34);
    QVERIFY(!first->canCheckIn());
    QCOMPARE(first->status(), 1);
    QCOMPARE(first->gender(), 2);
    QCOMPARE(first->openAmount(), QStringLiteral("nd"));
}

void tst_Marks::roomKeysStayUniqueOverLongViews()
{
    const QDate day = clGridFixture::viewStart();
    // A key depends on both the bed and the day: equal inputs give equal keys, and another day or
    // bed gives another key.
    QCOMPARE(clResMarkRoom::keyOf(101, day), clResMarkRoom::keyOf(101, day));
    QVERIFY(clResMarkRoom::keyOf(101, day) != clResMarkRoom::keyOf(101, day.addDays(100)));
    QVERIFY(clResMarkRoom::keyOf(101, day) != clResMarkRoom::keyOf(102, day));
    // Large bed ids must still give distinct keys, and positive ones.
    QVERIFY(clResMarkRoom::keyOf(3000000, day) != clResMarkRoom::keyOf(3000001, day));
    QVERIFY(clResMarkRoom::keyOf(3000000, day) > 0);
}

void tst_Marks::labels_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("label");
    // The base row has an empty first name, which leaves two spaces between "G" and 77 in every
    // label below.
    const QString base = QStringLiteral("SELECT 1 as person_id, 77 as res_nr, 'G' as name, '' as vorname");
    QTest::newRow("plain") << base + ", 3 as id_buchungskanal" << "G  77";
    QTest::newRow("state, channel, paid")
        << base + ", 3 as status, 5 as id_buchungskanal, 1 as bezahlt" << "$+>! G  77";
    QTest::newRow("channel 6, no show") << base + ", 4 as status, 6 as id_buchungskanal"
                                        << "->X G  77";
    // Status 2 adds no marker, so the label is the plain one.
    QTest::newRow("provisional and fixed have no marker") << base + ", 2 as status" << "G  77";
    QTest::newRow("priority -1 warns")
        << base + ", -1 as wichtig"
        << "<img src=\":/images/sign_warning.png\" width=\"12\" height=\"12\">* G  77";
    QTest::newRow("priority 5 burns") << base + ", 5 as wichtig" << FireImage + "* G  77";
    // Both the name and the first name come out HTML-escaped.
    QTest::newRow("escaped name") << "SELECT 1 as person_id, 9 as res_nr, '<i>x' as name, 'y&z' as vorname"
                                  << "&lt;i&gt;x y&amp;z 9";
}

void tst_Marks::labels()
{
    QFETCH(QString, sql);
    QFETCH(QString, label);
    clLocalStatement query(*clDB::instance(), sql);
    QVERIFY(query.next());
    // The mark is built without a grid row, from the columns of the query.
    std::unique_ptr<clResMarkBase> mark(clResMarkBase::fromQuery(false, clMarkRow(query), nullptr, QDate::currentDate()));
    QCOMPARE(mark->labelHtml(true), label);
    QCOMPARE(mark->labelHtml(false), QStringLiteral(" "));
}

void tst_Marks::description()
{
    clLocalStatement query(
        *clDB::instance(), QStringLiteral("SELECT 1 as person_id, 77 as res_nr, '14:30:15' as ankunftszeit,"
                       " '120' as preis, 'BK' as agent, 'A' || char(13) || 'B' as bemerkung"));
    QVERIFY(query.next());
    std::unique_ptr<clResMarkBase> mark(clResMarkBase::fromQuery(false, clMarkRow(query), nullptr, QDate::currentDate()));
    // The arrival time is cut to hours and minutes, the price gets two decimals, and the carriage
    // return in the remark becomes "; ".
    QCOMPARE(mark->description(), QStringLiteral("ResNo 77 [14:30] (120.00): BK: A; B"));
    // Without agent, remark and arrival time no empty separators are left.
    clLocalStatement bare(
        *clDB::instance(), QStringLiteral("SELECT 1 as person_id, 78 as res_nr, '00:00:00' as ankunftszeit,"
                       " '25.5' as preis, '' as agent, char(13) || char(10) as bemerkung"));
    QVERIFY(bare.next());
    mark.reset(clResMarkBase::fromQuery(false, clMarkRow(bare), nullptr, QDate::currentDate()));
    // A midnight arrival time, an empty agent and a remark of only line breaks are all left out;
    // 25.5 becomes 25.50.
    QCOMPARE(mark->description(), QStringLiteral("ResNo 78 (25.50)"));
}

// A hostel's nets and payments take many values, its persons' prices few:
// the bars of one price hold one text, also where the price first shows
// after many reservations of their own net and payment.
void tst_Marks::barsSharePricesWhateverTheNetsAndPayments()
{
    // 120 reservations of a person each; a new price every 40 of them.
    clLocalStatement query(
        *clDB::instance(),
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                       " SELECT i + 1 AS person_id, 5000 + i AS reservation_id,"
                       " (100 + i) || '.00' AS netto, (30 + i) || '.00|10.00' AS payments,"
                       " (20 + i / 40) || '.50' AS preis FROM n"),
        {119});
    // The column map is built once and reused for every row the query steps to.
    const clMarkRow columns(query);
    QHash<QString, QString> firstOf;
    while (query.next()) {
        std::unique_ptr<clResMarkBase> mark(
            clResMarkBase::fromQuery(false, columns, nullptr, QDate::currentDate()));
        const QString price = mark->price();
        if (firstOf.contains(price))
            QVERIFY2(price.isSharedWith(firstOf.value(price)), qPrintable(price));
        else
            firstOf.insert(price, price);
    }
    // The three prices found are exactly those the CTE gives.
    QCOMPARE(firstOf.size(), 3);
}

void tst_Marks::span_data()
{
    QTest::addColumn<int>("arrivalOffset");
    QTest::addColumn<int>("nights");
    QTest::addColumn<int>("startColumn");
    QTest::addColumn<int>("clampedColumn");
    QTest::addColumn<int>("span");
    // The data show column = day offset + 1, clamped to 1 at the start. Offset -2 with 8 nights
    // covers days 0..5, which is 6 columns. Offset 8 with 5 nights shows only columns 9 and 10 of
    // 10.
    QTest::newRow("two days before the view") << -2 << 8 << -1 << 1 << 6;
    QTest::newRow("inside") << 4 << 3 << 5 << 5 << 3;
    QTest::newRow("past the last column") << 8 << 5 << 9 << 9 << 2;
}

void tst_Marks::span()
{
    QFETCH(int, arrivalOffset);
    QFETCH(int, nights);
    QFETCH(int, startColumn);
    QFETCH(int, clampedColumn);
    QFETCH(int, span);
    const QDate first = clGridFixture::viewStart();
    clLocalStatement query(
        *clDB::instance(), QStringLiteral("SELECT 1 as person_id, ? as ankunft, ? as dauer"),
        {dateKeyText(first.addDays(arrivalOffset)).toInt(), nights});
    QVERIFY(query.next());
    std::unique_ptr<clResMarkBase> mark(clResMarkBase::fromQuery(false, clMarkRow(query), nullptr, QDate::currentDate()));
    // Unclamped, the start column can lie before the view; clamped, it starts at the first column.
    QCOMPARE(mark->startColumn(first, false), startColumn);
    QCOMPARE(mark->startColumn(first, true), clampedColumn);
    QCOMPARE(mark->span(first, 10), span);
}

QTEST_MAIN(tst_Marks)
#include "tst_marks.moc"
