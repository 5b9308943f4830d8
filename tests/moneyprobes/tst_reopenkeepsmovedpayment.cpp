#include "DlgEditReservation.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clReplayStation.h"
#include "clReservationCombine.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// Two stays that join, the later one holding a deposit of 30.00. One desk
// has the later stay open and types a remark; meanwhile the two are
// combined, which moves the deposit onto the combined reservation and
// cancels the later stay. The desk keeps its version and opens the later
// stay again. The deposit was moved by the combination: it stays on the
// combined reservation, which the guest's money pays; opening the later
// stay again books no money onto it and takes none off the combination.
class tst_reopenkeepsmovedpayment : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void reopeningTakesNoMovedPaymentBack();
    void combiningOntoACancelledStayMovesThePayments();
};

void tst_reopenkeepsmovedpayment::reopeningTakesNoMovedPaymentBack()
{
    const int day = 160;
    const int earlier = makeStay(0, day);
    const int later = makeStay(1, day + 2, "30.00");
    QVERIFY(earlier > 0 && later > 0);

    DlgEditReservation *editor = m_editors->open(later);
    QVERIFY(editor);
    clEditorDriver::typeRemark(editor, "arrives late");

    clReservationCombine combine(*db());
    QCOMPARE(
        combine.combine(db()->GetReservation(earlier), db()->GetReservation(later)), clReservationCombine::Combined);
    QCOMPARE(combine.keptNumber(), earlier);
    QCOMPARE(serverPaid(earlier), QString("30.00"));
    QCOMPARE(serverPaid(later), QString("0.00"));
    QCOMPARE(serverColumn(later, "status").toInt(), 5);

    m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::Save);
    m_station->answers().answers.insert("ReopenCancelledReservation", QMessageBox::Yes);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    QCOMPARE(serverPaid(earlier), QString("30.00"));
    QCOMPARE(serverPaid(later), QString("0.00"));
    m_station->answers().answers.clear();
}

// The reverse: the earlier stay was cancelled at another desk after this
// desk read it, and this desk combines the two all the same, opening the
// earlier stay again. The later stay's deposit moves with the combination
// onto the reopened stay; none of it stays on the cancelled later one.
void tst_reopenkeepsmovedpayment::combiningOntoACancelledStayMovesThePayments()
{
    const int day = 170;
    const int earlier = makeStay(0, day);
    const int later = makeStay(1, day + 2, "30.00");
    QVERIFY(earlier > 0 && later > 0);
    const clReservationDict shownEarlier = db()->GetReservation(earlier);
    const clReservationDict shownLater = db()->GetReservation(later);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
        "desk2", "stornoreservation.php", {{"res_nr", earlier}, {"comment", "cancelled at desk2"}})));
    QCOMPARE(serverColumn(earlier, "status").toInt(), 5);

    m_station->answers().answers.insert("CombinedReservationChangedAtOtherStation", QMessageBox::Save);
    m_station->answers().answers.insert("ReopenCancelledReservation", QMessageBox::Yes);
    clReservationCombine combine(*db());
    QCOMPARE(int(combine.combine(shownEarlier, shownLater)), int(clReservationCombine::Combined));
    m_station->answers().answers.clear();

    QVERIFY(serverColumn(earlier, "status").toInt() != 5);
    QCOMPARE(serverColumn(later, "status").toInt(), 5);
    QCOMPARE(serverPaid(earlier), QString("30.00"));
    QCOMPARE(serverPaid(later), QString("0.00"));
}

QTEST_MAIN(tst_reopenkeepsmovedpayment)
#include "tst_reopenkeepsmovedpayment.moc"
