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
// lost either: the server holds it, or the desk is shown it in its list of
// changes to decide on.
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
    QTest::newRow("the other desk changed the remark") << "remark" << 390;
    QTest::newRow("the other desk cancelled it too") << "cancel" << 400;
}

void tst_offlinesavedremarkmet::savedRemarkIsKeptOrShown()
{
    QFETCH(QString, otherDesk);
    QFETCH(int, dayOffset);
    const QString mine = "refund 20.00 promised by phone";
    const int known = makeStay(1, dayOffset);
    QVERIFY(known > 0);
    m_station->applyServerChanges();
    if (otherDesk == "remark") {
        clReservationDict other = db()->GetReservation(known);
        other.insert("bemerkung", "desk2: arrives late, keep the bed");
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", other)));
    } else {
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "stornoreservation.php",
                                                            {{"res_nr", known}, {"comment", "desk2: no show"}})));
    }
    m_station->goOffline("internet down");
    DlgEditReservation *editor = m_editors->open(known);
    QVERIFY(editor);
    clEditorDriver::typeRemark(editor, mine);
    clEditorDriver::whenModal(this, "DlgInput", [](QWidget *input) {
        QTest::keyClicks(input->findChild<QTextEdit *>(), "guest ill");
        QTest::mouseClick(input->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::Yes);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonStorno"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    m_editors->closeAll();
    QVERIFY(m_station->reconnect());

    if (serverColumn(known, "bemerkung").toString().contains(mine))
        return;
    QStringList shown;
    for (const clOfflineConflict &listed : clOfflineConflict::all(*db())) {
        if (listed.number != known)
            continue;
        shown << listed.mine.value("bemerkung").toString() << listed.explanation() << listed.choiceTexts();
        for (const clRecordChange &change : listed.choiceChanges())
            shown << change.mine;
    }
    QVERIFY2(shown.join('\n').contains(mine), qPrintable(shown.join(" / ")));
}

QTEST_MAIN(tst_offlinesavedremarkmet)
#include "tst_offlinesavedremarkmet.moc"
