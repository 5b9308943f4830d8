#include "DlgEditReservation.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QComboBox>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

// The booking interface books a stay with an agent and a channel this
// station's lists do not hold (the office added the agent's contract after
// the station read them). The desk's own save keeps them: the editor shows
// no agent, and the desk did not choose another.
class tst_unlistedagent : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void saveKeepsAnAgentNotListed_data();
    void saveKeepsAnAgentNotListed();
};

void tst_unlistedagent::saveKeepsAnAgentNotListed_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("paid");
    QTest::newRow("Bezahlt") << 40 << true;
    QTest::newRow("remark") << 50 << false;
}

// One person for two nights at the table's 20.00 a night; the portal sets
// its interface agent and channel 7. The desk presses "Bezahlt" (or types
// a remark) and Ok: the server keeps the portal's agent and channel, and
// the payment of 40.00 is stored.
void tst_unlistedagent::saveKeepsAnAgentNotListed()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, paid);
    const int resNr = makeStay(0, dayOffset);
    QVERIFY(resNr > 0);
    const QString agent = m_station->serverValue("SELECT MIN(agent_id) FROM tagent WHERE interface>0").toString();
    QVERIFY(!agent.isEmpty());
    QVERIFY(!moCommon::instance()->agentPositions().contains(agent));
    clDict booked = db()->GetReservation(resNr);
    booked.insert("id_agent", agent);
    booked.insert("id_buchungskanal", 7);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("portal", "updatereservation.php", booked)));
    m_station->applyServerChanges();

    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    if (paid) {
        editor->findChild<QComboBox *>("comboBoxPreiseZahlungsart")->setCurrentIndex(0);
        QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonPreiseBezahlt"), Qt::LeftButton);
    } else {
        QTextEdit *remark = editor->findChild<QTextEdit *>();
        QVERIFY(remark);
        remark->setFocus();
        QTest::keyClicks(remark, "late");
    }
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    const QString stored =
        m_station
            ->serverValue("SELECT IFNULL(id_agent, '') || '|' || IFNULL(id_buchungskanal, '') FROM treservation"
                          " WHERE res_nr=?",
                          {resNr})
            .toString();
    QCOMPARE(stored, agent + "|7");
    QCOMPARE(serverPaid(resNr), QString(paid ? "40.00" : "0.00"));
}

QTEST_MAIN(tst_unlistedagent)
#include "tst_unlistedagent.moc"
