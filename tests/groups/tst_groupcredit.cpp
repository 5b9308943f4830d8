#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "DlgRecordChanges.h"
#include "FaultInjector.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clEditorDriver.h"
#include "clConflictListEntry.h"
#include "clEditorTestCase.h"
#include "clKeyIndex.h"
#include "clOfflineConflict.h"
#include "clMoneyOracle.h"
#include "clReplayStation.h"
#include "clReservationSplitter.h"
#include "clTestProbes.h"
#include "moCommon.h"

#include <QComboBox>
#include <QLineEdit>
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
    void creditRefundedThereIsNotMovedAgain_data();
    void creditRefundedThereIsNotMovedAgain();
    void creditNotTakenBackIsNotBookedByHand();
    void secondGiverStillGivesItsCredit();
    void cardChargeMovesNoCreditRefundedThere();
    void creditTakenBackOverAPaymentAtAThirdDesk();
    void creditOfARefusedGiverIsTakenBackForThatReason();
    void refundTypedOverACreditMovedThereIsNotBooked_data();
    void refundTypedOverACreditMovedThereIsNotBooked();
    void creditMovedOfflineOverARefundThereWaits_data();
    void creditMovedOfflineOverARefundThereWaits();
    void olderServerOverwritingBooksNoMoneyTwice_data();
    void olderServerOverwritingBooksNoMoneyTwice();
    void olderServerTypedPaymentIsNotBookedTwice_data();
    void olderServerTypedPaymentIsNotBookedTwice();
    void ownChangeSinceReadIsToldAsThisStations_data();
    void ownChangeSinceReadIsToldAsThisStations();

private:
    // A group of three whose first member paid 20.00 beyond its due; false
    // when it could not be stored.
    bool makeGroupWithCredit(int dayOffset, QList<int> &group);
    // That group opened at its group dialog with the first payment type
    // chosen; none when that failed.
    DlgGroupingReservationBase *groupWithCredit(int dayOffset, QList<int> &group);
    // The other desk gives the first member's 20.00 back in cash, on the
    // version read; false when the server did not store it.
    bool refundedThere(const clDict &read);
    // What the server holds paid on a member, and the credit moved to and
    // from the group's members, which together must add up to nothing.
    qint64 paid(int member) const;
    QString movedEntries(const QList<int> &group, qint64 &moved) const;
    // The server becomes one of the older kind, or the usual one again, and
    // the station learns which at its login; false when it could not log in.
    bool serveOlderKind(bool older);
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

bool tst_groupcredit::makeGroupWithCredit(int dayOffset, QList<int> &group)
{
    group = makeGroupOfThree(dayOffset);
    if (group.size() != 3)
        return false;
    const QString over = clMoneyOracle::text(clMoneyOracle(*m_station).of(group.at(0)).open() + 2000);
    clReservationDict overpaid = m_station->withPayment(db()->GetReservation(group.at(0)), over, "Anzahlung");
    return db()->UpdateReservation(overpaid, 0) == group.at(0);
}

DlgGroupingReservationBase *tst_groupcredit::groupWithCredit(int dayOffset, QList<int> &group)
{
    if (!makeGroupWithCredit(dayOffset, group))
        return nullptr;
    DlgGroupingReservationBase *dialog = m_editors->open(group.at(0))->groupingDialog();
    if (dialog)
        dialog->comboBoxPaymentType()->setCurrentIndex(0);
    return dialog;
}

bool tst_groupcredit::refundedThere(const clDict &read)
{
    return clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php",
                                                       m_station->withPayment(read, "-20.00", "refund desk2")));
}

qint64 tst_groupcredit::paid(int member) const
{
    return clMoneyOracle(*m_station).payments(member);
}

bool tst_groupcredit::serveOlderKind(bool older)
{
    m_station->faults().ignoreCrossChangeHold(older);
    return db()->StationLogin();
}

QString tst_groupcredit::movedEntries(const QList<int> &group, qint64 &moved) const
{
    moved = 0;
    QStringList entries;
    for (int member : group) {
        const qint64 cents = m_station->serverValue("SELECT CAST(ROUND(IFNULL(SUM(z.betrag), 0) * 100) AS INTEGER)"
                                                    " FROM tzahlung z JOIN treservation r ON"
                                                    " r.reservation_id=z.id_reservation WHERE r.res_nr=? AND"
                                                    " IFNULL(z.id_zahlungsart, 0)=0",
                                                    {member})
                                  .toLongLong();
        moved += cents;
        entries << QStringLiteral("%1: %2").arg(member).arg(clMoneyOracle::text(cents));
    }
    return entries.join(QStringLiteral(", "));
}

