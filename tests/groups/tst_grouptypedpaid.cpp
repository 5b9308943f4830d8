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
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// A part payment typed for a group while another desk booked a payment on
// it: the dues dropped since the amount was typed against them, so this
// desk's payment may be the same money. It is booked only when the user
// says so; the question's default books nothing.
class tst_grouptypedpaid : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void init() override;

    void typedPartPaymentOverDroppedDuesIsAsked();

};

void tst_grouptypedpaid::init()
{
    clEditorTestCase::init();
    moCommon::instance()->SetShowEditResGroupingLandscape(false);
}


// Three members due 40.00 each, the group's due 120.00 shown. The other
// desk books 40.00 on the first member; then this desk types 40.00 and
// presses "Paid". The dues dropped to 80.00 since they were shown: the user
// is asked before anything is booked, and the default books nothing.
void tst_grouptypedpaid::typedPartPaymentOverDroppedDuesIsAsked()
{
    const QList<int> group = makeGroupOfThree(450);
    QCOMPARE(group.size(), 3);
    qint64 due = 0;
    for (int member : group)
        due += clMoneyOracle(*m_station).of(member).open();
    DlgGroupingReservationBase *dialog = m_editors->open(group.at(0))->groupingDialog();
    QVERIFY(dialog);
    dialog->comboBoxPaymentType()->setCurrentIndex(0);
    QCOMPARE(dialog->lineEditAmount()->text(), clMoneyOracle::text(due));
    const qint64 firstDue = clMoneyOracle(*m_station).of(group.at(0)).open();
    clReservationDict paid =
        m_station->withPayment(db()->GetReservation(group.at(0)), clMoneyOracle::text(firstDue), "desk2");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", paid)));

    QLineEdit *amount = dialog->lineEditAmount();
    amount->setFocus();
    amount->selectAll();
    QTest::keyClicks(amount, clMoneyOracle::text(firstDue));
    const int shownBefore = m_station->answers().shown().size();
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonPaid"), Qt::LeftButton);

    const QString text = DlgGroupingReservationBase::tr("Paid (group)");
    qint64 booked = 0;
    for (int member : group)
        booked += clMoneyOracle(*m_station).paidWithText(member, text);
    QCOMPARE(booked, qint64(0));
    QVERIFY(m_station->answers().shown().size() > shownBefore);
}

QTEST_MAIN(tst_grouptypedpaid)
#include "tst_grouptypedpaid.moc"
