/*
 * Tests the local queries of clDB against a test database that init rebuilds for every test
 * function. The database holds the fixture house and calendar, and the fixture hostel is set on
 * the moCommon singleton; cleanup deletes the database again. Data-driven tests pair a _data
 * function, which adds columns and rows, with a test that reads them through QFETCH and QTEST.
 * Results are read back either through the clDB getters or with column, which runs plain SQL on
 * the same connection.
 */
#include "clBed.h"
#include "clDB.h"
#include "clGridFixture.h"
#include "clTestDB.h"
#include "moCommon.h"

#include <QComboBox>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <atomic>

namespace {

// Reduces beds to their ids, in list order, so that QTEST can compare them with the expected
// lists.
QList<int> bedIds(const QList<std::shared_ptr<clBed>> &beds)
{
    QList<int> ids;
    for (const auto &bed : beds)
        ids.append(bed->bedId());
    return ids;
}

// Calendar day counted from the fixture's first day: day(0) is that day and day(4) is four days
// later.
QDate day(int offset)
{
    return clGridFixture::firstDay().addDays(offset);
}

} // namespace

class tst_LocalQueries : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void isBedFree_data();
    void isBedFree();
    void countConflicts();
    void arrival_data();
    void arrival();
    void dateRange();
    void dateRangeOfEmptyCalendar();
    void dateRangeReadWhileAnotherThreadReloadsIt();
    void bookingChannels_data();
    void bookingChannels();
    void bookingChannelsWithoutTable();
    void deleteReservationLocal();
    void cleanOccupancy();
    void fillComboBox_data();
    void fillComboBox();
    void fillComboBoxFailingQuery();
    void bedList_data();
    void bedList();
    void bedListSharesItsBeds();
    void paymentTypes_data();
    void paymentTypes();
    void listToText_data();
    void listToText();
    void emptyResultsWithoutDatabase();

private:
    clDB *db() const { return m_test->db(); }
    // Runs sql and returns the first column of each row as an int, in row order. A query with no
    // rows gives an empty list.
    QList<int> column(const QString &sql);

    // Owned. It is created in init and deleted in cleanup, so each test function starts from a
    // fresh database. It is null between tests and after emptyResultsWithoutDatabase deletes it
    // early, so the delete in cleanup then does nothing.
    clTestDB *m_test = nullptr;
};

void tst_LocalQueries::init()
{
    m_test = new clTestDB(clTestDB::WithReplica);
    QVERIFY(m_test->isOpen());
    QVERIFY(clGridFixture::fillHouse(*m_test));
    QVERIFY(clGridFixture::fillCalendar(*m_test));
    // moCommon is one shared instance, so the hostel is set again for every test. Queries filtered
    // by hostel, such as the booking channels, depend on it.
    moCommon::instance()->setHostelId(clGridFixture::HostelId);
}

void tst_LocalQueries::cleanup()
{
    delete m_test;
    m_test = nullptr;
}

QList<int> tst_LocalQueries::column(const QString &sql)
{
    QList<int> values;
    QSqlQuery query = db()->OpenQuery(sql);
    while (query.next())
        values.append(query.value(0).toInt());
    return values;
}

void tst_LocalQueries::isBedFree_data()
{
    // Offsets count nights from the from day up to, but not including, the to day. Rows 2 to 4 ask
    // for the nights of days 2 and 3, which end before the stay, so the bed is free. Rows 3 to 5
    // ask for nights 3 and 4 and hit the first taken night.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("free");

    // Bed 101 is taken on the nights of day 4 and day 5.
    QTest::newRow("before, ending on the first night") << 2 << 4 << true;
    QTest::newRow("overlapping the first night") << 3 << 5 << false;
    QTest::newRow("the stay itself") << 4 << 6 << false;
    QTest::newRow("the last night only") << 5 << 6 << false;
    QTest::newRow("from the departure day") << 6 << 9 << true;
    // A range holding no night never blocks, even on a taken day.
    QTest::newRow("empty range") << 4 << 4 << true;
}