void tst_groupcredit::creditRefundedThereIsNotMovedAgain_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::newRow("Enter") << 300 << int(Qt::Key_Return) << 0;
    QTest::newRow("Escape") << 306 << int(Qt::Key_Escape) << 0;
    QTest::newRow("Back") << 312 << 0 << int(QMessageBox::Cancel);
    QTest::newRow("the other version") << 318 << 0 << int(QMessageBox::Discard);
}

// The first member paid 20.00 over. This desk presses "Paid" with the
// group's due filled in, which moves that credit on; the other desk gives
// the first member its 20.00 back in cash after this desk read the dues.
// The credit left the till there: unless the desk keeps its version, it is
// not moved as well, so the first member owes nothing again and no member
// holds a credit that nothing backs; the desk is told which member owes
// that credit again.
void tst_groupcredit::creditRefundedThereIsNotMovedAgain()
{
    QFETCH(int, dayOffset);
    QFETCH(int, key);
    QFETCH(int, answer);
    QList<int> group;
    DlgGroupingReservationBase *dialog = groupWithCredit(dayOffset, group);
    QVERIFY(dialog);
    const qint64 firstDue = clMoneyOracle(*m_station).of(group.at(0)).net;
    bool refunded = false;
    m_station->afterNextPass([&] { refunded = refundedThere(db()->GetReservation(group.at(0))); });
    if (key != 0)
        m_station->answers().keys.insert("ChangedAtStation", key);
    else
        m_station->answers().answers.insert("ChangedAtStation", answer);
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonPaid"), Qt::LeftButton);

    QVERIFY(refunded);
    QCOMPARE(clMoneyOracle::text(paid(group.at(0))), clMoneyOracle::text(firstDue));
    qint64 moved = 0;
    const QString entries = movedEntries(group, moved);
    QVERIFY2(moved == 0, qPrintable(entries));
    const QString told = DlgGroupingReservationBase::tr(
        "Another station changed a member paid over while the group's payment moved its credit, and the credit "
        "stayed there. It was taken back from these reservations, which owe it again:\n\n%1");
    QCOMPARE(m_station->answers().shown().last().text, told.arg(QStringLiteral("%1: 20.00").arg(group.at(1))));
    m_station->answers().keys.clear();
    m_station->answers().answers.clear();
}

// The same, and the server refuses to take the credit back from the
// second member: that member keeps a credit nothing backs. The desk is told
// so, and is not asked to book the 20.00 on it by hand as a payment, which
// would add the same credit a second time.
void tst_groupcredit::creditNotTakenBackIsNotBookedByHand()
{
    QList<int> group;
    DlgGroupingReservationBase *dialog = groupWithCredit(324, group);
    QVERIFY(dialog);
    bool refunded = false;
    m_station->afterNextPass([&] { refunded = refundedThere(db()->GetReservation(group.at(0))); });
    m_station->answers().answers.insert("ChangedAtStation", QMessageBox::Cancel);
    // The second member's first save books the group's payment; its second
    // is the credit taken back.
    m_station->faults().add({server::FaultInjector::Kind::Refusal, 1, 0, 0, "updatereservation.php", 1,
                             "no such booking possible", "res_nr", QString::number(group.at(1))});
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonPaid"), Qt::LeftButton);
    m_station->faults().clear();

    QVERIFY(refunded);
    qint64 moved = 0;
    const QString entries = movedEntries(group, moved);
    QCOMPARE(moved, qint64(2000));
    const QString kept = QStringLiteral("%1: 20.00").arg(group.at(1));
    const QString byHand = DlgGroupingReservationBase::tr("The payment could not be stored for these reservations:"
                                                          "\n\n%1\n\nPlease book these amounts by hand.");
    bool told = false;
    for (const auto &shown : m_station->answers().shown()) {
        QVERIFY2(shown.text != byHand.arg(kept), qPrintable(shown.text));
        told = told || shown.text.contains(kept);
    }
    QVERIFY2(told, qPrintable(entries));
    m_station->answers().answers.clear();
}

