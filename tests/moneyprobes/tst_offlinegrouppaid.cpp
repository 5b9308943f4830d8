#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "clConflictListEntry.h"
#include "FaultInjector.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clMoneyOracle.h"
#include "clOfflineConflict.h"
#include "clRecordNames.h"
#include "clReplayStation.h"
#include "clUpdateWaiter.h"
#include "moCommon.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <numeric>

// A group's due shown at this desk; the line goes down, and while this
// station is offline both this desk (with the group's "Paid" and the due it
// showed) and the other desk book the group's due. When the line is back,
// the same dues are not paid a second time without the desk being asked:
// the group is paid once, and the replay lists each member's payment for
// the desk to decide. Keeping this station's version in the list books it;
// the other version books nothing, and "Back" leaves it listed.
class tst_offlinegrouppaid : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void init() override;

    void groupPaidOfflineOverAnotherDesksIsNotBookedTwiceUnasked_data();
    void groupPaidOfflineOverAnotherDesksIsNotBookedTwiceUnasked();
    void keptPaymentWhoseAnswerWasLostIsBookedOnce_data();
    void keptPaymentWhoseAnswerWasLostIsBookedOnce();
    void creditMovedOfflineStaysMovedWhileTheMoneyWaits_data();
    void creditMovedOfflineStaysMovedWhileTheMoneyWaits();
    void cancelledMemberAnsweredAgainAfterALostAnswer_data();
    void cancelledMemberAnsweredAgainAfterALostAnswer();

private:
    // The group's due paid at this desk with the group dialog's "Paid" while
    // the station is offline and by the other desk during the break, then
    // the line back: the members, and each member's due as shown.
    void payHereAndThere(int dayOffset, QList<int> &group, QList<qint64> &dues);
    // What the server holds paid on the members, in cents.
    qint64 paidOn(const QList<int> &members) const;
    // Each listed entry of the members opened in the conflict list and
    // answered with answer, as the list's question reads it.
    void answerListed(const QList<int> &members, int answer);
    int listedFor(const QList<int> &members) const;
    // The first member paid 20.00 beyond its due; offline, the group's "Paid"
    // moves that credit to the second member and books the rest, and the
    // other desk books the same money on the second and third members (and
    // cancels the second when cancelledThere); the replay's answer number
    // lostAnswer is lost. typedHere: the money typed here on each member.
    void payMovingCredit(int dayOffset, bool cancelledThere, int lostAnswer, QList<int> &group,
                         QList<qint64> &dues, QStringList &typedHere);
};

void tst_offlinegrouppaid::init()
{
    clEditorTestCase::init();
    moCommon::instance()->SetShowEditResGroupingLandscape(false);
}

int tst_offlinegrouppaid::listedFor(const QList<int> &members) const
{
    int listed = 0;
    for (const clOfflineConflict &conflict : clOfflineConflict::all(*db()))
        listed += members.contains(conflict.number) ? 1 : 0;
    return listed;
}

void tst_offlinegrouppaid::answerListed(const QList<int> &members, int answer)
{
    const int given = m_station->answers().defaultAnswer;
    m_station->answers().defaultAnswer = answer;
    for (const clOfflineConflict &conflict : clOfflineConflict::all(*db())) {
        if (!members.contains(conflict.number))
            continue;
        clConflictListEntry::open(conflict.title());
    }
    m_station->answers().defaultAnswer = given;
}

void tst_offlinegrouppaid::groupPaidOfflineOverAnotherDesksIsNotBookedTwiceUnasked_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("leftListed");
    QTest::newRow("keep mine") << 120 << int(QMessageBox::Save) << 2 << 0;
    QTest::newRow("other version") << 126 << int(QMessageBox::Discard) << 1 << 0;
    QTest::newRow("Back") << 132 << int(QMessageBox::Cancel) << 1 << 3;
}

void tst_offlinegrouppaid::payHereAndThere(int dayOffset, QList<int> &group, QList<qint64> &dues)
{
    group = makeGroupOfThree(dayOffset);
    QCOMPARE(group.size(), 3);
    qint64 due = 0;
    for (int member : group) {
        dues << clMoneyOracle(*m_station).of(member).open();
        due += dues.last();
    }
    DlgGroupingReservationBase *dialog = m_editors->open(group.at(0))->groupingDialog();
    QVERIFY(dialog);
    dialog->comboBoxPaymentType()->setCurrentIndex(0);
    QCOMPARE(dialog->lineEditAmount()->text(), clMoneyOracle::text(due));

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
}

