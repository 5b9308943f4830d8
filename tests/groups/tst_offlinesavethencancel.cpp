#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clReplayStation.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

// The desk saves a remark on a reservation the server knows and then
// cancels it: in its editor (the question to save answered Yes), or with its
// group in the group dialog. Offline as online, the server then holds it
// cancelled with the remark the desk saved, the reason before it.
class tst_offlinesavethencancel : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void remarkSavedBeforeTheCancellationArrives_data();
    void remarkSavedBeforeTheCancellationArrives();
};

void tst_offlinesavethencancel::remarkSavedBeforeTheCancellationArrives_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("wholeGroup");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("online, in its editor") << false << false << 290;
    QTest::newRow("offline, in its editor") << true << false << 300;
    QTest::newRow("offline, with a group made offline, in the group dialog") << true << true << 320;
}

void tst_offlinesavethencancel::remarkSavedBeforeTheCancellationArrives()
{
    QFETCH(bool, offline);
    QFETCH(bool, wholeGroup);
    QFETCH(int, dayOffset);
    const QString remark = "refund 20.00 promised by phone";
    const int known = makeStay(1, dayOffset);
    QVERIFY(known > 0);
    m_station->applyServerChanges();
    if (offline)
        m_station->goOffline("internet down");
    if (wholeGroup) {
        // A head made here, the known reservation joined to it, the remark
        // saved with the joining.
        clReservationDict made = m_station->newRecord(0, 1, dayOffset, 2);
        const int head = db()->UpdateReservation(made, 0);
        QVERIFY(head < -1);
        const QVariant parent = db()->GetReservation(head).value("reservation_id");
        for (int joining : {head, known}) {
            clReservationDict record = db()->GetReservation(joining);
            record.insert("id_parent", parent);
            if (joining == known)
                record.insert("bemerkung", remark);
            QCOMPARE(db()->UpdateReservation(record, 0), joining);
        }
    }
    DlgEditReservation *editor = m_editors->open(known);
    QVERIFY(editor);
    if (!wholeGroup)
        clEditorDriver::typeRemark(editor, remark);
    clEditorDriver::whenModal(this, "DlgInput", [](QWidget *input) {
        QTest::keyClicks(input->findChild<QTextEdit *>(), "guest ill");
        QTest::mouseClick(input->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::Yes);
    if (wholeGroup) {
        DlgGroupingReservationBase *dialog = editor->groupingDialog();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonStornoWholeGroup"), Qt::LeftButton);
    } else {
        QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonStorno"), Qt::LeftButton);
    }
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(db()->GetReservation(known).value("status").toInt(), 5);
    m_editors->closeAll();
    if (offline) {
        QVERIFY(m_station->reconnect());
        QCOMPARE(m_station->queueRows(), QStringList());
    }

    QCOMPARE(serverColumn(known, "status").toInt(), 5);
    if (wholeGroup) {
        const int headId = m_station
                               ->serverValue("SELECT reservation_id FROM treservation WHERE ankunft=? AND res_nr<>?",
                                             {m_station->firstDay().addDays(dayOffset).toString("yyyyMMdd"), known})
                               .toInt();
        QVERIFY(headId > 0);
        QCOMPARE(serverColumn(known, "id_parent").toInt(), headId);
    }
    const QString stored = serverColumn(known, "bemerkung").toString();
    QVERIFY2(stored.startsWith("guest ill") && stored.contains(remark), qPrintable(stored));
}

QTEST_MAIN(tst_offlinesavethencancel)
#include "tst_offlinesavethencancel.moc"
