#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clMoneyOracle.h"
#include "clReplayStation.h"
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

QTEST_MAIN(tst_groupcredit)
#include "tst_groupcredit.moc"