void tst_LocalQueries::isBedFree()
{
    QFETCH(int, from);
    QFETCH(int, to);
    // Reservation 5001, number 24001, arrives on day 4 for two nights; its one person sleeps on
    // bed 101 on days 4 and 5.
    QVERIFY(clGridFixture::addReservation(*m_test, 5001, 24001, day(4), 2));
    QVERIFY(clGridFixture::addPerson(*m_test, 6001, 5001, 1));
    QVERIFY(clGridFixture::addNights(*m_test, 6001, 101, day(4), 2));
    QTEST(db()->IsBedFree(101, day(from), day(to)), "free");
    // Bed 102 has no nights, so it is free in every row; this shows the query looks only at the
    // bed asked for.
    QVERIFY(db()->IsBedFree(102, day(from), day(to)));
}

void tst_LocalQueries::countConflicts()
{
    QVERIFY(clGridFixture::addReservation(*m_test, 5001, 24001, day(4), 2));
    QVERIFY(clGridFixture::addPerson(*m_test, 6001, 5001, 1));
    // With one plain person there is no conflict yet. CountConflicts both returns the result and
    // stores it in m_bConflicts, so both are checked after each step.
    QVERIFY(!db()->CountConflicts());
    QVERIFY(!db()->m_bConflicts);

    // The second person, added with the extra argument 102, counts as a conflict.
    QVERIFY(clGridFixture::addPerson(*m_test, 6002, 5001, 1, 102));
    QVERIFY(db()->CountConflicts());
    QVERIFY(db()->m_bConflicts);

    // Clearing konflikt on every person makes the result false again, so it follows that column
    // and not the earlier state.
    db()->ExecSQL(QStringLiteral("UPDATE tperson SET konflikt=0"));
    QVERIFY(!db()->CountConflicts());
    QVERIFY(!db()->m_bConflicts);
}

void tst_LocalQueries::arrival_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QDate>("arrival");

    QTest::newRow("known") << 24001 << QDate(2026, 2, 28);
    // An unknown number, zero and -2 all give an invalid QDate. A reservation is stored with
    // number -2 in arrival, yet looking it up still gives no date.
    QTest::newRow("unknown") << 24999 << QDate();
    QTest::newRow("zero") << 0 << QDate();
    QTest::newRow("offline number") << -2 << QDate();
}

void tst_LocalQueries::arrival()
{
    QFETCH(int, number);
    QVERIFY(clGridFixture::addReservation(*m_test, 5001, 24001, QDate(2026, 2, 28), 2));
    QVERIFY(clGridFixture::addReservation(*m_test, 5002, -2, QDate(2026, 3, 1), 2));
    QTEST(db()->GetArrival(number), "arrival");
}

void tst_LocalQueries::dateRange()
{
    // ReadDateRange loads the calendar bounds; firstDay and lastDay return what the last call
    // read.
    db()->ReadDateRange();
    QCOMPARE(db()->firstDay(), clGridFixture::firstDay());
    QCOMPARE(db()->lastDay(), clGridFixture::lastDay());
}

void tst_LocalQueries::dateRangeOfEmptyCalendar()
{
    // Reading once with data makes the getters hold valid dates first. The checks below then show
    // that a reload of an empty tdatum clears them rather than keeping the old range.
    db()->ReadDateRange();
    db()->ExecSQL(QStringLiteral("DELETE FROM tdatum"));
    db()->ReadDateRange();
    QVERIFY(!db()->firstDay().isValid());
    QVERIFY(!db()->lastDay().isValid());
}

// The update thread reloads the range while the grid asks for it; a reader
// sees the whole old or the whole new range, never a torn date (the race
// shows under ThreadSanitizer).
void tst_LocalQueries::dateRangeReadWhileAnotherThreadReloadsIt()
{
    db()->ReadDateRange();
    // Atomic, so the loop in the other thread sees the store made here without a data race.
    std::atomic<bool> stop{false};
    QThread *reloader = QThread::create([this, &stop] {
        while (!stop)
            db()->ReadDateRange();
        // The reloading thread used its own database connection and closes it before ending.
        db()->CloseThreadConnection();
    });
    reloader->start();
    // The table never changes, so every read of the range must equal the fixture bounds. 2000
    // reads give the two threads many chances to overlap.
    for (int i = 0; i < 2000; ++i) {
        QCOMPARE(db()->firstDay(), clGridFixture::firstDay());
        QCOMPARE(db()->lastDay(), clGridFixture::lastDay());
    }
    stop = true;
    // Fails the test instead of hanging if the thread has not stopped within ten seconds. The
    // thread is deleted only after it has finished.
    QVERIFY(reloader->wait(10000));
    delete reloader;
}

