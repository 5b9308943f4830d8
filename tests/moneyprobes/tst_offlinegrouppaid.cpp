#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clMoneyOracle.h"
#include "clOfflineConflict.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// A group's due shown at this desk; the line goes down, and while this
// station is offline both this desk (with the group's "Paid" and the due it
// showed) and the other desk book the group's due. When the line is back,
// the same dues are not paid a second time without the desk being asked:
// either the group is paid once, or the replay lists the members for the
// desk to decide.
class tst_offlinegrouppaid : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void init() override;

    void groupPaidOfflineOverAnotherDesksIsNotBookedTwiceUnasked();
};

void tst_offlinegrouppaid::init()
{
    clEditorTestCase::init();
    moCommon::instance()->SetShowEditResGroupingLandscape(false);
}

void tst_offlinegrouppaid::groupPaidOfflineOverAnotherDesksIsNotBookedTwiceUnasked()
{
    const QList<int> group = makeGroupOfThree(120);
    QCOMPARE(group.size(), 3);
    QList<qint64> dues;
    qint64 due = 0;
    for (int member : group) {
        dues << clMoneyOracle(*m_station).of(member).open();
        due += dues.last();
    }
    DlgGroupingReservationBase *dialog = m_editors->open(group.at(0))->groupingDialog();
    QVERIFY(dialog);
    dialog->comboBoxPaymentType()->setCurrentIndex(0);
    QCOMPARE(dialog->lineEditAmount()->text(), clMoneyOracle::text(due));
    const int listedBefore = clOfflineConflict::all(*db()).size();

    // The other desk's payments, taken on the group as both desks read it.
    QList<clDict> paidThere;
    for (int k = 0; k < group.size(); ++k)
        paidThere << m_station->withPayment(
            db()->GetReservation(group.at(k)), clMoneyOracle::text(dues.at(k)), "desk2");

    m_station->goOffline("test");
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonPaid"), Qt::LeftButton);
    const QString text = DlgGroupingReservationBase::tr("Paid (group)");
    qint64 bookedHere = 0;
    for (int member : group)
        bookedHere +=
            clMoneyOracle::cents(db()->QueryValue("SELECT IFNULL(SUM(betrag), 0) FROM tzahlung JOIN treservation ON "
                                                  "id_reservation=reservation_id WHERE res_nr=? AND text=?",
                                         {member, text})
                                     .toString());
    QCOMPARE(bookedHere, due);
    for (const clDict &paid : qAsConst(paidThere))
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", paid)));
    m_editors->closeAll();

    QVERIFY(m_station->reconnect());
    qint64 paid = 0;
    for (int member : group)
        paid += clMoneyOracle(*m_station).payments(member);
    const int listed = clOfflineConflict::all(*db()).size() - listedBefore;
    QVERIFY2(paid == due || listed > 0,
        qPrintable(QStringLiteral("the group owed %1 and holds %2, nothing listed")
                       .arg(clMoneyOracle::text(due), clMoneyOracle::text(paid))));
}

QTEST_MAIN(tst_offlinegrouppaid)
#include "tst_offlinegrouppaid.moc"
