#include "clAnswerScript.h"
#include "clCrossChange.h"
#include "clDB.h"
#include "clOfflineConflict.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "DlgRecordChanges.h"

#include <QtTest>

#include <memory>

// A save or cancellation whose answer was lost is read back by the replay:
// the server holds this station's own version. A window that still shows
// the version before it is asked about that version when it writes, and
// the question must name this station as the one that stored it, with the
// time, never "another station".
class tst_ownlostsaveasked : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void questionNamesThisStation_data();
    void questionNamesThisStation();

private:
    clDB *db() const { return m_station->db(); }

    std::unique_ptr<clReplayStation> m_station;
};

void tst_ownlostsaveasked::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
}

void tst_ownlostsaveasked::cleanupTestCase()
{
    m_station.reset();
}

void tst_ownlostsaveasked::questionNamesThisStation_data()
{
    QTest::addColumn<bool>("cancels");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("save") << false << 520;
    QTest::newRow("cancellation") << true << 530;
}

void tst_ownlostsaveasked::questionNamesThisStation()
{
    QFETCH(bool, cancels);
    QFETCH(int, dayOffset);
    QVERIFY(m_station->prepareTest());
    clReservationDict booked = m_station->newRecord(0, 1, dayOffset, 2);
    const int resNr = db()->UpdateReservation(booked, 0);
    QVERIFY(resNr > 0);
    m_station->applyServerChanges();
    const clReservationDict shown = db()->GetReservation(resNr);

    // Saved from the grid: its answer is lost, the replay reads it back.
    clReservationDict moved = shown;
    moved.insert("bemerkung", "saved here, answer lost");
    m_station->loseAnswer("updatereservation.php");
    clCrossChange::storeReservation(*db(), moved, shown);
    QVERIFY(!m_station->remote()->IsOnline(0));
    QVERIFY(m_station->reconnect());
    m_station->applyServerChanges();
    const QString stamp =
        m_station->serverValue("SELECT last_update FROM treservation WHERE res_nr=?", {resNr}).toString();
    QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString(),
             QString("saved here, answer lost"));

    // The window opened before writes from the version it showed; Back.
    m_station->answers().questions.clear();
    m_station->answers().defaultAnswer = QMessageBox::Cancel;
    if (cancels) {
        QVERIFY(!clCrossChange::cancelReservation(*db(), shown, "guest called"));
    } else {
        clReservationDict typed = shown;
        typed.insert("bemerkung", "typed in the editor");
        clCrossChange::storeReservation(*db(), typed, shown);
    }
    const QList<clMessageQuestion> asked = m_station->answers().shown();
    QCOMPARE(asked.size(), 1);
    const QString here = clDB::stationBaseName(db()->GetValue("station_name"));
    QVERIFY(!here.isEmpty());
    QCOMPARE(asked.first().title, DlgRecordChanges::tr("Stored at this station"));
    QVERIFY2(!asked.first().text.contains(clReplayStation::changeNamed(here, stamp)), qPrintable(asked.first().text));
    QVERIFY2(asked.first().text.contains(
                 clCrossChange::tr("StoredHereSinceRead %1 %2").arg(here, clOfflineConflict::timeText(stamp))),
             qPrintable(asked.first().text));
    QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString(),
             QString("saved here, answer lost"));
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 0);
}

QTEST_MAIN(tst_ownlostsaveasked)
#include "tst_ownlostsaveasked.moc"