void tst_LocalQueries::bookingChannels_data()
{
    // channelNine is the name expected for channel 9 after loading in that language. A language
    // that is not known gives the English name.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("channelNine");

    QTest::newRow("German") << "de"
                            << "Direkt";
    QTest::newRow("English") << "en"
                             << "Direct";
    // Only known languages form a column name.
    QTest::newRow("unknown language") << "x; DROP TABLE tbett"
                                      << "Direct";
}

void tst_LocalQueries::bookingChannels()
{
    QFETCH(QString, language);
    // Channel 9 belongs to hostel 0, channel 3 to the fixture hostel and channel 4 to hostel 77.
    const QList<clDict> channels = {
        {{"buchungskanal_id", 9},
         {"id_hostel", 0},
         {"bezeichnung_de", "Direkt"},
         {"bezeichnung_en", "Direct"}},
        {{"buchungskanal_id", 3},
         {"id_hostel", clGridFixture::HostelId},
         {"bezeichnung_de", "Telefon"},
         {"bezeichnung_en", "Phone"}},
        {{"buchungskanal_id", 4},
         {"id_hostel", 77},
         {"bezeichnung_de", "Fremd"},
         {"bezeichnung_en", "Other hostel"}},
    };
    for (const clDict &channel : channels)
        QVERIFY(m_test->insert(QStringLiteral("tbuchungskanal"), channel));
    const QString before = moCommon::instance()->language();
    // The language is switched only around the load and then restored, because moCommon is shared
    // with later tests. The loaded names keep the language that was set during
    // LoadBookingChannels.
    moCommon::instance()->setLanguage(language);
    db()->LoadBookingChannels();
    moCommon::instance()->setLanguage(before);

    const clDict loaded = moCommon::instance()->bookingChannels();
    // Hostel 0 and the current hostel are kept and hostel 77 is left out; ids come back as string
    // keys.
    QCOMPARE(loaded.keys(), QStringList({QStringLiteral("3"), QStringLiteral("9")}));
    QTEST(loaded.value(QStringLiteral("9")).toString(), "channelNine");
    // The odd language text must not have been run as SQL: the table it names still exists.
    QVERIFY(db()->TableExists(QStringLiteral("tbett")));
}

void tst_LocalQueries::bookingChannelsWithoutTable()
{
    // Seeds the shared dictionary and then drops the table. A load that cannot read the table
    // leaves the earlier channels in place.
    moCommon::instance()->setBookingChannels({{QStringLiteral("1"), QStringLiteral("kept")}});
    db()->ExecSQL(QStringLiteral("DROP TABLE tbuchungskanal"));
    db()->LoadBookingChannels();
    QCOMPARE(moCommon::instance()->bookingChannels().value(QStringLiteral("1")).toString(),
             QStringLiteral("kept"));
}

void tst_LocalQueries::deleteReservationLocal()
{
    // Two reservations, 5001 and 5002, get numbers 24001 and 24002 (id plus 19000). Each also gets
    // a person (id plus 1000), an extra service, a payment and a field value, so the deletion can
    // be shown to touch only one of them.
    for (int reservation : {5001, 5002}) {
        QVERIFY(
            clGridFixture::addReservation(*m_test, reservation, reservation + 19000, day(4), 1));
        QVERIFY(clGridFixture::addPerson(*m_test, reservation + 1000, reservation, 1));
        QVERIFY(m_test->insert(
            QStringLiteral("tzusatz_x_reservation"),
            {{"id_reservation", reservation}, {"id_zusatzleistung", 1}, {"anzahl", 2}}));
        QVERIFY(m_test->insert(
            QStringLiteral("tzahlung"),
            {{"zahlung_id", reservation}, {"id_reservation", reservation}, {"betrag", "10.00"}}));
        QVERIFY(m_test->insert(
            QStringLiteral("tresfeldwert"),
            {{"id_reservation", reservation}, {"id_resfeldtyp", 10}, {"wert", "5.00"}}));
    }
    // Deletes by reservation number, not by id: number 24001 is reservation 5001.
    db()->DeleteReservationLocal(24001);

    for (const QString &table : {QStringLiteral("tperson"), QStringLiteral("tzusatz_x_reservation"),
                                 QStringLiteral("tzahlung"), QStringLiteral("tresfeldwert")}) {
        // In each dependent table only the rows of reservation 5002 remain.
        QCOMPARE(column(QStringLiteral("SELECT id_reservation FROM ") + table), QList<int>({5002}));
    }
    QCOMPARE(column(QStringLiteral("SELECT res_nr FROM treservation")), QList<int>({24002}));

    // An unknown number deletes nothing.
    db()->DeleteReservationLocal(99999);
    QCOMPARE(column(QStringLiteral("SELECT count(*) FROM tperson")), QList<int>({1}));
}

