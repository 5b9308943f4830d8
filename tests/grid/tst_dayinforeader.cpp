#include "ReservationModel.h"
#include "clDB.h"
#include "clDay.h"
#include "clBed.h"
#include "clDayInfoReader.h"
#include "clGridFixture.h"
#include "clLocalDB.h"
#include "clResMarkList.h"
#include "clTestDB.h"
#include "clViewInfo.h"
#include "moCommon.h"

#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

// The grid reads its day columns with one statement per figure for all
// days; every figure has to be the one the single-day reading gives, also
// for days before and after the replica's calendar and for days that held
// other figures before.
class tst_DayInfoReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sameFiguresAsSingleDays();
    void barsPersonsGiveTheSameFigures();
    void gridHeaderShowsTheSingleDays_data();
    void gridHeaderShowsTheSingleDays();
    void gridHeaderPastTheCalendar();

private:
    clTestDB *m_test = nullptr;
};

void tst_DayInfoReader::initTestCase()
{
    m_test = new clTestDB(clTestDB::WithReplica);
    QVERIFY(m_test->isOpen());
    QVERIFY(clGridFixture::fillHouse(*m_test));
    QVERIFY(clGridFixture::fillCalendar(*m_test));
    // Guests counted and not counted (gender 3), in beds and on the mattress.
    const QDate first = clGridFixture::firstDay();
    QVERIFY(clGridFixture::addReservation(*m_test, 5001, 24001, first.addDays(3), 2));
    QVERIFY(clGridFixture::addPerson(*m_test, 6001, 5001, 0));
    QVERIFY(clGridFixture::addPerson(*m_test, 6002, 5001, 1));
    QVERIFY(clGridFixture::addPerson(*m_test, 6003, 5001, 3));
    QVERIFY(clGridFixture::addNights(*m_test, 6001, 101, first.addDays(3), 2));
    QVERIFY(clGridFixture::addNights(*m_test, 6002, 102, first.addDays(3), 2));
    QVERIFY(clGridFixture::addNights(*m_test, 6003, 201, first.addDays(4), 1));
    // A bed whose person changes from night to night, a guest after one who
    // is none and before: each night counts its own person.
    QVERIFY(clGridFixture::addNights(*m_test, 6003, 102, first.addDays(5), 1));
    QVERIFY(clGridFixture::addNights(*m_test, 6001, 102, first.addDays(6), 1));
    QVERIFY(clGridFixture::addReservation(*m_test, 5002, 24002, first.addDays(5), 1));
    QVERIFY(clGridFixture::addPerson(*m_test, 6005, 5002, 2));
    QVERIFY(clGridFixture::addNights(*m_test, 6005, 103, first.addDays(5), 1));
    // What the replica may hold after deletions and from older stations: a
    // night on a bed that is gone, a night of a person that is gone, a bed
    // neither regular nor extra, one without a kind, and a person without
    // a gender.
    QVERIFY(clGridFixture::addNights(*m_test, 6002, 999, first.addDays(6), 1));
    QVERIFY(clGridFixture::addNights(*m_test, 6099, 104, first.addDays(6), 2));
    QVERIFY(m_test->db()->ExecSQL(
        QStringLiteral("INSERT INTO tbett (bett_id, id_zimmer, buchstabe, matratze)"
                       " VALUES (911, 7, 'X', 2), (912, 7, 'Y', NULL)"),
        {}));
    QVERIFY(clGridFixture::addNights(*m_test, 6001, 911, first.addDays(7), 1));
    QVERIFY(clGridFixture::addNights(*m_test, 6005, 912, first.addDays(7), 1));
    QVERIFY(clGridFixture::addPerson(*m_test, 6006, 5002, 2));
    QVERIFY(m_test->db()->ExecSQL(
        QStringLiteral("UPDATE tperson SET geschlecht=NULL WHERE person_id=6006"), {}));
    QVERIFY(clGridFixture::addNights(*m_test, 6006, 101, first.addDays(7), 1));
    // Genders SQLite compares otherwise than whole numbers: a text, never
    // below 3, and a fraction.
    QVERIFY(clGridFixture::addPerson(*m_test, 6007, 5002, 0));
    QVERIFY(clGridFixture::addPerson(*m_test, 6008, 5002, 0));
    QVERIFY(m_test->db()->ExecSQL(
        QStringLiteral("UPDATE tperson SET geschlecht='x' WHERE person_id=6007"), {}));
    QVERIFY(m_test->db()->ExecSQL(
        QStringLiteral("UPDATE tperson SET geschlecht=2.5 WHERE person_id=6008"), {}));
    QVERIFY(clGridFixture::addNights(*m_test, 6007, 201, first.addDays(5), 1));
    QVERIFY(clGridFixture::addNights(*m_test, 6008, 202, first.addDays(5), 1));
    // Beds and nights as an update pass leaves them: a bed added with an id
    // below the house's, taken by one who is no guest and then by a guest
    // who moves from bed to bed night after night, and a guest on two beds
    // of one night.
    QVERIFY(m_test->db()->ExecSQL(
        QStringLiteral("INSERT INTO tbett (bett_id, id_zimmer, buchstabe, matratze)"
                       " VALUES (5, 8, 'C', 0)"),
        {}));
    // Person, bed, night.
    const int moves[][3] = {{6003, 5, 8},   {6001, 202, 8}, {6001, 5, 9},
                            {6001, 101, 10}, {6002, 201, 9}, {6002, 202, 9}};
    for (const auto &night : moves)
        QVERIFY(clGridFixture::addNights(*m_test, night[0], night[1], first.addDays(night[2]), 1));
    m_test->db()->ReadDateRange();
}

