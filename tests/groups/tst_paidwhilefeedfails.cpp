#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "FaultInjector.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clMoneyOracle.h"
#include "clOfflineConflict.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "clUpdateWaiter.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

// A server of the older kind stores a save over another desk's change and
// says so only afterwards, so a save that books money first reads the stay
// through the update pass. Here the update pass runs as in the program, and
// the server's feed does not answer while the desk saves: the replica knows
// nothing of the other desk's payment, and the desk's payment must not go
// over it.
class tst_paidwhilefeedfails : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void initTestCase() override;
    void cleanupTestCase() override;
    void paymentWaitsForTheRead_data();
    void paymentWaitsForTheRead();

private:
    // The server becomes one of the older kind, or the usual one again, and
    // the station learns which at its login; false when it could not log in.
    bool serveOlderKind(bool older);
};

void tst_paidwhilefeedfails::initTestCase()
{
    clEditorTestCase::initTestCase();
    m_station->startUpdatePass();
}

void tst_paidwhilefeedfails::cleanupTestCase()
{
    db()->StopUpdateThread();
    clEditorTestCase::cleanupTestCase();
}

bool tst_paidwhilefeedfails::serveOlderKind(bool older)
{
    m_station->faults().ignoreCrossChangeHold(older);
    // The login ends the station's session: an update pass whose read went
    // meanwhile is told so and logs the station in again, and a login while
    // that one is under way is turned away. Any login after the change
    // tells the station the server's kind.
    return QTest::qWaitFor([this] { return db()->StationLogin(); });
}

void tst_paidwhilefeedfails::paymentWaitsForTheRead_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("byGroup");
    QTest::addColumn<bool>("older");
    QTest::addColumn<bool>("paidElsewhere");
    QTest::newRow("typed in the editor") << 470 << false << true << true;
    QTest::newRow("the group's Paid") << 476 << true << true << true;
    QTest::newRow("typed in the editor, no other desk") << 482 << false << true << false;
    QTest::newRow("the group's Paid, no other desk") << 488 << true << true << false;
    QTest::newRow("typed in the editor, server of our kind") << 494 << false << false << false;
    QTest::newRow("the group's Paid, server of our kind") << 500 << true << false << false;
}

// The desk pays a member's due, typed in the editor or with the group's
// "Paid", while another desk books that due. The update pass the save waits
// for cannot read the server's feed: nothing is sent, the station goes
// offline with the payment kept here, and the due is paid once on the
// server. Back online with the feed answering, the replay meets the other
// desk's payment: the due is still paid once, and the desk's payment waits
// in the list. With no other desk the kept payment is booked once by the
// replay; a server of our kind holds the save itself, so the desk stays
// online and its payment is booked at once.
void tst_paidwhilefeedfails::paymentWaitsForTheRead()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, byGroup);
    QFETCH(bool, older);
    QFETCH(bool, paidElsewhere);
    const QList<int> group = makeGroupOfThree(dayOffset);
    QCOMPARE(group.size(), 3);
    // The editor opens on the replica: a pass that read after the group's
    // last save gives it the stamps the server gave them.
    clUpdateWaiter::waitForPass();
    const int member = group.at(byGroup ? 1 : 0);
    const QString due = clMoneyOracle::text(clMoneyOracle(*m_station).of(member).open());
    const auto paidThere = [&] {
        return clDB::ReplyOk(m_station->sendAsOtherStation(
            "desk2", "updatereservation.php", m_station->withPayment(db()->GetReservation(member), due, "desk2")));
    };
    QVERIFY(m_station->lockElsewhere(member));
    m_station->answers().answers.insert("desk2", QMessageBox::Ok);
    DlgEditReservation *editor = m_editors->open(group.at(0));
    QVERIFY(editor);
    bool changedThere = false;
    QPushButton *save = editor->findChild<QPushButton *>("pushButtonOk");
    if (byGroup) {
        DlgGroupingReservationBase *dialog = editor->groupingDialog();
        QVERIFY(dialog);
        dialog->comboBoxPaymentType()->setCurrentIndex(0);
        changedThere = paidElsewhere && paidThere();
        save = dialog->findChild<QPushButton *>("pushButtonPaid");
    } else {
        clEditorDriver::typePayment(editor, due, [&](QWidget *) { changedThere = paidElsewhere && paidThere(); });
    }
    QCOMPARE(changedThere, paidElsewhere);
    QVERIFY(serveOlderKind(older));
    m_station->faults().answerFailure(20, "getupdate.php");
    QTest::mouseClick(save, Qt::LeftButton);

    // The due is paid once on the server: by the other desk, or by this one
    // where only a server of our kind saw the save.
    QCOMPARE(clMoneyOracle::text(clMoneyOracle(*m_station).payments(member)), older && !paidElsewhere ? "0.00" : due);
    QCOMPARE(m_station->remote()->IsOnline(0), !older);
    QCOMPARE(m_station->queueRows().contains(QStringLiteral("RU%1").arg(member)), older);
    m_editors->closeAll();
    m_station->faults().clear();
    // The update pass repeats a failed read and then logs the station in
    // again; the reconnection's login and the one below would find that
    // login under way and fail. A pass asked for now runs once it is over.
    clUpdateWaiter::waitForPass();
    QVERIFY(m_station->reconnect());
    // Replayed, the kept payment is booked once where no other desk booked
    // the due, and waits in the list where one did.
    QCOMPARE(clMoneyOracle::text(clMoneyOracle(*m_station).payments(member)), due);
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(std::any_of(listed.cbegin(), listed.cend(),
                         [member](const clOfflineConflict &entry) { return entry.number == member; }),
             older && paidElsewhere);
    QVERIFY(serveOlderKind(false));
}

QTEST_MAIN(tst_paidwhilefeedfails)
#include "tst_paidwhilefeedfails.moc"