void tst_LocalQueries::cleanOccupancy()
{
    QVERIFY(clGridFixture::addReservation(*m_test, 5001, 24001, day(4), 2));
    QVERIFY(clGridFixture::addPerson(*m_test, 6001, 5001, 1));
    QVERIFY(clGridFixture::addPerson(*m_test, 6002, 5001, 1, 102));
    QVERIFY(clGridFixture::addNights(*m_test, 6001, 101, day(4), 2));
    // A person in conflict should hold no nights; one that was deleted
    // leaves its nights behind.
    QVERIFY(clGridFixture::addNights(*m_test, 6002, 102, day(4), 2));
    QVERIFY(clGridFixture::addNights(*m_test, 6999, 201, day(4), 1));

    // The nights of person 6001 on bed 101 stay. Those of the conflict person 6002 are removed,
    // and so are those of 6999, who has no tperson row. Ordered by day, this leaves 6001 once for
    // each of its two nights.
    db()->CleanOccupancy();
    QCOMPARE(column(QStringLiteral("SELECT id_person FROM tbelegung ORDER BY id_datum")),
             QList<int>({6001, 6001}));
}

void tst_LocalQueries::fillComboBox_data()
{
    // keep is how many leading entries stay in the box before the rows are added. texts is the
    // whole expected list, and added is the count the log reports.
    QTest::addColumn<int>("keep");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("added");

    // With pos above 1 the rows come in pos order as ids 2, 1 and 4. Spaces around the first name
    // are removed, and the empty name of id 4 is shown as a filler text with its id.
    QTest::newRow("replacing") << 0 << QStringList({"Card", "Cash", "......... (id=4)"}) << 3;
    QTest::newRow("keeping the empty first entry")
        << 1 << QStringList({"", "Card", "Cash", "......... (id=4)"}) << 3;
    QTest::newRow("keeping two") << 2
                                 << QStringList({"", "old", "Card", "Cash", "......... (id=4)"})
                                 << 3;
}

void tst_LocalQueries::fillComboBox()
{
    QFETCH(int, keep);
    QFETCH(QStringList, texts);
    QFETCH(int, added);
    QVERIFY(m_test->insert(QStringLiteral("tzahlungsart"),
                           {{"zahlungsart_id", 2}, {"bezeichnung", "  Card "}, {"pos", 2}}));
    QVERIFY(m_test->insert(QStringLiteral("tzahlungsart"),
                           {{"zahlungsart_id", 1}, {"bezeichnung", "Cash"}, {"pos", 3}}));
    QVERIFY(m_test->insert(QStringLiteral("tzahlungsart"),
                           {{"zahlungsart_id", 4}, {"bezeichnung", ""}, {"pos", 4}}));
    QComboBox box;
    box.setObjectName(QStringLiteral("comboBoxZahlungsart"));
    // Three entries before the fill: an empty one, one kept only when keep is 2, and one that no
    // row keeps.
    box.addItem(QString());
    box.addItem(QStringLiteral("old"));
    box.addItem(QStringLiteral("dropped"));

    // The list {1} is bound to the ? in the query, so only rows with pos above 1 are read.
    db()->FillComboBox(&box,
                       QStringLiteral("SELECT zahlungsart_id, bezeichnung FROM tzahlungsart"
                                      " WHERE pos > ? ORDER BY pos"),
                       keep, true, {1});
    QStringList shown;
    for (int i = 0; i < box.count(); ++i)
        shown.append(box.itemText(i));
    QCOMPARE(shown, texts);
    // Item data holds the first column: the first added entry, at index keep, carries id 2, and
    // the third carries id 4.
    QCOMPARE(box.itemData(keep).toInt(), 2);
    QCOMPARE(box.itemData(keep + 2).toInt(), 4);
    // The last log line names the box by its object name and counts the rows added.
    QVERIFY(m_test->logLines().last().endsWith(
        QStringLiteral("clDB::FillComboBox(comboBoxZahlungsart): %1 items added").arg(added)));
}