// The first member paid 20.00 over, the second 10.00; the group's due
// filled in moves both credits to the third. The other desk gives the first its 20.00
// back in cash meanwhile, and "Back" keeps that: the second member's credit
// still pays the third, which owes only the 20.00 that left the till there.
void tst_groupcredit::secondGiverStillGivesItsCredit()
{
    const QList<int> group = makeGroupOfThree(328);
    QCOMPARE(group.size(), 3);
    QList<qint64> nets;
    for (int k = 0; k < 2; ++k) {
        nets << clMoneyOracle(*m_station).of(group.at(k)).net;
        const qint64 credit = k == 0 ? 2000 : 1000;
        const QString over = clMoneyOracle::text(clMoneyOracle(*m_station).of(group.at(k)).open() + credit);
        clReservationDict overpaid = m_station->withPayment(db()->GetReservation(group.at(k)), over, "Anzahlung");
        QCOMPARE(db()->UpdateReservation(overpaid, 0), group.at(k));
    }
    QVERIFY(clMoneyOracle(*m_station).of(group.at(2)).open() > 3000);
    DlgGroupingReservationBase *dialog = m_editors->open(group.at(0))->groupingDialog();
    QVERIFY(dialog);
    dialog->comboBoxPaymentType()->setCurrentIndex(0);
    bool refunded = false;
    m_station->afterNextPass([&] { refunded = refundedThere(db()->GetReservation(group.at(0))); });
    m_station->answers().answers.insert("ChangedAtStation", QMessageBox::Cancel);
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonPaid"), Qt::LeftButton);

    QVERIFY(refunded);
    QCOMPARE(clMoneyOracle::text(paid(group.at(0))), clMoneyOracle::text(nets.at(0)));
    QCOMPARE(clMoneyOracle::text(paid(group.at(1))), clMoneyOracle::text(nets.at(1)));
    QCOMPARE(clMoneyOracle::text(clMoneyOracle(*m_station).of(group.at(2)).open()), QStringLiteral("20.00"));
    qint64 moved = 0;
    const QString entries = movedEntries(group, moved);
    QVERIFY2(moved == 0, qPrintable(entries));
    m_station->answers().answers.clear();
}

// The group's card charge books its shares as "Paid" does: the first
// member's 20.00 given back in cash at the other desk meanwhile is not
// moved as well; the refund lands after the charge, while the shares are
// booked. The card took the due shown (what the two others owe, less the
// credit); the group then owes the 20.00 that left the till there.
void tst_groupcredit::cardChargeMovesNoCreditRefundedThere()
{
    QList<int> group;
    QVERIFY(makeGroupWithCredit(322, group));
    m_station->useUser("admin", true);
    const QByteArray stored =
        m_station->submitForm("addstripecustomer.php", {{"res_nr", QString::number(group.at(2))}},
                              {{"cardholder", "Tess Tester"}, {"cardnumber", "5555555555554444"}, {"expiry", "11/29"}});
    QVERIFY2(stored.contains("added"), stored.constData());
    m_station->applyServerChanges();
    const qint64 firstNet = clMoneyOracle(*m_station).of(group.at(0)).net;
    const qint64 owed =
        clMoneyOracle(*m_station).of(group.at(1)).open() + clMoneyOracle(*m_station).of(group.at(2)).open();
    DlgGroupingReservationBase *dialog = m_editors->open(group.at(0))->groupingDialog();
    QVERIFY(dialog);
    const QString charged = clMoneyOracle::text(owed - 2000);
    QTRY_COMPARE(dialog->lineEditOffenGesamt()->text(), charged);

    bool refunded = false;
    QObject handlers;
    clEditorDriver::whenModal(&handlers, "DlgChargeCard", [&](QWidget *card) {
        card->findChild<QComboBox *>("comboBoxZahlungsart")->setCurrentIndex(0);
        auto *amount = card->findChild<QLineEdit *>("lineEditBetrag");
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, charged);
        QTest::keyClicks(card->findChild<QLineEdit *>("lineEditBemerkung"), "Karte Gruppe");
        m_station->afterNextPass([&] { refunded = refundedThere(db()->GetReservation(group.at(0))); });
        QTest::mouseClick(card->findChild<QPushButton *>("pushButtonChargeCard"), Qt::LeftButton);
        if (card->isVisible())
            card->close();
    });
    m_station->answers().answers.insert("ChangedAtStation", QMessageBox::Cancel);
    QTest::mouseClick(dialog->pushButtonChargeCardGroup(), Qt::LeftButton);
    m_station->useStationUser();

    QVERIFY(refunded);
    QCOMPARE(clMoneyOracle::text(paid(group.at(0))), clMoneyOracle::text(firstNet));
    qint64 card = 0;
    for (int member : group)
        card += clMoneyOracle(*m_station).paidWithText(member, "Karte Gruppe")
                - clMoneyOracle(*m_station).movedWithText(member, "Karte Gruppe");
    QCOMPARE(clMoneyOracle::text(card), charged);
    QCOMPARE(clMoneyOracle::text(clMoneyOracle(*m_station).of(group.at(1)).open()
                                 + clMoneyOracle(*m_station).of(group.at(2)).open()),
             QStringLiteral("20.00"));
    qint64 moved = 0;
    const QString entries = movedEntries(group, moved);
    QVERIFY2(moved == 0, qPrintable(entries));
    m_station->answers().answers.clear();
}