qint64 tst_offlinegrouppaid::paidOn(const QList<int> &members) const
{
    qint64 sum = 0;
    for (int member : members)
        sum += clMoneyOracle(*m_station).payments(member);
    return sum;
}

void tst_offlinegrouppaid::groupPaidOfflineOverAnotherDesksIsNotBookedTwiceUnasked()
{
    QFETCH(int, dayOffset);
    QFETCH(int, answer);
    QFETCH(int, times);
    QFETCH(int, leftListed);
    QList<int> group;
    QList<qint64> dues;
    payHereAndThere(dayOffset, group, dues);
    if (QTest::currentTestFailed())
        return;
    const qint64 due = std::accumulate(dues.cbegin(), dues.cend(), qint64(0));
    QCOMPARE(clMoneyOracle::text(paidOn(group)), clMoneyOracle::text(due));
    QCOMPARE(listedFor(group), group.size());

    answerListed(group, answer);
    QCOMPARE(clMoneyOracle::text(paidOn(group)), clMoneyOracle::text(times * due));
    QCOMPARE(listedFor(group), leftListed);
}

void tst_offlinegrouppaid::keptPaymentWhoseAnswerWasLostIsBookedOnce_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("lostSend");
    QTest::newRow("the other version's first send lost") << 138 << 1;
    QTest::newRow("the other version's second send lost") << 144 << 2;
}

// The desk keeps this station's payment of a member; the server books it
// (after the first send, held, read the other desk's version) and the
// answer is lost. Back online the desk takes the other version, and an
// answer of that is lost too; back online again it keeps this station's
// version after all. The payment the server booked is booked once.
void tst_offlinegrouppaid::keptPaymentWhoseAnswerWasLostIsBookedOnce()
{
    QFETCH(int, dayOffset);
    QFETCH(int, lostSend);
    QList<int> group;
    QList<qint64> dues;
    payHereAndThere(dayOffset, group, dues);
    if (QTest::currentTestFailed())
        return;
    const QList<int> member = {group.first()};
    const QString bothPaid = clMoneyOracle::text(2 * dues.first());

    m_station->loseAnswer("updatereservation.php", 2);
    answerListed(member, int(QMessageBox::Save));
    m_station->faults().clear();
    QVERIFY(m_station->reconnect());
    QCOMPARE(clMoneyOracle::text(paidOn(member)), bothPaid);
    QCOMPARE(listedFor(member), 1);

    m_station->loseAnswer("updatereservation.php", lostSend);
    answerListed(member, int(QMessageBox::Discard));
    m_station->faults().clear();
    QVERIFY(m_station->reconnect());
    answerListed(member, int(QMessageBox::Save));
    QCOMPARE(clMoneyOracle::text(paidOn(member)), bothPaid);
    QCOMPARE(listedFor(member), 0);
}

// The first member holds 20.00 beyond its due. Offline, the group's "Paid"
// moves that credit on to the second member and books the rest of the dues;
// during the break the other desk books on the second and third members the
// same money this desk typed there, and in one row then cancels the second
// member. The typed money waits in the list; the credit moved between the
// members took no money and does not wait: the first member gave it, so the
// second holds it (as a credit, cancelled), and each member holds its due,
// also when an answer of the replay's sends was lost after the server stored
// it. Kept, each member's money is booked once beside the other desk's; the
// member cancelled there opens again for it only when the desk says so.
void tst_offlinegrouppaid::creditMovedOfflineStaysMovedWhileTheMoneyWaits_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("cancelledThere");
    QTest::addColumn<int>("lostAnswer");
    QTest::newRow("paid there") << 150 << false << 0;
    QTest::newRow("paid there, then cancelled there") << 156 << true << 0;
    // An answer of the replay's sends lost after the server stored it.
    const QList<int> lostAnswers = {1, 2, 3, 4};
    for (int lost : lostAnswers) {
        const QByteArray n = QByteArray::number(lost);
        QTest::newRow(("paid there, answer lost " + n).constData()) << 156 + 6 * lost << false << lost;
        QTest::newRow(("paid and cancelled there, answer lost " + n).constData()) << 180 + 6 * lost << true << lost;
    }
}

