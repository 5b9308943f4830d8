/*
 * Runs one scenario once for each key that clAnswerScript::habitKeys lists, and all rows share one
 * replay station built in initTestCase. Each row clears the conflict list and books a new
 * reservation online, which desk2 then cancels. This station changes the same reservation offline
 * and reconnects, so exactly one CancelledThere entry is listed. A scripted answer provider lets
 * the real reopen question appear and presses the row's key into it. The test then reads the
 * server's status and the conflict list again.
 */
#include "DlgResolveConflicts.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clMessageQuestion.h"
#include "clOfflineConflict.h"
#include "clReplayStation.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QtTest>

#include <memory>

// This station's offline change met another desk's cancellation and waits
// in the conflict list. The user chooses to open the reservation again and
// is asked once more; leaving that question with Escape, or pressing
// Enter or Space on its default button, stores nothing and drops nothing:
// the entry stays listed with this station's change, and the reservation
// stays cancelled.
class tst_reopenquestion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void leavingTheQuestionKeepsTheEntry_data();
    void leavingTheQuestionKeepsTheEntry();

private:
    clDB *db() const { return m_station->db(); }

    std::unique_ptr<clReplayStation> m_station;
    // Counts the rows, so each row passes a different third argument to newRecord (6, 12, 18,
    // ...).
    int m_round = 0;
};

void tst_reopenquestion::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
}

void tst_reopenquestion::cleanupTestCase()
{
    m_station.reset();
}

void tst_reopenquestion::leavingTheQuestionKeepsTheEntry_data()
{
    QTest::addColumn<int>("key");
    for (const auto &key : clAnswerScript::habitKeys())
        QTest::newRow(key.second) << key.first;
}

void tst_reopenquestion::leavingTheQuestionKeepsTheEntry()
{
    QFETCH(int, key);
    QVERIFY(m_station->prepareTest());
    // Clears entries left by earlier rows, so the single listed entry checked later belongs to
    // this row.
    db()->ExecSQL("DELETE FROM ltconflict");
    clDict record = m_station->newRecord(0, 2, 6 * ++m_round, 3);
    record.insert("bemerkung", "booked online");
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    m_station->applyServerChanges();
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
        "desk2", "stornoreservation.php", {{"res_nr", resNr}, {"comment", "guest called"}})));

    m_station->goOffline("internet down");
    clDict mine = db()->GetReservation(resNr);
    mine.insert("bemerkung", "arrives late, two more towels");
    clDB::MarkPaid(mine);
    QCOMPARE(db()->UpdateReservation(mine, 0), resNr);
    QVERIFY(m_station->reconnect());
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(int(listed.first().kind), int(clOfflineConflict::CancelledThere));

    QStringList asked;
    // Only the reopen question shows the real box, with the row's key queued for the next modal.
    // Every other question is answered Save where Save is offered, and No otherwise.
    setMessageAnswerProvider([&](const clMessageQuestion &question) {
        asked << question.text;
        if (question.text.startsWith("ReopenCancelledReservation")) {
            clAnswerScript::pressInNextModal(key);
            return kShowTheRealBox;
        }
        return question.buttons & QMessageBox::Save ? int(QMessageBox::Save) : int(QMessageBox::No);
    });
    {
        DlgResolveConflicts dialog;
        auto *list = dialog.findChild<QAbstractItemView *>("listViewConflicts");
        list->setCurrentIndex(list->model()->index(dialog.entries().indexOf(listed.first().title()), 0));
        QTest::mouseClick(dialog.findChild<QPushButton *>("pushButtonOpen"), Qt::LeftButton);
    }
    // The lambda above captures the local asked by reference. Replacing the provider keeps later
    // questions from writing to that list once it is gone.
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::No); });
    // Two questions are expected, and the reopen question must be the last of them.
    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked.last().startsWith("ReopenCancelledReservation"), qPrintable(asked.last()));

    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 5);
    const QList<clOfflineConflict> left = clOfflineConflict::all(*db());
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().mine.value("bemerkung").toString(), QString("arrives late, two more towels"));
}

QTEST_MAIN(tst_reopenquestion)
#include "tst_reopenquestion.moc"