// The credit given back at the other desk is taken back from the second
// member; before that, a third desk books 5.00 on the second member. Both
// stand: the 20.00 is taken back once, and the member owes 15.00.
void tst_groupcredit::creditTakenBackOverAPaymentAtAThirdDesk()
{
    QList<int> group;
    DlgGroupingReservationBase *dialog = groupWithCredit(326, group);
    QVERIFY(dialog);
    bool refunded = false;
    bool paidThere = false;
    m_station->afterNextPass([&] {
        refunded = refundedThere(db()->GetReservation(group.at(0)));
        m_station->afterNextPass([&] {
            paidThere = clDB::ReplyOk(m_station->sendAsOtherStation(
                "desk3", "updatereservation.php",
                m_station->withPayment(db()->GetReservation(group.at(1)), "5.00", "desk3")));
        });
    });
    m_station->answers().answers.insert("ChangedAtStation", QMessageBox::Cancel);
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonPaid"), Qt::LeftButton);

    QVERIFY(refunded);
    QVERIFY(paidThere);
    QCOMPARE(clMoneyOracle::text(clMoneyOracle(*m_station).paidWithText(group.at(1), "desk3")),
             QStringLiteral("5.00"));
    QCOMPARE(clMoneyOracle::text(clMoneyOracle(*m_station).of(group.at(1)).open()), QStringLiteral("15.00"));
    qint64 moved = 0;
    const QString entries = movedEntries(group, moved);
    QVERIFY2(moved == 0, qPrintable(entries));
    m_station->answers().answers.clear();
}

// The server refuses the save of the member paid over for a reason of its
// own, no other station having changed it: the credit that reached the
// second member is taken back, and the desk is told so, not that another
// station changed the member.
void tst_groupcredit::creditOfARefusedGiverIsTakenBackForThatReason()
{
    QList<int> group;
    DlgGroupingReservationBase *dialog = groupWithCredit(470, group);
    QVERIFY(dialog);
    const qint64 firstDue = clMoneyOracle(*m_station).of(group.at(0)).net;
    // The saves of the members that owe go first, the giver's last.
    m_station->faults().add({server::FaultInjector::Kind::Refusal, 1, 0, 0, "updatereservation.php", 2,
                             "no such booking possible"});
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonPaid"), Qt::LeftButton);
    m_station->faults().clear();

    QCOMPARE(clMoneyOracle::text(paid(group.at(0))), clMoneyOracle::text(firstDue + 2000));
    qint64 moved = 0;
    const QString entries = movedEntries(group, moved);
    QVERIFY2(moved == 0, qPrintable(entries));
    const QString told = DlgGroupingReservationBase::tr(
        "The server did not store the member paid over, so the credit the group's payment moved stayed there. "
        "It was taken back from these reservations, which owe it again:\n\n%1");
    QStringList shown;
    for (const auto &message : m_station->answers().shown())
        shown << message.text;
    QVERIFY2(shown.contains(told.arg(QStringLiteral("%1: 20.00").arg(group.at(1)))), qPrintable(shown.join("\n--\n")));
}

