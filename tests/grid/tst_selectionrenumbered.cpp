// A probe: the selected person gets the server's numbers for herself and her
// reservation while she is selected (a replay of what was booked offline).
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
} // namespace

class tst_selectionrenumbered : public QObject
{
    Q_OBJECT

private slots:
    void selectedBarStaysSelected();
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

QTEST_MAIN(tst_selectionrenumbered)
#include "tst_selectionrenumbered.moc"