namespace {
// Every figure of each day against the single-day reading.
void compareWithSingleDays(clDB &db, const std::vector<std::unique_ptr<clDay>> &days)
{
    int withGuests = 0;
    for (const auto &day : days) {
        clDay single(day->date);
        db.GetDayInfo(single);
        const QByteArray date = day->date.toString(Qt::ISODate).toLatin1();
        const char *when = date.constData();
        QVERIFY2(day->persons == single.persons, when);
        QVERIFY2(day->freeBeds == single.freeBeds, when);
        QVERIFY2(day->freeExtraBeds == single.freeExtraBeds, when);
        QVERIFY2(day->note == single.note, when);
        QVERIFY2(day->priceGroup == single.priceGroup, when);
        withGuests += day->persons > 0 ? 1 : 0;
    }
    // The fixture has guests and notes; an empty house would prove little.
    QVERIFY(withGuests > 0);
}

std::vector<std::unique_ptr<clDay>> staleDays(const QDate &from, const QDate &to)
{
    std::vector<std::unique_ptr<clDay>> days;
    for (QDate date = from; date <= to; date = date.addDays(1)) {
        auto day = std::make_unique<clDay>(date);
        day->note = QStringLiteral("stale");
        day->persons = 99;
        day->freeBeds = 99;
        day->freeExtraBeds = 99;
        day->priceGroup = 99;
        days.push_back(std::move(day));
    }
    return days;
}
} // namespace

void tst_DayInfoReader::cleanupTestCase()
{
    delete m_test;
}

void tst_DayInfoReader::sameFiguresAsSingleDays()
{
    const auto days = staleDays(clGridFixture::firstDay().addDays(-2),
                                clGridFixture::lastDay().addDays(2));
    clDayInfoReader::read(*m_test->db(), days);
    compareWithSingleDays(*m_test->db(), days);
}

// A bed view's load hands the day columns the persons its bars have read,
// each with whether it counts as a guest; the figures stay the single
// days'.
void tst_DayInfoReader::barsPersonsGiveTheSameFigures()
{
    const QDate first = clGridFixture::firstDay();
    const int nights = clGridFixture::DayCount;
    QList<std::shared_ptr<clBed>> rows;
    QList<std::shared_ptr<clBed>> allBeds;
    m_test->db()->GetBedList(rows, allBeds, first, first.addDays(nights - 1), QString(), false,
                             false, true);
    clResMarkList bars;
    bars.load(clDay(first), nights, rows, QString(), false, false, true);
    const std::vector<clKnownGuest> guests = bars.guestsOfPersonBars();
    QVERIFY(std::is_sorted(guests.cbegin(), guests.cend()));
    // 1 a guest, 0 none, -1 not among the bars' persons.
    const auto standing = [&guests](int person) {
        const auto it = std::find_if(guests.cbegin(), guests.cend(),
                                     [person](const clKnownGuest &g) { return g.first == person; });
        return it == guests.cend() ? -1 : int(it->second);
    };
    QCOMPARE(standing(6001), 1);
    QCOMPARE(standing(6008), 1);
    for (int person : {6003, 6006, 6007})
        QVERIFY2(standing(person) == 0, qPrintable(QString::number(person)));
    const auto days = staleDays(first.addDays(-2), clGridFixture::lastDay().addDays(2));
    clDayInfoReader::read(*m_test->db(), days, guests);
    compareWithSingleDays(*m_test->db(), days);
}

namespace {
// Each shown night's header text, colour and tooltip as the grid gives them,
// and as a day read on its own gives them.
void compareHeaderWithSingleDays(const ReservationModel &grid, clDB &db)
{
    QCOMPARE(grid.columnCount(), grid.viewInfo().nights() + 1);
    for (int column = 1; column < grid.columnCount(); ++column) {
        clDay single(grid.viewInfo().startDate().addDays(column - 1));
        db.GetDayInfo(single);
        const QByteArray date = single.date.toString(Qt::ISODate).toLatin1();
        const char *when = date.constData();
        QVERIFY2(grid.headerText(column) == single.headerText(),
                 qPrintable(date + ": " + grid.headerText(column) + " / " + single.headerText()));
        QVERIFY2(grid.dayColor(column) == single.color(moCommon::instance()->businessDate()), when);
        QVERIFY2(grid.dayToolTip(column - 1) == single.toolTip(), when);
    }
}

QString headerTexts(const ReservationModel &grid)
{
    QStringList texts;
    for (int column = 1; column < grid.columnCount(); ++column)
        texts << grid.headerText(column) + QLatin1Char('|') + grid.dayToolTip(column - 1);
    return texts.join(QLatin1Char('\n'));
}
} // namespace