void tst_groupcredit::refundTypedOverACreditMovedThereIsNotBooked_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::newRow("Enter") << 330 << int(Qt::Key_Return) << 0;
    QTest::newRow("Escape") << 336 << int(Qt::Key_Escape) << 0;
    QTest::newRow("Back") << 342 << 0 << int(QMessageBox::Cancel);
}

// The same the other way round: this desk types the first member's 20.00
// refund in its editor while the other desk's group payment moves that
// credit to the second member. At the save the refund may be the credit
// gone: the question's default, Escape and "Back" book nothing of it.
void tst_groupcredit::refundTypedOverACreditMovedThereIsNotBooked()
{
    QFETCH(int, dayOffset);
    QFETCH(int, key);
    QFETCH(int, answer);
    QList<int> group;
    QVERIFY(makeGroupWithCredit(dayOffset, group));
    QVERIFY(m_station->lockElsewhere(group.at(0)));
    m_station->answers().answers.insert("desk2", QMessageBox::Ok);
    DlgEditReservation *editor = m_editors->open(group.at(0));
    QVERIFY(editor);
    QCOMPARE(editor->openAmount(), QStringLiteral("-20.00"));
    const qint64 firstDue = clMoneyOracle(*m_station).of(group.at(0)).net;

    bool movedThere = false;
    clEditorDriver::typePayment(editor, "-20.00", [&](QWidget *) {
        movedThere = true;
        for (int k = 0; k < 2; ++k) {
            // The moved entries carry no payment type, as a group payment
            // writes them.
            const clDict read = db()->GetReservation(group.at(k));
            clKeyIndex added;
            while (read.contains(QStringLiteral("p_art") + added.text()))
                added++;
            clDict record = m_station->withPayment(read, k == 0 ? "-20.00" : "20.00", "Paid (group) desk2");
            record.insert(QStringLiteral("p_art") + added.text(), 0);
            movedThere = movedThere
                         && clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", record));
        }
    });
    QVERIFY(movedThere);
    if (key != 0)
        m_station->answers().keys.insert("ReservationChangedElsewhere", key);
    else
        m_station->answers().answers.insert("ReservationChangedElsewhere", answer);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    QCOMPARE(clMoneyOracle::text(paid(group.at(0))), clMoneyOracle::text(firstDue));
    m_station->answers().keys.clear();
    m_station->answers().answers.clear();
}

void tst_groupcredit::creditMovedOfflineOverARefundThereWaits_data()
{
    QTest::addColumn<int>("dayOffset");
    // The list's answers in turn, each to the entry as then listed.
    QTest::addColumn<QList<int>>("answers");
    // The answer (by its place) whose send of that place, to
    // updatereservation.php, is stored and its answer lost; -1 for none.
    QTest::addColumn<int>("lostAnswer");
    QTest::addColumn<int>("lostSend");
    QTest::addColumn<bool>("moved");
    const int back = QMessageBox::Cancel;
    const int theirs = QMessageBox::Discard;
    const int mine = QMessageBox::Save;
    QTest::newRow("Back") << 360 << QList<int>{back} << -1 << 0 << false;
    QTest::newRow("the other version") << 366 << QList<int>{theirs} << -1 << 0 << false;
    QTest::newRow("keep mine") << 372 << QList<int>{mine} << -1 << 0 << true;
    QTest::newRow("Back, then keep mine") << 378 << QList<int>{back, mine} << -1 << 0 << true;
    QTest::newRow("Back, then the other version") << 384 << QList<int>{back, theirs} << -1 << 0 << false;
    QTest::newRow("keep mine lost, given again") << 390 << QList<int>{mine, mine} << 0 << 2 << true;
    QTest::newRow("Back, keep mine lost on the other side, given again")
        << 396 << QList<int>{back, mine, mine} << 1 << 1 << true;
}

