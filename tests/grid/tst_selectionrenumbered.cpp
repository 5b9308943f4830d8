// The selection over a refresh that gives the selected person, or her and
// her reservation, other numbers (a reopening, a replay of what was booked
// offline).
#include "ReservationModel.h"
#include "clDB.h"
#include "clGridFixture.h"
#include "clTestDB.h"
#include "moCommon.h"

#include <QtTest>

namespace {
// Statements separated by ';', each run in turn.
bool run(clDB *db, const QString &statements)
{
    for (const QString &statement : statements.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!db->ExecSQL(statement.trimmed()))
            return false;
    return true;
}

// Reservation 31004 with a second person in bed 101, its reminder off so
// that its bars show their colours.
const char *const SecondPerson =
    "UPDATE treservation SET erinnerung=0 WHERE reservation_id=5104;"
    "INSERT INTO tperson (person_id, id_reservation, id_gast, geschlecht, preis)"
    " VALUES (7107, 5104, 8103, 0, '50');"
    "INSERT INTO tbelegung (id_datum, id_bett, id_person) SELECT id_datum, 101, 7107"
    " FROM tbelegung WHERE id_person=7104";

// The fixture with that second person.
bool withSecondPerson(clTestDB &test)
{
    const bool filled = test.isOpen() && clGridFixture::fillHouse(test)
                        && clGridFixture::fillCalendar(test) && clGridFixture::fillBookings(test);
    test.db()->ReadDateRange();
    return filled && run(test.db(), SecondPerson);
}

// The starting cells of the bars not drawn grey.
QModelIndexList colouredBars(const ReservationModel &grid, const QColor &grey)
{
    QModelIndexList bars;
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int column = 1; column < grid.columnCount(); ++column) {
            const QModelIndex cell = grid.index(row, column);
            if (cell.data(ReservationModel::BarStartRole).toBool() && grid.backgroundColor(cell) != grey)
                bars.append(cell);
        }
    return bars;
}

// The grid over the fixture's view, reservation 31004 selected: in bed view
// its bar in bed 202, in room view its first bar that holds it alone.
void showAndSelect(ReservationModel &grid, bool roomView)
{
    clViewInfo view;
    view.setStartDate(clGridFixture::viewStart());
    view.setNights(clGridFixture::ViewNights);
    view.roomView = roomView;
    grid.SetViewInfo(view);
    moCommon::instance()->SetNotSelectedResGray(true);
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int column = 1; column < grid.columnCount(); ++column) {
            const clResMarkBase *bar = grid.markAt(grid.index(row, column));
            if (bar && bar->reservationCount() == 1 && bar->reservationId() == 5104
                && (roomView || grid.bedIdOfRow(row) == 202)) {
                grid.selectReservationAt(grid.index(row, column));
                return;
            }
        }
}

const QColor Grey(160, 160, 164);
} // namespace

class tst_selectionrenumbered : public QObject
{
    Q_OBJECT

private slots:
    void selectedBarStaysSelected();
    void selectionFollowsItsPerson_data();
    void selectionFollowsItsPerson();
    void selectionTakesNoOtherReservation();
};

// After the refresh the bar the user selected is still shown as selected:
// neither it nor its reservation's other person is greyed.
void tst_selectionrenumbered::selectedBarStaysSelected()
{
    clTestDB test(clTestDB::WithReplica);
    QVERIFY(test.isOpen());
    QVERIFY(clGridFixture::fillHouse(test));
    QVERIFY(clGridFixture::fillCalendar(test));
    QVERIFY(clGridFixture::fillBookings(test));
    test.db()->ReadDateRange();
    clDB *db = test.db();
    QVERIFY(run(db, "UPDATE treservation SET res_nr=1000000000, erinnerung=0"
                    " WHERE reservation_id=5104;"
                    "UPDATE tperson SET person_id=1000000000 WHERE person_id=7104;"
                    "UPDATE tbelegung SET id_person=1000000000 WHERE id_person=7104;"
                    "INSERT INTO tperson (person_id, id_reservation, id_gast, geschlecht, preis)"
                    " VALUES (1000000001, 5104, 8103, 0, '50');"
                    "INSERT INTO tbelegung (id_datum, id_bett, id_person) SELECT id_datum, 101,"
                    " 1000000001 FROM tbelegung WHERE id_person=1000000000"));
    ReservationModel grid;
    clViewInfo view;
    view.setStartDate(clGridFixture::viewStart());
    view.setNights(clGridFixture::ViewNights);
    grid.SetViewInfo(view);
    moCommon::instance()->SetNotSelectedResGray(true);
    const QModelIndex selected = grid.index(3, 3);
    const QModelIndex second = grid.index(0, 3);
    grid.selectReservationAt(selected);
    const QColor grey = grid.backgroundColor(grid.index(0, 1));
    QVERIFY(grid.backgroundColor(selected) != grey);
    QVERIFY(grid.backgroundColor(second) != grey);

    QVERIFY(run(db, "UPDATE treservation SET res_nr=31099 WHERE reservation_id=5104;"
                    "UPDATE tperson SET person_id=7108 WHERE person_id=1000000000;"
                    "UPDATE tbelegung SET id_person=7108 WHERE id_person=1000000000;"
                    "UPDATE tperson SET person_id=7109 WHERE person_id=1000000001;"
                    "UPDATE tbelegung SET id_person=7109 WHERE id_person=1000000001"));
    grid.RefreshData();
    QCOMPARE(selected.data(ReservationModel::ResNrRole).toInt(), 31099);
    QVERIFY(grid.backgroundColor(selected) != grey);
    QVERIFY(grid.backgroundColor(second) != grey);
}