void tst_offlinegrouppaid::payMovingCredit(int dayOffset, bool cancelledThere, int lostAnswer, QList<int> &group,
                                            QList<qint64> &dues, QStringList &typedHere)
{
    group = makeGroupOfThree(dayOffset);
    QCOMPARE(group.size(), 3);
    for (int member : group)
        dues << clMoneyOracle(*m_station).of(member).open();
    clReservationDict deposit = m_station->withPayment(db()->GetReservation(group.first()),
                                                  clMoneyOracle::text(dues.first() + 2000), "deposit");
    QCOMPARE(db()->UpdateReservation(deposit, 0), group.first());
    QList<clDict> read;
    for (int member : group)
        read << db()->GetReservation(member);
    DlgGroupingReservationBase *dialog = m_editors->open(group.at(0))->groupingDialog();
    QVERIFY(dialog);
    dialog->comboBoxPaymentType()->setCurrentIndex(0);
    QCOMPARE(dialog->lineEditAmount()->text(), clMoneyOracle::text(dues.at(1) + dues.at(2) - 2000));

    m_station->goOffline("test");
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonPaid"), Qt::LeftButton);
    const QString text = DlgGroupingReservationBase::tr("Paid (group)");
    typedHere = QStringList{QStringLiteral("0.00")};
    for (int k = 1; k < group.size(); ++k) {
        const QString typed = db()->QueryValue("SELECT printf('%.2f', IFNULL(SUM(betrag), 0)) FROM tzahlung JOIN"
                                               " treservation ON id_reservation=reservation_id"
                                               " WHERE res_nr=? AND text=? AND id_zahlungsart<>0",
                                               {group.at(k), text})
                                  .toString();
        QVERIFY(!clDecimalString::isZero(typed));
        typedHere << typed;
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
            "desk2", "updatereservation.php", m_station->withPayment(read.at(k), typed, "desk2"))));
    }
    if (cancelledThere)
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
            "desk2", "stornoreservation.php", {{"res_nr", group.at(1)}, {"comment", "cancelled at desk2"}})));
    m_editors->closeAll();
    if (lostAnswer > 0) {
        m_station->loseAnswer("updatereservation.php", lostAnswer);
        m_station->reconnect();
        m_station->faults().clear();
    }
    QVERIFY(m_station->reconnect());

    for (int k = 0; k < group.size(); ++k)
        QCOMPARE(clMoneyOracle::text(clMoneyOracle(*m_station).payments(group.at(k))),
                 clMoneyOracle::text(dues.at(k)));
}

void tst_offlinegrouppaid::creditMovedOfflineStaysMovedWhileTheMoneyWaits()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, cancelledThere);
    QFETCH(int, lostAnswer);
    QList<int> group;
    QList<qint64> dues;
    QStringList typedHere;
    payMovingCredit(dayOffset, cancelledThere, lostAnswer, group, dues, typedHere);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(listedFor(group), 2);
    // The member cancelled there is opened again only when the desk says so:
    // the question's own answer changes nothing, and its money waits listed.
    if (cancelledThere) {
        for (const auto &key : clAnswerScript::habitKeys()) {
            m_station->answers().keys.insert("ReopenCancelledReservation", key.first);
            answerListed({group.at(1)}, QMessageBox::Save);
            m_station->answers().keys.clear();
            QVERIFY2(clMoneyOracle(*m_station).payments(group.at(1)) == dues.at(1), key.second);
            QVERIFY2(listedFor(group) == 2, key.second);
        }
        m_station->answers().answers.insert("ReopenCancelledReservation", QMessageBox::Yes);
    }
    // Kept with one answer each, each member's typed money is booked once
    // beside the other desk's, and nothing waits for a choice.
    answerListed(group, QMessageBox::Save);
    for (int k = 0; k < group.size(); ++k)
        QCOMPARE(clMoneyOracle::text(clMoneyOracle(*m_station).payments(group.at(k))),
                 clDecimalString::add(clMoneyOracle::text(dues.at(k)), typedHere.at(k)));
    for (const clOfflineConflict &left : clOfflineConflict::all(*db()))
        QVERIFY2(!group.contains(left.number), qPrintable(left.title()));
}