void tst_LocalQueries::fillComboBoxFailingQuery()
{
    QComboBox box;
    box.setObjectName(QStringLiteral("comboBoxAgent"));
    box.addItem(QStringLiteral("stale"));
    // A query that cannot run still empties the box (keep is 0) and logs that the query was not
    // active.
    db()->FillComboBox(&box, QStringLiteral("SELECT nothing FROM nowhere"), 0, false);
    QCOMPARE(box.count(), 0);
    QVERIFY(m_test->logLines()
                .join(QLatin1Char('\n'))
                .contains(QStringLiteral("clDB::FillComboBox(comboBoxAgent): Query not active:")));

    // The payment types table is empty in this fresh database, so the valid query returns no rows.
    // The box stays empty and the log says so.
    db()->FillComboBox(&box, QStringLiteral("SELECT zahlungsart_id, bezeichnung FROM tzahlungsart"),
                       0, false);
    QCOMPARE(box.count(), 0);
    QVERIFY(m_test->logLines()
                .join(QLatin1Char('\n'))
                .contains(
                    QStringLiteral("clDB::FillComboBox(comboBoxAgent): Query returned no rows!")));
}

void tst_LocalQueries::bedList_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("byRooms");
    QTest::addColumn<bool>("oneRowPerRoom");
    QTest::addColumn<bool>("withMattresses");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<int>>("all");

    // Beds of the fixture house. Options that thin out only the shown beds, such as no mattresses
    // or one row per room, leave all complete, while a filter reduces both lists.
    const QList<int> house = {101, 102, 103, 201, 202};
    QTest::newRow("beds") << "" << false << false << true << house << house;
    // Bed 103 is the one left out without mattresses.
    QTest::newRow("without mattresses")
        << "" << false << false << false << QList<int>({101, 102, 201, 202}) << house;
    // One row per room keeps the first bed of each room, here 101 and 201.
    QTest::newRow("one row per room")
        << "" << false << true << true << QList<int>({101, 201}) << house;
    QTest::newRow("price category 11")
        << "11" << false << false << true << QList<int>({201, 202}) << QList<int>({201, 202});
    // With byRooms the filter lists room numbers; rooms 7 and 9 together hold beds 101 to 103.
    QTest::newRow("rooms 7 and 9") << "7, 9" << true << false << true << QList<int>({101, 102, 103})
                                   << QList<int>({101, 102, 103});
    // Only the parts that read as numbers are used. Here 10 stays and the rest is dropped, which
    // leaves beds 101 to 103.
    QTest::newRow("stored garbage is dropped")
        << "10,x) OR (1=1" << false << false << true << QList<int>({101, 102, 103})
        << QList<int>({101, 102, 103});
    // A filter with no readable number counts as no filter at all.
    QTest::newRow("nothing readable: no filter")
        << "abc" << false << false << true << house << house;
}

void tst_LocalQueries::bedList()
{
    QFETCH(QString, filter);
    QFETCH(bool, byRooms);
    QFETCH(bool, oneRowPerRoom);
    QFETCH(bool, withMattresses);
    // Each list starts with an extra bed. The expected lists lack it, so GetBedList must replace
    // the contents rather than append to them.
    QList<std::shared_ptr<clBed>> rows = {std::make_shared<clBed>()};
    QList<std::shared_ptr<clBed>> all = {std::make_shared<clBed>()};
    db()->GetBedList(rows, all, day(0), day(7), filter, byRooms, oneRowPerRoom, withMattresses);
    QTEST(bedIds(rows), "rows");
    QTEST(bedIds(all), "all");
}

void tst_LocalQueries::bedListSharesItsBeds()
{
    QList<std::shared_ptr<clBed>> rows;
    QList<std::shared_ptr<clBed>> all;
    db()->GetBedList(rows, all, day(0), day(7), QString(), false, false, true);
    QCOMPARE(rows.size(), 5);
    // Both lists point to the same clBed object, so a change made through one list shows in the
    // other.
    QCOMPARE(rows.first().get(), all.first().get());
    QCOMPARE(rows.first()->label(), QStringLiteral("Dorm 7 A"));

    // A range without calendar days has no rows at all.
    db()->GetBedList(rows, all, day(30), day(40), QString(), false, false, true);
    QVERIFY(rows.isEmpty());
    QVERIFY(all.isEmpty());
}