// Another station's change, brought by a refresh, gives the selected person
// (a reopening) or her and her reservation (a replay of what was booked
// here, numbered below zero until then) other numbers: the same bars stay
// in colour, in bed and room view.
void tst_selectionrenumbered::selectionFollowsItsPerson_data()
{
    QTest::addColumn<bool>("roomView");
    QTest::addColumn<QString>("booked");
    QTest::addColumn<QString>("renumbering");
    QTest::addColumn<int>("resNr");
    // Nights the grid steps forward after the click, past the bar's first.
    QTest::addColumn<int>("stepNights");
    const auto persons = [](int first, int second, int firstTo, int secondTo) {
        return QString("UPDATE tperson SET person_id=%3 WHERE person_id=%1;"
                       "UPDATE tbelegung SET id_person=%3 WHERE id_person=%1;"
                       "UPDATE tperson SET person_id=%4 WHERE person_id=%2;"
                       "UPDATE tbelegung SET id_person=%4 WHERE id_person=%2;")
            .arg(first)
            .arg(second)
            .arg(firstTo)
            .arg(secondTo);
    };
    const QString stored;
    const QString offline = persons(7104, 7107, -1, -2) + "UPDATE treservation SET res_nr=-2 WHERE reservation_id=5104";
    const QString reopened = persons(7104, 7107, 7110, 7111);
    const QString serverNumber = "UPDATE treservation SET res_nr=31099 WHERE reservation_id=5104";
    const QString replayed = persons(-1, -2, 7110, 7111) + serverNumber;
    for (const bool roomView : {false, true}) {
        const QString view = roomView ? "room view, " : "bed view, ";
        QTest::newRow(qPrintable(view + "reopened")) << roomView << stored << reopened << 31004 << 0;
        QTest::newRow(qPrintable(view + "renumbered with its reservation"))
            << roomView << stored << reopened + serverNumber << 31099 << 0;
        QTest::newRow(qPrintable(view + "booked offline, replayed"))
            << roomView << offline << replayed << 31099 << 0;
        QTest::newRow(qPrintable(view + "reopened after a night step"))
            << roomView << stored << reopened << 31004 << 3;
        QTest::newRow(qPrintable(view + "booked offline, replayed after a night step"))
            << roomView << offline << replayed << 31099 << 3;
    }
}

void tst_selectionrenumbered::selectionFollowsItsPerson()
{
    QFETCH(bool, roomView);
    QFETCH(QString, booked);
    QFETCH(QString, renumbering);
    QFETCH(int, resNr);
    QFETCH(int, stepNights);
    clTestDB test(clTestDB::WithReplica);
    QVERIFY(withSecondPerson(test));
    QVERIFY(run(test.db(), booked));
    ReservationModel grid;
    showAndSelect(grid, roomView);
    QVERIFY(grid.selectedKey() != 0);
    if (stepNights != 0)
        grid.shiftStartDay(stepNights);
    const QModelIndexList before = colouredBars(grid, Grey);
    QVERIFY(before.size() >= 2);

    QVERIFY(run(test.db(), renumbering));
    grid.RefreshData();
    const QModelIndexList after = colouredBars(grid, Grey);
    QCOMPARE(after, before);
    for (const QModelIndex &bar : after)
        QCOMPARE(bar.data(ReservationModel::ResNrRole).toInt(), resNr);
    QCOMPARE(grid.selectedResNr(), resNr);
}

// The selected person is removed elsewhere and another guest booked into
// her bed and nights: that guest's bar is not taken for hers.
void tst_selectionrenumbered::selectionTakesNoOtherReservation()
{
    clTestDB test(clTestDB::WithReplica);
    QVERIFY(withSecondPerson(test));
    ReservationModel grid;
    showAndSelect(grid, false);
    QCOMPARE(grid.selectedKey(), clMarkKey(7104));

    QVERIFY(run(test.db(), "UPDATE tperson SET id_reservation=5103 WHERE person_id=7104;"
                           "UPDATE tperson SET person_id=7120 WHERE person_id=7104;"
                           "UPDATE tbelegung SET id_person=7120 WHERE id_person=7104"));
    grid.RefreshData();
    const QModelIndexList coloured = colouredBars(grid, Grey);
    QVERIFY(!coloured.isEmpty());
    for (const QModelIndex &bar : coloured)
        QCOMPARE(bar.data(ReservationModel::ResNrRole).toInt(), 31004);
}

QTEST_MAIN(tst_selectionrenumbered)
#include "tst_selectionrenumbered.moc"
