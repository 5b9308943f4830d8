#include "DlgEditReservation.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clKeyIndex.h"
#include "clOfflineConflict.h"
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
    void reopeningFromTheConflictListTakesNoMovedPaymentBack();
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

// The same through the conflict list: offline, this desk types a remark on
// the later stay; meanwhile another desk combines the two (the deposit moves
// by its number onto the earlier stay, the later one is cancelled). Back
// online, the remark waits in the list, and the user opens the later stay
// again with it: the deposit stays where the combination put it.
void tst_reopenkeepsmovedpayment::reopeningFromTheConflictListTakesNoMovedPaymentBack()
{
    const int day = 180;
    const int earlier = makeStay(0, day);
    const int later = makeStay(1, day + 2, "30.00");
    QVERIFY(earlier > 0 && later > 0);
    m_station->applyServerChanges();
    db()->ExecSQL("DELETE FROM ltconflict");

    m_station->goOffline("internet down");
    clReservationDict mine = db()->GetReservation(later);
    mine.insert("bemerkung", "arrives late");
    QCOMPARE(db()->UpdateReservation(mine, 0), later);

    clReservationDict combined = db()->GetReservation(earlier);
    const clReservationDict deposit = db()->GetReservation(later);
    clKeyIndex next;
    while (combined.contains("p_art" + next.text()))
        next++;
    for (const char *key : {"zahlung_id", "p_art", "p_artbez", "p_datum", "p_betrag", "p_text"})
        combined.insert(key + next.text(), deposit.value(QString(key) + "0"));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", combined)));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
        "desk2", "stornoreservation.php", {{"res_nr", later}, {"comment", "combined with res_no : 1"}})));
    QCOMPARE(serverPaid(earlier), QString("30.00"));
    QCOMPARE(serverPaid(later), QString("0.00"));

    QVERIFY(m_station->reconnect());
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(int(listed.first().kind), int(clOfflineConflict::CancelledThere));
    QCOMPARE(listed.first().mineAsKept().value("p_betrag0").toString(), QString());
    m_station->answers().answers.insert("ReopenCancelledReservation", QMessageBox::Yes);
    QVERIFY(listed.first().takeMine(*db()));
    m_station->answers().answers.clear();

    QVERIFY(serverColumn(later, "status").toInt() != 5);
    QCOMPARE(serverColumn(later, "bemerkung").toString().contains("arrives late"), true);
    QCOMPARE(serverPaid(earlier), QString("30.00"));
    QCOMPARE(serverPaid(later), QString("0.00"));
}

QTEST_MAIN(tst_reopenkeepsmovedpayment)
#include "tst_reopenkeepsmovedpayment.moc"
