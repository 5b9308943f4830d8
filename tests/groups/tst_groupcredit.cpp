#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "FaultInjector.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clMoneyOracle.h"
#include "clReplayStation.h"
#include "clReservationSplitter.h"
#include "moCommon.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

// A credit a group payment moves from a member paid over to a member that
// owes leaves the one only when it arrives at the other: whatever stops the
// payment halfway (another desk's payment on the group, a save that fails),
// no credit vanishes from the group's books.
class tst_groupcredit : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void init() override;

    void movedCreditNeverVanishes_data();
    void movedCreditNeverVanishes();
    void splitStoppedHalfwayKeepsTheCredit_data();
    void splitStoppedHalfwayKeepsTheCredit();
};

void tst_groupcredit::init()
{
    clEditorTestCase::init();
    moCommon::instance()->SetShowEditResGroupingLandscape(false);
}


void tst_groupcredit::movedCreditNeverVanishes_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("answer");
    QTest::newRow("Back") << 430 << int(QMessageBox::Cancel);
    QTest::newRow("the other version") << 436 << int(QMessageBox::Discard);
}

// The first member paid 20.00 over. This desk presses "Paid" with the
// group's due filled in, which moves that credit to the second member; the
// other desk pays the second member's due after this desk read the dues.
// The question about the second member is answered so that nothing more is
// booked: the credit then stays with the first member, or arrives at
// another; the moved entries of the group add up to nothing.
void tst_groupcredit::movedCreditNeverVanishes()
{
    QFETCH(int, dayOffset);
    QFETCH(int, answer);
    const QList<int> group = makeGroupOfThree(dayOffset);
    QCOMPARE(group.size(), 3);
    const QString over =
        clMoneyOracle::text(clMoneyOracle(*m_station).of(group.at(0)).open() + 2000);
    clReservationDict overpaid = m_station->withPayment(db()->GetReservation(group.at(0)), over, "Anzahlung");
    QCOMPARE(db()->UpdateReservation(overpaid, 0), group.at(0));
    const qint64 secondDue = clMoneyOracle(*m_station).of(group.at(1)).open();
    QVERIFY(secondDue > 0);

    DlgGroupingReservationBase *dialog = m_editors->open(group.at(0))->groupingDialog();
    QVERIFY(dialog);
    dialog->comboBoxPaymentType()->setCurrentIndex(0);
    m_station->afterNextPass([&] {
        clReservationDict paid =
            m_station->withPayment(db()->GetReservation(group.at(1)), clMoneyOracle::text(secondDue), "desk2");
        m_station->sendAsOtherStation("desk2", "updatereservation.php", paid);
    });
    m_station->answers().answers.insert("ChangedAtStation", answer);
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonPaid"), Qt::LeftButton);

    QCOMPARE(clMoneyOracle(*m_station).paidWithText(group.at(1), "desk2"), secondDue);
    const QString text = DlgGroupingReservationBase::tr("Paid (group)");
    qint64 moved = 0;
    QStringList entries;
    for (int member : group) {
        moved += clMoneyOracle(*m_station).movedWithText(member, text);
        entries << QStringLiteral("%1: %2").arg(member).arg(clMoneyOracle(*m_station).movedWithText(member, text));
    }
    QVERIFY2(moved == 0, qPrintable(entries.join(", ")));
    m_station->answers().answers.clear();
}

void tst_groupcredit::splitStoppedHalfwayKeepsTheCredit_data()
{
    QTest::addColumn<int>("dayOffset");
    // The saves let through before the refused one: the reservation's own,
    // then the new parts in turn.
    QTest::addColumn<int>("savedBefore");
    QTest::newRow("first new part refused") << 446 << 1;
    QTest::newRow("second new part refused") << 452 << 2;
}

// A stay of three nights paid in full is split into single nights: the
// reservation keeps the first and moves what it holds beyond it to the new
// parts as a credit. When the server refuses a part, the split is undone:
// the reservation owes nothing, as before, and no part the undoing
// cancelled holds money that could be paid out again.
void tst_groupcredit::splitStoppedHalfwayKeepsTheCredit()
{
    QFETCH(int, dayOffset);
    QFETCH(int, savedBefore);
    clReservationDict record = m_station->newRecord(0, 1, dayOffset, 3);
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    const qint64 due = clMoneyOracle(*m_station).of(resNr).open();
    QVERIFY(due > 0);
    clReservationDict paid = m_station->withPayment(db()->GetReservation(resNr), clMoneyOracle::text(due), "Rest");
    QCOMPARE(db()->UpdateReservation(paid, 0), resNr);
    const int lastBefore = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();

    m_station->faults().add({server::FaultInjector::Kind::Refusal, 1, 0, 0, "updatereservation.php", savedBefore,
                             "no such booking possible"});
    clReservationSplitter splitter(*db());
    QCOMPARE(int(splitter.split(resNr, clSplitParts::ByNights, QDate())), int(clReservationSplitter::PartNotSaved));
    m_station->faults().clear();

    QCOMPARE(clMoneyOracle(*m_station).payments(resNr), due);
    QCOMPARE(clMoneyOracle(*m_station).of(resNr).open(), qint64(0));
    QCOMPARE(m_station->serverValue("SELECT printf('%.2f', IFNULL(SUM(z.betrag), 0)) FROM tzahlung z"
                                    " JOIN treservation r ON r.reservation_id=z.id_reservation WHERE r.res_nr>?",
                                    {lastBefore})
                 .toString(),
             QString("0.00"));
}

QTEST_MAIN(tst_groupcredit)
#include "tst_groupcredit.moc"
