#include "DlgEditReservation.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clOfflineConflict.h"
#include "clReplayStation.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

// Offline, the desk saves a remark on a booking and then cancels it, while
// another desk changed or cancelled the same booking. Back online nothing of
// the other desk's is overwritten, but the remark this desk saved is not
// lost either: the desk is shown both remarks in its list of changes, with
// who wrote each and when, and can put its own on the server.
class tst_offlinesavedremarkmet : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void savedRemarkIsKeptOrShown_data();
    void savedRemarkIsKeptOrShown();
};

void tst_offlinesavedremarkmet::savedRemarkIsKeptOrShown_data()
{
    QTest::addColumn<QString>("otherDesk");
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("answerLost");
    QTest::newRow("the other desk changed the remark") << "remark" << 390 << "guest ill" << false;
    QTest::newRow("the other desk cancelled it too") << "cancel" << 400 << "guest ill" << false;
    QTest::newRow("changed there, cancelled anyway after a lost answer") << "remark" << 410 << "guest ill" << true;
    QTest::newRow("cancelled there, put back after a lost answer") << "cancel" << 420 << "guest ill" << true;
    QTest::newRow("changed there, a reason with a bar") << "remark" << 430 << "guest ill | room 3|4 wet" << false;
}

void tst_offlinesavedremarkmet::savedRemarkIsKeptOrShown()
{
    QFETCH(QString, otherDesk);
    QFETCH(int, dayOffset);
    QFETCH(QString, reason);
    QFETCH(bool, answerLost);
    const QString mine = "refund 20.00 promised by phone";
    const QString theirs = otherDesk == "remark" ? "desk2: arrives late, keep the bed" : "desk2: no show";
    const int known = makeStay(1, dayOffset);
    QVERIFY(known > 0);
    m_station->applyServerChanges();
    if (otherDesk == "remark") {
        clReservationDict other = db()->GetReservation(known);
        other.insert("bemerkung", theirs);
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", other)));
    } else {
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "stornoreservation.php",
                                                            {{"res_nr", known}, {"comment", theirs}})));
    }
    m_station->goOffline("internet down");
    DlgEditReservation *editor = m_editors->open(known);
    QVERIFY(editor);
    clEditorDriver::typeRemark(editor, mine);
    clEditorDriver::whenModal(this, "DlgInput", [reason](QWidget *input) {
        QTest::keyClicks(input->findChild<QTextEdit *>(), reason);
        QTest::mouseClick(input->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::Yes);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonStorno"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    m_editors->closeAll();
    QVERIFY(m_station->reconnect());

    // Nothing of the other desk's is overwritten, and it is cancelled once
    // (by the other desk, when it cancelled).
    const QString held = serverColumn(known, "bemerkung").toString();
    QVERIFY2(held.startsWith(theirs) && !held.contains(reason) && !held.contains(mine), qPrintable(held));
    QCOMPARE(serverColumn(known, "status").toInt() == 5, otherDesk == "cancel");
    const QList<clOfflineConflict> all = clOfflineConflict::all(*db());
    const auto listed = std::find_if(all.cbegin(), all.cend(), [known](const clOfflineConflict &conflict) {
        return conflict.number == known;
    });
    QVERIFY(listed != all.cend());
    // Both remarks are shown, with the station and time of each.
    QStringList mineShown;
    QStringList theirsShown;
    for (const clRecordChange &change : listed->choiceChanges()) {
        mineShown << change.mine;
        theirsShown << change.theirs;
    }
    const QString explanation = listed->explanation();
    QVERIFY2(mineShown.join('\n').contains(mine) || explanation.contains(mine), qPrintable(explanation));
    QVERIFY2(theirsShown.join('\n').contains(theirs) || explanation.contains(theirs), qPrintable(explanation));
    QVERIFY2(explanation.contains("desk2") && explanation.contains(listed->myStation)
                 && explanation.contains(clOfflineConflict::timeText(listed->theirTime))
                 && explanation.contains(clOfflineConflict::timeText(listed->myTime)),
             qPrintable(explanation));

    // Keeping its own puts the desk's remark on the server beside the other
    // desk's, the booking cancelled once, with the desk's reason when it is
    // this cancellation that stands.
    // An answer the server stored but never reached the desk is given
    // again once the desk is back online: it stores nothing a second time.
    if (answerLost) {
        m_station->loseAnswer(otherDesk == "remark" ? "stornoreservation.php" : "updatereservation.php");
        QVERIFY(!listed->takeMine(*db()));
        QVERIFY(m_station->reconnect());
        const QList<clOfflineConflict> again = clOfflineConflict::all(*db());
        for (const clOfflineConflict &each : again) {
            if (each.number == known)
                QVERIFY(each.takeMine(*db()));
        }
    } else {
        QVERIFY(listed->takeMine(*db()));
    }
    const QString stored = serverColumn(known, "bemerkung").toString();
    QCOMPARE(serverColumn(known, "status").toInt(), 5);
    const int reasons = otherDesk == "remark" ? 1 : 0;
    QVERIFY2(stored.contains(mine) && stored.contains(theirs) && stored.count(reason) == reasons && stored.count(mine) == 1,
             qPrintable(stored));
    QVERIFY2(otherDesk == "cancel" || stored.startsWith(reason), qPrintable(stored));
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
}

QTEST_MAIN(tst_offlinesavedremarkmet)
#include "tst_offlinesavedremarkmet.moc"