// Offline, this desk's group payment moves the first member's credit on;
// during the break the other desk gives that credit back in cash. Back
// online the replay does not move the credit over the refund unasked: one
// entry of the list names both sides of the move and the refund there.
// Keeping this version moves the credit on both sides (the first member
// then owes it); the other version and Back move nothing. Either way no
// member holds a credit nothing backs, and an answer given again after its
// answer was lost books nothing twice.
void tst_groupcredit::creditMovedOfflineOverARefundThereWaits()
{
    if (!clTestProbes::on("OFFLINE_MOVE_OVER_REFUND"))
        QSKIP("run by its own test");
    QFETCH(int, dayOffset);
    QFETCH(QList<int>, answers);
    QFETCH(int, lostAnswer);
    QFETCH(int, lostSend);
    QFETCH(bool, moved);
    QList<int> group;
    DlgGroupingReservationBase *dialog = groupWithCredit(dayOffset, group);
    QVERIFY(dialog);
    const qint64 firstDue = clMoneyOracle(*m_station).of(group.at(0)).net;
    const clDict read = db()->GetReservation(group.at(0));
    m_station->goOffline("test");
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonPaid"), Qt::LeftButton);
    QVERIFY(refundedThere(read));
    m_editors->closeAll();
    QVERIFY(m_station->reconnect());

    QCOMPARE(clMoneyOracle::text(paid(group.at(0))), clMoneyOracle::text(firstDue));
    m_station->applyServerChanges();
    QStringList listed;
    for (const clOfflineConflict &conflict : clOfflineConflict::all(*db())) {
        if (group.contains(conflict.number))
            listed << conflict.explanation();
    }
    QCOMPARE(listed.size(), 1);
    for (const QString &named : {QString::number(group.at(0)), QString::number(group.at(1)),
                                 QStringLiteral("20.00"), QStringLiteral("-20.00"), QStringLiteral("desk2")})
        QVERIFY2(listed.first().contains(named), qPrintable(listed.first()));

    const int given = m_station->answers().defaultAnswer;
    for (int k = 0; k < answers.size(); ++k) {
        if (k == lostAnswer)
            m_station->loseAnswer("updatereservation.php", lostSend);
        m_station->answers().defaultAnswer = answers.at(k);
        for (const clOfflineConflict &conflict : clOfflineConflict::all(*db())) {
            if (group.contains(conflict.number))
                clConflictListEntry::open(conflict.title());
        }
        m_station->faults().clear();
        if (k == lostAnswer)
            QVERIFY(m_station->reconnect());
    }
    m_station->answers().defaultAnswer = given;
    const qint64 credit = moved ? 2000 : 0;
    QCOMPARE(clMoneyOracle::text(paid(group.at(0))), clMoneyOracle::text(firstDue - credit));
    qint64 movedSum = 0;
    const QString entries = movedEntries(group, movedSum);
    QVERIFY2(movedSum == 0, qPrintable(entries));
    const QString reached = QStringLiteral("%1: %2").arg(group.at(1)).arg(clMoneyOracle::text(credit));
    QVERIFY2(entries.contains(reached), qPrintable(entries));
}

void tst_groupcredit::olderServerOverwritingBooksNoMoneyTwice_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("refund");
    QTest::newRow("credit given back there") << 380 << true;
    QTest::newRow("member paid there") << 386 << false;
}

// A server of an older kind stores a change over another station's and
// only says so afterwards ("crosschange", with the version it overwrote).
// The group's "Paid" moves the first member's 20.00 credit on while the
// other desk gives that credit back in cash, or books the second member's
// due, between this desk's reading of the dues and its writes. The desk
// meets the question a server that keeps such a save asks, and its default
// books nothing over the other desk's change: the credit given back there
// is not moved as well (the second member, booked before, owes it again),
// and after the second member's due paid there nothing more is booked (the
// first keeps its credit). No money is booked twice, no credit moved is
// left without its other side.
void tst_groupcredit::olderServerOverwritingBooksNoMoneyTwice()
{
    if (!clTestProbes::on("OLDER_SERVER"))
        QSKIP("run by its own test");
    QFETCH(int, dayOffset);
    QFETCH(bool, refund);
    QList<int> group;
    DlgGroupingReservationBase *dialog = groupWithCredit(dayOffset, group);
    QVERIFY(dialog);
    QList<qint64> nets;
    for (int member : qAsConst(group))
        nets << clMoneyOracle(*m_station).of(member).net;
    const qint64 credit = 2000;
    const QList<qint64> expected = refund ? QList<qint64>{nets.at(0), nets.at(1) - credit, nets.at(2)}
                                          : QList<qint64>{nets.at(0) + credit, nets.at(1), 0};
    bool changedThere = false;
    m_station->afterNextPass([&] {
        const int member = group.at(refund ? 0 : 1);
        changedThere = refund ? refundedThere(db()->GetReservation(member))
                              : clDB::ReplyOk(m_station->sendAsOtherStation(
                                    "desk2", "updatereservation.php",
                                    m_station->withPayment(db()->GetReservation(member),
                                                           clMoneyOracle::text(nets.at(1)), "desk2")));
    });
    QVERIFY(serveOlderKind(true));
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonPaid"), Qt::LeftButton);
    QVERIFY(serveOlderKind(false));

    QVERIFY(changedThere);
    for (int k = 0; k < group.size(); ++k)
        QCOMPARE(clMoneyOracle::text(paid(group.at(k))), clMoneyOracle::text(expected.at(k)));
    qint64 moved = 0;
    const QString entries = movedEntries(group, moved);
    QVERIFY2(moved == 0, qPrintable(entries));
}