void tst_offlinegrouppaid::cancelledMemberAnsweredAgainAfterALostAnswer_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("lostSend");
    QTest::addColumn<bool>("thirdDesk");
    QTest::addColumn<int>("next");
    QTest::addColumn<bool>("openLeft");
    QTest::addColumn<bool>("typedBooked");
    QTest::addColumn<QString>("listedAgainBy");
    const int open = int(QMessageBox::Save);
    const int cancelled = int(QMessageBox::Discard);
    // The first send of "open again" is held (nothing stored), the second
    // stores the stay opened with the typed money.
    QTest::newRow("held send lost, open again") << 230 << 1 << false << open << true << true << QString();
    QTest::newRow("stored send lost, open again") << 236 << 2 << false << open << true << true << QString();
    QTest::newRow("held send lost, keep cancelled") << 242 << 1 << false << cancelled << false << false << QString();
    QTest::newRow("stored send lost, keep cancelled") << 248 << 2 << false << cancelled << false << true << QString();
    // A third desk changes the remark before the next answer: the stay
    // opened by the lost answer is not cancelled over it unasked, but
    // listed again naming that desk.
    QTest::newRow("stored send lost, third desk, open again")
        << 254 << 2 << true << open << true << true << QString();
    QTest::newRow("stored send lost, third desk, keep cancelled")
        << 260 << 2 << true << cancelled << true << true << QStringLiteral("desk3");
}

// "Open again" on the member cancelled there, its answer lost; back online
// (another desk changing the member meanwhile, in some rows) the desk
// answers the entry again. Opened, the member holds the typed money
// once beside the other desk's; kept cancelled, it stays cancelled, and the
// money this station left on it (the moved credit, and the typed money the
// lost answer booked) is named in the list's notice, never dropped unsaid.
void tst_offlinegrouppaid::cancelledMemberAnsweredAgainAfterALostAnswer()
{
    QFETCH(int, dayOffset);
    QFETCH(int, lostSend);
    QFETCH(bool, thirdDesk);
    QFETCH(int, next);
    QFETCH(bool, openLeft);
    QFETCH(bool, typedBooked);
    QFETCH(QString, listedAgainBy);
    QList<int> group;
    QList<qint64> dues;
    QStringList typedHere;
    payMovingCredit(dayOffset, true, 0, group, dues, typedHere);
    if (QTest::currentTestFailed())
        return;
    const int member = group.at(1);
    m_station->answers().answers.insert("ReopenCancelledReservation", QMessageBox::Yes);
    m_station->loseAnswer("updatereservation.php", lostSend);
    answerListed({member}, int(QMessageBox::Save));
    m_station->faults().clear();
    QVERIFY(m_station->reconnect());
    if (thirdDesk) {
        clUpdateWaiter::waitForPass();
        clDict remarked = db()->GetReservation(member);
        remarked.insert("bemerkung", "late arrival, told desk3");
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk3", "updatereservation.php", remarked)));
    }
    answerListed({member}, next);

    const qint64 typed = clMoneyOracle::cents(typedHere.at(1));
    QCOMPARE(clMoneyOracle::text(clMoneyOracle(*m_station).payments(member)),
             clMoneyOracle::text(dues.at(1) + (typedBooked ? typed : 0)));
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {member}).toInt() != 5,
             openLeft);
    if (thirdDesk)
        QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {member}).toString(),
                 QStringLiteral("late arrival, told desk3"));
    QList<clOfflineConflict> left;
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
        if (entry.number == member)
            left << entry;
    }
    if (!listedAgainBy.isEmpty()) {
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().theirStation, listedAgainBy);
        return;
    }
    // The moved credit is 20.00 (the first member's deposit beyond its due).
    const QString credit = clMoneyOracle::text(2000 + (typedBooked ? typed : 0));
    QStringList titles;
    for (const clOfflineConflict &entry : qAsConst(left))
        titles << entry.title();
    QCOMPARE(titles, openLeft ? QStringList()
                              : QStringList(clOfflineConflict::tr("OfflineConflictCreditOnCancelled %1 %2")
                                                .arg(clRecordNames::reservation(*db(), member), credit)));
}

QTEST_MAIN(tst_offlinegrouppaid)
#include "tst_offlinegrouppaid.moc"