void tst_DayInfoReader::gridHeaderShowsTheSingleDays_data()
{
    QTest::addColumn<bool>("roomView");
    QTest::addColumn<bool>("extraBeds");
    QTest::addColumn<QString>("shownIds");
    QTest::addColumn<bool>("idsAreRooms");
    // A bed view read while the station's connection has no transaction
    // open reads its day columns beside the bars, on the reader's
    // connection; in one it reads them itself. Committed changes stay:
    // that row comes last.
    QTest::addColumn<bool>("committed");
    QTest::newRow("bed view with extra beds") << false << true << QString() << false << false;
    QTest::newRow("bed view without extra beds") << false << false << QString() << false << false;
    QTest::newRow("one price category") << false << true << QStringLiteral("11") << false << false;
    QTest::newRow("one room") << false << true << QStringLiteral("7") << true << false;
    QTest::newRow("room view") << true << true << QString() << false << false;
    QTest::newRow("bed view, changes committed") << false << true << QString() << false << true;
}

// The header counts every bed night of the house, whatever the view shows:
// also nights of a person on several beds or outside the reservation's
// dates, of persons gone and on beds gone, which no bar holds; after
// another desk's changes a refresh counts them anew.
void tst_DayInfoReader::gridHeaderShowsTheSingleDays()
{
    QFETCH(bool, roomView);
    QFETCH(bool, extraBeds);
    QFETCH(QString, shownIds);
    QFETCH(bool, idsAreRooms);
    QFETCH(bool, committed);
    clDB *db = m_test->db();
    if (!committed)
        QVERIFY(db->ExecSQL(QStringLiteral("SAVEPOINT changed")));
    const auto restore = qScopeGuard([db, committed] {
        if (committed)
            return;
        db->ExecSQL(QStringLiteral("ROLLBACK TO changed"));
        db->ExecSQL(QStringLiteral("RELEASE changed"));
    });
    // Five nights that cut stays at both ends.
    clViewInfo view;
    view.setStartDate(clGridFixture::firstDay().addDays(4));
    view.setNights(5);
    view.roomView = roomView;
    view.showMatratzen = extraBeds;
    view.showKat = shownIds;
    view.zimmerlist = idsAreRooms;
    ReservationModel grid;
    grid.SetViewInfo(view);
    QCOMPARE(grid.viewInfo().startDate(), view.startDate());
    if (committed) {
        const QStringList connections = db->localDB()->openConnections();
        QVERIFY(std::any_of(connections.cbegin(), connections.cend(), [db](const QString &name) {
            return name != db->localDB()->connectionName();
        }));
    }
    compareHeaderWithSingleDays(grid, *db);
    if (QTest::currentTestFailed())
        return;

    // A guest moved to the mattress for a night, another reservation's guest
    // taking a bed night of the first reservation, and a night of a person
    // who is gone.
    const QDate first = clGridFixture::firstDay();
    QVERIFY(db->ExecSQL(QStringLiteral("UPDATE tbelegung SET id_bett=103"
                                       " WHERE id_person=6002 AND id_datum=?"),
                        {clGridFixture::dayId(first.addDays(4))}));
    QVERIFY(db->ExecSQL(QStringLiteral("REPLACE INTO tbelegung (id_datum, id_bett, id_person)"
                                       " VALUES (?, 101, 6005)"),
                        {clGridFixture::dayId(first.addDays(4))}));
    QVERIFY(clGridFixture::addNights(*m_test, 6098, 202, first.addDays(6), 2));
    const QString before = headerTexts(grid);
    grid.refreshWithDayInfo();
    QVERIFY(headerTexts(grid) != before);
    compareHeaderWithSingleDays(grid, *db);
}

// Nights the calendar does not hold yet are counted on their own, read
// beside the bars as in place: every bed free, nobody staying.
void tst_DayInfoReader::gridHeaderPastTheCalendar()
{
    clDB *db = m_test->db();
    QVERIFY(!db->localDB()->hasOpenTransaction());
    clViewInfo view;
    view.setStartDate(clGridFixture::lastDay().addDays(-1));
    view.setNights(4);
    ReservationModel grid;
    grid.SetViewInfo(view);
    QCOMPARE(grid.viewInfo().startDate(), view.startDate());
    compareHeaderWithSingleDays(grid, *db);
    grid.refreshWithDayInfo();
    compareHeaderWithSingleDays(grid, *db);
}

QTEST_MAIN(tst_DayInfoReader)
#include "tst_dayinforeader.moc"
