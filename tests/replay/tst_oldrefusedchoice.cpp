#include "clConflictListEntry.h"
#include "clDB.h"
#include "clLocalTransaction.h"
#include "clMessageQuestion.h"
#include "clOfflineConflict.h"
#include "clProgramLanguage.h"
#include "clReplayStation.h"

#include <QMessageBox>
#include <QtTest>

#include <memory>

// A replica written by the version before: an entry of the conflict list
// for a "keep mine" the server refused was kept as a refused change, the
// server's reason and the refused choice in place of the other version.
// Read by this version, the desk is still told that its choice was refused
// and that the server keeps its own version, not that a change saved
// offline was refused and is to be typed again; Cancel keeps the entry.
class tst_oldrefusedchoice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void entryOfTheEarlierForm();

private:
    std::unique_ptr<clReplayStation> m_station;
};

void tst_oldrefusedchoice::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    QVERIFY(m_station->prepareTest());
}

void tst_oldrefusedchoice::cleanupTestCase()
{
    m_station.reset();
}

void tst_oldrefusedchoice::entryOfTheEarlierForm()
{
    const clProgramLanguage english("en");
    QVERIFY(english.isLoaded());
    clDB *db = m_station->db();
    clReservationDict online = m_station->newRecord(0, 1, 12, 2);
    const int number = db->UpdateReservation(online, 0);
    QVERIFY(number > 0);
    m_station->applyServerChanges();
    clReservationDict mine = db->GetReservation(number);
    mine.insert("bemerkung", "here: pays cash");

    clOfflineConflict old;
    old.kind = clOfflineConflict::Refused;
    old.number = number;
    old.mine = mine;
    old.theirs = {{"error", "record locked by the hostel"}, {"refused_choice", int(clOfflineConflict::Change)}};
    old.theirStation = "desk2";
    old.myStation = "desk1";
    {
        clLocalTransaction tx(*db);
        old.keep(tx);
        QVERIFY(tx.commit());
    }
    QVERIFY(db->ExecSQL("UPDATE ltconflict SET refusal=NULL"));
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db);
    QCOMPARE(listed.size(), 1);

    QStringList asked;
    setMessageAnswerProvider([&asked](const clMessageQuestion &question) {
        asked << question.text;
        return question.defaultButton ? question.defaultButton : int(QMessageBox::Cancel);
    });
    clConflictListEntry::open(listed.first().title());
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::No); });
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().contains("record locked by the hostel"), qPrintable(asked.first()));
    QVERIFY2(asked.first().contains("refused an earlier choice of yours"), qPrintable(asked.first()));
    QVERIFY2(!asked.first().contains("saved offline"), qPrintable(asked.first()));
    QCOMPARE(clOfflineConflict::all(*db).size(), 1);
}

QTEST_MAIN(tst_oldrefusedchoice)
#include "tst_oldrefusedchoice.moc"
