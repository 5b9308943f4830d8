#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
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

// Offline, the desk saves a remark on a group member and then cancels the
// whole group, while another desk cancelled that member on its own. Back
// online the member stays as the other desk cancelled it, and the desk is
// shown the remark it saved, which the server never took, in its list.
class tst_groupremarkcancelledthere : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void memberCancelledThereRemarkShown();
};

void tst_groupremarkcancelledthere::memberCancelledThereRemarkShown()
{
    const QString mine = "refund 20.00 promised by phone";
    const QString theirs = "desk2: no show";
    const QList<int> stays = makeGroupOfThree(500);
    QVERIFY(stays.size() == 3 && stays.first() > 0);
    const int member = stays.at(1);
    m_station->applyServerChanges();
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "stornoreservation.php",
                                                        {{"res_nr", member}, {"comment", theirs}})));
    m_station->goOffline("internet down");
    DlgEditReservation *saving = m_editors->open(member);
    QVERIFY(saving);
    clEditorDriver::typeRemark(saving, mine);
    QTest::mouseClick(saving->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!saving->isVisible());
    DlgEditReservation *editor = m_editors->open(stays.first());
    QVERIFY(editor);
    clEditorDriver::whenModal(this, "DlgInput", [](QWidget *input) {
        QTest::keyClicks(input->findChild<QTextEdit *>(), "group gone");
        QTest::mouseClick(input->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::Yes);
    DlgGroupingReservationBase *dialog = editor->groupingDialog();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonStornoWholeGroup"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    m_editors->closeAll();
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());

    // The group is cancelled; the member stays as the other desk left it.
    for (int stay : stays)
        QCOMPARE(serverColumn(stay, "status").toInt(), 5);
    const QString held = serverColumn(member, "bemerkung").toString();
    QVERIFY2(held.startsWith(theirs) && !held.contains(mine), qPrintable(held));
    // The desk is told its remark was not stored, and sees both.
    QStringList shown;
    for (const clOfflineConflict &listed : clOfflineConflict::all(*db())) {
        if (listed.number == member)
            shown << listed.explanation();
    }
    QVERIFY2(shown.join('\n').contains(mine) && shown.join('\n').contains(theirs), qPrintable(shown.join(" / ")));
    // Put back, it is stored once below the other desk's, the member still
    // cancelled once.
    for (const clOfflineConflict &listed : clOfflineConflict::all(*db())) {
        if (listed.number == member)
            QVERIFY(listed.takeMine(*db()));
    }
    const QString stored = serverColumn(member, "bemerkung").toString();
    QVERIFY2(stored.startsWith(theirs) && stored.count(mine) == 1 && !stored.contains("group gone"),
             qPrintable(stored));
    QCOMPARE(serverColumn(member, "status").toInt(), 5);
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
}

QTEST_MAIN(tst_groupremarkcancelledthere)
#include "tst_groupremarkcancelledthere.moc"
