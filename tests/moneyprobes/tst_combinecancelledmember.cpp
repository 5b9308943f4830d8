#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "ReservationGroupModel.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clGroupMenu.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QCheckBox>
#include <QTableView>
#include <QtTest>

// A group of two one-person members on the same dates; the second paid a
// deposit of 30.00 and was cancelled. The desk ticks "Show all", which lists
// the cancelled member, selects both rows and chooses "Combine". A cancelled
// member takes no part in the group's money or stay: the active member keeps
// its person, its stay and its due, and the cancelled one keeps its deposit
// for its own refund or charge.
class tst_combinecancelledmember : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void init() override;

    void cancelledMemberIsNotCombinedIntoTheGroup();
};

void tst_combinecancelledmember::init()
{
    clEditorTestCase::init();
    moCommon::instance()->SetShowEditResGroupingLandscape(false);
}

void tst_combinecancelledmember::cancelledMemberIsNotCombinedIntoTheGroup()
{
    const int day = 140;
    const int active = makeStay(0, day);
    const int cancelled = makeStay(1, day, "30.00");
    QVERIFY(active > 0 && cancelled > 0);
    const int head = db()->GetReservation(active).value("reservation_id").toInt();
    for (int number : {active, cancelled}) {
        clReservationDict record = db()->GetReservation(number);
        record.insert("id_parent", head);
        QCOMPARE(db()->UpdateReservation(record, 0), number);
    }
    QVERIFY(db()->StornoReservation(
        cancelled, "plans changed", db()->GetReservation(cancelled).value("last_update").toString()));
    QCOMPARE(serverColumn(cancelled, "status").toInt(), 5);
    QCOMPARE(serverPaid(cancelled), QString("30.00"));

    DlgEditReservation *editor = m_editors->open(active);
    QVERIFY(editor);
    DlgGroupingReservationBase *dialog = editor->groupingDialog();
    QVERIFY(dialog);
    dialog->checkBoxShowAll()->setChecked(true);
    QCOMPARE(dialog->groupModel()->rowCount(), 2);
    QTableView *table = dialog->tableViewReservationGroup();
    table->selectAll();

    const QString combine = DlgGroupingReservationBase::tr("Combine");
    clGroupMenu::choose(dialog, active, combine);

    QCOMPARE(serverColumn(active, "status").toInt() == 5, false);
    QCOMPARE(serverColumn(cancelled, "status").toInt(), 5);
    QCOMPARE(m_station
                 ->serverValue(
                     "SELECT COUNT(*) FROM tperson JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?",
                     {active})
                 .toInt(),
        1);
    QCOMPARE(serverPaid(active), QString("0.00"));
    QCOMPARE(serverPaid(cancelled), QString("30.00"));
}

QTEST_MAIN(tst_combinecancelledmember)
#include "tst_combinecancelledmember.moc"