void tst_LocalQueries::paymentTypes_data()
{
    QTest::addColumn<QString>("stationChoice");
    QTest::addColumn<bool>("allTypes");
    QTest::addColumn<QList<int>>("offered");

    // Types come in pos order, which gives 2, 1, 4. Type 5 is never offered in these rows, even
    // when the choice names it.
    QTest::newRow("no choice") << "" << false << QList<int>({2, 1, 4});
    // A choice keeps only the named types that are offered, still in pos order, so 1 comes before
    // 4.
    QTest::newRow("station choice") << "4,1,5" << false << QList<int>({1, 4});
    QTest::newRow("hidden type stays hidden") << "5,2" << false << QList<int>({2});
    // allTypes ignores the station's choice.
    QTest::newRow("all types") << "4" << true << QList<int>({2, 1, 4});
    // Readable ids in a choice are kept and the rest is dropped. When none is readable, the choice
    // counts as empty.
    QTest::newRow("garbage in the choice") << "2,x) OR (1=1" << false << QList<int>({2});
    QTest::newRow("nothing readable: no choice") << "x) OR (1=1" << false << QList<int>({2, 1, 4});
}

void tst_LocalQueries::paymentTypes()
{
    QFETCH(QString, stationChoice);
    QFETCH(bool, allTypes);
    const QList<clDict> types = {
        {{"zahlungsart_id", 1}, {"bezeichnung", "Cash"}, {"pos", 2}},
        {{"zahlungsart_id", 2}, {"bezeichnung", "Card"}, {"pos", 1}},
        {{"zahlungsart_id", 4}, {"bezeichnung", "Voucher"}, {"pos", 3}},
        {{"zahlungsart_id", 5}, {"bezeichnung", "(internal)"}, {"pos", 4}},
    };
    for (const clDict &type : types)
        QVERIFY(m_test->insert(QStringLiteral("tzahlungsart"), type));
    // Stores the station's choice under paymenttypes. PaymentTypesSQL builds its query from it,
    // and column reads the ids that query returns.
    db()->set_Value(QStringLiteral("paymenttypes"), stationChoice, false);
    QTEST(column(db()->PaymentTypesSQL(allTypes)), "offered");
}

void tst_LocalQueries::listToText_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("text");

    // ListToText wraps the items in brackets, joined by commas without spaces. An empty list gives
    // only the brackets, and an empty item leaves two commas side by side.
    QTest::newRow("empty") << QStringList() << "[]";
    QTest::newRow("prices") << QStringList({"28.50", "28.50", "31.00"}) << "[28.50,28.50,31.00]";
    QTest::newRow("empty entries kept") << QStringList({"1", "", "2"}) << "[1,,2]";
}

void tst_LocalQueries::listToText()
{
    QFETCH(QStringList, items);
    QTEST(clDB::ListToText(items), "text");
}

void tst_LocalQueries::emptyResultsWithoutDatabase()
{
    // The test database goes first, and m_test is nulled so cleanup does not delete it a second
    // time.
    delete m_test;
    m_test = nullptr;
    int argc = 1;
    char program[] = "test";
    // A writable argv ending in a null pointer, the form a program's main receives.
    char *argv[] = {program, nullptr};
    clDB closed(argc, argv);
    // With no open database, each query gives a neutral answer: the bed counts as free, there are
    // no conflicts, the arrival is invalid and the bed lists are empty.
    QVERIFY(closed.IsBedFree(101, day(0), day(3)));
    QVERIFY(!closed.CountConflicts());
    QVERIFY(!closed.GetArrival(24001).isValid());
    QList<std::shared_ptr<clBed>> rows;
    QList<std::shared_ptr<clBed>> all;
    closed.GetBedList(rows, all, day(0), day(7), QString(), false, false, true);
    QVERIFY(rows.isEmpty() && all.isEmpty());
}

// QTEST_MAIN rather than the GUI-less form, because fillComboBox builds a QComboBox, which needs a
// widget application.
QTEST_MAIN(tst_LocalQueries)
#include "tst_localqueries.moc"