void tst_groupcredit::olderServerTypedPaymentIsNotBookedTwice_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("typed in the editor") << 392;
}

// The same at the editor: the desk types the first member's due into its
// payments dialog while the other desk books that due, and saves with Ok.
// The question's default books nothing over the other desk's payment: the
// due is paid once.
void tst_groupcredit::olderServerTypedPaymentIsNotBookedTwice()
{
    if (!clTestProbes::on("OLDER_SERVER"))
        QSKIP("run by its own test");
    QFETCH(int, dayOffset);
    QList<int> group = makeGroupOfThree(dayOffset);
    QCOMPARE(group.size(), 3);
    const QString due = clMoneyOracle::text(clMoneyOracle(*m_station).of(group.at(0)).open());
    QVERIFY(m_station->lockElsewhere(group.at(0)));
    m_station->answers().answers.insert("desk2", QMessageBox::Ok);
    DlgEditReservation *editor = m_editors->open(group.at(0));
    QVERIFY(editor);
    bool paidThere = false;
    clEditorDriver::typePayment(editor, due, [&](QWidget *) {
        paidThere = clDB::ReplyOk(m_station->sendAsOtherStation(
            "desk2", "updatereservation.php", m_station->withPayment(db()->GetReservation(group.at(0)), due, "desk2")));
    });
    QVERIFY(paidThere);
    QVERIFY(serveOlderKind(true));
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QVERIFY(serveOlderKind(false));

    QCOMPARE(clMoneyOracle::text(paid(group.at(0))), due);
}

void tst_groupcredit::ownChangeSinceReadIsToldAsThisStations_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("older");
    QTest::newRow("server that holds the save") << 400 << false;
    QTest::newRow("server of the older kind") << 404 << true;
}

// While the desk types a payment in the editor, this same station stores
// the stay's remark from another window. The save is asked about as a
// version stored at this station, never as another station's change, with
// either kind of server.
void tst_groupcredit::ownChangeSinceReadIsToldAsThisStations()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, older);
    if (older && !clTestProbes::on("OLDER_SERVER_OWN_CHANGE"))
        QSKIP("run by its own test");
    QList<int> group = makeGroupOfThree(dayOffset);
    QCOMPARE(group.size(), 3);
    const QString due = clMoneyOracle::text(clMoneyOracle(*m_station).of(group.at(0)).open());
    DlgEditReservation *editor = m_editors->open(group.at(0));
    QVERIFY(editor);
    int storedHere = 0;
    clEditorDriver::typePayment(editor, due, [&](QWidget *) {
        clReservationDict record = db()->GetReservation(group.at(0));
        record.insert("bemerkung", "late arrival");
        storedHere = db()->UpdateReservation(record, 0);
    });
    QVERIFY(storedHere > 0);
    m_station->answers().questions.clear();
    QVERIFY(serveOlderKind(older));
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QVERIFY(serveOlderKind(false));

    QStringList titles;
    for (const clMessageQuestion &question : m_station->answers().shown())
        titles << question.title;
    QVERIFY2(titles.contains(DlgRecordChanges::tr("Stored at this station")), qPrintable(titles.join(" | ")));
}

QTEST_MAIN(tst_groupcredit)
#include "tst_groupcredit.moc"
