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
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// A part payment typed for a group while another desk booked a payment on
// it: the dues dropped since the amount was typed against them, so this
// desk's payment may be the same money. It is booked only when the user
// says so; the question names the new due, and its default and Escape book
// nothing.
class tst_grouptypedpaid : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void init() override;

    void typedPartPaymentOverDroppedDuesIsAsked_data();
    void typedPartPaymentOverDroppedDuesIsAsked();
};

void tst_grouptypedpaid::init()
{
    clEditorTestCase::init();
    moCommon::instance()->SetShowEditResGroupingLandscape(false);
}

void tst_grouptypedpaid::typedPartPaymentOverDroppedDuesIsAsked_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::newRow("Enter") << 450 << int(Qt::Key_Return) << 0;
    QTest::newRow("Escape") << 476 << int(Qt::Key_Escape) << 0;
    QTest::newRow("No") << 482 << 0 << int(QMessageBox::No);
    QTest::newRow("Yes books it as typed") << 488 << 0 << int(QMessageBox::Yes);
}

// Three members due 40.00 each, the group's due 120.00 shown. The other
// desk books 40.00 on the first member; then this desk types 40.00 and
// presses "Paid". The dues dropped to 80.00 since they were shown: the user
// is asked, with the new due named, before anything is booked; only Yes
// books the 40.00 typed, on the members still owing in the group's order.
void tst_grouptypedpaid::typedPartPaymentOverDroppedDuesIsAsked()
{
    QFETCH(int, dayOffset);
    QFETCH(int, key);
    QFETCH(int, answer);
    const QList<int> group = makeGroupOfThree(dayOffset);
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
    paid.insert("bezahlt", 1);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", paid)));

    QLineEdit *amount = dialog->lineEditAmount();
    amount->setFocus();
    amount->selectAll();
    QTest::keyClicks(amount, clMoneyOracle::text(firstDue));
    const QString question =
        DlgGroupingReservationBase::tr("The group's due changed to %1 while the payment waited; %2 was shown."
                                       "\n\nBook the typed %3 all the same?")
            .arg(clMoneyOracle::text(due - firstDue), clMoneyOracle::text(due), clMoneyOracle::text(firstDue));
    if (key != 0)
        m_station->answers().keys.insert(question, key);
    else
        m_station->answers().answers.insert(question, answer);
    const int shownBefore = m_station->answers().shown().size();
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonPaid"), Qt::LeftButton);

    const QList<clMessageQuestion> shown = m_station->answers().shown().mid(shownBefore);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, question);
    QCOMPARE(shown.first().defaultButton, int(QMessageBox::No));
    const QString text = DlgGroupingReservationBase::tr("Paid (group)");
    qint64 rest = answer == QMessageBox::Yes ? firstDue : 0;
    for (int member : group) {
        const qint64 share = std::min(rest, clMoneyOracle(*m_station).of(member).open()
                                                + clMoneyOracle(*m_station).paidWithText(member, text));
        rest -= share;
        QCOMPARE(clMoneyOracle(*m_station).paidWithText(member, text), share);
        QCOMPARE(clMoneyOracle(*m_station).mismatch(member), QString());
    }
    QCOMPARE(rest, qint64(0));
}

QTEST_MAIN(tst_grouptypedpaid)
#include "tst_grouptypedpaid.moc"
